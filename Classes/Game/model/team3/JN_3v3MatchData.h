#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

// The player's standing in the 3v3 match, filled field by field by the
// interface's reply handlers (its own read reads nothing).
class JN_3v3MatchData : public JN_ServerData {
public:
    bool read(SerBuffer*) override { return true; }

    /// The power the server sends (the windows show the members' sum instead).
    virtual uint64_t getSelfFightPower() const { return m_nSelfFightPower; }
    virtual void setSelfFightPower(uint64_t power) { m_nSelfFightPower = power; }
    virtual uint32_t getSelfRank() const { return m_nSelfRank; }
    virtual void setSelfRank(uint32_t rank) { m_nSelfRank = rank; }
    virtual uint32_t getSelfScore() const { return m_nSelfScore; }
    virtual void setSelfScore(uint32_t score) { m_nSelfScore = score; }
    /// Free refreshes of the own team left (0: the next one costs diamonds).
    virtual uint8_t getRefreshSelf() const { return m_nRefreshSelf; }
    virtual void setRefreshSelf(uint8_t left) { m_nRefreshSelf = left; }
    /// Free refreshes of the opposing team left.
    virtual uint8_t getRefreshOther() const { return m_nRefreshOther; }
    virtual void setRefreshOther(uint8_t left) { m_nRefreshOther = left; }
    /// Server second at which the match opens next.
    virtual uint32_t getNextTimeTamp() const { return m_nNextTimeTamp; }
    virtual void setNextTimeTamp(uint32_t at) { m_nNextTimeTamp = at; }
    /// Server second at which the open period closes.
    virtual uint32_t getColosTime() const { return m_nColosTime; }
    virtual void setColosTime(uint32_t at) { m_nColosTime = at; }

private:
    uint64_t m_nSelfFightPower = 0;
    uint32_t m_nSelfRank = 0;
    uint32_t m_nSelfScore = 0;
    uint8_t m_nRefreshSelf = 0;
    uint8_t m_nRefreshOther = 0;
    uint32_t m_nNextTimeTamp = 0;
    uint32_t m_nColosTime = 0;
};
