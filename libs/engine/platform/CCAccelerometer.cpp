/*
 * Hands both calls straight to the shared AccelerometerDispatcher, so every CCAccelerometer object
 * changes the same receiver and the same interval.
 */
#include "platform/CCAccelerometer.h"

#include "platform/linux/AccelerometerDispatcher.h"

namespace engine {

void CCAccelerometer::setDelegate(CCAccelerometerDelegate* delegate) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(delegate);
}

void CCAccelerometer::setAccelerometerInterval(float interval) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}

}  // namespace engine
