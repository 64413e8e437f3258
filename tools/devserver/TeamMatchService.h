#pragma once

// The 3v3 team match side of the game server: per account while the server
// runs, its team (the role and the data's two mates, in the order it set),
// the opposing team it faces (the data's rivals, three at a time), its free
// refreshes, rank and points, and the matches it fought. It answers the open
// flag (13531), the teams page (13501: 13502 while the data's match is open,
// 13504 when not), the refreshes (13505), the reordering (13519), the fight
// (13507, a chain of three recorded fights), the ladder (13510), the 1V3
// reports (13513), the own reports (13516) and the replays (13523, 13525).
// A request whose body is cut or carries values out of range is refused with
// its reply's own code where the reply has one (13520 result 1, 13522 reason
// 2), otherwise logged and left unanswered.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace devserver {

class BodyWriter;

class TeamMatchService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    TeamMatchService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 13531, 13501, 13505, 13519, 13507, 13510, 13513, 13516, 13523
    /// and 13525 for the logged-in account. False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    struct Match {
        uint32_t time = 0;
        std::vector<std::string> own;
        std::vector<std::string> other;
        std::vector<uint64_t> fights;
    };
    struct Entry {
        /// The role first, then the two mates, in the order the player set.
        std::vector<TeamMatchMember> team;
        /// The first of the three rivals faced now.
        size_t rivals = 0;
        uint8_t refreshSelf = 0;
        uint8_t refreshOther = 0;
        uint32_t rank = 0;
        uint32_t score = 0;
        std::vector<Match> matches;
    };

    /// The account's state, made from the data at its first request.
    Entry& entry(const AccountEntry& account);
    std::vector<TeamMatchMember> opposing(const Entry& e) const;
    void teams(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void refresh(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void move(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void fight(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void ladder(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void reports(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);
    void ownReports(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    void replay(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// The chain of three fights (result bytes 1, 0, 0) with its u16 count;
    /// false when the data has no recorded fight.
    bool writeFights(Bytes& out) const;
    /// True (and a log line) when the request carries a body it should not,
    /// or the account has no role.
    bool refuseEmpty(const peernet::Frame& frame, const AccountEntry* account);

    const World& m_world;
    LogSink m_log;
    std::function<uint32_t()> m_now;
    /// The server's start: the open period and the next opening count from it.
    uint32_t m_started = 0;
    std::map<uint32_t, Entry> m_entries;
};

}  // namespace devserver
