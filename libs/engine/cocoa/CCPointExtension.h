#pragma once

#include "cocoa/CCGeometry.h"

namespace engine {

float ccpLength(const CCPoint& v);
float ccpDistance(const CCPoint& a, const CCPoint& b);
/// A zero vector yields non-finite values.
CCPoint ccpNormalize(const CCPoint& v);
/// atan2(y, x), radians.
float ccpToAngle(const CCPoint& v);
/// a·(1 − alpha) + b·alpha.
CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha);
/// Bounds given the wrong way round are swapped first.
float clampf(float value, float minInclusive, float maxInclusive);
CCPoint ccpClamp(const CCPoint& p, const CCPoint& minInclusive, const CCPoint& maxInclusive);
/// v rotated about pivot by angle radians.
CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle);
/// Lines AB and CD: false when either is degenerate (S, T untouched) or they
/// are parallel and distinct; true otherwise, with the intersection at A + S·(B − A)
/// and C + T·(D − C). Coincident lines give true with S and T unscaled.
bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D,
                      float* S, float* T);

}  // namespace engine
