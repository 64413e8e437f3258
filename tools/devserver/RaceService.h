#pragma once

// The perfect race side of the game server: one scripted edition per
// account while the server runs. Sign-up opens at the server's start; a
// signed player's edition moves to the own group's waiting step (6) a few
// seconds after the sign-up, pushed with 13420, and goes on from there as
// the player looks (README). A group's matches are played at its live step,
// so its history, its finalist in the info (13413) and the final positions
// show only what the edition's step has decided. It answers the
// open flag (13422), the info, the sign-up (13411 with its codes), the
// automatic sign-up toggle (13424, 13426), the decided matches (13418), the
// replay of their fights (13407), the guess (13430, 13432), the group lists
// and pages the record windows ask for, and logs entering and leaving the
// live room (13414, 13415). A body that is cut, carries bytes where none
// belong or names a value out of range is logged and left unanswered.

#include "Log.h"
#include "PlayerPush.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace devserver {

class BodyWriter;

class RaceService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    RaceService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers the 134xx requests of the logged-in account; false for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// Moves each signed player's edition on once its time has come (13420).
    void tick(const std::vector<const AccountEntry*>& players, std::vector<PlayerPush>& out);

    static constexpr uint8_t kSignUpStep = 1;
    /// The step a sign-up moves the edition to: the first group waits to
    /// play when the sign-up closes, the own group after it.
    static constexpr uint8_t kFirstGroupWaiting = 2;
    /// The own group's waiting and live steps (group 3: 6 and 7).
    static constexpr uint8_t kGroupWaiting = 6;
    static constexpr uint8_t kGroupLive = 7;
    static constexpr uint8_t kQuarterFinalLive = 19;
    static constexpr uint8_t kSemiFinalWaiting = 20;
    /// The own group's match the signed role falls in: the first of its
    /// quarter-finals, so the role is one of the group's last eight.
    static constexpr uint32_t kOwnFall = 3;

private:
    struct Entry {
        uint8_t step = kSignUpStep;
        uint32_t stepEnd = 0;
        bool signedUp = false;
        uint8_t autoSign = 0;
        uint32_t guessRole = 0;
        uint32_t guessCoin = 0;
        /// The step the edition moves to at `moveAt` (0: none due).
        uint8_t nextStep = 0;
        uint32_t moveAt = 0;
        /// In the live room (between 13414 and 13415), the step it was
        /// entered at, and the matches pushed there at this step.
        bool inRoom = false;
        uint8_t roomStep = 0;
        uint32_t pushed = 0;
        /// A replay asked at a live step moves the edition on; the room that
        /// asked stays quiet until it is left at the new step (0: not quiet).
        uint8_t quietStep = 0;
        /// The quiet room was entered again at the new step (back from the replay).
        bool quietBack = false;
        /// The own group's last eight have played (in the live room at its live step).
        bool ownGroupPlayed = false;
    };

    Entry& entry(const AccountEntry& account);
    void info(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void sign(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void posHistory(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void replay(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void guess(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// The role id of final position 1-12 at this step, 0 when undecided.
    uint32_t roleAt(const Entry& e, uint8_t pos) const;
    /// Whether group `group` (1-8) has played down to its final: after its
    /// live step, or at it once the own group's last eight have played.
    bool groupDecided(const Entry& e, uint8_t group) const;
    /// How many of group `group`'s listed matches (the oldest ones) are
    /// played at this step: all once decided; at its live step the rounds
    /// before its last eight; none before.
    uint32_t playedMatches(const Entry& e, uint8_t group) const;
    /// The decided match of position 9-12 (a quarter-final) into `w`.
    void writeMatch(BodyWriter& w, uint8_t pos) const;
    /// The winner and the loser of one group match.
    struct Sides {
        std::string winner;
        std::string loser;
    };
    /// Group `group`'s match `index` of its bracket, newest first (the final,
    /// its two semi-finals, their four quarter-finals ...): the group's
    /// finalist wins the final, and each match's winner is one side of the
    /// match it leads to. `own` is the role that falls in the own group's
    /// match kOwnFall, empty for none.
    Sides sides(uint8_t group, uint32_t index, const std::string& own) const;
    /// Group match `index` of a group's history (round steps 1, 2, 2, 3 x 4,
    /// 4 x 8 ...), replay ids from 5000.
    void writeGroupMatch(BodyWriter& w, uint8_t group, uint32_t index, const std::string& own) const;
    /// The players of a group (13409): its last eight, among them `own` (the
    /// role, with its lineup's power) when it falls in the group's listed matches.
    Bytes groupList(uint8_t group, const std::string& own, uint64_t ownPower) const;
    /// The role's name when it plays in the own group's bracket (signed up), else empty.
    std::string ownInBracket(AccountEntry& account);
    /// The info (13413) as `account` sees it.
    Bytes infoBody(const AccountEntry& account);
    /// The edition moves to `step` in `delay` seconds.
    void moveLater(Entry& e, uint8_t step, uint32_t delay);
    /// The edition moves to `step` now: the step (13420), then the info (13413).
    void moveNow(Entry& e, const AccountEntry& account, uint8_t step, peernet::FrameServer::Replier& replier);
    /// True (and a log line) when the request carries a body it should not.
    bool refuseBody(const peernet::Frame& frame);
    /// The account with a role, or null (and a log line).
    AccountEntry* inGame(const peernet::Frame& frame, AccountEntry* account);

    const World& m_world;
    LogSink m_log;
    std::function<uint32_t()> m_now;
    uint32_t m_started = 0;
    std::map<uint32_t, Entry> m_entries;
};

}  // namespace devserver
