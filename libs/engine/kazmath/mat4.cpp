#include "kazmath/mat4.h"

#include "kazmath/vec3.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

namespace {

constexpr int kN = 4;

/// Element at row r, column c of a column-major matrix.
inline kmScalar& at(kmMat4& m, int r, int c) { return m.mat[c * kN + r]; }

/// Inverts m in place by Gauss-Jordan elimination with full pivoting.
/// Returns false on a zero pivot (singular matrix); m is then garbage.
bool gaussJordanInvert(kmMat4& m) {
  int pivotUsed[kN] = {0, 0, 0, 0};
  int rowOf[kN] = {};
  int colOf[kN] = {};

  for (int i = 0; i < kN; ++i) {
    // The largest remaining element in a row and column not yet pivoted on.
    kmScalar big = 0;
    int prow = -1;
    int pcol = -1;
    for (int r = 0; r < kN; ++r) {
      if (pivotUsed[r]) {
        continue;
      }
      for (int c = 0; c < kN; ++c) {
        if (!pivotUsed[c] && std::fabs(at(m, r, c)) >= big) {
          big = std::fabs(at(m, r, c));
          prow = r;
          pcol = c;
        }
      }
    }
    // Only reached with a NaN everywhere that is left.
    if (pcol < 0) {
      return false;
    }
    pivotUsed[pcol] = 1;

    // Move the pivot onto the diagonal; the column swaps are undone at the end.
    if (prow != pcol) {
      for (int c = 0; c < kN; ++c) {
        std::swap(at(m, prow, c), at(m, pcol, c));
      }
    }
    rowOf[i] = prow;
    colOf[i] = pcol;
    if (at(m, pcol, pcol) == 0) {
      return false;
    }

    const kmScalar inv = 1.0f / at(m, pcol, pcol);
    at(m, pcol, pcol) = 1;
    for (int c = 0; c < kN; ++c) {
      at(m, pcol, c) *= inv;
    }
    for (int r = 0; r < kN; ++r) {
      if (r == pcol) {
        continue;
      }
      const kmScalar f = at(m, r, pcol);
      at(m, r, pcol) = 0;
      for (int c = 0; c < kN; ++c) {
        at(m, r, c) -= at(m, pcol, c) * f;
      }
    }
  }

  for (int i = kN - 1; i >= 0; --i) {
    if (rowOf[i] != colOf[i]) {
      for (int r = 0; r < kN; ++r) {
        std::swap(at(m, r, rowOf[i]), at(m, r, colOf[i]));
      }
    }
  }
  return true;
}

}  // namespace

kmMat4* kmMat4Identity(kmMat4* out) {
  std::memset(out->mat, 0, sizeof(out->mat));
  out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
  return out;
}

kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in) {
  if (out != in) {
    std::memcpy(out->mat, in->mat, sizeof(out->mat));
  }
  return out;
}

namespace {

/// b maps (x, y, z) to (a x + c y + tx, b x + d y + ty, z + tz): only
/// elements 0, 1, 4, 5, 12, 13 and 14 may differ from the identity. Node
/// transforms and translations have this shape.
bool isPlaneAffine(const kmScalar* m) {
  return m[2] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 0 && m[9] == 0 &&
         m[10] == 1 && m[11] == 0 && m[15] == 1;
}

}  // namespace

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b) {
  // Column j of the product is the columns of a weighted by column j of b;
  // written as four 4-wide multiply-adds per column so the compiler can keep
  // each column in one vector register.
  const kmScalar* l = a->mat;
  const kmScalar* r = b->mat;
  kmScalar p[16];
  if (isPlaneAffine(r)) {
    // The terms the full product would add as x * 0 are left out and column
    // 2 is a's own: the same sums in the same order for finite entries, in
    // 28 multiplications instead of 64.
    for (int i = 0; i < 4; ++i) {
      p[i] = l[i] * r[0] + l[4 + i] * r[1];
      p[4 + i] = l[i] * r[4] + l[4 + i] * r[5];
      p[8 + i] = l[8 + i];
      p[12 + i] = l[i] * r[12] + l[4 + i] * r[13] + l[8 + i] * r[14] + l[12 + i];
    }
  } else {
    for (int j = 0; j < 4; ++j) {
      const kmScalar b0 = r[j * 4 + 0];
      const kmScalar b1 = r[j * 4 + 1];
      const kmScalar b2 = r[j * 4 + 2];
      const kmScalar b3 = r[j * 4 + 3];
      for (int i = 0; i < 4; ++i) {
        p[j * 4 + i] = l[i] * b0 + l[4 + i] * b1 + l[8 + i] * b2 + l[12 + i] * b3;
      }
    }
  }
  std::memcpy(out->mat, p, sizeof(p));
  return out;
}

kmMat4* kmMat4Translation(kmMat4* out, kmScalar x, kmScalar y, kmScalar z) {
  kmMat4Identity(out);
  out->mat[12] = x;
  out->mat[13] = y;
  out->mat[14] = z;
  return out;
}

kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* in) {
  kmMat4 work = *in;
  if (!gaussJordanInvert(work)) {
    return nullptr;
  }
  return kmMat4Assign(out, &work);
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* out, kmScalar fovY, kmScalar aspect, kmScalar zNear,
                                    kmScalar zFar) {
  const kmScalar r = kmDegreesToRadians(fovY / 2);
  const kmScalar deltaZ = zFar - zNear;
  const double s = std::sin(static_cast<double>(r));
  if (deltaZ == 0 || s == 0 || aspect == 0) {
    return nullptr;
  }
  const kmScalar cot = static_cast<kmScalar>(std::cos(static_cast<double>(r)) / s);

  std::memset(out->mat, 0, sizeof(out->mat));
  out->mat[0] = cot / aspect;
  out->mat[5] = cot;
  out->mat[10] = -(zFar + zNear) / deltaZ;
  out->mat[11] = -1;
  out->mat[14] = -2 * zNear * zFar / deltaZ;
  return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, kmScalar left, kmScalar right, kmScalar bottom,
                                     kmScalar top, kmScalar nearVal, kmScalar farVal) {
  std::memset(out->mat, 0, sizeof(out->mat));
  out->mat[0] = 2 / (right - left);
  out->mat[5] = 2 / (top - bottom);
  out->mat[10] = -2 / (farVal - nearVal);
  out->mat[12] = -((right + left) / (right - left));
  out->mat[13] = -((top + bottom) / (top - bottom));
  out->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
  out->mat[15] = 1;
  return out;
}

kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* center, const kmVec3* up) {
  kmVec3 f;
  kmVec3Normalize(&f, kmVec3Subtract(&f, center, eye));
  kmVec3 upN;
  kmVec3Normalize(&upN, up);
  kmVec3 s;
  kmVec3Normalize(&s, kmVec3Cross(&s, &f, &upN));
  kmVec3 u;
  kmVec3Cross(&u, &s, &f);

  kmMat4 view;
  kmMat4Identity(&view);
  view.mat[0] = s.x;
  view.mat[4] = s.y;
  view.mat[8] = s.z;
  view.mat[1] = u.x;
  view.mat[5] = u.y;
  view.mat[9] = u.z;
  view.mat[2] = -f.x;
  view.mat[6] = -f.y;
  view.mat[10] = -f.z;

  kmMat4 translate;
  kmMat4Translation(&translate, -eye->x, -eye->y, -eye->z);
  return kmMat4Multiply(out, &view, &translate);
}

}  // namespace engine
