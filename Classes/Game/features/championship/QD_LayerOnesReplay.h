#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
class QD_OnesRec;

// The games of one championship series ("ccbfiles/gui_kingsever_rp2.ccbi"):
// both players with their games won, and a row per game with the running
// score and its replay button. Main thread only.
class QD_LayerOnesReplay : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver,
                           public engine::extension::CCTableViewDataSource,
                           public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingsever_rp2.ccbi";

    /// The games of `match` (kept); the int is not used. Null when the
    /// layout cannot be read or there is no match.
    static QD_LayerOnesReplay* create(int unused, QD_OnesRec* match);
    ~QD_LayerOnesReplay() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(int unused, QD_OnesRec* match);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_rowSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nRowCount; }
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    void onCloseClick(engine::CCObject* sender);

    QD_OnesRec* getMatch() const { return m_pMatch; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    engine::CCSize m_rowSize;
    unsigned int m_nRowCount = 0;
    QD_OnesRec* m_pMatch = nullptr;                 // retained
    engine::CCLabelTTF* m_pRoleOneName = nullptr;   // retained
    engine::CCLabelTTF* m_pRoleOneScore = nullptr;  // retained
    engine::CCLabelTTF* m_pRoleTwoScore = nullptr;  // retained
    engine::CCLabelTTF* m_pRoleTwoName = nullptr;   // retained
    engine::CCNode* m_pNodeSize = nullptr;          // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of m_pNodeSize
};
