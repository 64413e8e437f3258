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
// without fights, nobody supported). Malformed requests are logged and left
// unanswered.

#include "Log.h"
#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace devserver {

class TournamentService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    TournamentService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 12801 (followed by the emperor state while an edition is
    /// open), 12803, 12809 and 12920. False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);

private:
    /// The body of 12804: the edition of the world's "tournaments.emperor"
    /// with its next game counted from now, or result 2 when none is open.
    std::vector<uint8_t> emperorState() const;

    const World& m_world;
    LogSink m_log;
    std::function<uint32_t()> m_now;
    /// The server's start: the emperor tournament opens counted from it.
    uint32_t m_started = 0;
};

}  // namespace devserver
