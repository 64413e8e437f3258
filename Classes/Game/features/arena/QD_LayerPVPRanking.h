#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The ladder list of the arena tab and the front page: one cell per entry
// of the ladder manager's list, scrolled so that the first entry the player
// may challenge is at the top. It asks for a fresh list when built and
// reloads on every list or fight reply (after the manager has read it).
// Main thread only.
class QD_LayerPVPRanking : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver,
                           public engine::extension::CCTableViewDataSource,
                           public engine::extension::CCTableViewDelegate {
public:
    /// The list sized to `size`; null when its layouts cannot be read.
    static QD_LayerPVPRanking* create(const engine::CCSize& size);
    ~QD_LayerPVPRanking() override;

    using QD_LayerWindow::init;
    virtual bool init(const engine::CCSize& size);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Reloads the cells and scrolls to the first challengeable entry.
    void onResetWnd() override;

    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    void onServerMsgRecv(engine::CCNode* sender, void* response);

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    const engine::CCSize& getCellSize() const { return m_cellSize; }

private:
    /// Brings the first challengeable entry to the top.
    void scrollToFirstChallenge();

    engine::CCSize m_cellSize;
    engine::CCNode* m_pSubItemPosition = nullptr;        // retained
    engine::CCLabelTTF* m_pDescription = nullptr;        // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
};
