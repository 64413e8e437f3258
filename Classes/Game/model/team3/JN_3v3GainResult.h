#pragma once

#include <cstdint>

#include "model/team3/JN_3v3GainReward.h"

// The head of a fight result (13508): the reward, then u8 RefreshSelf and u8
// RefreshOther, the free refreshes of both teams left after the match.
class JN_3v3GainResult : public JN_3v3GainReward {
public:
    bool read(SerBuffer* buf) override;

    virtual uint8_t getRefreshSelf() const { return m_nRefreshSelf; }
    virtual uint8_t getRefreshOther() const { return m_nRefreshOther; }

private:
    uint8_t m_nRefreshSelf = 0;
    uint8_t m_nRefreshOther = 0;
};
