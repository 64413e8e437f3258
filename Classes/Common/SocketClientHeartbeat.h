#pragma once

#include "cocoa/CCObject.h"

class SocketRequest;

/// What the socket client asks of the heartbeat that watches its connection.
/// The client has none unless a factory is installed
/// (`SocketClient::setHeartbeatFactory`); it then makes one when it is
/// constructed and, when it is destroyed, after both network threads have
/// ended, stops it and releases it. Main thread only, except `onConnectionMade`.
class SocketClientHeartbeat : public engine::CCObject {
public:
    /// The server clock in whole seconds.
    virtual unsigned int getServerTime() const = 0;

    /// Called on the send thread each time a connection is made, before any
    /// queued request is written: the frame returned (reference count 1, the
    /// client releases it) goes out first on the new connection; null sends
    /// nothing. It runs beside the main thread, so it may only build the
    /// frame: no registrations, no scheduler, only atomic shared state.
    virtual SocketRequest* onConnectionMade() { return nullptr; }

    /// Called once by the client being destroyed, just before it releases the
    /// heartbeat: ends everything that keeps the heartbeat running or
    /// referenced (its timers, its registrations), so that the client's
    /// reference is the last one and a heartbeat never outlives its client.
    virtual void stop() {}
};
