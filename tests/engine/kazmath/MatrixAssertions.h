/*
 * Gives the matrix and vector tests a shared vocabulary: builders that return values, and
 * comparisons that return a gtest assertion result for use inside EXPECT_TRUE or ASSERT_TRUE.
 * Comparison runs over the stored elements, while describe() prints rows, so a failure message
 * reads like the literals given to fromRows().
 */
#pragma once

// Building matrices from readable row-major literals and comparing them with
// a message that prints both matrices.

#include "kazmath/mat4.h"
#include "kazmath/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace kmtest {

using engine::kmMat4;
using engine::kmVec3;

/// Rows as written on paper, stored column-major.
inline kmMat4 fromRows(const float (&rows)[16]) {
  kmMat4 m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      m.mat[c * 4 + r] = rows[r * 4 + c];
    }
  }
  return m;
}

inline std::string describe(const kmMat4& m) {
  std::ostringstream out;
  for (int r = 0; r < 4; ++r) {
    out << "\n  [";
    for (int c = 0; c < 4; ++c) {
      out << (c ? ", " : "") << m.mat[c * 4 + r];
    }
    out << "]";
  }
  return out.str();
}

inline ::testing::AssertionResult matricesNear(const kmMat4& got, const kmMat4& expected,
                                               float tolerance) {
  for (int i = 0; i < 16; ++i) {
    // Negating <= rather than testing > makes a NaN fail. At tolerance 0 the values must be equal,
    // though zeros of either sign match.
    if (!(std::fabs(got.mat[i] - expected.mat[i]) <= tolerance)) {
      return ::testing::AssertionFailure()
             << "element " << i << " differs; got" << describe(got) << "\nexpected"
             << describe(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult vectorsNear(const kmVec3& got, const kmVec3& expected,
                                              float tolerance) {
  // A NaN in either vector makes its comparison false and so ends in the failure below.
  if (std::fabs(got.x - expected.x) <= tolerance && std::fabs(got.y - expected.y) <= tolerance &&
      std::fabs(got.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z
                                       << "), expected (" << expected.x << ", " << expected.y
                                       << ", " << expected.z << ")";
}

inline kmMat4 identity() {
  kmMat4 m;
  // The function returns its out pointer, so this copies the local matrix before it goes out of
  // scope.
  return *engine::kmMat4Identity(&m);
}

inline kmMat4 translation(float x, float y, float z) {
  kmMat4 m;
  return *engine::kmMat4Translation(&m, x, y, z);
}

inline kmMat4 scale(float s) {
  return fromRows({s, 0, 0, 0,  0, s, 0, 0,  0, 0, s, 0,  0, 0, 0, 1});
}

/// A matrix every element of which is v: a marker for "left untouched".
inline kmMat4 filled(float v) {
  kmMat4 m;
  for (float& e : m.mat) {
    e = v;
  }
  return m;
}

inline kmVec3 vec3(float x, float y, float z) { return kmVec3{x, y, z}; }

}  // namespace kmtest
