#pragma once

#include "kazmath/utility.h"

namespace engine {

struct kmVec3;

/// A 4x4 matrix in column-major order (the GL layout): the element at row r,
/// column c is mat[c * 4 + r], so the translation sits at 12, 13 and 14.
struct kmMat4 {
  kmScalar mat[16] = {};
};

// Every function returns out (or null where noted); out may be the same
// matrix as any input.

kmMat4* kmMat4Identity(kmMat4* out);
kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in);

/// out = a x b, so that out applied to v equals a applied to (b applied to v).
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b);

/// Identity with (x, y, z) as the translation.
kmMat4* kmMat4Translation(kmMat4* out, kmScalar x, kmScalar y, kmScalar z);

/// Inverse of in by Gauss-Jordan elimination with full pivoting.
/// A singular matrix gives null and leaves out untouched.
[[nodiscard]] kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* in);

/// The GL perspective matrix for a vertical field of view in degrees.
/// zNear equal to zFar, a field of view whose half has a sine of 0, or an
/// aspect of 0 give null and leave out untouched.
kmMat4* kmMat4PerspectiveProjection(kmMat4* out, kmScalar fovY, kmScalar aspect, kmScalar zNear,
                                    kmScalar zFar);

/// The GL orthographic matrix mapping the box to the cube -1..1.
/// Equal left/right, bottom/top or near/far give non-finite entries.
kmMat4* kmMat4OrthographicProjection(kmMat4* out, kmScalar left, kmScalar right, kmScalar bottom,
                                     kmScalar top, kmScalar nearVal, kmScalar farVal);

/// The view matrix of a camera at eye looking at center with the given up
/// direction. eye equal to center, or up parallel to the view direction,
/// gives non-finite entries.
kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* center, const kmVec3* up);

}  // namespace engine
