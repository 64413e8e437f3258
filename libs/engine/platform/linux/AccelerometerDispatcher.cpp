/*
 * Writes each reading into one reused structure, remaps x and y by orientation and hands the
 * delegate a pointer to it, so the next delivered reading overwrites what that pointer shows.
 */
#include "platform/linux/AccelerometerDispatcher.h"

namespace engine {

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather() {
    static AccelerometerDispatcher shared;
    return &shared;
}

void AccelerometerDispatcher::didAccelerate(double x, double y, double z, double timestamp) {
    if (!m_pDelegate) return;
    m_acceleration.x = x;
    m_acceleration.y = y;
    m_acceleration.z = z;
    m_acceleration.timestamp = timestamp;
    // The cases read the parameters, not the fields set above; LandscapeRight turns x 0.5, y 0.25
    // into x -0.25, y 0.5.
    switch (static_cast<CCInterfaceOrientation>(m_nOrientation)) {
        case CCInterfaceOrientation::LandscapeRight:
            m_acceleration.x = -y;
            m_acceleration.y = x;
            break;
        case CCInterfaceOrientation::LandscapeLeft:
            m_acceleration.x = y;
            m_acceleration.y = -x;
            break;
        case CCInterfaceOrientation::PortraitUpsideDown:
            m_acceleration.x = -y;
            m_acceleration.y = -x;
            break;
        default:
            break;
    }
    m_pDelegate->didAccelerate(&m_acceleration);
}

}  // namespace engine
