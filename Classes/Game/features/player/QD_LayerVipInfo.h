#pragma once

#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The VIP privilege pages ("ccbfiles/gui_main_vip.ccbi"): one rich-text page
// per VIP level from "xml/vip_content.xml" (page 0 = VIP 1), two arrows, and
// how much more to top up for the player's next level. The top-up page pushes it.
class QD_LayerVipInfo : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_vip.ccbi";
    static constexpr const char* kPagesFile = "xml/vip_content.xml";

    /// Autoreleased, or null when the layout cannot be read.
    static QD_LayerVipInfo* create();
    ~QD_LayerVipInfo() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// Shows the current page; nothing when it is outside the list.
    void onResetWnd() override;

    void onCloseClicked(engine::CCObject* sender);
    void onTurnleftClicked(engine::CCObject* sender, unsigned int event);
    void onTurnRightClicked(engine::CCObject* sender, unsigned int event);

    /// The page texts with braces turned into angle brackets.
    const std::vector<std::string>& getPages() const { return m_pages; }
    int getPage() const { return m_nPage; }
    engine::CCNode* getBtnLeft() const { return m_pBtnLeft; }
    engine::CCNode* getBtnRight() const { return m_pBtnRight; }
    engine::CCLabelTTF* getVipTitle() const { return m_pVipTitle; }
    engine::CCLabelTTF* getNextVipDistance() const { return m_pNextVipDistance; }
    engine::CCNode* getVipContainer() const { return m_pVipContainer; }

private:
    void loadPages();

    std::vector<std::string> m_pages;
    int m_nPage = 0;
    std::string m_vipText;
    engine::CCNode* m_pVipContainer = nullptr;
    engine::CCNode* m_pCellSize = nullptr;
    engine::CCNode* m_pBtnLeft = nullptr;
    engine::CCNode* m_pBtnRight = nullptr;
    engine::CCLabelTTF* m_pVipTitle = nullptr;
    engine::CCLabelTTF* m_pNextVipDistance = nullptr;
};
