#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCArray;
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine
class JN_PerfectRaceInterface;

// The player's own race matches ("ccbfiles/gui_kingrace_myself.ccbi"), each
// under the heading of its round, asked for once when the window opens
// (13427) and shown when the interface has read the answer (13428). Every
// match replays. It closes by popping itself.
class JN_LayerSelfRaceRecord : public JN_FunctionMainWnd,
                               public engine::extension::CCTableViewDataSource,
                               public JN_RaceRecordDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingrace_myself.ccbi";

    JN_LayerSelfRaceRecord();
    ~JN_LayerSelfRaceRecord() override;
    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    /// A heading and the record for each record; a null or empty list keeps what is shown.
    void setData(engine::CCArray* records);
    void onCloseClick(engine::CCObject* sender);

    engine::CCArray* getEntries() const { return m_pEntries; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    JN_PerfectRaceInterface* m_pInterface = nullptr;              // held by the window base
    engine::CCArray* m_pEntries = nullptr;                        // owned
    engine::extension::CCScale9Sprite* m_pScale9 = nullptr;       // retained
    engine::CCNode* m_pNodeContainer = nullptr;                   // retained
    engine::extension::CCTableView* m_pTable = nullptr;           // retained, a child of the container
    engine::CCSize m_rowSize;
};
