#pragma once

#include <ctime>

// The worship sign-in record of the activities manager: so far only when its
// information was last asked for.
class QD_MoneySignEmperor {
public:
    /// Device time (seconds) of the last sign-in information request; 0 before.
    std::time_t getLastRequestTime() const { return m_lastRequestTime; }
    void setLastRequestTime(std::time_t time) { m_lastRequestTime = time; }

private:
    std::time_t m_lastRequestTime = 0;
};
