#pragma once

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCMenuItemImage;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The summon shop (function 104): three tabs over one page at a time, the
// general summon page, the equipment summon page and the top-up page. A page
// is built only when the tab changes. Two hint marks show while the bag
// holds the summon item of the general or equipment box, rechecked on every
// draw reply 12004 (registered from construction to destruction). Asks for
// the role header. Main thread only.
class JN_CallShop : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_shop_0.ccbi";
    static constexpr int kPages = 3;
    static constexpr int kPageGeneral = 0;
    static constexpr int kPageEquipment = 1;
    static constexpr int kPagePay = 2;

    JN_CallShop();
    ~JN_CallShop() override;

    bool init() override;
    /// The tabs; a new page when the current one is not the one shown; the
    /// hint marks.
    void onResetWnd() override;
    void onExit() override;
    /// Only a JN_CallShopInterface is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// Makes `page` the current page and refreshes.
    void go2Page(int page);
    /// "onPage%dClicked": the page of the sender's tag.
    void onPageClicked(engine::CCObject* sender);
    /// "onCloseClick": back to the home.
    void onCloseClicked(engine::CCObject* sender);

    int getCurrentPage() const { return m_nCurrentPage; }
    /// The page shown, or null.
    engine::CCNode* getPage() const;
    engine::CCMenuItemImage* getPageButton(int page) const { return m_pPageButtons[page]; }
    engine::CCNode* getHintGeneral() const { return m_pAniCallGer; }
    engine::CCNode* getHintEquipment() const { return m_pAniCallItem; }

private:
    void showHints();

    int m_nCurrentPage = kPageGeneral;
    int m_nShownPage = kPages;  // none yet
    engine::CCMenuItemImage* m_pPageButtons[kPages] = {};
    engine::CCNode* m_pContainer = nullptr;
    engine::CCNode* m_pAniCallGer = nullptr;
    engine::CCNode* m_pAniCallItem = nullptr;
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
};
