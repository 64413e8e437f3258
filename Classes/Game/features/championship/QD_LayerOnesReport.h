#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
}
class QD_LayerOnesFight;

// The championship's fight reports: type 0 the preliminary fights
// ("ccbfiles/gui_kingsever_rp.ccbi"), 64 fights a page with a header before
// each round, paged by pulling past either end once the finger is lifted;
// types 1 and 2 the final-eight matches of the sky or earth list
// ("ccbfiles/gui_kingsever_rp1.ccbi"), whose rows open the game list. The
// finals window opens it and feeds it every page; the window tells the
// finals window when it goes, however it goes. Main thread only.
class QD_LayerOnesReport : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver,
                           public engine::extension::CCTableViewDataSource,
                           public engine::extension::CCTableViewDelegate {
public:
    /// No next page from a start above this.
    static constexpr int kLastStart = 448;

    /// Null when the layout cannot be read.
    static QD_LayerOnesReport* create(int type);
    ~QD_LayerOnesReport() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(int type);
    virtual uint8_t gettype() const { return m_nType; }
    virtual void settype(uint8_t type) { m_nType = type; }
    virtual int getPos() const { return m_nPos; }
    virtual void setPos(int pos) { m_nPos = pos; }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void tableCellTouched(engine::extension::CCTableView* table, engine::extension::CCTableViewCell* cell) override;
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_rowSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nRowCount; }
    void scrollViewDidScroll(engine::extension::CCScrollView* view) override;
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// Shows `records` (kept) from the top.
    void onResetData(engine::CCArray* records);
    void onCloseClick(engine::CCObject* sender);
    /// The finals window that opened this one; it is told when this window goes.
    void setOpener(QD_LayerOnesFight* opener) { m_pOpener = opener; }
    /// The opener is going first.
    void forgetOpener() { m_pOpener = nullptr; }

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCArray* getRecords() const { return m_pRecords; }
    const engine::CCSize& getRowSize() const { return m_rowSize; }

private:
    /// Asks for the page at `start` and pins the list at `containerY`.
    void askPage(int start, float containerY);

    engine::CCSize m_rowSize;
    unsigned int m_nRowCount = 0;
    engine::CCArray* m_pRecords = nullptr;                // retained
    engine::CCNode* m_pNode = nullptr;                    // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of m_pNode
    QD_LayerOnesFight* m_pOpener = nullptr;  // not owned; clears itself
    uint8_t m_nType = 0;
    int m_nPos = 0;
};
