#pragma once

#include "features/shop/JN_ShopPageBase.h"

// Page 1 of the shop window: the points shop (entry 3 of "shop_setting.xml"),
// one goods cell per goods in the shop's order; the first cell's members are
// offered to the window base for the tutorial. A successful buy reply renews
// the shop lookup, and each cell redraws itself. Main thread only.
class JN_ShopPoints : public JN_ShopPageBase {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_shop1_1.ccbi";
    static constexpr unsigned short kSettingEntry = 3;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
};
