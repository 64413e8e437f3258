/*
 * Gives the shared summon page its data for box index 1; the page stores a reference to this
 * table, which therefore has static lifetime.
 */
#include "features/shop/JN_ShopCallEquipment.h"

namespace {

const JN_ShopCallPage::Setup kCallEquipmentSetup = {
    JN_ShopCallEquipment::kLayout, 1, "callequipmenutiem%d", "callequipCost%d", "shopPage1", "callequipDiscountNode",
    "CallEquipDiscount", "callEquipDiscountTime", "slfCallItemCount", "NeedCallTimesLabel1", "onCallEquipmentClicked",
    false, 1, {"祈求失败,钻石不足.", "祈求失败,装备神石不足.", "祈求失败."}};

}  // namespace

JN_ShopCallEquipment::JN_ShopCallEquipment() : JN_ShopCallPage(kCallEquipmentSetup) {}
