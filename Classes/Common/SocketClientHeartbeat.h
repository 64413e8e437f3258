#pragma once

#include "cocoa/CCObject.h"

/// What the socket client asks of the heartbeat that watches its connection.
/// The client has none unless a factory is installed
/// (`SocketClient::setHeartbeatFactory`); it then makes one when it is
/// constructed and releases it when it is destroyed. Main thread only.
class SocketClientHeartbeat : public engine::CCObject {
public:
    /// The server clock in whole seconds.
    virtual unsigned int getServerTime() const = 0;
};
