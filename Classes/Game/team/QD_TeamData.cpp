/*
 * Keeps which general and items stand in the six main positions, and the six lieutenants beside
 * them. The equip operations let an item's ItemPos choose the slot, and the uid queries walk the
 * same two arrays. The record holds a reference on what it stores in a main position, so a general
 * or item stays alive while it stands there. A position outside 0 to 5 is refused before an array
 * is read.
 */
#include "team/QD_TeamData.h"

#include "cocoa/CCArray.h"
#include "player/GerData.h"
#include "player/ItemData.h"
#include "player/ItemManager.h"
#include "player/detail/Request.h"
#include "team/LieutenantData.h"

namespace {

QD_TeamData* s_instance = nullptr;

void store(ItemData*& slot, ItemData* item)
{
    // Retain comes before release: when the same item is stored again and the slot holds its last
    // reference, the other order would free it before it is kept.
    if (item != nullptr) item->retain();
    if (slot != nullptr) slot->release();
    slot = item;
}

}  // namespace

QD_TeamData* QD_TeamData::getInstance()
{
    if (s_instance == nullptr) s_instance = new QD_TeamData();
    return s_instance;
}

void QD_TeamData::destroyInstance()
{
    // Drops the one reference taken by new. The next getInstance() builds an empty record, so
    // pointers from getTeamData() must not be kept across this call.
    if (s_instance != nullptr) s_instance->release();
    s_instance = nullptr;
}

QD_TeamData::QD_TeamData() : m_lieutenants(new engine::CCArray())
{
    for (int i = 0; i < kPositions; ++i) {
        auto* lieutenant = new LieutenantData();
        m_lieutenants->addObject(lieutenant);
        // The array retained it, so its reference is now the only one and the lieutenant goes when
        // the array lets go.
        lieutenant->release();
    }
}

QD_TeamData::~QD_TeamData()
{
    for (TeamDataStruct& position : m_positions) {
        if (position.ger != nullptr) position.ger->release();
        for (ItemData*& item : position.items) store(item, nullptr);
    }
    m_lieutenants->release();
}

TeamDataStruct* QD_TeamData::getTeamData(int index)
{
    return index >= 0 && index < kPositions ? &m_positions[index] : nullptr;
}

LieutenantData* QD_TeamData::getLieutenant(int index) const
{
    // The constructor fills all six entries, so an index in range needs no null check by the
    // callers here.
    if (index < 0 || index >= kPositions) return nullptr;
    return static_cast<LieutenantData*>(m_lieutenants->objectAtIndex(static_cast<unsigned int>(index)));
}

void QD_TeamData::setPositionGer(int index, GerData* ger)
{
    TeamDataStruct* position = getTeamData(index);
    if (position == nullptr) return;
    // Same order as in store(): setting the general already standing here must not free it on the
    // way.
    if (ger != nullptr) ger->retain();
    if (position->ger != nullptr) position->ger->release();
    position->ger = ger;
}

bool QD_TeamData::checkInTeam(const GerData* ger) const
{
    if (ger == nullptr) return false;
    // Generals are matched by uid and not by pointer, so another GerData object for the same
    // general also counts.
    for (const TeamDataStruct& position : m_positions)
        if (position.ger != nullptr && position.ger->getGerID() == ger->getGerID()) return true;
    for (int i = 0; i < kPositions; ++i) {
        GerData* lieutenant = getLieutenant(i)->getGer();
        if (lieutenant != nullptr && lieutenant->getGerID() == ger->getGerID()) return true;
    }
    return false;
}

uint8_t QD_TeamData::getGerPosByGerID(uint64_t gerUid) const
{
    for (uint8_t i = 0; i < kPositions; ++i)
        if (m_positions[i].ger != nullptr && m_positions[i].ger->getGerID() == gerUid) return i;
    // 6 is one past the last position and means not found; getTeamData() answers null for it.
    return kPositions;
}

uint64_t QD_TeamData::getFightPower() const
{
    uint64_t total = 0;
    // Lieutenants add nothing to this sum, and an empty position counts as 0.
    for (const TeamDataStruct& position : m_positions)
        if (position.ger != nullptr) total += position.ger->getGerFightPower();
    return total;
}

bool QD_TeamData::equipUpByItemUID(uint8_t position, uint64_t itemUid)
{
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(itemUid);
    if (item == nullptr || position >= kPositions) return false;
    const uint8_t slot = item->getItemPos();
    // From ItemPos 4 up the item must also be in the equipment list. ItemPos 5 in that list goes
    // to items[4]; without it the call fails and the slot keeps its item.
    if (slot >= 4 && slot <= TeamDataStruct::kItemSlots && items->getEquipByUID(itemUid) == nullptr) return false;
    if (slot >= 1 && slot <= 6) {
        store(m_positions[position].items[slot - 1], item);
        return true;
    }
    // ItemPos 7 and up reports success but changes no slot. ItemPos 0, or one above kItemSlots,
    // reports false.
    return slot >= 7 && slot <= TeamDataStruct::kItemSlots;
}

bool QD_TeamData::equipDownByItemUID(uint8_t position, uint64_t itemUid)
{
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(itemUid);
    if (item == nullptr || position >= kPositions) return false;
    const uint8_t slot = item->getItemPos();
    if (slot < 1 || slot > 6) return false;
    // The item only picks the slot, which is emptied whichever item it holds.
    store(m_positions[position].items[slot - 1], nullptr);
    return true;
}

bool QD_TeamData::equipUpLiByItemUID(uint8_t position, uint64_t itemUid)
{
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(itemUid);
    if (item == nullptr || position >= kPositions) return false;
    LieutenantData* lieutenant = getLieutenant(position);
    switch (item->getItemPos()) {
    case 1: lieutenant->setEquip1(item); return true;
    case 2: lieutenant->setEquip2(item); return true;
    case 3: lieutenant->setEquip3(item); return true;
    default: return false;
    }
}

bool QD_TeamData::equipDownLiByItemUID(uint8_t position, ItemData* item)
{
    // The caller passes the item itself, so unlike the other equip calls this one does no bag
    // lookup.
    if (item == nullptr || position >= kPositions) return false;
    LieutenantData* lieutenant = getLieutenant(position);
    switch (item->getItemPos()) {
    case 1: lieutenant->setEquip1(nullptr); return true;
    case 2: lieutenant->setEquip2(nullptr); return true;
    case 3: lieutenant->setEquip3(nullptr); return true;
    default: return false;
    }
}

void QD_TeamData::cs_ger_pos_list() { playermsg::send(10411, 10412); }
void QD_TeamData::cs_ger_lieu_pos_list() { playermsg::send(10450, 10451); }
void QD_TeamData::cs_ger_lieu_info_list() { playermsg::send(10459, 10460); }
void QD_TeamData::cs_ger_lieu_tie_info() { playermsg::send(10469, 10470); }
void QD_TeamData::cs_ger_lieu_refresh_freetimes() { playermsg::send(10472, 10473); }
