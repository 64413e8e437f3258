#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// The daily use limit of one item: uses left today and what using it refills
// (1 energy, 2 exploration count, 3 challenge count).
class JN_UseItemRule : public engine::CCObject {
    QD_RECORD_PROPERTY(uint16_t, m_nItemTID, ItemTID)
    QD_RECORD_PROPERTY(uint8_t, m_nLastTime, LastTime)
    QD_RECORD_PROPERTY(uint8_t, m_nType, Type)
};
