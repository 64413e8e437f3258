/*
 * Parses one ranking row from the wire and reduces its reward block to two display slots. create()
 * builds the unit with both reward objects already allocated, then read() fills them in wire
 * order, and a short buffer discards the unit. Units follow one another in the same buffer, so
 * read() must consume the whole block even after both slots are taken, or the next unit would
 * start at the wrong byte.
 */
#include "model/activities/QD_LevelMatchUnit.h"

#include "model/player/QD_RewardData.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/WireReader.h"

namespace {

/// The currency items of amounts 1 to 5.
constexpr uint16_t kAmountItems[] = {QD_RewardData::kCoinItem, QD_RewardData::kRoleExpItem,
                                     QD_RewardData::kGerExpItem, QD_RewardData::kGoldItem,
                                     QD_RewardData::kReputationItem};

}  // namespace

QD_LevelMatchUnit* QD_LevelMatchUnit::create(SerBuffer* buf)
{
    auto* unit = new QD_LevelMatchUnit();
    if (!buf || !unit->read(buf)) {
        unit->release();
        return nullptr;
    }
    unit->autorelease();
    return unit;
}

QD_LevelMatchUnit::QD_LevelMatchUnit()
{
    for (RewardTempleteValue*& reward : m_pReward) reward = new RewardTempleteValue();
}

QD_LevelMatchUnit::~QD_LevelMatchUnit()
{
    for (RewardTempleteValue* reward : m_pReward) reward->release();
}

RewardTempleteValue* QD_LevelMatchUnit::getRewardByIndex(unsigned char index) const
{
    return index < 2 ? m_pReward[index] : nullptr;
}

bool QD_LevelMatchUnit::read(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    if (!(in.u64(m_nRoleExp) && in.u8(m_nRankNum) && in.text(m_roleName))) return false;
    int filled = 0;
    // Takes the first two rewards offered and ignores the rest. With amounts 0, 500, 0, 20, 0 and
    // one item, the slots get 500 of kRoleExpItem and 20 of kGoldItem; the item is read but not
    // shown.
    auto fill = [&](uint8_t type, uint16_t id, uint32_t number) {
        if (filled >= 2) return;
        m_pReward[filled]->setType(type);
        m_pReward[filled]->setValueID(id);
        m_pReward[filled]->setNumber(number);
        ++filled;
    };
    // Every field is read, whether or not it fills a slot.
    for (uint16_t item : kAmountItems) {
        uint32_t amount = 0;
        if (!in.u32(amount)) return false;
        if (amount != 0) fill(1, item, amount);
    }
    uint16_t items = 0;
    if (!in.u16(items)) return false;
    for (uint16_t i = 0; i < items; ++i) {
        uint16_t type = 0, count = 0;
        uint8_t level = 0, rank = 0;
        if (!(in.u16(type) && in.u8(level) && in.u8(rank) && in.u16(count))) return false;
        fill(1, type, count);
    }
    uint16_t generals = 0;
    if (!in.u16(generals)) return false;
    for (uint16_t i = 0; i < generals; ++i) {
        uint16_t rank = 0, level = 0, type = 0;
        if (!(in.u16(rank) && in.u16(level) && in.u16(type))) return false;
        // A general has no count on the wire, so it is shown as one.
        fill(2, type, 1);
    }
    return true;
}
