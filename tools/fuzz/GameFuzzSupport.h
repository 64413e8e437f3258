#pragma once

// What every fuzz program over the game's code shares: the seams the
// application fills at launch, filled once before the first input, so
// windows, stores and the feature registry reach each other as in the game.
// The connection has no heartbeat: each input is the whole of what the peer
// says.

#include "Common/SocketClient.h"
#include "shell/GameSeams.h"

namespace fuzz {

/// Fills the game's seams on the first call; later calls do nothing.
inline void fillGameSeams()
{
    static const bool filled = (installGameSeams(), SocketClient::setHeartbeatFactory(nullptr), true);
    (void)filled;
}

}  // namespace fuzz
