#pragma once

#include "ui/frame/JN_FunctionMainWnd.h"

class JN_ComposeInterface;
class JN_LayerFormulaList;

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine

// The compose window ("ccbfiles/gui_main_itemcompose.ccbi"): one compose
// table at a time (the general or equipment random table by tab, or the
// table of a formula chosen in the formula list), the lucky-star event with
// its countdown, and the way to the formula sale window and to the rules.
class JN_LayerComposeMain : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_itemcompose.ccbi";
    static constexpr const char* kNoFormula = "没有找到可用配方";


    ~JN_LayerComposeMain() override;

    bool init() override;
    /// Keeps the compose interface and shows its lucky-star event; false for
    /// another data source.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Brings up the formula list, or refreshes it.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// A formula cell was tapped: that formula's table replaces the current one.
    void onFormulaClicked(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void onMonsterComposeClicked(engine::CCObject* sender);
    void onCardComposeClicked(engine::CCObject* sender);
    void onMonsterComposeControl(engine::CCObject* sender, unsigned int) { onMonsterComposeClicked(sender); }
    void onCardComposeControl(engine::CCObject* sender, unsigned int) { onCardComposeClicked(sender); }
    void onSaleClicked(engine::CCObject* sender, unsigned int event);
    void onRuleClicked(engine::CCObject* sender, unsigned int event);
    /// Once a second while the event runs: the time left.
    void tickCountdown(float dt);

    engine::CCNode* getContainer() const { return m_pNodeContainer; }
    engine::CCNode* getDisplay() const { return m_pNodeDisplay; }
    engine::CCNode* getActivePanel() const { return m_pNodeActive; }
    engine::CCLabelTTF* getLeftTime() const { return m_pLeftTime; }
    engine::CCLabelTTF* getActiveDesc() const { return m_pActiveDesc; }
    /// The general tab ("cardComposeBtn"), disabled while its table shows.
    engine::CCMenuItemImage* getGerTab() const { return m_pCardComposeBtn; }
    /// The equipment tab ("ItemComposeBtn"), disabled while its table shows.
    engine::CCMenuItemImage* getEquipTab() const { return m_pItemComposeBtn; }
    JN_LayerFormulaList* getFormulaList() const { return m_pFormulaList; }

private:
    /// Puts a table in the emptied container.
    void showPlatform(QD_LayerWindow* platform);
    /// Shows the random table of `kind` (1 generals, 2 equipment) under its tab.
    void showRandomTable(int kind);
    /// Gives `kind`'s tab its chosen look (disabled) and the other tab its own.
    void chooseTab(int kind);

    JN_ComposeInterface* m_pInterface = nullptr;  // the data source's
    JN_LayerFormulaList* m_pFormulaList = nullptr;
    engine::CCNode* m_pNodeDisplay = nullptr;
    engine::CCNode* m_pNodeContainer = nullptr;
    engine::CCMenuItemImage* m_pItemComposeBtn = nullptr;
    engine::CCMenuItemImage* m_pCardComposeBtn = nullptr;
    engine::CCLabelTTF* m_pActiveDesc = nullptr;
    engine::CCLabelTTF* m_pLeftTime = nullptr;
    engine::CCNode* m_pNodeActive = nullptr;
    bool m_bTicking = false;
};
