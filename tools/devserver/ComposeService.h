#pragma once

// The composition side of the game server: the lucky-star event of random
// composition (13207, answered 13208 with the event's end on the server
// clock, its description and the lucky stars of both kinds). The event runs
// for the data's seconds from the server's start; without them the end is 0.
// A 13207 that carries a body is logged and left unanswered.

#include "Log.h"
#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>

namespace devserver {

class ComposeService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    ComposeService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 13207. False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);

private:
    const World& m_world;
    LogSink m_log;
    /// The server's start: the lucky event is counted from it.
    uint32_t m_started = 0;
};

}  // namespace devserver
