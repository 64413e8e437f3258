#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCArray;
}
class JN_HomeLandInterface;

// The Home Land log window ("ccbfiles/gui_homeland_note.ccbi"): the lines of
// friends' actions in a vertical table inside "node_container", the newest
// in row 0. It shows the interface's own list or a friend's array, keeps that
// array, and redraws on 20227, 20225 and 20222 without reading them (the
// interface, served first, has already added the new lines).
class JN_LayerHomeLandRecord : public JN_FunctionMainWnd, public engine::extension::CCTableViewDataSource {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_homeland_note.ccbi";

    JN_LayerHomeLandRecord();
    ~JN_LayerHomeLandRecord() override;

    /// Keeps the source only when it is the Home Land interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Loads the layout behind a touch shield, builds the table over `logs`
    /// (retained) and redraws; false when the layout fails.
    using JN_FunctionMainWnd::init;
    virtual bool init(engine::CCArray* logs);
    /// Reloads the table; a table taller than "node_container" scrolls to (0, 0).
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                          unsigned int row) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    void onClosedClicked(engine::CCObject* sender);

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCNode* getContainer() const { return node_container; }
    engine::CCArray* getLogs() const { return m_pLogs; }

private:
    JN_HomeLandInterface* m_pInterface = nullptr;         // not retained; held by the window base
    engine::CCArray* m_pLogs = nullptr;                   // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCNode* node_container = nullptr;             // retained
    engine::CCSize m_cellSize;
};
