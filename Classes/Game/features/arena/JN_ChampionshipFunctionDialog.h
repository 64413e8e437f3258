#pragma once

#include <cstdint>
#include <ctime>

#include "model/arena/QD_ReportBoxDelegate.h"
#include "features/arena/detail/ArenaPage.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
}
class JN_Championship;

// The front page of function 204 ("ccbfiles/gui_main_pvprp_1.ccbi"): the
// arena page (challenge list, battle reports, top-eight replays, challenges
// left and their countdown) plus the daily reward of the player's title
// with its claim button and the countdown to the next local midnight.
// Main thread only.
class JN_ChampionshipFunctionDialog : public JN_FunctionMainWnd, public QD_ReportBoxDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_pvprp_1.ccbi";
    /// The battle-report list reply of the mail model: it carries the table's
    /// new unread count (0 once the list is read), which the badge follows.
    static constexpr uint16_t kReportListReply = 11502;
    /// The replies it listens to while it exists.
    static const uint16_t kReplyIds[7];

    JN_ChampionshipFunctionDialog();
    ~JN_ChampionshipFunctionDialog() override;

    /// Keeps a JN_Championship; false for null or another source.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool init() override;
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onBeatBackClicked(QD_NodeReportBox*) override {}
    void onReplayClicked(QD_NodeReportBox* row) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void OnClickScramble(engine::CCObject* sender);
    void OnClickReport(engine::CCObject* sender);
    void OnClickReportTop8(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    /// Claims the title's daily reward (11005 {1}).
    void OnClickReward(engine::CCObject* sender, unsigned int event);

    /// Every second: the challenge countdown, then the reward countdown.
    void timeTick(float dt);
    /// The claim button or the waiting node, and the title reward's number.
    void updateRewardState();
    /// Whether the daily reward list holds an untaken title reward (type 1).
    static bool hasTitleReward();
    /// The next local midnight after `serverTime`.
    static time_t nextLocalMidnight(time_t serverTime);

    const arena::ArenaPage& getPage() const { return m_page; }
    time_t getNextRewardTime() const { return m_nextRewardTime; }
    engine::CCNode* getWaitingNode() const { return m_pNodeTime; }
    engine::CCNode* getClaimButton() const { return m_pRewardButton; }
    engine::CCLabelTTF* getRewardCountdown() const { return m_pRewardTime; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pTitle; }
    engine::CCLabelTTF* getTitleRewardLabel() const { return m_pRoleReputation; }

private:
    arena::ArenaPage m_page;
    JN_Championship* m_pSource = nullptr;  // held by the window base
    time_t m_nextRewardTime = 0;
    engine::CCNode* m_pNodeTime = nullptr;          // retained
    engine::CCNode* m_pRewardButton = nullptr;      // retained
    engine::CCLabelTTF* m_pRewardTime = nullptr;    // retained
    engine::CCLabelTTF* m_pTitle = nullptr;         // retained
    engine::CCLabelTTF* m_pRoleReputation = nullptr;  // retained
};
