#pragma once

#include <cstdint>

#include "ui/nav/CCFunctionInterface.h"

class JN_WorldKingConfigure;
class JN_WorldKingGuessInfo;
class JN_WorldKingInfo;
class JN_WorldKingRecord;
class JN_WorldKingSelfRecord;
class JN_WorldKingSignInfo;
class JN_WorldKingTopFive;

/// What the answer to the next battlefield request (13601) is for: 0 only
/// refreshes the open main window, any other value opens the main window.
/// The client sends 0 and 2.
enum WorldKingDirection { kWorldKingRefresh = 0, kWorldKingOther = 1, kWorldKingEnter = 2 };

// The World King event (function type 207), a timed battlefield on which
// signed-up players of several servers attack each other. It owns the
// event's records, registers for their answers when it is made (before any
// World King window, so windows redraw from current records), sends every
// 136xx request, decides on the entrance whether the player signs up or goes
// to the battlefield, shows another player's team for comparison, and asks
// again for a replay of the battle scene. Main thread only.
class JN_WorldKingInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 207;
    /// Seconds the waiting indicator of a request stays at most.
    static constexpr float kWaitSeconds = 15.0f;
    /// The answers and pushes the interface registers for, in registration order.
    static const int kReplies[11];

    JN_WorldKingInterface();
    ~JN_WorldKingInterface() override;
    JN_WorldKingInterface(const JN_WorldKingInterface&) = delete;
    JN_WorldKingInterface& operator=(const JN_WorldKingInterface&) = delete;

    /// The banner entrance (JN_NodeWorldWarEntry), or null.
    QD_LayerWindow* createEntryDialog() override;
    /// The battlefield's main window over the info, or null.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    /// Asks again for the fight its record window asked for last: kind 10
    /// an own fight, any other a global one.
    void requestReplayAgain(int fightKind) override;
    int getFunctionType() override { return kType; }
    /// Below the configured level the toast "%d级开启"; otherwise the waiting
    /// indicator and 13601, whose answer opens the sign-up or the main window.
    void onEntryClicked(engine::CCObject* sender) override;
    /// The loading scene's request: 13642, whether the event is open.
    void onLoadingScene() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// The guess window over the guess information, or null.
    virtual QD_LayerWindow* createGuessDialog();
    /// The sign-up window over the sign-up info, or null.
    virtual QD_LayerWindow* createJoinDialog();
    /// The sign-up window into the main scene's content slot.
    void goSignLayer();
    /// After a 13602: nothing for direction 0; the toast "活动尚未开启" when
    /// the event is closed and the ladder empty; else the main window.
    void goMainLayer();

    virtual WorldKingDirection getDirection() const { return m_eDirection; }
    virtual void setDirection(WorldKingDirection direction) { m_eDirection = direction; }
    /// The replay a record window asked for last.
    virtual long long getNowReplayID() const { return m_nNowReplayID; }
    virtual void setNowReplayID(long long id) { m_nNowReplayID = id; }

    JN_WorldKingConfigure* getConfigure() const { return m_pConfigure; }
    JN_WorldKingInfo* getInfo() const { return m_pInfo; }
    JN_WorldKingSignInfo* getSignInfo() const { return m_pSignInfo; }
    JN_WorldKingTopFive* getTopFive() const { return m_pTopFive; }
    JN_WorldKingGuessInfo* getGuessInfo() const { return m_pGuessInfo; }
    JN_WorldKingSelfRecord* getSelfRecord() const { return m_pSelfRecord; }
    JN_WorldKingRecord* getRecord() const { return m_pRecord; }

    /// The registry's World King interface, or null while there is none.
    static JN_WorldKingInterface* current();
    /// The text of a fight answer's (13620) refusal code: codes 2 to 17 their
    /// own, every other code "为定义错误".
    static const char* errorstr(int code);

    // The 136xx requests; each names the answer it awaits.
    void cs_alien_active();
    /// Remembers the direction first; the body is empty.
    void cs_alien_info(WorldKingDirection direction);
    void cs_alien_first_five();
    void cs_alien_kill_num_rank(signed char start, signed char count);
    void cs_alien_kill_continuous_rank(signed char start, signed char count);
    void cs_alien_guess_info();
    void cs_alien_guess(int coin, signed char type);
    void cs_alien_reset();
    void cs_alien_fight(int roleID, short rank);
    void cs_alien_sign();
    void cs_alien_self_record(signed char start, signed char count);
    void cs_alien_record(signed char start, signed char count);
    void cs_alien_self_fight_replay(long long replayID);
    void cs_alien_fight_replay(long long replayID);
    void cs_alien_leave();
    void cs_alien_view_other(int roleID);
    void cs_alien_view_other_dtl(int roleID);
    void cs_alien_buy_times(signed char count);

private:
    void sc_alien_info(SerBuffer* buf);
    void sc_alien_sign_info(SerBuffer* buf);
    void sc_alien_update_times(SerBuffer* buf);
    /// Two team records, the own battlefield line-up first; a comparison scene
    /// is pushed only when both are whole.
    void sc_alien_view_other(SerBuffer* buf);

public:
    /// Installs the role information's attempts hook and the comparison rows'
    /// hooks (installGameSeams); they find the interface through the registry
    /// each time, so they work before it exists and after it is dropped.
    static void installHooks();

private:
    JN_WorldKingConfigure* m_pConfigure = nullptr;  // the singleton, not owned
    JN_WorldKingInfo* m_pInfo = nullptr;             // owned
    JN_WorldKingSignInfo* m_pSignInfo = nullptr;     // owned
    JN_WorldKingTopFive* m_pTopFive = nullptr;       // owned
    JN_WorldKingGuessInfo* m_pGuessInfo = nullptr;   // owned
    JN_WorldKingSelfRecord* m_pSelfRecord = nullptr; // owned
    JN_WorldKingRecord* m_pRecord = nullptr;         // owned
    WorldKingDirection m_eDirection = kWorldKingEnter;
    long long m_nNowReplayID = 0;
};
