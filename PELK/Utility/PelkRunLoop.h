#pragma once

// Turns the SDK's run loop once per frame on the engine scheduler:
// PelkPlatform::runFrame (the main queue, then the window's slide). While it
// runs it also hands the platform's memory warning to PelkConfig. The host
// owns the loop: it starts it with the engine and stops it when it goes.

#include "cocoa/CCObject.h"

class PelkRunLoop : public engine::CCObject {
public:
    /// A loop scheduled on the director's scheduler; the caller owns the
    /// reference it returns and ends it with stop() and release().
    static PelkRunLoop* start();
    /// Unschedules the loop.
    void stop();
    void update(float dt) override;

private:
    void memoryWarning(engine::CCObject*);
};
