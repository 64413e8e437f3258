/*
 * Fills four-component vectors and applies column-major matrices to them.
 */
#include "kazmath/vec4.h"

#include "kazmath/mat4.h"

namespace engine {

kmVec4* kmVec4Fill(kmVec4* out, kmScalar x, kmScalar y, kmScalar z, kmScalar w) {
  out->x = x;
  out->y = y;
  out->z = z;
  out->w = w;
  return out;
}

kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m) {
  const kmScalar* e = m->mat;
  // A matrix row is read at a stride of 4; w = 1 adds the translation e[12] to e[14], w = 0 leaves
  // it out.
  const kmScalar x = v->x, y = v->y, z = v->z, w = v->w;
  return kmVec4Fill(out, x * e[0] + y * e[4] + z * e[8] + w * e[12],
                    x * e[1] + y * e[5] + z * e[9] + w * e[13],
                    x * e[2] + y * e[6] + z * e[10] + w * e[14],
                    x * e[3] + y * e[7] + z * e[11] + w * e[15]);
}

}  // namespace engine
