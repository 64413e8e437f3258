/*
 * Maps progress t to a value between start and end along a linear, smoothstep or power-of-two
 * curve.
 */
#include "platform/linux/CDFloatInterpolator.h"

#include <cmath>

namespace audio {

float CDFloatInterpolator::interpolate(float t) const {
    if (t >= 1.0f) return end;
    const float delta = end - start;
    switch (interpolationType) {
        case kIT_Linear: return start + delta * t;
        case kIT_SCurve: return start + delta * (t * t * (3.0f - 2.0f * t));
        case kIT_Exponential:
            if (end > start) {
                // 2^-10 is about 0.00098, so the 0.001 offset below would land just under start.
                if (t == 0.0f) return start;
                return start + delta * (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f);
            }
            return start + delta * (1.0f - std::pow(2.0f, -10.0f * t));
        default: return 0.0f;
    }
}

}  // namespace audio
