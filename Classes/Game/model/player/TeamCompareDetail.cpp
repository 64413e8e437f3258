/*
 * Parses another player's line-up from a reply body into six positions, a lieutenant list and two
 * bonuses. read first clears the old contents, then takes the sections in wire order: role,
 * generals, items, placements, bonuses, lieutenants. Items find their position by the wearer's id,
 * and placements then rearrange whole positions, so a general's items travel with it. selectFor
 * runs on the final arrangement.
 */
#include "model/player/TeamCompareDetail.h"

#include <cstdlib>
#include <utility>

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/QD_DataTeamCompare.h"

namespace {

struct GerRecord {
    uint64_t uid = 0;
    uint16_t type = 0, rank = 0, level = 0;
    uint32_t attack = 0, hp = 0;
    uint64_t power = 0, exp = 0;
};

// Reads stop at the first failure, and their order here is the wire order, which differs from a
// grouping by type.
bool readGer(SerBuffer* data, GerRecord& g)
{
    return data->ReadUINT64(&g.uid) && data->ReadUINT16(&g.type) && data->ReadUINT16(&g.rank) &&
           data->ReadUINT16(&g.level) && data->ReadUINT32(&g.attack) && data->ReadUINT32(&g.hp) &&
           data->ReadUINT64(&g.power) && data->ReadUINT64(&g.exp);
}

struct ItemRecord {
    uint64_t uid = 0;
    uint16_t id = 0;
    uint8_t level = 0, rank = 0;
    uint64_t wearer = 0;
    uint8_t pos = 0;
    uint32_t overTime = 0;
    uint16_t exp = 0;
};

bool readItem(SerBuffer* data, ItemRecord& i)
{
    return data->ReadUINT64(&i.uid) && data->ReadUINT16(&i.id) && data->ReadUINT8(&i.level) &&
           data->ReadUINT8(&i.rank) && data->ReadUINT64(&i.wearer) && data->ReadUINT8(&i.pos) &&
           data->ReadUINT32(&i.overTime) && data->ReadUINT16(&i.exp);
}

}  // namespace

TeamCompareDetail::TeamCompareDetail() : m_pLieutenants(new engine::CCArray()) {}

TeamCompareDetail::~TeamCompareDetail()
{
    clear();
    m_pLieutenants->release();
}

void TeamCompareDetail::clear()
{
    // Each pointer is nulled after its release, so clearing again, as the destructor does after a
    // read, releases nothing twice.
    for (TeamDataStruct& position : m_positions) {
        if (position.ger) position.ger->release();
        position.ger = nullptr;
        for (ItemData*& item : position.items) {
            if (item) item->release();
            item = nullptr;
        }
    }
    m_pLieutenants->removeAllObjects();
    m_roleName.clear();
    m_nSelected = 0;
    m_nAttackBonus = 0;
    m_nHpBonus = 0;
}

bool TeamCompareDetail::read(SerBuffer* data, uint16_t pressedType)
{
    clear();
    uint32_t roleId = 0;
    uint16_t roleLevel = 0;
    uint64_t rolePower = 0;
    if (!data->ReadUINT32(&roleId)) return false;
    // The returned buffer belongs to the caller and is freed after copying; a null result leaves
    // the name empty and parsing goes on.
    if (char* name = data->ReadString()) {
        m_roleName = name;
        std::free(name);
    }
    if (!data->ReadUINT16(&roleLevel) || !data->ReadUINT64(&rolePower)) return false;

    uint16_t count = 0;
    if (!data->ReadUINT16(&count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        GerRecord g;
        if (!readGer(data, g)) return false;
        // The record has already been consumed, so with a count of 8 the last two are skipped and
        // the item section still starts at the right place.
        if (i >= kPositions) continue;  // outside the six-position model: dropped
        auto* ger = new GerData();
        ger->setGerID(g.uid);
        ger->setGerTypeID(g.type);
        ger->setGerQuallity(g.rank);
        ger->setGerLevel(g.level);
        ger->setGerAttack(g.attack);
        ger->setGerHpMax(g.hp);
        ger->setGerFightPower(g.power);
        ger->setGerExp(g.exp);
        m_positions[i].ger = ger;
    }

    if (!data->ReadUINT16(&count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        ItemRecord r;
        if (!readItem(data, r)) return false;
        // Slots count from 1, so this check keeps the index pos - 1 below within 0 to 10.
        if (r.pos < 1 || r.pos > TeamDataStruct::kItemSlots) continue;
        TeamDataStruct* wearer = nullptr;
        // The first general with the wearer's id gets the item; empty positions are passed over.
        for (TeamDataStruct& position : m_positions)
            if (position.ger && position.ger->getGerID() == r.wearer) {
                wearer = &position;
                break;
            }
        if (!wearer) continue;
        auto* item = new ItemData();
        item->setItemUID(r.uid);
        item->setItemID(r.id);
        item->setItemLevel(r.level);
        item->setItemRank(r.rank);
        item->setItemGerID(r.wearer);
        item->setItemPos(r.pos);
        item->setItemRankOverTim(r.overTime);
        item->setExp(r.exp);
        ItemData*& slot = wearer->items[r.pos - 1];
        if (slot) slot->release();  // a second item for one slot replaces the first
        slot = item;
    }

    if (!data->ReadUINT16(&count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t uid = 0;
        uint8_t target = 0;
        if (!data->ReadUINT64(&uid) || !data->ReadUINT8(&target)) return false;
        if (target < 1 || target > kPositions) continue;
        // Placements apply one after another to the current order. With A, B, C and A sent to 2,
        // the swap gives B, A, C; B sent to 1 is then already in place.
        for (int p = 0; p < kPositions; ++p)
            if (m_positions[p].ger && m_positions[p].ger->getGerID() == uid) {
                if (p != target - 1) std::swap(m_positions[p], m_positions[target - 1]);
                break;
            }
    }
    // Must follow the placements, since each swap can change how many occupied positions precede
    // the pressed general.
    selectFor(pressedType);

    if (!data->ReadUINT16(&m_nAttackBonus) || !data->ReadUINT16(&m_nHpBonus)) return false;
    if (!data->ReadUINT16(&count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t type = 0;
        if (!data->ReadUINT16(&type)) return false;
        auto* lieutenant = new Lieu_ViewData();
        lieutenant->setGerType(type);
        m_pLieutenants->addObject(lieutenant);
        // The array holds its own reference, so the one from new is dropped.
        lieutenant->release();
    }
    return true;
}

void TeamCompareDetail::selectFor(uint16_t pressedType)
{
    int occupied = 0;
    for (const TeamDataStruct& position : m_positions) {
        if (!position.ger) continue;
        if (position.ger->getGerTypeID() == pressedType) {
            m_nSelected = occupied;
            return;
        }
        // Empty positions are not counted: with generals only at indexes 0 and 3, a match at 3
        // selects 1.
        ++occupied;
    }
    m_nSelected = 0;
}
