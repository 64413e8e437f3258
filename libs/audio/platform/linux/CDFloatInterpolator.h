#pragma once

namespace audio {

enum tCDInterpolationType : int {
    kIT_Linear = 0,
    kIT_SCurve = 1,       ///< smooth start and end
    kIT_Exponential = 2,  ///< fast change at the far end (rising) or the near end (falling)
};

/// A value between a start and an end at progress t.
class CDFloatInterpolator {
public:
    CDFloatInterpolator(tCDInterpolationType type, float startValue, float endValue)
        : interpolationType(type), start(startValue), end(endValue) {}

    /// t from 0 to 1; t at or above 1 gives the end. Unknown types give 0.
    float interpolate(float t) const;

    tCDInterpolationType interpolationType = kIT_Linear;
    float start = 0.0f;
    float end = 0.0f;
};

}  // namespace audio
