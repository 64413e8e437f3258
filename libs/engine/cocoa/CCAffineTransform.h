#pragma once

#include "cocoa/CCGeometry.h"

namespace engine {

/// 2D affine transform mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct CCAffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;
};

inline const CCAffineTransform CCAffineTransformIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
CCAffineTransform CCAffineTransformMakeIdentity();
/// Products and sums taken in double precision.
CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);
/// Smallest axis-aligned rectangle holding the four transformed corners.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t);
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float x, float y);
/// Angle in radians.
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle);
/// t1 followed by t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
/// A singular transform yields non-finite values (no test is made).
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);
/// Fills a 16-float column-major 4×4 matrix.
void CGAffineToGL(const CCAffineTransform* t, float* m);

}  // namespace engine
