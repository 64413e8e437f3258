#pragma once

#include <cstdint>

#include "GUI/CCScrollView/CCTableView.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItem;
}  // namespace engine
class JN_PerfectRaceInterface;

// The matches of one race group, newest first ("ccbfiles/gui_kingrace_rp_0.ccbi"):
// a heading where the round rises by one, the group winner's line above the
// group's final, pages of 20 (13404, 13405) asked for as the top of the list
// comes into view, group buttons to switch groups, and shortcuts to the
// other race windows. Every match replays.
class JN_LayerGroupHistoryRecord : public JN_FunctionMainWnd,
                                   public engine::extension::CCTableViewDataSource,
                                   public JN_RaceRecordDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingrace_rp_0.ccbi";
    static constexpr uint16_t kPage = 20;
    static constexpr int kHistoryReply = 13405;

    JN_LayerGroupHistoryRecord();
    ~JN_LayerGroupHistoryRecord() override;
    /// The name of group 1-8 ("第一组" ...); "" for any other.
    static const char* groupName(int group);

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Title and reload.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    using QD_LayerWindow::init;
    /// False for a group outside 1-8 or without the layout.
    virtual bool init(int group);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    /// Starts the group again from its first page (the one request awaited);
    /// the group's button shows it chosen.
    void selectGroup(int group);
    void onGroupClicked(engine::CCObject* sender);
    void sc_race_history(SerBuffer* buffer);

    void onCloseClick(engine::CCObject* sender);
    void onPreRecordClicked(engine::CCObject* sender, unsigned int event);
    void onRuleClicked(engine::CCObject* sender, unsigned int event);
    void onGroupRecordClicked(engine::CCObject* sender, unsigned int event);

    int getGroup() const { return m_nGroup; }
    uint16_t getReceived() const { return m_nReceived; }
    int getPending() const { return m_nPending; }
    uint8_t getLastStep() const { return m_nLastStep; }
    engine::CCArray* getEntries() const { return m_pEntries; }
    engine::CCLabelTTF* getTitle() const { return m_pTitle; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCSize getRowSize() const { return m_rowSize; }
    /// The button of group 1-8 ("btn_group%d"), null when the layout has none.
    engine::CCMenuItem* getGroupButton(int group) const
    {
        return group >= 1 && group <= 8 ? m_pGroupButtons[group - 1] : nullptr;
    }

private:
    void showChosenGroup();

    JN_PerfectRaceInterface* m_pInterface = nullptr;       // held by the window base
    int m_nGroup = 0;
    engine::CCArray* m_pEntries = nullptr;                 // owned
    uint16_t m_nReceived = 0;
    uint8_t m_nLastStep = 0;
    int m_nPending = 0;
    bool m_bFirstPage = false;
    engine::CCNode* m_pNodeContainer = nullptr;            // retained
    engine::CCLabelTTF* m_pTitle = nullptr;                // retained
    engine::CCMenuItem* m_pGroupButtons[8] = {};           // retained
    engine::extension::CCTableView* m_pTable = nullptr;    // retained
    engine::CCSize m_rowSize;
};

// One match of the final eight ("ccbfiles/gui_kingrace_rp_1.ccbi"): under a
// title naming its round, its winner and loser with their wins over the list
// of its fights, last fight first. The window keeps the match alive. Every fight replays.
class JN_LayerFinalHistoryRecord : public JN_FunctionMainWnd,
                                   public engine::extension::CCTableViewDataSource,
                                   public JN_RaceRecordDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingrace_rp_1.ccbi";

    JN_LayerFinalHistoryRecord();
    ~JN_LayerFinalHistoryRecord() override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    using QD_LayerWindow::init;
    /// False for no record or without the layout.
    virtual bool init(JN_RaceRecord* record);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    void onCloseClick(engine::CCObject* sender);
    void onPreRecordClicked(engine::CCObject* sender, unsigned int event);
    void onRuleClicked(engine::CCObject* sender, unsigned int event);
    void onGroupRecordClicked(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getTitle() const { return m_pTitle; }
    engine::CCLabelTTF* getWinnerName() const { return m_pRoleAtk; }
    engine::CCLabelTTF* getLoserName() const { return m_pRoleDef; }
    engine::CCLabelTTF* getWinnerScore() const { return m_pAtkScore; }
    engine::CCLabelTTF* getLoserScore() const { return m_pDefScore; }
    engine::CCArray* getFights() const { return m_pFights; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    JN_PerfectRaceInterface* m_pInterface = nullptr;       // held by the window base
    JN_RaceRecord* m_pRecord = nullptr;                    // retained
    engine::CCArray* m_pFights = nullptr;                  // owned
    engine::CCLabelTTF* m_pTitle = nullptr;                // retained
    engine::CCLabelTTF* m_pRoleAtk = nullptr;              // retained
    engine::CCLabelTTF* m_pRoleDef = nullptr;              // retained
    engine::CCLabelTTF* m_pAtkScore = nullptr;             // retained
    engine::CCLabelTTF* m_pDefScore = nullptr;             // retained
    engine::CCNode* m_pNodeContainer = nullptr;            // retained
    engine::extension::CCTableView* m_pTable = nullptr;    // retained
    engine::CCSize m_rowSize;
};
