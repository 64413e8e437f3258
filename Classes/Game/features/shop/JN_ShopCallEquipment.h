#pragma once

#include "features/shop/JN_ShopCallPage.h"

// Page 1 of the summon shop: equipment prayed for from the second summon
// box, with the summon-stone count; a single prize pops up as an item.
class JN_ShopCallEquipment : public JN_ShopCallPage {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_shop0_1.ccbi";
    JN_ShopCallEquipment();
};
