#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

struct SerBuffer;
class RewardTempleteValue;

// One row of the level race: a player's role experience, the server's rank,
// the name and up to two rewards to show. The rewards are the first two
// non-zero currency amounts, then items, then generals of the unit's reward
// block.
class QD_LevelMatchUnit : public engine::CCObject {
public:
    /// Autoreleased unit read from the buffer; null when the buffer ends
    /// before the unit does (then the read position is left where it ended).
    static QD_LevelMatchUnit* create(SerBuffer* buf);
    ~QD_LevelMatchUnit() override;

    virtual uint64_t getRoleExp() const { return m_nRoleExp; }
    virtual void setRoleExp(uint64_t exp) { m_nRoleExp = exp; }
    virtual uint8_t getRankNum() const { return m_nRankNum; }
    virtual void setRankNum(uint8_t rank) { m_nRankNum = rank; }

    const std::string& getRoleName() const { return m_roleName; }
    /// Reward 0 or 1; null for any other index. A reward of number 0 is none.
    RewardTempleteValue* getRewardByIndex(unsigned char index) const;

private:
    QD_LevelMatchUnit();
    bool read(SerBuffer* buf);

    uint64_t m_nRoleExp = 0;
    uint8_t m_nRankNum = 0;
    std::string m_roleName;
    RewardTempleteValue* m_pReward[2];  // owned
};
