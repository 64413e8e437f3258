#pragma once

#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

// The world window ("ccbfiles/gui_main_boss.ccbi"): a vertical list of the
// event features the role's level has unlocked, in the order 201, 204, 203,
// 206, 205, 202, 207 from the top, each row the feature's entrance. Its
// "tutorial" anchor moves onto the row of the function the current tutorial
// step names. The list's scroll position is kept between openings.
class JN_LayerWorld : public QD_LayerWindow,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver,
                      public engine::extension::CCTableViewDataSource {
public:
    /// Size of one row, in points, when the banner entrance cannot be measured
    /// (the sample banner's size).
    static const engine::CCSize kCellSize;
    /// The listed function types, top to bottom.
    static constexpr int kListedTypes[] = {201, 204, 203, 206, 205, 202, 207};

    /// Null when the layout cannot be read.
    static JN_LayerWorld* create();
    ~JN_LayerWorld() override;

    bool init() override;
    /// Fills the list with the unlocked types.
    void ready4Data();
    /// Appends `type` when the role's level reaches its unlock level.
    void pushValidateType(int type);
    /// Scrolls row `type` to the top where it can and puts the anchor on its
    /// centre; false when the type is not listed or its row is not built.
    bool bindTutorialPostion(int type);

    void onEnter() override;
    void onExit() override;
    void onResetWnd() override;
    bool getShowRoleInfoPanel() const override { return true; }
    /// The big-world command.
    int getCommandFunction() const override { return 402; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    /// Back home.
    void onCloseClick(engine::CCObject* sender);

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    const std::vector<int>& getFunctions() const { return m_functions; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCNode* getAnchor() const { return m_pAnchor; }
    /// Forgets the remembered scroll position (a new session).
    static void resetSavedOffset();

private:
    engine::CCSize m_cellSize;
    engine::CCNode* m_pContainer = nullptr;                  // retained
    engine::extension::CCTableView* m_pTable = nullptr;      // retained
    engine::CCNode* m_pAnchor = nullptr;                     // retained
    std::vector<int> m_functions;
};
