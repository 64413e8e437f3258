/*
 * Treats points as 2D vectors and computes lengths, angles, blends, clamps, rotations and line
 * crossings without keeping state. Distance and normalising build on ccpLength, while ccpClamp
 * runs clampf once per axis, so a reversed pair of bounds on one axis is put right without
 * affecting the other.
 */
#include "cocoa/CCPointExtension.h"

#include <cmath>
#include <utility>

namespace engine {

float ccpLength(const CCPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float ccpDistance(const CCPoint& a, const CCPoint& b) { return ccpLength(a - b); }

CCPoint ccpNormalize(const CCPoint& v) { return v * (1.0f / ccpLength(v)); }

float ccpToAngle(const CCPoint& v) { return std::atan2(v.y, v.x); }

CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha) {
    return a * (1.0f - alpha) + b * alpha;
}

float clampf(float value, float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    return value < minInclusive ? minInclusive : value > maxInclusive ? maxInclusive : value;
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& minInclusive, const CCPoint& maxInclusive) {
    return CCPoint(clampf(p.x, minInclusive.x, maxInclusive.x),
                   clampf(p.y, minInclusive.y, maxInclusive.y));
}

CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle) {
    const CCPoint r = v - pivot;
    const float s = std::sin(angle);
    const float k = std::cos(angle);
    return CCPoint(pivot.x + r.x * k - r.y * s, pivot.y + r.y * k + r.x * s);
}

bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D,
                      float* S, float* T) {
    if (A.equals(B) || C.equals(D)) return false;
    const CCPoint BA = B - A;
    const CCPoint DC = D - C;
    const CCPoint AC = A - C;
    // Cross product of the two directions, zero when they are parallel. For A(0,0), B(2,0),
    // C(1,-1), D(1,1) it is 4 and s and t are both 2, so S = T = 0.5 and the lines meet at (1,0).
    const float denominator = DC.y * BA.x - DC.x * BA.y;
    const float s = DC.x * AC.y - DC.y * AC.x;
    const float t = BA.x * AC.y - BA.y * AC.x;
    // Dividing is impossible here; a zero s or t means A lies on line CD, so the lines coincide.
    if (denominator == 0.0f) {
        if (S) *S = s;
        if (T) *T = t;
        return s == 0.0f || t == 0.0f;
    }
    if (S) *S = s / denominator;
    if (T) *T = t / denominator;
    return true;
}

}  // namespace engine
