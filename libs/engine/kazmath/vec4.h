#pragma once

#include "kazmath/utility.h"

namespace engine {

struct kmMat4;

/// A 4-component vector (x, y, z, w).
struct kmVec4 {
  kmScalar x = 0;
  kmScalar y = 0;
  kmScalar z = 0;
  kmScalar w = 0;
};

kmVec4* kmVec4Fill(kmVec4* out, kmScalar x, kmScalar y, kmScalar z, kmScalar w);
/// m applied to v (column vector): out[i] = x m[i] + y m[4+i] + z m[8+i] + w m[12+i].
/// Returns out; out may be v.
kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m);

}  // namespace engine
