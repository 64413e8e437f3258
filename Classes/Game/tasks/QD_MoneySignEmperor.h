#pragma once

#include <ctime>

#include "cocoa/CCObject.h"

// The worship sign-in record of the activities: for now, when its info was
// last asked for (device seconds; 0 before the first request).
class QD_MoneySignEmperor : public engine::CCObject {
public:
    std::time_t getLastRequestTime() const { return m_lastRequestTime; }
    void setLastRequestTime(std::time_t time) { m_lastRequestTime = time; }

private:
    std::time_t m_lastRequestTime = 0;
};
