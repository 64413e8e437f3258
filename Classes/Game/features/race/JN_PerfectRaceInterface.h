#pragma once

#include <cstdint>
#include <string>

#include "ui/nav/CCFunctionInterface.h"

namespace engine {
class CCArray;
}
struct SerBuffer;
class JN_RaceFighter;
class JN_RacePos;
class JN_RaceRecord;
class JN_RaceRecordWithPos;

// The perfect race (function type 205), a server-run tournament of 24 steps:
// sign-up (step 1), eight groups each waiting (2g) and playing live (2g + 1),
// then the final bracket of eight finalists (steps 18-23) with coin guesses.
// The interface mirrors the server's step, timer and bracket, owns every
// record of the feature, sends every 134xx request, reads the replies that
// concern the shared state (registered before any race window, so windows
// redraw from current records) and builds every race window. Held by the
// feature registry. Main thread only.
class JN_PerfectRaceInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 205;
    /// Seconds the waiting indicator of a request stays at most.
    static constexpr float kWaitSeconds = 15.0f;
    /// The race voice played when a race window opens.
    static constexpr int kRoleSound = 6;
    /// The replies the interface registers for, in registration order.
    static const int kReplies[9];

    JN_PerfectRaceInterface();
    ~JN_PerfectRaceInterface() override;
    JN_PerfectRaceInterface(const JN_PerfectRaceInterface&) = delete;
    JN_PerfectRaceInterface& operator=(const JN_PerfectRaceInterface&) = delete;

    /// The banner JN_PerfectRaceEntrance, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// The main window JN_LayerPerfectRaceMain, or null.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// The level and open gates; from a race window straight back to the
    /// main or sign-up window; from anywhere else the info request, whose
    /// answer opens the window when the banner asked.
    void onEntryClicked(engine::CCObject* sender) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    // Windows, each null when it cannot be made.
    virtual QD_LayerWindow* createRuleDialog();
    virtual QD_LayerWindow* createGroupPlayerDialog(int group);
    virtual QD_LayerWindow* createApplyDialog();
    virtual QD_LayerWindow* createGroupRecordDialog();
    virtual QD_LayerWindow* createGroupRecordDialogByGroupID(int group);
    virtual QD_LayerWindow* createFinalRecordDialog(JN_RaceRecord* record);
    virtual QD_LayerWindow* createFinalLivingDialog();
    virtual QD_LayerWindow* createGroupLivingDialog();
    virtual QD_LayerWindow* createSelfRaceRecordDialog();
    virtual QD_LayerWindow* createGuessDialog();
    /// 13421 (is the race open), then 13412 (the info).
    void onLoadingScene() override;

    virtual uint8_t getCanEnter() const { return m_nCanEnter; }
    virtual uint8_t getStep() const { return m_nStep; }
    virtual uint32_t getTimeStap() const { return m_nTimeStap; }
    virtual uint16_t getSessionId() const { return m_nSessionId; }
    virtual bool getIsSign() const { return m_bIsSign; }
    virtual void setIsSign(bool isSign) { m_bIsSign = isSign; }
    virtual std::string getKingName() const { return m_szKingName; }
    virtual uint8_t getGroupId() const { return m_nGroupId; }
    virtual uint8_t getAutoSign() const { return m_nAutoSign; }
    virtual bool getOpenNewWnd() const { return m_bOpenNewWnd; }
    virtual void setOpenNewWnd(bool open) { m_bOpenNewWnd = open; }
    /// Whether a main or sign-up window lives. Each such window sets it in
    /// its init and clears it in its destructor; the windows are counted, so
    /// a window replaced by a fresh one does not clear the fresh one's mark.
    virtual bool getOpenRaceMainOrRaceApply() const { return m_nOpenRaceWindows > 0; }
    virtual void setOpenRaceMainOrRaceApply(bool open)
    {
        if (open) ++m_nOpenRaceWindows;
        else if (m_nOpenRaceWindows > 0) --m_nOpenRaceWindows;
    }

    uint32_t getEntryMode() const { return m_nEntryMode; }
    uint32_t getPendingPos() const { return m_nPendingPos; }
    /// The finalists in arrival order (JN_RacePos).
    engine::CCArray* getFinalPlayers() const { return m_pFinalPlayers; }
    /// The player's own matches of the edition (JN_RaceRecord).
    engine::CCArray* getSelfRecords() const { return m_pSelfRecords; }

    // Requests; each names the reply it awaits.
    void cs_race_is_open();
    void cs_race_info();
    /// `kind` is the history's kind; the windows ask for 0, the group matches.
    void cs_race_history(uint8_t kind, uint8_t group, uint16_t start, uint16_t count);
    void cs_race_replay(uint64_t replayId);
    void cs_race_fight_list(uint8_t group);
    void cs_race_sign();
    void cs_race_enter();
    void cs_race_leave();
    void cs_race_pos_history(uint8_t pos);
    void cs_race_guess_info();
    /// The wire puts the coin first: {u32 coin, u32 role id}.
    void cs_race_guess(uint32_t roleId, uint32_t coin);
    void cs_race_self_record();
    /// 13423, automatic sign-up on (reply 13424).
    void cs_race_auto_sign();
    /// 13425, automatic sign-up off (reply 13426).
    void cs_race_auto_unsign();

    // Queries.
    JN_RacePos* queryFinalPlayerByPos(int pos) const;
    /// The first finalist with that role id on a position up to maxPos.
    JN_RacePos* queryFinalPlayerByRoleID(uint32_t roleId, uint16_t maxPos) const;
    JN_RaceRecordWithPos* queryFinalRecordByPos(uint8_t pos) const;
    /// Whether the finalist of position 1-8 is still in the bracket: every
    /// decided match on its road was won by the same role. False for a
    /// position without a finalist or outside 1-8.
    bool isFinalistStillIn(int pos) const;
    /// The players of group 1-8 (JN_RaceFighter), null before their list came.
    engine::CCArray* queryFightPlayerListByGroupId(int group) const;
    /// A live step: 3 or above and odd.
    bool getIsLiving() const;
    /// 1 waiting, 2 live, 3 finished, 4 not started.
    int getGroupRaceStatus(int group) const;
    /// The level gate ("%d级以上才能参加") and the open gate
    /// ("彩曜大赛还未开始报名"); true when both pass.
    bool checkEnableFunction();

    // Navigation: each puts its window into the main scene's slot; nothing
    // when the window cannot be made.
    /// The sign-up window at step 1, the main window otherwise; voice 6.
    void goNormalLayer();
    void onRuleClicked(engine::CCObject* sender);
    void onGroupRecordClicked(engine::CCObject* sender);
    void onOpenGroup(int group);
    void goGroupRecordLayer(int group);
    /// The final live window at step 0 and from step 18 on, the group live
    /// window otherwise.
    void goLiving(engine::CCObject* sender);
    void onLiveingClicked(engine::CCObject* sender);
    /// Positions 9-15: the cached match at once, otherwise 13417 and the
    /// window when its answer comes.
    void onFinalRecordClicked(int pos);
    /// The toast "本功能暂时未开放".
    void onPreRecordClicked(engine::CCObject* sender);

    /// The registry's race interface, or null while there is none.
    static JN_PerfectRaceInterface* current();

private:
    void sc_race_info(SerBuffer* buf);
    void sc_race_fight_list(SerBuffer* buf);
    void sc_race_pos_history(SerBuffer* buf);
    void sc_race_new_first(SerBuffer* buf);
    void sc_race_new_status(SerBuffer* buf);
    void sc_race_self_record(SerBuffer* buf);
    /// Drops the final matches and the group lists of an edition gone by.
    void forgetEdition();
    static void show(QD_LayerWindow* window);

    uint8_t m_nCanEnter = 1;
    uint8_t m_nStep = 0;
    uint32_t m_nTimeStap = 0;
    uint16_t m_nSessionId = 0;
    bool m_bIsSign = false;
    std::string m_szKingName;
    uint8_t m_nGroupId = 0;
    uint8_t m_nAutoSign = 0;
    bool m_bOpenNewWnd = false;
    int m_nOpenRaceWindows = 0;
    engine::CCArray* m_pFinalPlayers = nullptr;  // owned
    uint32_t m_nEntryMode = 0;
    uint32_t m_nPendingPos = 0;
    engine::CCArray* m_pGroupFighters[8] = {};   // owned, made on first use
    engine::CCArray* m_pPosRecords = nullptr;    // owned
    engine::CCArray* m_pSelfRecords = nullptr;   // owned
    bool m_bSessionKnown = false;
};
