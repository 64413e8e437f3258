#pragma once

#include <cstdint>

#include "GUI/CCScrollView/CCTableView.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCArray;
class CCLabelTTF;
}  // namespace engine
class JN_PerfectRaceInterface;

// The race's live feed of a group's matches ("ccbfiles/gui_kingrace_going.ccbi"):
// every match the server pushes (13401) while the window is in the live room,
// under a heading when its round changes and with the group winner's line at
// the group's final; the ten newest entries, oldest at the top. The window
// enters the live room while it is on the running scene (13414) and leaves it
// otherwise (13415), a replay's battle scene included. Every row replays.
// The step text follows the race's step as the info (13413) and the step
// push (13420) bring it, also while a replay plays.
// While it lists nothing, a note over the empty list says the matches show
// there as they end.
class JN_LayerGroupRecordLive : public JN_FunctionMainWnd,
                                public engine::extension::CCTableViewDataSource,
                                public JN_RaceRecordDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingrace_going.ccbi";
    /// Entries the group feed keeps at most (one is dropped per push above it).
    static constexpr unsigned int kMaxEntries = 10;
    /// The note over a list that shows no match yet.
    static constexpr const char* kEmptyNote = "暂无战报，每场比赛结束后在此播出";

    JN_LayerGroupRecordLive();
    ~JN_LayerGroupRecordLive() override;

    /// The round step of the last heading any group feed added (outlives the windows).
    static int lastAnnouncedStep();
    static void setLastAnnouncedStep(int step);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    /// Reloads with the bottom in view; the step text in "label_group"; the
    /// note shown exactly while the list shows no row.
    void onResetWnd() override;
    /// The race's step text in "label_group".
    void showStep();
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    /// 13401: one pushed match.
    virtual void sc_race_new_fight(SerBuffer* buffer);

    /// Back to the race's main or sign-up window.
    void onCloseClicked(engine::CCObject* sender);

    engine::CCArray* getEntries() const { return m_pEntries; }
    engine::CCLabelTTF* getGroupLabel() const { return m_pLabelGroup; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getEmptyNote() const { return m_pEmptyNote; }

protected:
    JN_PerfectRaceInterface* m_pInterface = nullptr;     // held by the window base
    engine::CCArray* m_pEntries = nullptr;               // owned
    engine::CCNode* m_pNodeContainer = nullptr;          // retained
    engine::CCLabelTTF* m_pLabelGroup = nullptr;         // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // retained, a child of the container
    engine::CCLabelTTF* m_pEmptyNote = nullptr;          // a child of the container, over the table
    engine::CCSize m_rowSize;
};

// The race's live feed of the final eight: every fight of each pushed match,
// newest first, and the winner's line; the window then refreshes once per
// added entry, 1.5 s apart, on its own timer.
class JN_LayerFinalRecordLive : public JN_LayerGroupRecordLive {
public:
    static constexpr float kRefreshSeconds = 1.5f;

    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    void sc_race_new_fight(SerBuffer* buffer) override;
    /// One refresh per entry; the timer stops itself once the ticks reach the entries.
    void tickRuningSchedule(float dt);

    uint32_t getTickCount() const { return m_nTickCount; }

private:
    uint32_t m_nTickCount = 0;
};
