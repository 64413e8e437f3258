#pragma once

#include "kazmath/utility.h"

namespace engine {

struct kmMat4;

/// A 3-component vector (x, y, z).
struct kmVec3 {
  kmScalar x = 0;
  kmScalar y = 0;
  kmScalar z = 0;
};

// Every function that writes a vector returns out; out may be the same vector
// as any input.

kmVec3* kmVec3Fill(kmVec3* out, kmScalar x, kmScalar y, kmScalar z);
kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* in);
/// Euclidean length.
kmScalar kmVec3Length(const kmVec3* v);
/// in scaled by 1 / length; a zero vector gives non-finite components.
kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* in);
/// Cross product a x b.
kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b);
/// a - b.
kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b);
/// m applied to the point (x, y, z, 1), then divided by the resulting w
/// (a w of 0 gives non-finite components).
kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m);

}  // namespace engine
