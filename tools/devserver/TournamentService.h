#pragma once

// The tournaments' side of the game server as far as the loading barrier
// needs it: the emperor tournament's opening time (12801, answered 12802
// {u64 first start time}, counted from the server's start by the world's
// "tournaments" data), its state (12803, answered 12804 with the bracket of
// the data's "emperor", or result 2 without it; also told at log-in after
// 12802, since the client asks only when its countdown runs out), the leave of its page (12809, answered with an empty
// 12809, the id it names as its reply) and the cross-server championship's state (12920 {u8
// list: 0 sky, 1 earth}, answered 12921 with the stage, edition, sign-up and
// list names of the data's "championship", its end counted from the request;
// without fights, nobody supported). Also: the fights of one match of the
// bracket (12807 {u8 position 1-7}, answered 12808: none while the match's
// stage is not over, else its three games, the winner taking the first and
// the last), a game's replay (12817 {u64 replay id}, answered 12818 with the
// data's recorded replay fight) and the championship's sign-up (12910,
// answered 12911: 0 signed, 4 signed already, 2 outside the sign-up stage;
// a signed account's later states say so), the emperor guesses (12810 the
// account's own, 12813 placing one: 1, 2 for a player not in the match, 3
// for a match guessed already; 12815 a match's three stakes and players),
// the championship's leave (12923, answered with itself), its last lists
// (12924, the data's names) and its support (12932: no candidates; 12930:
// 3, no such candidate); no fights yet: its history 12903 (12904: none) and a
// replay 12905 (12906: 0, not found). Malformed requests are logged and
// left unanswered.

#include "Log.h"
#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace devserver {

class TournamentService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    TournamentService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 12801 (followed by the emperor state while an edition is
    /// open), 12803, 12809 and 12920. False for an id it does not handle.
    /// 12807, 12817 and 12910 likewise, the sign-up for the account `accid` (0: none).
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, uint32_t accid);

private:
    /// The body of 12804: the edition of the world's "tournaments.emperor"
    /// with its next game counted from now, or result 2 when none is open.
    std::vector<uint8_t> emperorState() const;
    /// The body of 12808 for the match at `position`.
    std::vector<uint8_t> emperorMatch(uint8_t position) const;
    /// Whether the first of the match's two players won game `game` of the
    /// match at `position`; `pair` holds the two, or nothing while the
    /// match is undecided or for a game or position that is none.
    bool firstWinsGame(uint8_t position, uint8_t game, std::vector<const EmperorPlayer*>& pair) const;
    /// 12818's fight record for the game `id` names (emperorMatch's ids):
    /// the two players' teams, won as its row says.
    std::vector<uint8_t> emperorReplay(uint64_t id) const;
    /// The two players of the match at `position` 1-7, empty when the data names no two.
    std::vector<const EmperorPlayer*> matchPlayers(uint8_t position) const;
    /// 12810 (the account's guesses), 12813 (a guess) and 12815 (a match's offer).
    bool answerGuess(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, uint32_t accid);

    struct Guess {
        uint8_t position = 0;
        uint32_t roleId = 0;
        uint32_t stake = 0;
    };

    const World& m_world;
    LogSink m_log;
    std::function<uint32_t()> m_now;
    /// The server's start: the emperor tournament opens counted from it.
    uint32_t m_started = 0;
    /// The accounts signed up for the championship in this run.
    std::set<uint32_t> m_crossSigned;
    /// The emperor guesses placed in this run, by account.
    std::map<uint32_t, std::vector<Guess>> m_guesses;
};

}  // namespace devserver
