#pragma once

// The treasure-robbing side of the game server as far as the loading barrier
// needs it: 10901 answered with 10902 {u32 protection; u16 n; n x (u8 compose
// id, u8 state, u32 value)} from the world's "rob" data. A 10901 that carries
// a body is logged and left unanswered.

#include "Log.h"
#include "WorldData.h"
#include "net/FrameServer.h"

namespace devserver {

class RobService {
public:
    /// `world` is not owned and outlives the service.
    RobService(const World& world, LogSink log);

    /// Answers 10901. False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);

private:
    const World& m_world;
    LogSink m_log;
};

}  // namespace devserver
