/*
 * Checks the vector helpers, the degree conversion and the two ways of putting a vector through a
 * matrix. kmVec3TransformCoord takes a point with an implied w of 1 and divides by the resulting
 * w, whereas kmVec4Transform uses the w it is given and does not divide. Several calls write to
 * one of their own operands, which must give the same result as a separate out.
 */
#include "kazmath/vec3.h"

#include "MatrixAssertions.h"
#include "kazmath/mat4.h"
#include "kazmath/utility.h"
#include "kazmath/vec4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using kmtest::fromRows;
using kmtest::vec3;
using kmtest::vectorsNear;

TEST(KmUtility, DegreesToRadiansUsesTheShortFactorNotPi) {
  EXPECT_FLOAT_EQ(kmDegreesToRadians(180), 3.14154f);
  // The factor stops short of pi by about 0.00005 over 180 degrees, which is why matrices built
  // from angles need looser tolerances.
  EXPECT_NE(kmDegreesToRadians(180), 3.14159265f);
  EXPECT_EQ(kmSQR(-3), 9);
}

TEST(Vec3, LengthAndNormalize) {
  const kmVec3 v = vec3(0, 3, -4);
  EXPECT_FLOAT_EQ(kmVec3Length(&v), 5);
  kmVec3 n;
  EXPECT_EQ(kmVec3Normalize(&n, &v), &n);
  EXPECT_TRUE(vectorsNear(n, vec3(0, 0.6f, -0.8f), 1e-6f));
}

TEST(Vec3, NormalizeOfZeroVectorIsNotFinite) {
  const kmVec3 zero = vec3(0, 0, 0);
  kmVec3 n;
  // The length is 0 and nothing guards the division, so callers must rule out zero vectors
  // themselves.
  kmVec3Normalize(&n, &zero);
  EXPECT_FALSE(std::isfinite(n.x));
}

TEST(Vec3, CrossFollowsRightHandRuleAndMayOverwriteAnOperand) {
  kmVec3 x = vec3(1, 0, 0);
  const kmVec3 y = vec3(0, 1, 0);
  kmVec3 out;
  EXPECT_TRUE(vectorsNear(*kmVec3Cross(&out, &x, &y), vec3(0, 0, 1), 0));
  EXPECT_TRUE(vectorsNear(*kmVec3Cross(&out, &y, &x), vec3(0, 0, -1), 0));

  kmVec3 a = vec3(2, 3, 4);
  const kmVec3 b = vec3(5, 6, 7);
  // The result is (-3, 6, -3). Storing x before y and z are computed would feed -3 into them in
  // place of 2.
  kmVec3Cross(&a, &a, &b);
  EXPECT_TRUE(vectorsNear(a, vec3(3 * 7 - 4 * 6, 4 * 5 - 2 * 7, 2 * 6 - 3 * 5), 0));
}

TEST(Vec3, SubtractFillAndAssign) {
  const kmVec3 a = vec3(5, 7, 9);
  const kmVec3 b = vec3(1, 2, 3);
  kmVec3 out;
  EXPECT_TRUE(vectorsNear(*kmVec3Subtract(&out, &a, &b), vec3(4, 5, 6), 0));
  EXPECT_TRUE(vectorsNear(*kmVec3Fill(&out, -1, -2, -3), vec3(-1, -2, -3), 0));
  EXPECT_TRUE(vectorsNear(*kmVec3Assign(&out, &a), a, 0));
  EXPECT_TRUE(vectorsNear(*kmVec3Assign(&out, &out), a, 0));
}

TEST(Vec3, TransformCoordDividesByW) {
  // Row 4 gives w = 2 for every point on z = 0 (w = 2 + z).
  const kmMat4 m = fromRows({1, 0, 0, 4,  0, 1, 0, 6,  0, 0, 1, 0,  0, 0, 1, 2});
  // x is (2 + 4) / 2 = 3 and y is (4 + 6) / 2 = 5.
  kmVec3 p = vec3(2, 4, 0);
  EXPECT_EQ(kmVec3TransformCoord(&p, &p, &m), &p);
  EXPECT_TRUE(vectorsNear(p, vec3(3, 5, 0), 0));

  kmVec3 q = vec3(2, 4, 2);  // w = 4
  kmVec3TransformCoord(&q, &q, &m);
  EXPECT_TRUE(vectorsNear(q, vec3(1.5f, 2.5f, 0.5f), 0));
}

TEST(Vec4, TransformMovesPointsButNotDirections) {
  // A quarter turn about z followed by a move. (1, 2, 3) turns into (-2, 1, 3); w = 1 then adds
  // (10, 20, 30), while w = 0 adds nothing.
  const kmMat4 m = fromRows({0, -1, 0, 10,  1, 0, 0, 20,  0, 0, 1, 30,  0, 0, 0, 1});
  kmVec4 point;
  kmVec4Fill(&point, 1, 2, 3, 1);
  kmVec4 direction;
  kmVec4Fill(&direction, 1, 2, 3, 0);

  EXPECT_EQ(kmVec4Transform(&point, &point, &m), &point);
  kmVec4Transform(&direction, &direction, &m);
  EXPECT_EQ(point.x, 8);
  EXPECT_EQ(point.y, 21);
  EXPECT_EQ(point.z, 33);
  EXPECT_EQ(point.w, 1);
  EXPECT_EQ(direction.x, -2);
  EXPECT_EQ(direction.y, 1);
  EXPECT_EQ(direction.z, 3);
  EXPECT_EQ(direction.w, 0);
}

}  // namespace
}  // namespace engine
