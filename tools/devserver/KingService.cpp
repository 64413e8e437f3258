/*
 * Serves the king tournament page from the event in the world data, combined with what players do
 * while the server runs: who signed up and how many encouragement levels they bought. Each request
 * id has its own fixed body size; a body of another size is logged and gets no reply. Fight
 * reports and ranks come from the last period in the data, and the replay ids sent with the
 * reports are what a later replay request looks up. Buying encouragement requires having signed up
 * first.
 */
#include "KingService.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace devserver {
namespace {

constexpr uint16_t kEnterRequest = 12101;
constexpr uint16_t kStateReply = 12102;
constexpr uint16_t kQuitRequest = 12106;
constexpr uint16_t kSignRequest = 12110;
constexpr uint16_t kSignReply = 12111;
constexpr uint8_t kSignedUp = 1;
constexpr uint8_t kSignUpOver = 3;
// This is a state of the event, not a reply code, although it shares its value with kSignedUp.
constexpr uint8_t kSignUpOpen = 1;
constexpr uint16_t kReplayRequest = 12140;
constexpr uint16_t kReplayReply = 12141;
constexpr uint16_t kHistoryRequest = 12150;
constexpr uint16_t kHistoryReply = 12151;
constexpr uint16_t kRankRequest = 12160;
constexpr uint16_t kRankReply = 12161;
constexpr uint16_t kBuffRequest = 12120;
constexpr uint16_t kBuffReply = 12121;
/// 12121's results: bought, the encouragement is full, too little to pay, not signed up.
constexpr uint8_t kBuffBought = 1;
constexpr uint8_t kBuffFull = 2;
constexpr uint8_t kBuffTooPoor = 3;
constexpr uint8_t kBuffNotSigned = 4;
/// What one level costs: kind 1 in coins, kind 2 in diamonds (the prices the
/// encouragement window's buttons name).
constexpr uint32_t kBuffCoins = 5000;
constexpr uint32_t kBuffDiamonds = 20;
/// Encouragement levels one round allows (+10 % fight power each).
constexpr uint8_t kBuffLevels = 10;
/// The period a list request asks for: 1 the last one (2 the current one).
constexpr uint8_t kPreviousPeriod = 1;

}  // namespace

// An empty `now` falls back to the system clock.
KingService::KingService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(now ? std::move(now) : std::function<uint32_t()>(systemNow)) {}

// Returns false only for an id that is not one of this service's. A malformed request still counts
// as handled and returns true, with a log line in place of a reply.
bool KingService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, uint32_t accid,
                         Role* role) {
    if (frame.id == kHistoryRequest) {
        if (frame.body.size() != 5) {
            m_log("tcp 12150 needs {u8 type, u8 round, u16 start, u8 count}, not answered");
            return true;
        }
        // The start index arrives high byte first: bytes 1 and 44 make 300.
        replier.send(kHistoryReply, history(frame.body[0], frame.body[1],
                                            static_cast<uint16_t>(frame.body[2] << 8 | frame.body[3]), frame.body[4]));
        return true;
    }
    if (frame.id == kReplayRequest) {
        // A report replays as the data's recorded replay fight, played by
        // the report's two players and won as the report says.
        uint64_t id = 0;
        // The size test comes with the read because the reader alone would accept extra bytes
        // after the id.
        if (frame.body.size() != 8 || m_world.arena.replay.empty() || !BodyReader(frame.body).u64(id)) {
            m_log("tcp 12140 needs a replay id alone and a recorded replay fight, not answered");
            return true;
        }
        replier.send(kReplayReply, replay(id));
        return true;
    }
    if (frame.id == kRankRequest) {
        if (frame.body.size() != 4) {
            m_log("tcp 12160 needs {u8 type, u16 start, u8 count}, not answered");
            return true;
        }
        replier.send(kRankReply,
                     ranks(frame.body[0], static_cast<uint16_t>(frame.body[1] << 8 | frame.body[2]), frame.body[3]));
        return true;
    }
    if (frame.id == kBuffRequest) {
        if (frame.body.size() != 1) {
            m_log("tcp 12120 needs one kind byte, not answered");
            return true;
        }
        // Either the data marks the player as joined or the account signed up during this run;
        // account 0 never counts as signed up.
        const bool joined = m_world.king.joined || (accid != 0 && m_signed.count(accid) != 0);
        // The lookup creates the entry at 0 on first use, and the next line starts it from the
        // data's level. A bought level is at least 1, so it is never reset by this.
        uint8_t& level = m_buff[accid];
        if (level == 0) level = m_world.king.bufferLevel;
        const uint8_t kind = frame.body[0];
        if (!joined) {
            replier.send(kBuffReply, BodyWriter().u8(kBuffNotSigned).bytes());
        } else if (level >= kBuffLevels) {
            // Tested before paying, so a full encouragement costs nothing.
            replier.send(kBuffReply, BodyWriter().u8(kBuffFull).bytes());
        } else if (!role || (kind != 1 && kind != 2) || !pay(*role, kind, replier)) {
            // A missing role and an unknown kind get the same answer as too little money. pay
            // stands last in the condition, so it runs only when nothing else refuses the
            // purchase.
            replier.send(kBuffReply, BodyWriter().u8(kBuffTooPoor).bytes());
        } else {
            // Raised only once the price has been taken; the reply carries the new level.
            ++level;
            replier.send(kBuffReply, BodyWriter().u8(kBuffBought).u8(kind).u8(level).bytes());
        }
        return true;
    }
    // The three ids left take no body, so one check serves them all.
    if (frame.id != kEnterRequest && frame.id != kQuitRequest && frame.id != kSignRequest) return false;
    if (!frame.body.empty()) {
        m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
              " bytes where none belongs, not answered");
        return true;
    }
    if (frame.id == kQuitRequest) {
        // The leave names itself as its reply: an empty one acknowledges it.
        m_log("tcp 12106: the king page left");
        replier.send(kQuitRequest, {});
        return true;
    }
    const KingEvent& king = m_world.king;
    if (frame.id == kSignRequest) {
        // Signing up needs both an open event and a known account; otherwise the answer is that
        // sign-up is over.
        const bool open = king.state == kSignUpOpen && accid != 0;
        if (open) m_signed.insert(accid);
        m_log("tcp 12110: " + std::string(open ? "signed up for the king tournament" : "sign-up closed"));
        replier.send(kSignReply, BodyWriter().u8(open ? kSignedUp : kSignUpOver).bytes());
        return true;
    }
    const bool joined = king.joined || (accid != 0 && m_signed.count(accid) != 0);
    BodyWriter out;
    // The data holds an offset, sent as a point in time counted from this request: at clock 1000
    // with an offset of 60 the client gets 1060.
    out.u32(m_now() + king.beginIn).u8(king.state).u8(king.round).u16(king.score).u32(king.lastPeriod);
    // The account's own encouragement level replaces the data's once it has an entry. The joined
    // flag is 1 for yes and 2 for no.
    out.string(king.champion).u16(king.lastRank).u8(m_buff.count(accid) ? m_buff[accid] : king.bufferLevel).u8(joined ? 1 : 2).u16(king.currentRank);
    replier.send(kStateReply, out.bytes());
    return true;
}

Bytes KingService::history(uint8_t type, uint8_t round, uint16_t start, uint8_t count) const {
    // The last period's fights of the round asked; this period has fought none yet.
    std::vector<const KingEvent::Fight*> fights;
    // Any other period leaves the list empty, and the reply is then a count of 0.
    if (type == kPreviousPeriod)
        for (const KingEvent::Fight& f : m_world.king.lastFights)
            if (f.round == round) fights.push_back(&f);
    // Both ends are clamped to the list. Of 5 fights, start 3 with count 10 gives the last 2, and
    // start 9 gives none.
    const size_t from = std::min<size_t>(start, fights.size());
    const size_t to = std::min<size_t>(fights.size(), from + count);
    BodyWriter out;
    out.u16(to - from);
    for (size_t i = from; i < to; ++i) {
        const KingEvent::Fight& f = *fights[i];
        // The stage and the winner share one byte, with the top bit set when the first player won:
        // stage 3 is sent as 3 or as 131.
        out.string(nameOf(f.first)).string(nameOf(f.second)).u8(static_cast<uint8_t>(f.stage | (f.firstWon ? 0x80 : 0)));
        out.u64(f.replay);
    }
    return out.bytes();
}

Bytes KingService::ranks(uint8_t type, uint16_t start, uint8_t count) const {
    // The last period's rank list; this period has no scores yet.
    const std::vector<KingEvent::Rank> none;
    // Bound by reference, so the rank list is not copied; `none` has to be a named local that
    // lives as long as `rows`.
    const std::vector<KingEvent::Rank>& rows = type == kPreviousPeriod ? m_world.king.lastRanks : none;
    const size_t from = std::min<size_t>(start, rows.size());
    const size_t to = std::min<size_t>(rows.size(), from + count);
    BodyWriter out;
    out.u8(type).u16(to - from);
    for (size_t i = from; i < to; ++i) {
        out.u32(rows[i].total).u16(rows[i].scores.size());
        // Scores can be negative and travel as their 16-bit two's complement: -5 is sent as 65531.
        for (int16_t score : rows[i].scores) out.u16(static_cast<uint16_t>(score));
        out.string(rows[i].name);
    }
    return out.bytes();
}

// Finds the report by its replay id and builds a fight from the recorded one with that report's
// two teams and winner.
Bytes KingService::replay(uint64_t id) const {
    for (const KingEvent::Fight& f : m_world.king.lastFights) {
        if (f.replay != id) continue;
        auto teamOf = [this](uint32_t roleId) {
            // A player who is not listed fights with an empty team.
            const std::optional<ListedPlayer> listed = listedPlayer(m_world, roleId);
            return listed ? listed->generals : std::vector<std::array<uint16_t, 3>>{};
        };
        return FightBuilder(m_world).between(m_world.arena.replay, 0, teamOf(f.first), teamOf(f.second), f.firstWon);
    }
    // An id that no report carries gets the recorded fight unchanged.
    return m_world.arena.replay;
}

// A role that is not listed gives an empty name, so its row still keeps its place in the reply.
std::string KingService::nameOf(uint32_t roleId) const {
    const std::optional<ListedPlayer> listed = listedPlayer(m_world, roleId);
    return listed ? listed->name : std::string();
}

// Takes the price of one level or nothing, and returns whether it was paid. Every kind but 2 is
// charged in coins, so the caller has to rule out unknown kinds first.
bool KingService::pay(Role& role, uint8_t kind, peernet::FrameServer::Replier& replier) {
    if (kind == 2) return spendDiamonds(role, kBuffDiamonds, replier);
    // Checked before the subtraction, so the coin cannot drop below zero; exactly 5000 is enough
    // and leaves 0.
    if (role.coin < kBuffCoins) return false;
    role.coin -= kBuffCoins;
    replier.send(10109, BodyWriter().u32(role.coin).bytes());
    return true;
}

}  // namespace devserver
