#pragma once

// The tournaments' side of the game server as far as the loading barrier
// needs it: the emperor tournament's opening time (12801, answered 12802
// {u64 first start time}, counted from the server's start by the world's
// "tournaments" data), the leave of its page (12809, answered with an empty
// 12809, the id it names as its reply) and the cross-server championship's state (12920 {u8
// list: 0 sky, 1 earth}, answered 12921 with the stage, edition, sign-up and
// list names of the data's "championship", its end counted from the request;
// without fights, nobody supported). Malformed requests are logged and left
// unanswered.

#include "Log.h"
#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>

namespace devserver {

class TournamentService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    TournamentService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 12801, 12809 and 12920. False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);

private:
    const World& m_world;
    LogSink m_log;
    std::function<uint32_t()> m_now;
    /// The server's start: the emperor tournament opens counted from it.
    uint32_t m_started = 0;
};

}  // namespace devserver
