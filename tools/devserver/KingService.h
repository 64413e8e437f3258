#pragma once

// The king tournament's side of the game server as far as the loading barrier
// needs it: 12101 answered with 12102, the event's state from the world's
// "king" data (its begin time counted from the request), and the 12106 that
// follows logged and answered with an empty 12106 (it names its own id as
// the reply). A request with a body is logged and left unanswered.

#include "Log.h"
#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>

namespace devserver {

class KingService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    KingService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 12101 and 12106. False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);

private:
    const World& m_world;
    LogSink m_log;
    std::function<uint32_t()> m_now;
};

}  // namespace devserver
