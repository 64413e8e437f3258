#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One reward value: an item (type 1) or a general (type 2) by template id,
// with a number; type 0 is empty.
class RewardTempleteValue : public engine::CCObject {
    QD_RECORD_PROPERTY(uint8_t, m_nType, Type)
    QD_RECORD_PROPERTY(uint16_t, m_nValueID, ValueID)
    QD_RECORD_PROPERTY(uint32_t, m_nNumber, Number)
};
