#pragma once

// The endless dungeon of the game server (113xx). It opens at a time set from
// the server's start; each account has its lives of the day, its run (stage,
// courage, bonuses, the three stages offered), its best stage count and a
// pass reward waiting once the run passes the data's reward stage. Every
// choice plays the data's fight and wins, moving the run on. Requests whose
// body is short or out of range get the reply's failure code. An event with
// a length closes when it has passed, and every player in the game is told
// (11341) the best stage count of the day and its rank.

#include "Log.h"
#include "PlayerPush.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace devserver {

class DungeonService {
public:
    /// The server clock; by default the system clock.
    using Clock = std::function<uint32_t()>;

    DungeonService(const World& world, LogSink log, Clock clock = nullptr);

    /// Answers a dungeon request of the logged-in account (null before
    /// login: logged and left unanswered). False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// Once a second: the first tick after the event's end tells each player
    /// in the game its best stage count and rank (11341).
    void tick(const std::vector<const AccountEntry*>& players, std::vector<PlayerPush>& out);

private:
    struct Run {
        bool started = false;
        uint8_t lives = 0;
        uint16_t stage = 0;
        uint16_t best = 0;
        uint32_t morale = 0;
        uint16_t attack = 0;
        uint16_t hp = 0;
        bool rewardGiven = false;
        uint16_t rewardWaiting = 0;
        uint8_t lastResult = 0;
    };

    bool isOpen() const;
    /// Whether the event has a length and it has passed.
    bool hasEnded() const;
    /// The opening still to come: after the end, the next day's.
    uint32_t nextOpening() const;
    /// 1 + the rows of today's list for the event's star that scored more;
    /// 0 without a best score.
    uint16_t rankOf(uint16_t best) const;
    Run& run(const AccountEntry* account);
    std::array<uint16_t, 3> choicesOf(uint16_t stage) const;
    void info(Run& run, peernet::FrameServer::Replier& replier) const;
    void sendRun(const Run& run, peernet::FrameServer::Replier& replier) const;
    void start(Run& run, peernet::FrameServer::Replier& replier);
    /// Plays the stage with `role`'s line-up.
    /// A won fight: the role gets the items its reward shows (pushed before
    /// the reply), the run its courage and next stage.
    void fight(Run& run, Role& role, const Bytes& body, peernet::FrameServer::Replier& replier);
    void buy(Run& run, const Bytes& body, peernet::FrameServer::Replier& replier);
    void rankList(uint16_t id, uint8_t fallbackStar, const Bytes& body, peernet::FrameServer::Replier& replier) const;
    void draw(Run& run, peernet::FrameServer::Replier& replier);

    const World& m_world;
    const DungeonEvent& m_event;
    LogSink m_log;
    Clock m_clock;
    uint32_t m_begin = 0;
    bool m_stopped = false;
    std::map<uint32_t, Run> m_runs;
};

}  // namespace devserver
