#pragma once

// The director's accelerometer: forwards the one receiver of tilt readings
// and the reading interval to the platform's motion source. No state of its
// own. Main thread only.

namespace engine {

class CCAccelerometerDelegate;

class CCAccelerometer {
public:
    CCAccelerometer() = default;
    ~CCAccelerometer() = default;

    /// Replaces the receiver (not retained); null stops the readings.
    void setDelegate(CCAccelerometerDelegate* delegate);
    /// Seconds between readings.
    void setAccelerometerInterval(float interval);
};

}  // namespace engine
