#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;
class QD_EmperorLiveData;

// The emperor tournament on the client: the state as the server last
// reported it (stage, game, countdown target, the player's guess and the
// champion), the eight players of the bracket, and the fight chosen for
// replay. It writes every request of the 128xx family and reads the state,
// guess-result and replay replies itself; the bracket page reads the live
// fights, the lists and the bet offers.
//
// Made by the loading scene before any emperor window and released before
// every login. Main thread only.
class QD_EmperorDataManager : public engine::CCObject {
public:
    static constexpr uint16_t kOpenTimeRequest = 12801, kOpenTimeReply = 12802;
    static constexpr uint16_t kEnterRequest = 12803, kStateReply = 12804;
    static constexpr uint16_t kLiveFightPush = 12806;
    static constexpr uint16_t kReplayListRequest = 12807, kReplayListReply = 12808;
    static constexpr uint16_t kQuitRequest = 12809;
    static constexpr uint16_t kGuessListRequest = 12810, kGuessListReply = 12811;
    static constexpr uint16_t kBetRequest = 12813, kBetReply = 12814;
    static constexpr uint16_t kOfferRequest = 12815, kOfferReply = 12816;
    static constexpr uint16_t kReplayRequest = 12817, kReplayReply = 12818;
    static constexpr uint16_t kBroadcastOverPush = 12820;
    /// Seconds the waiting indicator of a request sent from a button stands at most.
    static constexpr float kWaitSeconds = 15.0f;
    /// The fight kind and replay type of an emperor replay.
    static constexpr uint32_t kReplayKind = 7;
    static constexpr unsigned char kReplayType = 2;
    static constexpr float kReplaySlideSeconds = 0.2f;

    /// The store, made on first use.
    static QD_EmperorDataManager* getInstance();
    /// Whether one exists.
    static bool hasInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destoryInstance();
    ~QD_EmperorDataManager() override;

    /// The opening time of 12802; kept, shown nowhere.
    QD_RECORD_PROPERTY(uint64_t, m_nFirstStartTime, FirstStartTime)
    /// The edition of the tournament.
    QD_RECORD_PROPERTY(uint8_t, m_nSession, Session)
    /// 1 first stage, 2 second, 3 final, 4 over; 0 before the first state.
    QD_RECORD_PROPERTY(uint8_t, m_nRound, Round)
    /// By its low byte: 0 no guess to show, 2 a guess may be placed, else placed.
    QD_RECORD_PROPERTY(uint16_t, m_nIsBet, IsBet)
    QD_RECORD_PROPERTY(uint32_t, m_nBetMoney, BetMoney)
    QD_RECORD_PROPERTY(uint32_t, m_nBetRoleID, BetRoleID)
    /// The champion's role id.
    QD_RECORD_PROPERTY(uint32_t, m_nemperorID, emperorID)
    /// Server time (s) the countdown runs to; its low 32 bits are compared.
    QD_RECORD_PROPERTY(uint64_t, m_nNextFIghtTime, NextFIghtTime)
    /// The game of the stage played last or being played.
    QD_RECORD_PROPERTY(uint8_t, m_nLround, Lround)
    /// The position whose bet offer was asked last.
    QD_RECORD_PROPERTY(uint8_t, m_nNowBetPos, NowBetPos)

public:
    static constexpr uint8_t kBetOpen = 2;
    static constexpr uint8_t kOver = 4;

    /// The bracket's players (QD_EmperorData) in bracket order.
    engine::CCArray* getBetArray() const { return m_pPlayerList; }
    /// The fight whose replay was asked last (retained), or null.
    QD_EmperorLiveData* getNowData() const { return m_pNowData; }
    void setNowData(QD_EmperorLiveData* fight);
    /// The countdown's seconds left at server time `now`: the low 32 bits of
    /// NextFIghtTime read as signed, minus now.
    int64_t secondsLeft(uint32_t now) const;
    /// Whether a guess may be placed (IsBet's low byte is 2).
    bool betOpen() const { return (m_nIsBet & 0xFF) == kBetOpen; }

    /// 12801 (no body), reply 12802.
    void cs_emperor_get_open_time();
    /// 12803 (no body), reply 12804.
    void cs_emperor_enter();
    /// 12807 {u8 position}, reply 12808.
    void cs_emperor_replay(uint8_t pos);
    /// 12809 (no body), naming its own id as the reply.
    void cs_emperor_quit();
    /// 12810 (no body), reply 12811.
    void cs_emperor_get_bet_info();
    /// 12813 {u8 position, u8 stake id, u32 role id}, reply 12814.
    void cs_emperor_role_bet(uint8_t pos, uint8_t coinId, uint32_t roleId);
    /// 12815 {u8 position}, reply 12816; keeps the position as NowBetPos.
    void cs_emperor_bet_info(uint8_t pos);
    /// 12817 {u64 replay id}, reply 12818.
    void cs_emperor_get_replay(uint64_t replayId);

    /// 12804: the state; fields the body lacks keep their values.
    void sc_emperor_enter(SerBuffer* buffer);
    /// 12814: the guess's result.
    void sc_emperor_role_bet(SerBuffer* buffer);
    /// 12816 and 12811, the manager's side: the refusals' toasts.
    void sc_emperor_bet_info(SerBuffer* buffer);
    void sc_emperor_get_bet_info(SerBuffer* buffer);
    /// 12818: the kept fight's battle, slid in from the right.
    void sc_emperor_get_replay(SerBuffer* buffer);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_EmperorDataManager();
    void refusal(uint8_t result);

    engine::CCArray* m_pPlayerList = nullptr;  // retained
    QD_EmperorLiveData* m_pNowData = nullptr;  // retained
};
