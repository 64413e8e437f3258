#pragma once

// The task side of the game server: the logged-in role's tasks and
// achievements (20103/20104), accepting and handing in (20105, answered with
// 20106 or the refusal 20107, and a 20108 push when a hand-in finishes an
// achievement), and collecting the daily login reward (11005/11006), which
// keeps the day entries that 11002 reports in step. A hand-in and a collected
// reward pay the role (coins, diamonds and badges, bag items, generals) with
// the pushes that tell the client. Changes stay with the role while the server
// runs.

#include "WorldState.h"
#include "net/FrameServer.h"

namespace devserver {

/// What the game counts towards tasks.
enum class TaskEvent : uint8_t { CampaignWin, Explore, CoinGain, DailyHandIn };

class TaskService {
public:
    explicit TaskService(WorldState& state) : m_state(state) {}

    /// `times` of `event` for `role`: each task in progress whose condition
    /// (the client's task table) counts it moves on, up to its target, where
    /// it is ready to hand in; the changes are pushed (20108, one per list).
    void count(Role& role, TaskEvent event, uint32_t times, peernet::FrameServer::Replier& replier);

    /// The role cleared the chapter: each task in progress whose condition
    /// is clearing it is ready to hand in; the changes are pushed (20108).
    void clearChapter(Role& role, uint16_t chapter, peernet::FrameServer::Replier& replier);

    /// Brings each task in progress whose condition is a state of the role
    /// (its level, the generals it holds, being in the game today) up to that
    /// state, ready to hand in where it reaches the target; the changes are
    /// pushed (20108, one per list).
    void settleStates(Role& role, peernet::FrameServer::Replier& replier);

    /// Answers 20103, 20105 and 11005 for the logged-in account (null before
    /// login: empty lists and refusals). False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    Bytes infoBody(const Role* role) const;
    /// 20106 for a done operation, else 20107 with its code.
    void operate(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    /// 11006 for a collected entry (after its pays), else the refusal.
    void dailyDraw(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    /// Gives the role `pays` and pushes what changed.
    void pay(Role& role, const std::vector<TaskPay>& pays, peernet::FrameServer::Replier& replier);

    WorldState& m_state;
};

}  // namespace devserver
