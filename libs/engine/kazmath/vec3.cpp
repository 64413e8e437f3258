/*
 * Computes lengths, directions, cross products and point transforms, working out every component
 * before kmVec3Fill stores it, so that out may also be an input.
 */
#include "kazmath/vec3.h"

#include "kazmath/mat4.h"
#include "kazmath/vec4.h"

#include <cmath>

namespace engine {

kmVec3* kmVec3Fill(kmVec3* out, kmScalar x, kmScalar y, kmScalar z) {
  out->x = x;
  out->y = y;
  out->z = z;
  return out;
}

kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* in) {
  if (out != in) {
    *out = *in;
  }
  return out;
}

kmScalar kmVec3Length(const kmVec3* v) {
  return std::sqrt(kmSQR(v->x) + kmSQR(v->y) + kmSQR(v->z));
}

// For example (3, 0, 4) has length 5, so l is 0.2 and the result is (0.6, 0, 0.8).
kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* in) {
  const kmScalar l = 1.0f / kmVec3Length(in);
  return kmVec3Fill(out, in->x * l, in->y * l, in->z * l);
}

kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b) {
  return kmVec3Fill(out, a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                    a->x * b->y - a->y * b->x);
}

kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b) {
  return kmVec3Fill(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m) {
  kmVec4 in;
  // With w = 1 the matrix's translation applies; when its bottom row is 0, 0, 0, 1 the division
  // below changes nothing.
  kmVec4Fill(&in, v->x, v->y, v->z, 1.0f);
  kmVec4 r;
  kmVec4Transform(&r, &in, m);
  return kmVec3Fill(out, r.x / r.w, r.y / r.w, r.z / r.w);
}

}  // namespace engine
