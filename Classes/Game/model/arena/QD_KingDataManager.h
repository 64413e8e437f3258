#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;
class QD_KingFightUnit;

// The king tournament on the client: the event's state as the server last
// reported it, the live list of fights announced while the king page is
// open (with its stage headers and champion lines), and the fight chosen for
// replay. It writes every request of the 121xx family and reads the state,
// sign-up and encouragement replies itself; the king page hands it the
// live-fight pushes.
//
// Made by the loading scene, which destroys the previous one first, before
// any king window; released before every login. Main thread only.
class QD_KingDataManager : public engine::CCObject {
public:
    static constexpr uint16_t kEnterRequest = 12101, kStateReply = 12102, kNotOpenPush = 12103;
    static constexpr uint16_t kQuitRequest = 12106;
    static constexpr uint16_t kSignRequest = 12110, kSignReply = 12111;
    static constexpr uint16_t kBuffRequest = 12120, kBuffReply = 12121;
    static constexpr uint16_t kNewFightPush = 12130;
    static constexpr uint16_t kReplayRequest = 12140, kReplayReply = 12141;
    static constexpr uint16_t kHistoryRequest = 12150, kHistoryReply = 12151;
    static constexpr uint16_t kRankRequest = 12160, kRankReply = 12161;
    /// Seconds after a round's final is announced before the state is asked again.
    static constexpr float kReenterDelay = 5.0f;

    /// The store, made on first use.
    static QD_KingDataManager* getInstance();
    /// Whether one exists.
    static bool hasInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    ~QD_KingDataManager() override;

    QD_RECORD_PROPERTY(int32_t, m_nBeginTime, BeginTime)
    QD_RECORD_PROPERTY(uint8_t, m_nState, State)
    QD_RECORD_PROPERTY(uint8_t, m_nRound, Round)
    QD_RECORD_PROPERTY(uint16_t, m_nScore, Score)
    QD_RECORD_PROPERTY(int32_t, m_nLastPeriodId, LastPeriodId)
    QD_RECORD_PROPERTY(uint16_t, m_nMyLastRank, MyLastRank)
    QD_RECORD_PROPERTY(uint8_t, m_nBufferLevel, BufferLevel)
    QD_RECORD_PROPERTY(int32_t, m_nRegisterMax, RegisterMax)
    QD_RECORD_PROPERTY(int32_t, m_nFirstSignTime, FirstSignTime)
    QD_RECORD_PROPERTY(uint8_t, m_nVipLimit, VipLimit)
    QD_RECORD_PROPERTY(uint8_t, m_nLastRequestType, LastRequestType)
    QD_RECORD_PROPERTY(uint8_t, m_nLastRequestRound, LastRequestRound)
    QD_RECORD_PROPERTY(uint16_t, m_nLastStartPos, LastStartPos)
    QD_RECORD_PROPERTY(uint16_t, m_nMyCurRank, MyCurRank)
    QD_RECORD_PROPERTY(bool, m_bIsJoin, IsJoin)

public:
    /// Event states the windows tell apart.
    static constexpr uint8_t kSignUpOpen = 1;
    static constexpr uint8_t kFighting = 3;
    static constexpr uint8_t kUnknownState = 255;

    /// The live list: QD_KingFightUnit and QD_KingFightUnitDescrible in
    /// display order.
    engine::CCArray* getFightList() const { return m_pFightList; }
    /// The fight whose replay was asked for last (retained), or null.
    QD_KingFightUnit* getNowReplayData() const { return m_pNowReplayData; }
    void setNowReplayData(QD_KingFightUnit* unit);

    /// 12101 (no body), reply 12102.
    void cs_king_enter();
    /// 12106 (no body), naming its own id as the reply.
    void cs_king_quit();
    /// 12110 (no body), reply 12111.
    void cs_king_sign();
    /// 12120 {u8 kind: 1 or 2}, reply 12121.
    void cs_king_buff(uint8_t kind);
    /// 12140 {u64 replay id}, reply 12141.
    void cs_king_replay(uint64_t replayId);
    /// 12150 {u8 type, u8 round, u16 start, u8 count}, reply 12151; keeps
    /// the type, start and round asked.
    void cs_king_history(uint8_t type, uint8_t round, uint16_t start, uint8_t count);
    /// 12160 {u8 type, u16 start, u8 count}, reply 12161; keeps the type and start.
    void cs_king_rank(uint8_t type, uint16_t start, uint8_t count);

    /// 12102: the state, field by field; a reply cut short keeps the fields
    /// after the cut. Every state reply empties the live list.
    void sc_king_enter(SerBuffer* buffer);
    /// 12111: the sign-up's toast.
    void sc_king_sign(SerBuffer* buffer);
    /// 12121: the encouragement's toast or new level.
    void sc_king_buff(SerBuffer* buffer);
    /// 12130: one live fight into the list, with the stage header it opens
    /// and, after a final, the champion line; false (nothing added) for a
    /// push cut short.
    bool sc_king_new_fight(SerBuffer* buffer);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_KingDataManager();
    /// 12101 again kReenterDelay seconds from now, by an action of the
    /// running scene (a scene change before it drops it).
    void scheduleReenter();
    void reenter();

    engine::CCArray* m_pFightList = nullptr;           // retained
    QD_KingFightUnit* m_pNowReplayData = nullptr;      // retained

public:
    /// The last period's champion; "--" when the server names none.
    std::string lastChampionName;
};
