#pragma once

#include "features/shop/JN_ShopPageBase.h"

namespace engine {
class CCLabelTTF;
}

// Page 1 of the shop window: the points shop (entry 3 of "shop_setting.xml"),
// one goods cell per goods in the shop's order; the first cell's members are
// offered to the window base for the tutorial, and above the goods the
// player's spending points, the currency the page sells for. A successful buy
// reply renews the shop lookup and the points shown, and each cell redraws
// itself. Main thread only.
class JN_ShopPoints : public JN_ShopPageBase {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_shop1_1.ccbi";
    static constexpr unsigned short kSettingEntry = 3;

    JN_ShopPoints() = default;
    ~JN_ShopPoints() override;

    bool init() override;
    /// The shop lookup, then the points held.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    engine::CCLabelTTF* getBalanceLabel() const { return m_pBalance; }

private:
    engine::CCLabelTTF* m_pBalance = nullptr;  // retained
};
