#pragma once

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_PerfectRaceInterface;
class JN_RacePos;

// The perfect race's window at every step but sign-up
// ("ccbfiles/gui_main_kingrace.ccbi"): the step text and its countdown (from
// the server clock, every second), the eight finalists and the champion on
// the bracket with the lines of each winner's path and the names of the
// quarter- and semi-final winners in their slots, the player's own group,
// and the buttons to the groups, the decided final matches, the live match,
// the own record, the rules and the guess. It reads the info (13413), the
// bracket and step pushes (13419, 13420) and the guess info (13430).
class JN_LayerPerfectRaceMain : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_kingrace.ccbi";
    /// Seconds between two countdown redraws.
    static constexpr float kTimeStep = 1.0f;

    JN_LayerPerfectRaceMain();
    ~JN_LayerPerfectRaceMain() override;

    /// Keeps the source only when it is the race interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The layout over a touch shield, the first refresh, the countdown; false
    /// without the interface or the layout.
    bool init() override;
    /// Countdown, own group, heads, winners' slots, record buttons, bracket
    /// lines.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// The step text and the time left; with no step end the countdown stops
    /// for good and the texts stay as they are.
    void updateTime(float dt = 0);
    void updateSelfDetail();
    /// Heads of positions 1-8 up to the first missing one, then the champion.
    void updateAllPlayer();
    void updatePlayer(JN_RacePos* player);
    /// The slots of positions 9-14 name the match winners decided so far.
    void updateWinners();
    void updaetRecordButton();
    void updateLine();
    /// Lines of the match of positions a and b, won into position d.
    void checkLine(int a, engine::CCNode* lineA, int b, engine::CCNode* lineB, int d);

    // Menu handlers.
    void onCloseClick(engine::CCObject* sender);
    /// The sender's tag is the group: its players while it waits, its live
    /// match while it plays, its history otherwise.
    void onGroupClicked(engine::CCObject* sender);
    // Control handlers.
    void onPreRecordClicked(engine::CCObject* sender, unsigned int event);
    void onRuleClicked(engine::CCObject* sender, unsigned int event);
    void onGroupRecordClicked(engine::CCObject* sender, unsigned int event);
    void onLiveClicked(engine::CCObject* sender, unsigned int event);
    /// The sender's tag n opens the match of position n + 8.
    void onRecordClicked(engine::CCObject* sender, unsigned int event);
    void onViewSelfRecordClicked(engine::CCObject* sender, unsigned int event);
    void onGuessClicked(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getTimeTitle() const { return m_pTimeTitle; }
    engine::CCLabelTTF* getTimeLabel() const { return m_pTime; }
    engine::CCLabelTTF* getOwnGroupLabel() const { return m_pOwnGroup; }
    engine::CCLabelTTF* getKingName() const { return m_pKingName; }
    engine::extension::CCControlButton* getLiveButton() const { return m_pBtnLive; }
    engine::extension::CCControlButton* getGuessButton() const { return m_pBtnGuess; }
    engine::CCNode* getSelfRecordButton() const { return m_pBtnViewSelfRecord; }
    engine::CCNode* getSelfInfo() const { return m_pNodeSelfInfo; }
    engine::CCNode* getNameBackground() const { return m_pNameBg; }
    /// Line 1-14, holder 1-9 (9: the champion's), record button 1-7.
    engine::CCNode* getLine(int n) const { return n >= 1 && n <= 14 ? m_pLines[n - 1] : nullptr; }
    engine::CCNode* getHolder(int n) const { return n >= 1 && n <= 9 ? m_pNodes[n - 1] : nullptr; }
    engine::CCNode* getRecordButton(int n) const { return n >= 1 && n <= 7 ? m_pRecordButtons[n - 1] : nullptr; }
    /// The name in the slot of position n + 8 (n 1-6).
    engine::CCLabelTTF* getWinnerName(int n) const { return n >= 1 && n <= 6 ? m_pWinners[n - 1] : nullptr; }
    bool isCounting() const { return m_bCounting; }

private:
    void sc_race_guess_info(SerBuffer* buf);

    /// Init marked the interface's race window open.
    bool m_bMarkedOpen = false;
    JN_PerfectRaceInterface* m_pInterface = nullptr;  // held by the window base
    bool m_bCounting = false;
    engine::CCLabelTTF* m_pTimeTitle = nullptr;                   // retained
    engine::CCLabelTTF* m_pTime = nullptr;                        // retained
    engine::CCNode* m_pDirectView = nullptr;                      // retained
    engine::CCLabelTTF* m_pOwnGroup = nullptr;                    // retained
    engine::extension::CCControlButton* m_pBtnLive = nullptr;     // retained
    engine::CCLabelTTF* m_pKingName = nullptr;                    // retained
    engine::CCNode* m_pNameBg = nullptr;                          // retained
    engine::CCNode* m_pBtnViewSelfRecord = nullptr;               // retained
    engine::extension::CCControlButton* m_pBtnGuess = nullptr;    // retained
    engine::CCNode* m_pLayoutRoot = nullptr;                      // a child; not owned
    engine::CCNode* m_pNodeSelfInfo = nullptr;                    // retained
    engine::CCNode* m_pLines[14] = {};                            // retained
    engine::CCNode* m_pNodes[9] = {};                             // retained
    engine::CCNode* m_pRecordButtons[7] = {};                     // retained
    engine::CCLabelTTF* m_pWinners[6] = {};                       // retained
};
