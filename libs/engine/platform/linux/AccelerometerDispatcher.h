#pragma once

// The motion source of the Linux port. A desktop has no accelerometer and no
// status bar, so this one is fed by hand: tests and tools set the interface
// orientation and push readings, which reach the one receiver rotated to
// that orientation as a phone's status-bar orientation would rotate them.
// Main thread only.

#include "platform/CCAccelerometerDelegate.h"

namespace engine {

/// Interface orientations, numbered as the phone's status bar reports them.
enum class CCInterfaceOrientation : int {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

class AccelerometerDispatcher {
public:
    /// The shared motion source, made on first use; lives until the program ends.
    static AccelerometerDispatcher* sharedAccelerometerDispather();

    AccelerometerDispatcher(const AccelerometerDispatcher&) = delete;
    AccelerometerDispatcher& operator=(const AccelerometerDispatcher&) = delete;

    /// Replaces the receiver (not owned); null stops delivery.
    void addDelegate(CCAccelerometerDelegate* delegate) { m_pDelegate = delegate; }
    CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }

    /// Seconds between readings the source is asked for; kept, not enforced.
    void setAccelerometerInterval(float interval) { m_fInterval = interval; }
    float getAccelerometerInterval() const { return m_fInterval; }

    /// Orientation the readings are rotated to; portrait at first. Values
    /// outside 1..4 leave readings unrotated.
    void setInterfaceOrientation(int orientation) { m_nOrientation = orientation; }
    int getInterfaceOrientation() const { return m_nOrientation; }

    /// Delivers one reading (x, y, z in units of gravity, timestamp in
    /// seconds) to the receiver, rotated to the interface orientation;
    /// nothing without a receiver.
    void didAccelerate(double x, double y, double z, double timestamp);

private:
    AccelerometerDispatcher() = default;

    CCAccelerometerDelegate* m_pDelegate = nullptr;
    /// Reused for every reading.
    CCAcceleration m_acceleration;
    float m_fInterval = 0.0f;
    int m_nOrientation = static_cast<int>(CCInterfaceOrientation::Portrait);
};

}  // namespace engine
