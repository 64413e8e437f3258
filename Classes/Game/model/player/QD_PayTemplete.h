#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One top-up package of "xml/shop/pay.xml": diamonds given, extra diamonds,
// price and extra reward.
class QD_PayTemplete : public engine::CCObject {
    QD_RECORD_PROPERTY(uint32_t, m_nID, ID)
    QD_RECORD_PROPERTY(int32_t, m_nGold, Gold)
    QD_RECORD_PROPERTY(int32_t, m_nBonus, Bonus)
    QD_RECORD_PROPERTY(int32_t, m_nPrice, Price)
    QD_RECORD_PROPERTY(int32_t, m_nExtreward, Extreward)

public:
    std::string m_strIcon;
};
