#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One first-top-up reward of "xml/shop/firstpay.xml".
class JN_FirstPayTemplete : public engine::CCObject {
    QD_RECORD_PROPERTY(uint32_t, m_nID, ID)
    QD_RECORD_PROPERTY(int32_t, m_nNum, Num)
    /// Reward type.
    QD_RECORD_PROPERTY(int32_t, m_nType, Type)
};
