#pragma once

// The game-server side of the dev server: answers the client's frames on each
// connection the frame server holds, checks the account login against the
// tickets issued over HTTP (a second login of one account sends the first
// connection off with 10007), and says when the data's broadcasts are due.

#include "ActivityService.h"
#include "ArenaService.h"
#include "CampaignService.h"
#include "ExplorationService.h"
#include "RaidService.h"
#include "SharingService.h"
#include "MailService.h"
#include "HomeLandService.h"
#include "DungeonService.h"
#include "ItemService.h"
#include "SocialService.h"
#include "GrowthService.h"
#include "Log.h"
#include "ShopService.h"
#include "TaskService.h"
#include "WorldKingService.h"
#include "ComposeService.h"
#include "EventsService.h"
#include "BagService.h"
#include "KingService.h"
#include "RaceService.h"
#include "RobService.h"
#include "TournamentService.h"
#include "TeamMatchService.h"
#include "TreasureService.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace devserver {

class GameService {
public:
    /// `state` and `log` are not owned and outlive the service.
    GameService(WorldState& state, LogSink log);
    /// The state no longer asks it which accounts are in play.
    ~GameService();
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    /// The frame server's handler: one reply (or none) per frame.
    void onFrame(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);
    /// The frame server's connection hook: every new or closed connection
    /// starts without a login.
    void onConnection(int connection, bool open);
    /// The broadcast due now, in data order round and round, and the
    /// connections whose role is in the game; false while none is or the
    /// data has none.
    bool nextBroadcast(Broadcast& out, std::vector<int>& connections);
    /// One second of the world bosses and the Home Land's ripening
    /// machines: the pushes due now, each with the connection (of a role in
    /// the game) it goes to.
    void timedPushes(std::vector<std::pair<int, Broadcast>>& out);
    /// The pushes of the payments credited since the last call (each with
    /// its connection); timedPushes sends them too.
    void takePaymentPushes(std::vector<std::pair<int, Broadcast>>& out);
    /// One second of the chat's scripted speaker: its line, when one is due,
    /// for every connection whose role is in the game.
    void speakerPushes(std::vector<std::pair<int, Broadcast>>& out);
    /// A payment the publisher's server took for the role of account `roleId`:
    /// credited at once (creditPayment); its pushes go with the next timed
    /// pushes when the role is in the game, else the role's next login shows it.
    void creditPayment(uint32_t roleId, uint32_t yuan);

    /// Accounts logged in at once at most: the game port's other places stay
    /// for clients still logging in. A source (the address a connection
    /// comes from) holds its share of them: the places divided among the
    /// sources that hold one and the one logging in. With every place taken,
    /// a login of a source that holds its share takes the place of that
    /// source's own player who has idled longest, or else of its own who has
    /// been in longest; a login of a source below its share takes one from
    /// the source holding most beyond its share in the same way. Failing
    /// both it takes the place of the player who has done nothing but keep
    /// the connection alive (the heartbeat) for `idleSeconds`, else it is
    /// answered "server full".
    static constexpr size_t kPlayersAtOnce = 24;
    void setIdleSeconds(double seconds) { m_idleSeconds = seconds; }

private:
    /// Answers `frame`; the state lock is held. False for an id it does not know.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);
    Bytes accountLogin(const Bytes& body, int connection, peernet::FrameServer::Replier& replier);
    /// A daily purchase (10105): the pushes of what it changed, then 10106.
    void buy(const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes pushSetting(const Bytes& body);
    Bytes roleNameCheck(const Bytes& body) const;
    Bytes createRole(const Bytes& body);
    Bytes selectStarter(const Bytes& body);
    Bytes standUp(const Bytes& body);
    Bytes movePosition(const Bytes& body);
    Bytes lieutenantStandUp(const Bytes& body) const;
    Bytes equipItem(const Bytes& body);
    /// The logged-in role's generals' figures reckoned again; each change is
    /// pushed on `replier` when given.
    /// A player the world lists as a role of his own, his line-up standing
    /// and grown as the growth rules grow generals; none for no such player.
    std::optional<Role> listedRole(uint32_t roleId) const;
    void settleOwnGenerals(peernet::FrameServer::Replier* replier);
    Bytes changeHead(const Bytes& body);
    Bytes viewOther(const Bytes& body) const;
    /// The role logged in on this connection, or null.
    Role* currentRole() const;
    /// Moves the role's tasks on after a request: coins gained since
    /// `coinsBefore` (when `before` is still the logged-in role) and the
    /// role's states.
    void settleTasks(const Role* before, uint32_t coinsBefore, peernet::FrameServer::Replier& replier);
    /// The connections whose role is in the game, with their accounts.
    SocialService::InGame inGameSessions() const;

    WorldState& m_state;
    LogSink m_log;
    /// What one connection has done so far.
    struct Session {
        /// Null before 10001 succeeds.
        AccountEntry* account = nullptr;
        /// The role has asked for its role information (10101).
        bool inGame = false;
        /// An invite code was taken on this connection (11820).
        bool inviteCodeTaken = false;
        /// Its latest message other than the heartbeat.
        std::chrono::steady_clock::time_point lastAction;
        /// Where it comes from and when its account logged in.
        std::string source;
        std::chrono::steady_clock::time_point loggedInAt;
    };
    /// Whether a login of `entry` on `connection` from `source` finds a
    /// place: true when fewer than kPlayersAtOnce others are logged in, or
    /// when one of them is sent off for it (see kPlayersAtOnce).
    bool placeForLogin(const AccountEntry& entry, int connection, const std::string& source,
                       peernet::FrameServer::Replier& replier);
    double m_idleSeconds = 60;
    /// The open connections by number.
    std::map<int, Session> m_sessions;
    /// The session of the connection whose frame is being answered, copied in
    /// before `answer` and back after it.
    AccountEntry* m_account = nullptr;
    bool m_inGame = false;
    size_t m_nextBroadcast = 0;
    /// Pushes of credited payments waiting for the next timed pushes.
    std::vector<std::pair<int, Broadcast>> m_paymentPushes;
    std::set<uint16_t> m_unknownLogged;
    /// Whether an invite code was taken on this connection (11820); copied
    /// in and back with the session as `m_account` is.
    bool m_inviteCodeTaken = false;
    ExplorationService m_exploration;
    CampaignService m_campaign;
    ArenaService m_arena;
    ShopService m_shops;
    TaskService m_tasks;
    RaidService m_raids;
    MailService m_mail;
    HomeLandService m_homeland;
    DungeonService m_dungeon;
    ItemService m_items;
    ActivityService m_activities;
    SocialService m_social;
    GrowthService m_growth;
    WorldKingService m_worldKing;
    ComposeService m_compose;
    EventsService m_events;
    BagService m_bag;
    RobService m_rob;
    KingService m_king;
    TournamentService m_tournaments;
    SharingService m_sharing;
    TeamMatchService m_teamMatch;
    RaceService m_race;
    TreasureService m_treasure;

public:
    /// The phone services' peers, which the HTTP port also serves.
    SharingService& sharing() { return m_sharing; }
};

/// Big-endian body writer of the reply layouts.
class BodyWriter {
public:
    BodyWriter& u8(uint64_t v);
    BodyWriter& u16(uint64_t v);
    BodyWriter& u32(uint64_t v);
    BodyWriter& u64(uint64_t v);
    /// u16 length and the bytes; longer text is cut at 65535 bytes.
    BodyWriter& string(const std::string& s);
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

/// Seconds between two recovered points of each counter the role record
/// carries with its next-recovery second: an energy point every half hour
/// and an explore every six minutes, the pace the client's own reminders
/// count with when they tell the player his energy or explores are full.
constexpr uint32_t kEnergyRecoverySeconds = 1800;
constexpr uint32_t kDiscoveryRecoverySeconds = 360;
constexpr uint32_t kLadderRecoverySeconds = 600;
constexpr uint32_t kPlunderRecoverySeconds = 600;
/// Ladder fights and plunders a role holds at most.
constexpr uint8_t kLadderFightsMax = 15;
constexpr uint8_t kPlundersMax = 15;
/// The server second a counter below its cap grows by one: the next whole
/// multiple of the counter's interval after `now`, so that every answer, in
/// every launch, counts down to the same moment on the one server clock; 0
/// (nothing due) for a full counter.
uint32_t nextRecovery(uint32_t count, uint32_t cap, uint32_t now, uint32_t interval);
/// The second a counter's next point comes back, as every answer tells the
/// client: kept in `due`, set `interval` after the first answer that finds
/// the count below `cap`, and 0 (nothing due) while it is full.
template <typename Count>
uint32_t counterDue(Count count, uint32_t cap, uint32_t& due, uint32_t now, uint32_t interval) {
    if (count >= cap || interval == 0) due = 0;
    else if (due == 0) due = now + interval;
    return due;
}
/// Gives back a counter's points that fell due by `now`, one each `interval`
/// up to `cap`, at the seconds counterDue told. True when the count grew.
template <typename Count>
bool regainCounter(Count& count, uint32_t cap, uint32_t& due, uint32_t now, uint32_t interval) {
    bool grew = false;
    while (counterDue(count, cap, due, now, interval) != 0 && due <= now) {
        ++count;
        due = count < cap ? due + interval : 0;
        grew = true;
    }
    return grew;
}
/// counterDue of the role's energy, explores and ladder fights.
uint32_t energyDue(Role& role, const World& world, uint32_t now);
uint32_t discoveryDue(Role& role, const World& world, uint32_t now);
uint32_t pvpDue(Role& role, uint32_t now);
/// Gives back the role's energy, explores and ladder fights that fell due
/// by `now`, and returns the pushes that tell the client each counter that
/// grew, with its next second: energy (10114), explores (10115), ladder
/// fights (10116).
std::vector<Broadcast> regainCounters(Role& role, const World& world, uint32_t now);
/// The server second the role's next plunder comes back, as the role record
/// and 10117 tell it: set once the count drops below the cap and kept until
/// that plunder is back, so the client counts down to the second the server
/// gives it; 0 for a full count.
uint32_t plunderDue(Role& role, uint32_t now);
/// Gives back every plunder due by `now`, one per interval up to the cap;
/// true when the count grew (the caller pushes 10117).
bool regainPlunders(Role& role, uint32_t now);

/// The reply bodies the loading barrier reads for a role.
/// The role information (10102) of the role `uid` at server second `now`:
/// each counter below its cap (the world's for energy and explorations)
/// carries the second it grows next; empty without a role.
Bytes roleInfoBody(const Role* role, uint32_t uid, const World& world, uint32_t now);
Bytes generalsBody(const Role* role);
Bytes itemsBody(const Role* role);
Bytes wornItemsBody(const Role* role);
Bytes itemUseBody(const Role* role);
Bytes dailyBody(const Role* role);
Bytes noticesBody(const World& world);
/// The handbook list (11602) of `kind`: 1 the owned generals' types in their
/// first form; the treasure (2) and equipment (3) lists are empty.
Bytes gatherBody(const Role* role, uint8_t kind);
/// The role's line-up (10412): each standing general with its worn items.
Bytes lineupBody(const Role* role);
/// The data's purchase of `kind`, or null.
const Purchase* findPurchase(const World& world, uint8_t kind);
/// Another player's line-up (10420) as the team compare reads it.
Bytes otherLineupBody(uint32_t roleId, const Role* role);
/// The role's fight power as its header shows it: the sum of the standing
/// generals' powers.
uint64_t lineupPower(const Role& role);

}  // namespace devserver
