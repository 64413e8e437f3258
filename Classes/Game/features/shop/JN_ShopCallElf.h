#pragma once

#include "features/shop/JN_ShopCallPage.h"

// Page 0 of the summon shop: generals summoned from the first summon box,
// with the summon-ball count; a single prize pops up as a general.
class JN_ShopCallElf : public JN_ShopCallPage {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_shop0_0.ccbi";
    JN_ShopCallElf();
};
