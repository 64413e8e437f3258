#pragma once

#include <cstdint>

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine

/// The pages of the shop window.
enum kmShopPage { kShopPageMystery = 0, kShopPagePoints = 1, kShopPageIngots = 2, kShopPagePay = 3 };

// The shop window (function 109): four page buttons, one page at a time in
// the container (a new page at every refresh), and a badge with the VIP packs
// the role can still buy, recounted on the buy reply 10705 and the VIP push
// 10113. Registered for 10705, 10113 and 12004 (ignored) from construction
// to destruction. Asks for the role header. Main thread only.
class QD_ShopMain : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_shop_1.ccbi";
    static constexpr int kPages = 4;

    QD_ShopMain();
    ~QD_ShopMain() override;

    bool init() override;
    /// The shop must not be covered by a tutorial step: it blocks the
    /// tutorial (its entry in the blocking table) while it is on screen.
    void onEnter() override;
    void onExit() override;
    /// The base refresh, then the page buttons and the badge, then a new page.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Only the shop's, the VIP packs' or the top-up's interface is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    virtual uint8_t getSubLayerType() const { return m_nSubLayerType; }
    virtual void setSubLayerType(uint8_t type) { m_nSubLayerType = type; }

    /// Shows `page` (a new page even when it is the one shown).
    void go2Page(int page);
    /// "onPage%dClicked": the page of the sender's tag.
    void onPageClicked(engine::CCObject* sender);
    /// "onCloseClick": back to the home.
    void onCloseClicked(engine::CCObject* sender);
    /// The VIP packs of the badge's shop (entry 4 of "shop_setting.xml") the
    /// role can buy now; -1 when that entry is absent.
    static int countBuyablePacks();

    int getCurrentPage() const { return m_nCurrentPage; }
    /// The page shown, or null.
    engine::CCNode* getPage() const;
    engine::CCMenuItemImage* getPageButton(int page) const { return m_pPageButtons[page]; }
    engine::CCNode* getBadge() const { return m_pNodeNum; }
    engine::CCLabelTTF* getBadgeLabel() const { return m_pNum; }
    engine::CCNode* getPayDouble() const { return m_pPayDouble; }

private:
    void changePage();
    /// True, with the toast of the shop's unlock level, while the role is
    /// below it; false once the shop is open.
    static bool shopLocked();
    void swapPage();
    void recountBadge();

    int m_nCurrentPage = kShopPageMystery;
    uint8_t m_nSubLayerType = 0;
    engine::CCMenuItemImage* m_pPageButtons[kPages] = {};
    engine::CCNode* m_pNodeNum = nullptr;
    engine::CCLabelTTF* m_pNum = nullptr;
    engine::CCNode* m_pContainer = nullptr;
    engine::CCNode* m_pPayDouble = nullptr;
};
