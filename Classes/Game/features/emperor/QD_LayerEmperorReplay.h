/*
 * Declares a window that is layout owner, table source and table delegate in one object. The
 * layout reader fills m_pNodeSize, init derives the row count and row size, and the table reads
 * both back through the callbacks below. The fight array and the size node carry a reference of
 * this window; the table belongs to the node tree. Row taps do nothing here, as the replay button
 * is handled by the row itself.
 */
#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
}

// The fights of one match position ("ccbfiles/gui_kingup_rp.ccbi"), one
// QD_NodeEmperorRpUnit per fight, each with its replay button. Main thread only.
class QD_LayerEmperorReplay : public QD_LayerWindow,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver,
                              public engine::extension::CCTableViewDataSource,
                              public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingup_rp.ccbi";

    /// `fights`: QD_EmperorLiveData, kept. Null when the layout cannot be read.
    static QD_LayerEmperorReplay* create(engine::CCArray* fights);
    ~QD_LayerEmperorReplay() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    // An overload beside the inherited init, which the using declaration keeps visible. A null
    // array is accepted and gives a table of no rows.
    virtual bool init(engine::CCArray* fights);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_unitSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nRows; }
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// Closes and lets the page refresh.
    void onCloseClick(engine::CCObject* sender);
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    engine::CCNode* m_pNodeSize = nullptr;               // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of m_pNodeSize
    // Taken once in init and not updated, so fights added to the array later get no row.
    unsigned int m_nRows = 0;
    engine::CCArray* m_pReplayList = nullptr;            // retained
    // Measured from a probe row before the table is created, and returned for every cell.
    engine::CCSize m_unitSize;
};
