#pragma once

// One accelerometer reading and the interface of its receiver.

namespace engine {

/// Acceleration in units of gravity, as the motion source reports it, rotated
/// to the interface orientation; timestamp in seconds.
struct CCAcceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    /// The record belongs to the motion source and is reused for every
    /// reading: copy the values to keep them.
    virtual void didAccelerate(CCAcceleration* acceleration) = 0;
};

}  // namespace engine
