#include "TournamentService.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "SystemClock.h"

#include <algorithm>
#include <array>
#include <optional>

namespace devserver {
namespace {

constexpr uint16_t kOpenTimeRequest = 12801;
constexpr uint16_t kOpenTimeReply = 12802;
constexpr uint16_t kEmperorEnterRequest = 12803;
constexpr uint16_t kEmperorStateReply = 12804;
constexpr uint16_t kEmperorQuitRequest = 12809;
constexpr uint16_t kEmperorMatchRequest = 12807;
constexpr uint16_t kEmperorMatchReply = 12808;
constexpr uint16_t kEmperorReplayRequest = 12817;
constexpr uint16_t kEmperorReplayReply = 12818;
constexpr uint16_t kCrossSignRequest = 12910;
constexpr uint16_t kCrossSignReply = 12911;
/// 12911's codes: signed, not in the sign-up time, signed already.
constexpr uint8_t kCrossSigned = 0;
constexpr uint8_t kCrossNotSignUpTime = 2;
constexpr uint8_t kCrossSignedAlready = 4;
/// The championship's status while its sign-up is open.
constexpr uint8_t kCrossSignUpStatus = 2;
/// Games of one bracket match.
constexpr uint8_t kGamesPerMatch = 3;
constexpr uint16_t kEmperorGuessesRequest = 12810;
constexpr uint16_t kEmperorGuessesReply = 12811;
constexpr uint16_t kEmperorBetRequest = 12813;
constexpr uint16_t kEmperorBetReply = 12814;
constexpr uint16_t kEmperorOfferRequest = 12815;
constexpr uint16_t kEmperorOfferReply = 12816;
/// 12814's results: placed, no such match (or one decided already), a guess
/// placed already.
constexpr uint8_t kBetPlaced = 1;
constexpr uint8_t kBetNoMatch = 2;
constexpr uint8_t kBetAlready = 3;
/// The three stakes a guess offers, in coins.
constexpr uint32_t kStakes[3] = {10000, 50000, 100000};
constexpr uint16_t kCrossHistoryRequest = 12903;
constexpr uint16_t kCrossHistoryReply = 12904;
constexpr uint16_t kCrossReplayRequest = 12905;
constexpr uint16_t kCrossReplayReply = 12906;
constexpr uint16_t kCrossLeave = 12923;
constexpr uint16_t kCrossViewRequest = 12924;
constexpr uint16_t kCrossViewReply = 12925;
constexpr uint16_t kCrossSupportRequest = 12930;
constexpr uint16_t kCrossSupportReply = 12931;
constexpr uint16_t kCrossPricesRequest = 12932;
constexpr uint16_t kCrossPricesReply = 12933;
/// 12931: the candidate does not exist (the data lists none).
constexpr uint8_t kSupportNoCandidate = 3;
constexpr uint16_t kCrossRequest = 12920;
constexpr uint16_t kCrossReply = 12921;

}  // namespace

TournamentService::TournamentService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(std::move(now)), m_started(m_now ? m_now() : systemNow()) {}

bool TournamentService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, uint32_t accid) {
    if (frame.id == kEmperorMatchRequest) {
        if (frame.body.size() != 1) {
            m_log("tcp 12807 needs one match position byte, not answered");
            return true;
        }
        replier.send(kEmperorMatchReply, emperorMatch(frame.body[0]));
        return true;
    }
    if (frame.id == kEmperorReplayRequest) {
        uint64_t id = 0;
        if (frame.body.size() != 8 || !BodyReader(frame.body).u64(id)) {
            m_log("tcp 12817 needs a replay id alone, not answered");
            return true;
        }
        // A game of the bracket replays as the data's recorded fight played
        // by the two players' teams, won by the game's winner.
        if (m_world.arena.replay.empty()) {
            m_log("tcp 12817: the data holds no replay fight, not answered");
            return true;
        }
        replier.send(kEmperorReplayReply, emperorReplay(id));
        return true;
    }
    if (frame.id == kEmperorGuessesRequest || frame.id == kEmperorBetRequest || frame.id == kEmperorOfferRequest)
        return answerGuess(frame, replier, accid);
    if (frame.id == kCrossHistoryRequest) {
        // No fights yet: the list asked for is empty.
        if (frame.body.size() != 5) {
            m_log("tcp 12903 needs {u8 type, u16 start, u16 count}, not answered");
            return true;
        }
        replier.send(kCrossHistoryReply, BodyWriter().u8(frame.body[0]).u16(0).bytes());
        return true;
    }
    if (frame.id == kCrossReplayRequest) {
        // No fights yet: no replay is found.
        if (frame.body.size() != 9) {
            m_log("tcp 12905 needs {u64 id, u8 pre}, not answered");
            return true;
        }
        replier.send(kCrossReplayReply, BodyWriter().u8(0).bytes());
        return true;
    }
    if (frame.id == kCrossLeave) {
        replier.send(kCrossLeave, {});
        return true;
    }
    if (frame.id == kCrossViewRequest) {
        // The last edition's lists are the data's names, on this server.
        if (frame.body.size() != 1) {
            m_log("tcp 12924 needs one list byte, not answered");
            return true;
        }
        const Championship& ch = m_world.tournaments.championship;
        const std::vector<std::string>& names = frame.body[0] % 2 == 0 ? ch.sky : ch.earth;
        BodyWriter out;
        out.u8(frame.body[0]).u16(static_cast<uint16_t>(names.size()));
        for (const std::string& name : names) out.string(name).u16(1);
        replier.send(kCrossViewReply, out.bytes());
        return true;
    }
    if (frame.id == kCrossPricesRequest) {
        // No finals yet: no candidates to support, nobody supported.
        replier.send(kCrossPricesReply, BodyWriter().u16(0).u32(0).bytes());
        return true;
    }
    if (frame.id == kCrossSupportRequest) {
        replier.send(kCrossSupportReply, BodyWriter().u8(kSupportNoCandidate).bytes());
        return true;
    }
    if (frame.id == kCrossSignRequest) {
        if (!frame.body.empty()) {
            m_log("tcp 12910 with a body of " + std::to_string(frame.body.size()) +
                  " bytes where none belongs, not answered");
            return true;
        }
        const Championship& ch = m_world.tournaments.championship;
        uint8_t code = kCrossSigned;
        if (ch.status != kCrossSignUpStatus || accid == 0) code = kCrossNotSignUpTime;
        else if (ch.signedUp || !m_crossSigned.insert(accid).second) code = kCrossSignedAlready;
        m_log("tcp 12910: championship sign-up code " + std::to_string(code));
        replier.send(kCrossSignReply, BodyWriter().u8(code).bytes());
        return true;
    }
    if (frame.id == kOpenTimeRequest) {
        if (!frame.body.empty()) {
            m_log("tcp 12801 with a body of " + std::to_string(frame.body.size()) +
                  " bytes where none belongs, not answered");
            return true;
        }
        replier.send(kOpenTimeReply,
                     BodyWriter().u64(uint64_t(m_started) + m_world.tournaments.emperorOpensIn).bytes());
        // The client asks for the state only when a countdown it holds runs
        // out, so the server tells a running edition's state at log-in.
        if (m_world.tournaments.emperor.open) replier.send(kEmperorStateReply, emperorState());
        return true;
    }
    if (frame.id == kEmperorEnterRequest) {
        if (!frame.body.empty()) {
            m_log("tcp 12803 with a body of " + std::to_string(frame.body.size()) +
                  " bytes where none belongs, not answered");
            return true;
        }
        replier.send(kEmperorStateReply, emperorState());
        return true;
    }
    if (frame.id == kEmperorQuitRequest) {
        if (!frame.body.empty()) {
            m_log("tcp 12809 with a body of " + std::to_string(frame.body.size()) +
                  " bytes where none belongs, not answered");
            return true;
        }
        // The leave names itself as its reply: an empty one acknowledges it.
        m_log("tcp 12809: the emperor page left");
        replier.send(kEmperorQuitRequest, {});
        return true;
    }
    if (frame.id != kCrossRequest) return false;
    if (frame.body.size() != 1 || frame.body[0] > 1) {
        m_log("tcp 12920 needs one list byte (0 sky, 1 earth), not answered");
        return true;
    }
    // The data's stage (status 0, not open, without it); no fights, nobody
    // supported, the list asked for viewed.
    const Championship& ch = m_world.tournaments.championship;
    const uint32_t now = m_now ? m_now() : systemNow();
    const uint32_t end = ch.endsIn == 0 ? 0 : now + ch.endsIn;
    BodyWriter out;
    const bool isSigned = ch.signedUp || (accid != 0 && m_crossSigned.count(accid) != 0);
    out.u8(ch.status).u32(end).u16(ch.session).u8(isSigned ? 1 : 0).u16(0).string("").u32(0).u32(0);
    out.u8(frame.body[0]).u8(ch.preOver ? 1 : 0).u8(ch.allServersOk ? 1 : 0);
    out.u16(static_cast<uint16_t>(ch.sky.size()));
    for (const std::string& name : ch.sky) out.string(name);
    out.u16(static_cast<uint16_t>(ch.earth.size()));
    for (const std::string& name : ch.earth) out.string(name);
    replier.send(kCrossReply, out.bytes());
    return true;
}

std::vector<const EmperorPlayer*> TournamentService::matchPlayers(uint8_t position) const {
    // Positions 1-4 are the first stage (neighbours 2p-2 and 2p-1 of the
    // bracket), 5 and 6 the second (each half's survivors), 7 the final.
    const EmperorEdition& e = m_world.tournaments.emperor;
    std::vector<const EmperorPlayer*> pair;
    if (position < 1 || position > 7) return pair;
    const uint8_t stage = position <= 4 ? 1 : position <= 6 ? 2 : 3;
    const size_t first = position <= 4 ? 2u * (position - 1u) : position == 6 ? 4u : 0u;
    const size_t width = stage == 1 ? 2 : stage == 2 ? 4 : 8;
    for (size_t i = first; i < first + width && i < e.players.size(); ++i)
        if (e.players[i].reached >= stage) pair.push_back(&e.players[i]);
    if (pair.size() != 2) pair.clear();
    return pair;
}

bool TournamentService::answerGuess(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, uint32_t accid) {
    std::vector<Guess>& guesses = m_guesses[accid];
    if (frame.id == kEmperorGuessesRequest) {
        // The player's guesses of this run, each right once its match is decided.
        const EmperorEdition& e = m_world.tournaments.emperor;
        BodyWriter out;
        out.u8(1).u16(static_cast<uint16_t>(guesses.size()));
        for (const Guess& g : guesses) {
            const std::vector<const EmperorPlayer*> pair = matchPlayers(g.position);
            const EmperorPlayer* on = nullptr;
            for (const EmperorPlayer* p : pair)
                if (p->roleId == g.roleId) on = p;
            const uint8_t stage = g.position <= 4 ? 1 : g.position <= 6 ? 2 : 3;
            const bool right = on != nullptr && e.round > stage && on->reached > stage;
            out.string(pair.size() == 2 ? pair[0]->name : "").string(pair.size() == 2 ? pair[1]->name : "");
            out.string(on ? on->name : "").u32(g.stake).u8(right ? 1 : 0);
        }
        replier.send(kEmperorGuessesReply, out.bytes());
        return true;
    }
    uint8_t position = 0;
    BodyReader in(frame.body);
    if (!in.u8(position)) {
        m_log("tcp " + std::to_string(frame.id) + " needs a match position, not answered");
        return true;
    }
    const std::vector<const EmperorPlayer*> pair = matchPlayers(position);
    if (frame.id == kEmperorOfferRequest) {
        if (pair.empty()) {
            replier.send(kEmperorOfferReply, BodyWriter().u8(kBetNoMatch).bytes());
            return true;
        }
        BodyWriter out;
        out.u8(1);
        for (uint8_t i = 0; i < 3; ++i) out.u8(i + 1).u32(kStakes[i]);
        for (const EmperorPlayer* p : pair) out.u32(p->roleId).u32(0);
        replier.send(kEmperorOfferReply, out.bytes());
        return true;
    }
    uint8_t stake = 0;
    uint32_t roleId = 0;
    if (!in.u8(stake) || !in.u32(roleId)) {
        m_log("tcp 12813 cut short, not answered");
        return true;
    }
    const bool inMatch = std::any_of(pair.begin(), pair.end(), [roleId](const EmperorPlayer* p) { return p->roleId == roleId; });
    // A match already decided takes no guess: its stage is over, or, for the
    // final, its champion is known.
    const EmperorEdition& e = m_world.tournaments.emperor;
    const uint8_t stage = position <= 4 ? 1 : position <= 6 ? 2 : 3;
    const bool decided = e.round > stage || (stage == 3 && e.champion != 0);
    uint8_t result = kBetPlaced;
    if (!inMatch || decided || stake < 1 || stake > 3) result = kBetNoMatch;
    else if (std::any_of(guesses.begin(), guesses.end(), [position](const Guess& g) { return g.position == position; }))
        result = kBetAlready;
    else guesses.push_back(Guess{position, roleId, kStakes[stake - 1]});
    replier.send(kEmperorBetReply, BodyWriter().u8(result).bytes());
    return true;
}

bool TournamentService::firstWinsGame(uint8_t position, uint8_t game, std::vector<const EmperorPlayer*>& pair) const {
    const EmperorEdition& e = m_world.tournaments.emperor;
    const uint8_t stage = position <= 4 ? 1 : position <= 6 ? 2 : 3;
    pair = matchPlayers(position);
    // The stage is still played (or the data names no two players): nothing yet.
    if (!e.open || e.round <= stage || pair.empty() || game < 1 || game > kGamesPerMatch) {
        pair.clear();
        return false;
    }
    const bool firstWon = pair[0]->reached > stage || (stage == 3 && pair[0]->roleId == e.champion);
    // The winner takes the first and the last game, the loser the middle one.
    const bool winnerTakes = game != 2;
    return winnerTakes == firstWon;
}

std::vector<uint8_t> TournamentService::emperorMatch(uint8_t position) const {
    const EmperorEdition& e = m_world.tournaments.emperor;
    std::vector<const EmperorPlayer*> pair;
    firstWinsGame(position, 1, pair);
    if (pair.empty()) return BodyWriter().u16(0).bytes();
    BodyWriter out;
    out.u16(kGamesPerMatch);
    for (uint8_t game = 1; game <= kGamesPerMatch; ++game) {
        const bool firstWins = firstWinsGame(position, game, pair);
        out.string(pair[0]->name).string(pair[1]->name).u8(firstWins ? 1 : 0);
        out.u64((uint64_t{e.session} << 24) | (uint64_t{position} << 8) | game);
    }
    return out.bytes();
}

std::vector<uint8_t> TournamentService::emperorReplay(uint64_t id) const {
    // The id is the edition, the match position and the game (emperorMatch).
    std::vector<const EmperorPlayer*> pair;
    const bool firstWins =
            firstWinsGame(static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id), pair);
    if (pair.empty()) return m_world.arena.replay;
    auto teamOf = [this](uint32_t roleId) {
        const std::optional<ListedPlayer> listed = listedPlayer(m_world, roleId);
        return listed ? listed->generals : std::vector<std::array<uint16_t, 3>>{};
    };
    return FightBuilder(m_world).between(m_world.arena.replay, 0, teamOf(pair[0]->roleId), teamOf(pair[1]->roleId),
                                         firstWins);
}

std::vector<uint8_t> TournamentService::emperorState() const {
    const EmperorEdition& e = m_world.tournaments.emperor;
    // Result 2: no edition open yet.
    if (!e.open) return BodyWriter().u8(2).bytes();
    const uint32_t now = m_now ? m_now() : systemNow();
    BodyWriter out;
    // No guess of this player: not betting (0), no stake, nobody guessed on.
    out.u8(1).u8(e.session).u8(e.round).u8(e.lround).u16(0).u32(0).u32(0).u32(e.champion);
    out.u16(static_cast<uint16_t>(e.players.size()));
    for (const EmperorPlayer& p : e.players) out.u32(p.roleId).string(p.name).u8(p.title).u8(p.reached).u8(p.male);
    out.u64(uint64_t(now) + e.nextIn);
    return out.bytes();
}

}  // namespace devserver
