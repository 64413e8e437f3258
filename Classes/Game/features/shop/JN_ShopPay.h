#pragma once

#include <cstdint>
#include <vector>

#include "features/shop/JN_ShopPageBase.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
namespace extension {
class CCScrollView;
}
}  // namespace engine

// The top-up page (page 3 of the shop window): the VIP line, the
// first-top-up panel for a role that never paid, and one row per top-up
// package, those with an unclaimed one-time extra moved to the top. Buying
// hands the package to the publisher bridge; the page sends nothing to the
// game server. While it exists it is the bridge's delegate. Rebuilds its list
// on the first-pay push 10131. Plays role voice 15 on entering. Main thread only.
class JN_ShopPay : public JN_ShopPageBase {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_shop1_3.ccbi";
    static constexpr const char* kRowLayout = "ccbfiles/obj_pay_unit.ccbi";
    static constexpr const char* kBonusLayout = "ccbfiles/obj_pay_bonus.ccbi";
    static constexpr unsigned short kSettingEntry = 5;
    static constexpr int kBonusPlaces = 4;

    JN_ShopPay();
    ~JN_ShopPay() override;

    bool init() override;
    void onEnter() override;
    /// The VIP line, then the list.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    /// 10131: the list again.
    void onPayMaskPush(engine::CCNode* node, void* response);

    /// Builds the list: the first-top-up panel (when never paid) and the rows.
    void initContianer();
    /// True when some package's first-pay bit is clear.
    static bool hasFirstPayDouble();
    /// Whether the package's first-pay bit ((id mod 1000) - 1) is set; a bit
    /// number outside 0-31 reads as clear.
    static bool firstPayBitSet(uint32_t packageId, uint32_t mask);

    /// "onBuyClicked": the package of the sender's tag to the publisher.
    void onBuyClicked(engine::CCObject* sender);
    /// "onVipClicked": the VIP privilege pages.
    void onVipClicked(engine::CCObject* sender);
    /// "onDetailClicked": the detail of a first-top-up reward.
    void onDetailClicked(engine::CCObject* sender);

    engine::CCLabelTTF* getVipInfo() const { return m_pVipInfo; }
    /// The rows in their shown order (top first).
    const std::vector<engine::CCNode*>& getRows() const { return m_rows; }
    /// The first-top-up panel, or null when the role has paid.
    engine::CCNode* getBonusPanel() const { return m_pBonusPanel; }
    engine::CCNode* getBonusNode(int i) const { return m_pBonusNodes[i]; }

private:
    engine::CCLabelTTF* m_pVipInfo = nullptr;
    engine::extension::CCScrollView* m_pScroll = nullptr;  // retained
    engine::CCNode* m_pBonusNodes[kBonusPlaces] = {};
    engine::CCNode* m_pBonusPanel = nullptr;  // in the scroll view, not retained
    std::vector<engine::CCNode*> m_rows;      // in the scroll view, not retained
    // The members of the row read last.
    engine::CCLabelTTF* m_pGold = nullptr;
    engine::CCLabelTTF* m_pBonus = nullptr;
    engine::CCLabelTTF* m_pPrice = nullptr;
    engine::CCNode* m_pFirstPay = nullptr;
    engine::CCMenuItemImage* m_pBuyButton = nullptr;
    engine::CCNode* m_pCellSize = nullptr;
};
