#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One summon box as the server describes it: the diamond prices of one and
// ten draws, the discount activity, and the box's summon item with how many
// of it one draw takes (those last three come with a later push).
class QD_ShopBoxTemplete : public engine::CCObject {
    QD_RECORD_PROPERTY(uint16_t, m_nID, ID)
    QD_RECORD_PROPERTY(int32_t, m_nCost1, Cost1)
    QD_RECORD_PROPERTY(int32_t, m_nCost10, Cost10)
    QD_RECORD_PROPERTY(bool, m_bisOpenActivity, isOpenActivity)
    /// The discount as sent; the summon pages show it divided by 10.
    QD_RECORD_PROPERTY(int32_t, m_nDiscount, Discount)
    /// Server time (seconds) at which the discount activity ends.
    QD_RECORD_PROPERTY(int32_t, m_nEndtime, Endtime)
    QD_RECORD_PROPERTY(int32_t, m_nNeedCallTimes, NeedCallTimes)
    /// Template id of the box's summon item and how many one draw takes.
    QD_RECORD_PROPERTY(int32_t, m_nItemID, ItemID)
    QD_RECORD_PROPERTY(int32_t, m_nItemCount, ItemCount)
};
