#pragma once

#include "features/shop/JN_ShopPageBase.h"

// Page 2 of the shop window: the VIP packs (entry 4 of "shop_setting.xml").
// It lists the packs not yet bought out whose VIP limit is at most three
// levels above the role's, so a bought-out pack leaves the list on the buy
// reply. Plays role voice 14 on entering. Main thread only.
class JN_ShopIngots : public JN_ShopPageBase {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_shop1_2.ccbi";
    static constexpr unsigned short kSettingEntry = 4;
    static constexpr int kVipLookAhead = 3;

    bool init() override;
    /// The base refresh, then the filtered list and the table reloaded.
    void onResetWnd() override;
    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    /// The VIP packs on sale, as the shop window's badge and the VIP-pack
    /// entrance count them.
    struct PackStock {
        bool listed = false;     // "shop_setting.xml" names the pack shop
        bool available = false;  // some pack of that shop is not bought out
        int buyable = 0;         // of those, the packs the role's VIP level allows
    };
    static PackStock packStock();
    /// The listed goods (QD_ShopGoodsItem, the model's).
    engine::CCArray* getGoodsList() const { return m_pGoodsList; }
};
