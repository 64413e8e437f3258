/*
 * Reads the three amounts of a collected reward from the wire and turns the non-zero ones into
 * reward values that a caller's array collects.
 */
#include "model/activities/QD_DataRebateReward.h"

#include "cocoa/CCArray.h"
#include "model/player/QD_RewardData.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/WireReader.h"

bool QD_DataRebateReward::readFromSerBuffer(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint32_t coin = 0, gold = 0, reputation = 0;
    // Coin, gold, reputation is the wire order; the chain stops at the first short read, before
    // any field is assigned.
    if (!(in.u32(coin) && in.u32(gold) && in.u32(reputation))) return false;
    m_nCoin = coin;
    m_nGold = gold;
    m_nReputation = reputation;
    return true;
}

void QD_DataRebateReward::getRewardTemplateValueArray(engine::CCArray* out) const
{
    const std::pair<uint32_t, uint16_t> amounts[] = {{m_nCoin, QD_RewardData::kCoinItem},
                                                     {m_nGold, QD_RewardData::kGoldItem},
                                                     {m_nReputation, QD_RewardData::kReputationItem}};
    for (const auto& [amount, item] : amounts) {
        if (amount == 0) continue;
        auto* value = new RewardTempleteValue();
        value->setType(1);
        value->setValueID(item);
        value->setNumber(amount);
        out->addObject(value);
        // `out` keeps its own reference, so the one from new is given up.
        value->release();
    }
}
