#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
struct SerBuffer;

// One reward block of a gift-money collect reply: coin, gold (shown as
// diamonds) and reputation (shown as badges).
class QD_DataRebateReward : public engine::CCObject {
public:
    virtual uint32_t getCoin() const { return m_nCoin; }
    virtual uint32_t getGold() const { return m_nGold; }
    virtual uint32_t getReputation() const { return m_nReputation; }

    /// Reads the three amounts; false (nothing changed) when cut short.
    bool readFromSerBuffer(SerBuffer* buf);
    /// Appends a RewardTempleteValue per non-zero amount: coin (20007), gold
    /// (20008), reputation (20006), in that order.
    void getRewardTemplateValueArray(engine::CCArray* out) const;

private:
    uint32_t m_nCoin = 0;
    uint32_t m_nGold = 0;
    uint32_t m_nReputation = 0;
};
