#pragma once

// The seams of a game test program: the application's (installGameSeams()),
// with no heartbeat on the connection. The tests drive fake peers frame by
// frame and count the frames they receive; a beat would be one they did not
// send. A test that wants a clock hands in its own factory.

#include "Common/SocketClient.h"
#include "shell/GameSeams.h"

inline void installGameTestSeams()
{
    installGameSeams();
    SocketClient::setHeartbeatFactory(nullptr);
}
