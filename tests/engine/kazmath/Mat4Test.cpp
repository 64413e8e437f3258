/*
 * Checks the 4x4 matrix functions against hand-computed results, against their defining properties
 * and, for products, against a plain triple loop. Matrices are written as rows through fromRows()
 * but stored by column, and a product applies its right operand to a point first. Functions return
 * their out pointer on success; inverse and perspective return null and leave out alone when there
 * is no result, which the tests detect by filling out with 42 beforehand. Several tests pass an
 * operand as out, since callers may work in place.
 */
#include "kazmath/mat4.h"

#include "MatrixAssertions.h"
#include "kazmath/vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using kmtest::filled;
using kmtest::fromRows;
using kmtest::identity;
using kmtest::matricesNear;
using kmtest::translation;
using kmtest::vec3;
using kmtest::vectorsNear;

// Each row is the one above plus 4, so this matrix is singular: it serves products and copies, not
// inverses.
const kmMat4 kDense = fromRows({1, 2, 3, 4,  5, 6, 7, 8,  9, 10, 11, 12,  13, 14, 15, 16});
const kmMat4 kSparse = fromRows({2, 0, 0, 1,  0, 1, 0, 2,  1, 0, 1, 0,  0, 0, 0, 1});

TEST(Mat4, LayoutIsColumnMajorWithTranslationAtTwelveToFourteen) {
  const kmMat4 t = translation(7, 8, 9);
  // Element (row, column) sits at column * 4 + row, so the last column starts at 12.
  EXPECT_EQ(t.mat[12], 7);
  EXPECT_EQ(t.mat[13], 8);
  EXPECT_EQ(t.mat[14], 9);
  EXPECT_TRUE(matricesNear(t, fromRows({1, 0, 0, 7,  0, 1, 0, 8,  0, 0, 1, 9,  0, 0, 0, 1}), 0));
}

TEST(Mat4, MultiplyMatchesHandComputedProductInBothOrders) {
  kmMat4 ab;
  // The first element, for example, is 1*2 + 2*0 + 3*1 + 4*0 = 5, and the last of the first row is
  // 1*1 + 2*2 + 3*0 + 4*1 = 9.
  EXPECT_EQ(kmMat4Multiply(&ab, &kDense, &kSparse), &ab);
  EXPECT_TRUE(matricesNear(
      ab, fromRows({5, 2, 3, 9,  17, 6, 7, 25,  29, 10, 11, 41,  41, 14, 15, 57}), 0));

  kmMat4 ba;
  kmMat4Multiply(&ba, &kSparse, &kDense);
  EXPECT_TRUE(matricesNear(
      ba, fromRows({15, 18, 21, 24,  31, 34, 37, 40,  10, 12, 14, 16,  13, 14, 15, 16}), 0));
}

TEST(Mat4, ProductAppliesRightOperandFirst) {
  // translate(10) x scale(2) scales the point, then moves it.
  const kmMat4 t = translation(10, 0, 0);
  const kmMat4 s = kmtest::scale(2);
  kmMat4 ts;
  kmMat4Multiply(&ts, &t, &s);
  // x becomes 1 * 2 + 10 = 12; moving before scaling would give 22.
  kmVec3 p = vec3(1, 1, 0);
  kmVec3TransformCoord(&p, &p, &ts);
  EXPECT_TRUE(vectorsNear(p, vec3(12, 2, 0), 0));
}

TEST(Mat4, MultiplyIntoOneOfItsOperandsGivesTheSameProduct) {
  kmMat4 expected;
  kmMat4Multiply(&expected, &kDense, &kSparse);

  // Writing elements straight into out would change an operand that later elements still read, so
  // each way of sharing is tried against a product made in separate storage.
  kmMat4 a = kDense;
  kmMat4Multiply(&a, &a, &kSparse);
  EXPECT_TRUE(matricesNear(a, expected, 0)) << "out is the left operand";

  kmMat4 b = kSparse;
  kmMat4Multiply(&b, &kDense, &b);
  EXPECT_TRUE(matricesNear(b, expected, 0)) << "out is the right operand";

  kmMat4 sq = kSparse;
  kmMat4 sqExpected;
  kmMat4Multiply(&sqExpected, &kSparse, &kSparse);
  kmMat4Multiply(&sq, &sq, &sq);
  EXPECT_TRUE(matricesNear(sq, sqExpected, 0)) << "out is both operands";
}

TEST(Mat4, InverseOfScaleAndTranslationIsHandComputed) {
  // Each axis inverts on its own: the scale s becomes 1/s and the translation t becomes -t/s. For
  // z that is 1/0.5 = 2 and -3/0.5 = -6.
  const kmMat4 m = fromRows({2, 0, 0, 1,  0, 4, 0, 2,  0, 0, 0.5f, 3,  0, 0, 0, 1});
  kmMat4 inv;
  EXPECT_EQ(kmMat4Inverse(&inv, &m), &inv);
  EXPECT_TRUE(matricesNear(
      inv, fromRows({0.5f, 0, 0, -0.5f,  0, 0.25f, 0, -0.5f,  0, 0, 2, -6,  0, 0, 0, 1}), 1e-6f));
}

TEST(Mat4, InverseNeedingPivotsOffTheDiagonalIsTheTranspose) {
  // A permutation has zeros on its diagonal, so it inverts only with pivoting.
  const kmMat4 p = fromRows({0, 1, 0, 0,  0, 0, 1, 0,  1, 0, 0, 0,  0, 0, 0, 1});
  kmMat4 inv;
  ASSERT_NE(kmMat4Inverse(&inv, &p), nullptr);
  // The inverse of a permutation is again made of zeros and ones, so no tolerance is needed.
  EXPECT_TRUE(matricesNear(inv, fromRows({0, 0, 1, 0,  1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 0, 1}), 0));
}

TEST(Mat4, InverseOfDenseMatrixTimesItselfIsIdentity) {
  const kmMat4 m = fromRows({4, 7, 2, 3,  0, 5, 0, 1,  1, 0, 3, 0,  2, 1, 0, 6});
  kmMat4 inv;
  ASSERT_NE(kmMat4Inverse(&inv, &m), nullptr);
  // Both orders are multiplied out, because each one checks different sums; the divisions in the
  // inverse round, hence the tolerance.
  kmMat4 left;
  kmMat4 right;
  EXPECT_TRUE(matricesNear(*kmMat4Multiply(&left, &inv, &m), identity(), 1e-5f));
  EXPECT_TRUE(matricesNear(*kmMat4Multiply(&right, &m, &inv), identity(), 1e-5f));
}

TEST(Mat4, InverseInPlaceReplacesTheMatrix) {
  kmMat4 m = fromRows({2, 0, 0, 1,  0, 4, 0, 2,  0, 0, 0.5f, 3,  0, 0, 0, 1});
  kmMat4 expected;
  // The expected inverse has to be taken first, since the in-place call below overwrites its own
  // input.
  ASSERT_NE(kmMat4Inverse(&expected, &m), nullptr);
  EXPECT_EQ(kmMat4Inverse(&m, &m), &m);
  EXPECT_TRUE(matricesNear(m, expected, 0));
}

TEST(Mat4, InverseOfSingularMatrixIsNullAndLeavesOutUntouched) {
  struct Case {
    const char* name;
    kmMat4 m;
  };
  // Each matrix loses a dimension in its own way. In the fourth, row three is the sum of rows one
  // and two; the last one sends every z to 7, so the original z cannot be recovered.
  const Case cases[] = {
      {"zero row", fromRows({1, 2, 3, 4,  0, 0, 0, 0,  9, 1, 2, 3,  4, 5, 6, 7})},
      {"zero column", fromRows({0, 2, 3, 4,  0, 6, 7, 8,  0, 1, 2, 3,  0, 5, 6, 7})},
      {"equal rows", fromRows({1, 2, 3, 4,  1, 2, 3, 4,  0, 1, 0, 0,  0, 0, 1, 1})},
      {"row sum of two others", fromRows({1, 0, 2, 0,  0, 1, 0, 2,  1, 1, 2, 2,  0, 0, 0, 1})},
      {"all zero", filled(0)},
      {"flattening scale", fromRows({1, 0, 0, 5,  0, 1, 0, 6,  0, 0, 0, 7,  0, 0, 0, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kmMat4 out = filled(42);
    EXPECT_EQ(kmMat4Inverse(&out, &c.m), nullptr);
    // The marker also catches a function that writes part of its result before it finds out that
    // there is none.
    EXPECT_TRUE(matricesNear(out, filled(42), 0));
  }
}

TEST(Mat4, PerspectiveMatchesHandComputedMatrix) {
  // 90 degrees: cot(45 degrees) is 1 up to the short degree factor.
  kmMat4 out = filled(42);
  // With aspect 2, near 1 and far 3, the x scale is 1/2, the depth scale (3 + 1) / (1 - 3) = -2
  // and the depth offset 2 * 3 * 1 / (1 - 3) = -3.
  EXPECT_EQ(kmMat4PerspectiveProjection(&out, 90, 2, 1, 3), &out);
  EXPECT_TRUE(matricesNear(
      out, fromRows({0.5f, 0, 0, 0,  0, 1, 0, 0,  0, 0, -2, -3,  0, 0, -1, 0}), 1e-4f));
  // The tolerance above would let a small remainder pass, but the corner has to be exactly 0 for w
  // to be just -z.
  EXPECT_EQ(out.mat[15], 0);
}

TEST(Mat4, PerspectiveMapsNearPlaneToMinusOneAndFarPlaneToOne) {
  kmMat4 p;
  ASSERT_NE(kmMat4PerspectiveProjection(&p, 60, 640.0f / 960.0f, 0.1f, 1660), nullptr);
  // The view looks along -z, so the near and far planes lie at negated distances. w is then 0.1 or
  // 1660, and the division by it brings depth to -1 or 1.
  kmVec3 nearPoint = vec3(0, 0, -0.1f);
  kmVec3 farPoint = vec3(0, 0, -1660);
  kmVec3TransformCoord(&nearPoint, &nearPoint, &p);
  kmVec3TransformCoord(&farPoint, &farPoint, &p);
  EXPECT_NEAR(nearPoint.z, -1, 1e-4f);
  EXPECT_NEAR(farPoint.z, 1, 1e-4f);
}

TEST(Mat4, PerspectiveWithoutDepthRangeAngleOrAspectIsNullAndLeavesOutUntouched) {
  struct Case {
    const char* name;
    float fovY, aspect, zNear, zFar;
  };
  // Each case puts a zero under a division: near minus far, the sine of the half angle, or the
  // aspect.
  const Case cases[] = {
      {"near equals far", 60, 1.5f, 10, 10},
      {"zero field of view", 0, 1.5f, 0.1f, 100},
      {"zero aspect", 60, 0, 0.1f, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kmMat4 out = filled(42);
    EXPECT_EQ(kmMat4PerspectiveProjection(&out, c.fovY, c.aspect, c.zNear, c.zFar), nullptr);
    EXPECT_TRUE(matricesNear(out, filled(42), 0));
  }
}

TEST(Mat4, OrthographicOfScreenMatchesHandComputedMatrix) {
  kmMat4 out = filled(42);
  // The x scale is 2 / 640 and its offset -(640 + 0) / 640 = -1. The depth range is symmetric
  // about 0, so its offset vanishes.
  EXPECT_EQ(kmMat4OrthographicProjection(&out, 0, 640, 0, 960, -1024, 1024), &out);
  EXPECT_TRUE(matricesNear(out,
                           fromRows({2.0f / 640, 0, 0, -1,  0, 2.0f / 960, 0, -1,
                                     0, 0, -2.0f / 2048, 0,  0, 0, 0, 1}),
                           1e-7f));
}

TEST(Mat4, OrthographicMapsBoxCornersToUnitCube) {
  kmMat4 o;
  kmMat4OrthographicProjection(&o, -2, 6, 1, 5, 2, 10);
  kmVec3 low = vec3(-2, 1, -2);  // near plane is z = -near
  // For x the box is 8 wide and centred on 2, so 6 maps to (6 - 2) * 2 / 8 = 1.
  kmVec3 high = vec3(6, 5, -10);
  kmVec3TransformCoord(&low, &low, &o);
  kmVec3TransformCoord(&high, &high, &o);
  EXPECT_TRUE(vectorsNear(low, vec3(-1, -1, -1), 1e-6f));
  EXPECT_TRUE(vectorsNear(high, vec3(1, 1, 1), 1e-6f));
}

TEST(Mat4, LookAtAlongMinusZIsATranslation) {
  // The director's 3D view: eye straight above the screen centre.
  const kmVec3 eye = vec3(320, 480, 830);
  const kmVec3 center = vec3(320, 480, 0);
  const kmVec3 up = vec3(0, 1, 0);
  kmMat4 out;
  EXPECT_EQ(kmMat4LookAt(&out, &eye, &center, &up), &out);
  EXPECT_TRUE(matricesNear(out, translation(-320, -480, -830), 1e-4f));
}

TEST(Mat4, LookAtFromSideMatchesHandComputedMatrix) {
  // From +x looking at the origin: right is -z, up is +y, backwards is +x.
  const kmVec3 eye = vec3(5, 0, 0);
  const kmVec3 center = vec3(0, 0, 0);
  const kmVec3 up = vec3(0, 3, 0);  // length does not matter
  kmMat4 view;
  kmMat4LookAt(&view, &eye, &center, &up);
  EXPECT_TRUE(matricesNear(
      view, fromRows({0, 0, -1, 0,  0, 1, 0, 0,  1, 0, 0, -5,  0, 0, 0, 1}), 1e-6f));

  // Seen from the eye, this point lies one unit to the right and five in front, which is z = -5 in
  // view space.
  kmVec3 p = vec3(0, 0, -1);
  kmVec3TransformCoord(&p, &p, &view);
  EXPECT_TRUE(vectorsNear(p, vec3(1, 0, -5), 1e-6f));
}

TEST(Mat4, IdentityAndAssignOverwriteEveryElement) {
  kmMat4 out = filled(42);
  EXPECT_EQ(kmMat4Identity(&out), &out);
  EXPECT_TRUE(matricesNear(out, fromRows({1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1}), 0));
  EXPECT_EQ(kmMat4Assign(&out, &kDense), &out);
  EXPECT_TRUE(matricesNear(out, kDense, 0));
  // Assigning a matrix to itself must keep its contents.
  EXPECT_EQ(kmMat4Assign(&out, &out), &out);
  EXPECT_TRUE(matricesNear(out, kDense, 0));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

/// The product by the definition, every term summed in column order.
kmMat4 referenceProduct(const kmMat4& a, const kmMat4& b) {
  kmMat4 out;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      // Keep k ascending: float addition is not associative, and the comparison at tolerance 0
      // depends on the order of the sums.
      for (int k = 0; k < 4; ++k) {
        sum += a.mat[k * 4 + r] * b.mat[c * 4 + k];
      }
      out.mat[c * 4 + r] = sum;
    }
  }
  return out;
}

// Node transforms (rotation, scale, skew, translation in the plane plus a
// vertex z) take the shorter path through the multiply; right operands that
// leave that shape in one element take the full one. Both give the product
// bit for bit (finite entries).
TEST(Mat4, ProductsByPlaneTransformsAndOthersEqualTheDefinition) {
  // The last row is not 0, 0, 0, 1, so a multiply that assumed an affine left operand would be
  // caught.
  const kmMat4 perspectiveLike = fromRows(
      {1.2f, 0.1f, -0.3f, 4,  0.2f, 0.9f, 0.4f, -5,  0.01f, 0.02f, -1.001f, -0.2f,  0, 0, -1, 6});
  // The first three have the plane shape. The next three break it in a single element each: 0.5 in
  // the third column, 2 on the diagonal, 0.5 in the last row. kDense breaks it in many.
  const kmMat4 rights[] = {
      fromRows({0.866f, -0.5f, 0, 310.5f, 0.5f, 0.866f, 0, 480.25f, 0, 0, 1, 0, 0, 0, 0, 1}),
      fromRows({2, 0.3f, 0, -7, 0.1f, 0.5f, 0, 9, 0, 0, 1, 1.5f, 0, 0, 0, 1}),
      translation(10, -20, 0.25f),
      fromRows({1, 0, 0.5f, 3, 0, 1, 0, 4, 0, 0, 1, 0, 0, 0, 0, 1}),  // x depends on z
      fromRows({1, 0, 0, 3, 0, 1, 0, 4, 0, 0, 2, 0, 0, 0, 0, 1}),     // z scaled
      fromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1}),  // projective row
      kDense,
  };
  for (const kmMat4* left : {&kDense, &perspectiveLike}) {
    for (const kmMat4& right : rights) {
      kmMat4 product;
      kmMat4Multiply(&product, left, &right);
      EXPECT_TRUE(matricesNear(product, referenceProduct(*left, right), 0))
          << "right:" << kmtest::describe(right);
    }
  }
}

}  // namespace
}  // namespace engine
