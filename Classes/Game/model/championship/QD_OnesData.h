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

// The cross-server championship on the client: its records (a player of a
// fight, one game of a series, a fight, a support candidate) and the store
// of the state the server last reported: the stage and its end, the edition,
// the player's sign-up and support, the fights of the list viewed, the names
// that entered the sky and the earth list, and the replay asked for last.
// The store writes every request of the 129xx family and reads the state,
// sign-up and replay replies itself; the windows read the other replies with
// the record readers here.
//
// Made by the loading scene before any championship window and released
// before every login. Main thread only.

/// One player of a fight.
class QD_OnesRole : public engine::CCObject {
public:
    /// Autoreleased, named " ".
    static QD_OnesRole* create();

    /// 0: an empty place (the other player goes on without a fight).
    QD_RECORD_PROPERTY(uint32_t, m_nRoleID, RoleID)
    QD_RECORD_PROPERTY(uint8_t, m_nTitle, Title)
    QD_RECORD_PROPERTY(uint64_t, m_nFightPower, FightPower)
    /// Games won in the fight.
    QD_RECORD_PROPERTY(uint8_t, m_nWinCount, WinCount)
    QD_RECORD_PROPERTY(uint8_t, m_nIsMale, IsMale)
    /// The player's game server.
    QD_RECORD_PROPERTY(uint16_t, m_nServerID, ServerID)

public:
    std::string name = " ";
};

/// One game of a series.
class QD_OnesReplayUint : public engine::CCObject {
public:
    /// Autoreleased.
    static QD_OnesReplayUint* create();

    QD_RECORD_PROPERTY(uint64_t, m_nRelayID, RelayID)
    /// 1 when the fight's `roleA` won the game, 0 when `roleB` did.
    QD_RECORD_PROPERTY(uint8_t, m_nIsAtkWin, IsAtkWin)
};

/// One fight: a best-of series between two players.
class QD_OnesRec : public engine::CCObject {
public:
    ~QD_OnesRec() override;

    /// A fight read from `buffer` (autoreleased); null, and nothing kept,
    /// when the body ends inside it. Game results past the games are read
    /// and dropped.
    static QD_OnesRec* create(SerBuffer* buffer);
    /// Appends `rec` to `list`, with a round header before it when the entry
    /// above is not a fight of the same round.
    static void addDescribe(engine::CCArray* list, QD_OnesRec* rec);
    /// The round header of round r: the final, the semi-final, or "%d进%d"
    /// of 2^r and 2^(r-1) between two runs of 13 dashes; rounds outside 1 to
    /// 30 give the two runs with nothing between.
    static std::string roundHeader(unsigned int round);

    /// The round r of the fight: 2^r players remain (1 the final).
    QD_RECORD_PROPERTY(uint8_t, m_nRound, Round)
    /// Just announced live, until the first row built for it played its reveal.
    QD_RECORD_PROPERTY(bool, m_bIsNew, IsNew)
    QD_RECORD_PROPERTY(bool, m_bIsLeft, IsLeft)

public:
    /// The winner: the other player of an empty place, else the one with
    /// more games; null on equal games.
    QD_OnesRole* getWinner() const;
    /// The champion of a final as the finals window crowns it: `roleA` with
    /// more games, else `roleB`.
    QD_OnesRole* crowned() const;

    /// QD_OnesReplayUint in playing order (owned).
    engine::CCArray* replays = nullptr;
    QD_OnesRole* roleA = nullptr;  // owned
    QD_OnesRole* roleB = nullptr;  // owned

private:
    QD_OnesRec();
};

/// One candidate of the support list.
class QD_OnesSupport : public engine::CCObject {
public:
    /// A candidate read from `buffer` (autoreleased); null when cut short.
    static QD_OnesSupport* create(SerBuffer* buffer);

    QD_RECORD_PROPERTY(uint32_t, m_nRoleID, RoleID)
    QD_RECORD_PROPERTY(bool, m_bIsMale, IsMale)
    QD_RECORD_PROPERTY(uint16_t, m_nLevel, Level)
    QD_RECORD_PROPERTY(uint64_t, m_nFightPower, FightPower)
    /// Coins staked on the candidate so far.
    QD_RECORD_PROPERTY(uint64_t, m_nPrice, Price)
    QD_RECORD_PROPERTY(uint8_t, m_nTitle, Title)
    QD_RECORD_PROPERTY(uint16_t, m_nServerId, ServerId)

public:
    std::string name;
};

class QD_OnesData : public engine::CCObject {
public:
    static constexpr uint16_t kNewFightPush = 12901;
    static constexpr uint16_t kHistoryRequest = 12903, kHistoryReply = 12904;
    static constexpr uint16_t kReplayRequest = 12905, kReplayReply = 12906;
    static constexpr uint16_t kEntrantsPush = 12907;
    static constexpr uint16_t kSignRequest = 12910, kSignReply = 12911;
    static constexpr uint16_t kInfoRequest = 12920, kInfoReply = 12921;
    static constexpr uint16_t kLeaveRequest = 12923;
    static constexpr uint16_t kViewListRequest = 12924, kViewListReply = 12925;
    static constexpr uint16_t kSupportRequest = 12930, kSupportReply = 12931;
    static constexpr uint16_t kPriceListRequest = 12932, kPriceListReply = 12933;
    /// Entries of one history page or price list.
    static constexpr uint16_t kPageSize = 64;
    /// Seconds the waiting indicator of a request sent from a button stands at most.
    static constexpr float kWaitSeconds = 15.0f;
    /// The fight kind and replay type of a championship replay.
    static constexpr uint32_t kReplayKind = 7;
    static constexpr unsigned char kReplayType = 4;
    static constexpr float kReplaySlideSeconds = 0.2f;
    static constexpr const char* kSupportTable = "xml/support_cross.xml";

    /// The store, made on first use.
    static QD_OnesData* getInstance();
    /// Whether one exists.
    static bool hasInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    ~QD_OnesData() override;

    /// The stage, 0 to 13 (see the windows).
    QD_RECORD_PROPERTY(uint8_t, m_nStatus, Status)
    /// Server time (s) the stage ends at, plus one; 0 without an end.
    QD_RECORD_PROPERTY(uint32_t, m_nLeftSeconds, LeftSeconds)
    /// The edition.
    QD_RECORD_PROPERTY(uint16_t, m_nSessionID, SessionID)
    /// 1 once the player signed up for this edition.
    QD_RECORD_PROPERTY(uint8_t, m_nIsSign, IsSign)
    /// Coins the player staked.
    QD_RECORD_PROPERTY(uint32_t, m_nSupportPrice, SupportPrice)
    QD_RECORD_PROPERTY(uint32_t, m_nSupportServerID, SupportServerID)
    /// Start of the last history page asked for.
    QD_RECORD_PROPERTY(uint16_t, m_nLastPos, LastPos)
    /// The list viewed: 0 sky, 1 earth.
    QD_RECORD_PROPERTY(uint8_t, m_nLastType, LastType)
    /// 1 when the replay asked for last is a preliminary fight's.
    QD_RECORD_PROPERTY(uint8_t, m_nIsPre, IsPre)
    QD_RECORD_PROPERTY(uint64_t, m_nNowReplayID, NowReplayID)
    QD_RECORD_PROPERTY(uint8_t, m_nIsPreOver, IsPreOver)
    /// 0 while the championship's servers are being synchronised.
    QD_RECORD_PROPERTY(uint8_t, m_nIsAllServerOK, IsAllServerOK)

public:
    /// The fights of the last state reply (QD_OnesRec), in wire order.
    engine::CCArray* getArray() const { return m_pArray; }
    /// Names (CCString) that entered the sky and the earth list.
    engine::CCArray* getListSKy() const { return m_pListSky; }
    engine::CCArray* getListEarth() const { return m_pListEarth; }
    /// The stake of one support in the list viewed.
    int64_t stake() const { return m_nLastType == 0 ? moneySky : moneyEarth; }

    /// 12903 {u8 type, u16 pos, u16 64}, reply 12904; keeps pos as LastPos.
    void cs_cross_history(uint8_t type, uint16_t pos);
    /// 12905 {u64 id, u8 pre}, reply 12906, after every pop-up is removed;
    /// keeps both for the battle's replay button.
    void cs_cross_replay(uint64_t id, uint8_t pre);
    /// 12910 (no body), reply 12911.
    void cs_cross_sign();
    /// 12920 {u8 list}, reply 12921.
    void cs_cross_info(uint8_t type);
    /// 12923 (no body), naming its own id as the reply.
    void cs_cross_leave();
    /// 12924 {u8 kind}, reply 12925.
    void cs_cross_view_list(uint8_t kind);
    /// 12930 {u32 role id, u8 LastType}, reply 12931.
    void cs_cross_support(uint32_t roleId);
    /// 12932 {u16 start, u16 count, u8 list}, reply 12933.
    void cs_cross_price_list(uint16_t start, uint16_t count, uint8_t type);

    /// 12921: the whole state; a field the body lacks keeps its value.
    void sc_cross_info(SerBuffer* buffer);
    /// 12911: the sign-up's result.
    void sc_cross_sign(SerBuffer* buffer);
    /// 12906: the game asked for, slid in from the right.
    void sc_cross_replay(SerBuffer* buffer);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

    /// The supported player's name; empty when none.
    std::string supportName;
    int64_t moneySky = 0;
    int64_t moneyEarth = 0;
    /// The names the next replay shows (first and second player).
    std::string atkName;
    std::string defName;

private:
    QD_OnesData();
    void readSupportPrices();

    engine::CCArray* m_pArray = nullptr;      // owned
    engine::CCArray* m_pListSky = nullptr;    // owned
    engine::CCArray* m_pListEarth = nullptr;  // owned
};

namespace oneswire {

/// Reads u16 n, then n names into `out` as CCString, skipping empty ones.
/// False when cut short: the names read before the cut are kept.
bool readNames(SerBuffer* buffer, engine::CCArray* out);
/// Reads u16 n, then n fights into `out` (with round headers when
/// `describe`). False when cut short; the fights read whole are kept.
bool readFights(SerBuffer* buffer, engine::CCArray* out, bool describe);

}  // namespace oneswire
