#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine

// The achievement window (function 114, "ccbfiles/gui_main_achievement.ccbi"):
// two tabs over one table of achievement rows, not yet done (status 1 or 2)
// and done (3 or 4), with a badge counting those ready to hand in. It keeps
// no achievement data: it asks the task interface of the registry each time.
// Registered for 20104, 20106, 20107 and 20108 from construction to
// destruction.
class JN_LayerAchievementWnd : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver,
                               public engine::extension::CCTableViewDataSource {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_achievement.ccbi";
    /// Tab modes.
    static constexpr int kOpen = 1;
    static constexpr int kDone = 2;

    JN_LayerAchievementWnd();
    ~JN_LayerAchievementWnd() override;
    /// False without the layout or without the task interface in the registry.
    bool init() override;

    /// Shows the mode on the two tab buttons.
    void upDataButton();
    /// Switches to a tab; nothing when it is the one shown.
    void changeMode(int mode);
    void onResetWnd() override;
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onUnComplateClicked(engine::CCObject* sender);
    void onComplateClicked(engine::CCObject* sender);
    /// Home, through the registry.
    void onCloseClick(engine::CCObject* sender);

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    int getMode() const { return m_nMode; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCMenuItemImage* getOpenTabButton() const { return btUnComplate; }
    engine::CCMenuItemImage* getDoneTabButton() const { return btComplate; }
    engine::CCNode* getCountNode() const { return node_ComplateCount; }
    engine::CCLabelTTF* getCountLabel() const { return ttf_ComplateCount; }

private:
    engine::CCNode* node_List = nullptr;
    engine::CCMenuItemImage* btUnComplate = nullptr;
    engine::CCMenuItemImage* btComplate = nullptr;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCSize m_rowSize;
    engine::CCNode* node_ComplateCount = nullptr;
    engine::CCLabelTTF* ttf_ComplateCount = nullptr;
    int m_nMode = 0;
    /// The shown tab's achievements, filled once per reload.
    engine::CCArray* m_pShown = nullptr;  // owned
};
