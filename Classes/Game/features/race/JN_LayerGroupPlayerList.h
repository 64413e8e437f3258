#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCArray;
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_PerfectRaceInterface;

// The players of one race group ("ccbfiles/gui_kingrace_team.ccbi"), one
// player cell a row. The list is the interface's: shown at once when it holds
// it, otherwise asked for (13408), the window waiting for the answer (13409)
// that the interface reads first. A button opens the group's history.
class JN_LayerGroupPlayerList : public JN_FunctionMainWnd, public engine::extension::CCTableViewDataSource {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingrace_team.ccbi";

    ~JN_LayerGroupPlayerList() override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Reloads the table.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    using QD_LayerWindow::init;
    /// The layout, the title "第%d组", and the players (asked for when the interface has none).
    virtual bool init(int group);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void requestPlayerList(int group);
    /// The answer the interface has read: the window stops waiting and shows it.
    void sc_race_fight_list(SerBuffer* buffer);

    void onCloseClick(engine::CCObject* sender);
    /// The group's history in this window's place.
    void onViewRaceRecord(engine::CCObject* sender, unsigned int event);

    int getGroup() const { return m_nGroup; }
    bool isWaiting() const { return m_bRegistered; }
    engine::CCLabelTTF* getTitle() const { return m_pTitle; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    void stopWaiting();

    JN_PerfectRaceInterface* m_pInterface = nullptr;            // held by the window base
    int m_nGroup = 0;
    engine::CCArray* m_pFighters = nullptr;                     // the interface's
    bool m_bRegistered = false;
    engine::extension::CCTableView* m_pTable = nullptr;         // retained
    engine::CCSize m_rowSize;
    engine::CCNode* m_pNodeContainer = nullptr;                 // retained
    engine::CCLabelTTF* m_pTitle = nullptr;                     // retained
    engine::extension::CCControlButton* m_pBtnViewRecord = nullptr;  // retained
};
