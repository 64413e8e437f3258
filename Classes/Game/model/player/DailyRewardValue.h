#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One claim state of the daily rewards.
class DailyRewardValue : public engine::CCObject {
    QD_RECORD_PROPERTY(uint8_t, m_nType, Type)
    QD_RECORD_PROPERTY(uint8_t, m_nValue, Value)
    QD_RECORD_PROPERTY(uint8_t, m_nIsGet, IsGet)
};
