/*
 * Gives the shared summon page its data for box index 0; the page keeps only a reference, so this
 * table must outlive it.
 */
#include "features/shop/JN_ShopCallElf.h"

namespace {

const JN_ShopCallPage::Setup kCallElfSetup = {
    JN_ShopCallElf::kLayout, 0, "callelfmenutiem%d", "callelfCost%d", "shopPage0", "calleflDiscountNode",
    "CallElfDiscount", "calleflDiscountTime", "slfCallBallCount", "NeedCallTimesLabel", "onCallElfClicked",
    true, 2, {"召唤失败,钻石不足.", "召唤失败,契约珠不足.", "召唤失败."}};

}  // namespace

JN_ShopCallElf::JN_ShopCallElf() : JN_ShopCallPage(kCallElfSetup) {}
