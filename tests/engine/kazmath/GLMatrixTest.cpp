/*
 * Checks the matrix stacks behind the kmGL functions, where the matrix mode picks the stack that
 * push, pop, multiply, translate and load act on. Their state is global, so the fixture frees it
 * around each test, and the next use sets it up again with identities and model-view current.
 * Tests change the current top, then read it through top(), which names a stack without selecting
 * it, or compare change stamps through stamp(). Tolerance 0 works because the translations and
 * factors are small whole numbers that floats hold exactly.
 */
#include "kazmath/GL/matrix.h"

#include "MatrixAssertions.h"
#include "kazmath/vec3.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace engine {
namespace {

using kmtest::filled;
using kmtest::fromRows;
using kmtest::identity;
using kmtest::matricesNear;
using kmtest::translation;

// The result starts as all 42, so a mode that kmGLGetMatrix ignores comes back as that marker
// instead of indeterminate floats.
kmMat4 top(kmGLEnum mode) {
  kmMat4 m = filled(42);
  kmGLGetMatrix(mode, &m);
  return m;
}

/// Every test starts from an uninitialised module and leaves none behind.
class GLMatrix : public ::testing::Test {
 protected:
  void SetUp() override { kmGLFreeAll(); }
  void TearDown() override { kmGLFreeAll(); }
};

TEST_F(GLMatrix, StartsWithIdentityOnEveryStackAndModelViewCurrent) {
  kmGLTranslatef(1, 2, 3);
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), translation(1, 2, 3), 0));
  EXPECT_TRUE(matricesNear(top(KM_GL_PROJECTION), identity(), 0));
  EXPECT_TRUE(matricesNear(top(KM_GL_TEXTURE), identity(), 0));
}

TEST_F(GLMatrix, FreeAllRebuildsIdentitiesOnNextUse) {
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLTranslatef(5, 0, 0);
  kmGLPushMatrix();
  // Freed with projection current and one level pushed, so the checks below cover both the
  // selected mode and the stack depth.
  kmGLFreeAll();

  EXPECT_TRUE(matricesNear(top(KM_GL_PROJECTION), identity(), 0));
  // Model-view is current again, and the projection stack holds one matrix.
  kmGLTranslatef(0, 1, 0);
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), translation(0, 1, 0), 0));
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLTranslatef(0, 0, 1);
  // Had the earlier push survived the free, this pop would uncover another matrix; with one matrix
  // left it is refused and the translation stays.
  kmGLPopMatrix();
  EXPECT_TRUE(matricesNear(top(KM_GL_PROJECTION), translation(0, 0, 1), 0));
}

TEST_F(GLMatrix, ThirtyOnePushesKeepEveryLevelIntact) {
  // Level i holds translation(i): each push copies the top, then moves it on.
  for (int i = 1; i <= 31; ++i) {
    kmGLPushMatrix();
    kmGLTranslatef(1, 0, 0);
  }
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), translation(31, 0, 0), 0));
  for (int i = 30; i >= 0; --i) {
    kmGLPopMatrix();
    ASSERT_TRUE(matricesNear(top(KM_GL_MODELVIEW), translation(static_cast<float>(i), 0, 0), 0))
        << "after popping down to level " << i;
  }
}

TEST_F(GLMatrix, UnknownMatrixModeLeavesCurrentStackSelected) {
  const kmGLEnum unknown[] = {0x1703, 0x16FF, 0, 0xFFFFFFFFu};
  for (kmGLEnum mode : unknown) {
    SCOPED_TRACE(mode);
    kmGLFreeAll();
    // Projection is selected first because model-view is the default: a fallback to the default
    // would otherwise look the same as keeping the current stack.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLMatrixMode(mode);
    kmGLTranslatef(2, 0, 0);
    EXPECT_TRUE(matricesNear(top(KM_GL_PROJECTION), translation(2, 0, 0), 0));
    EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), identity(), 0));
  }
}

TEST_F(GLMatrix, GetMatrixOfUnknownModeLeavesOutUntouched) {
  EXPECT_TRUE(matricesNear(top(0x1703), filled(42), 0));
  kmGLGetMatrix(KM_GL_MODELVIEW, nullptr);  // ignored, no crash
}

TEST_F(GLMatrix, MultMatrixAppliesTheNewMatrixFirst) {
  kmGLTranslatef(10, 0, 0);
  const kmMat4 s = kmtest::scale(2);
  kmGLMultMatrix(&s);
  kmMat4 mv = top(KM_GL_MODELVIEW);
  // Scaling first gives (2, 2, 2), then the move gives (12, 2, 2); the other order would give x =
  // (1 + 10) * 2 = 22.
  kmVec3 p = kmtest::vec3(1, 1, 1);
  kmVec3TransformCoord(&p, &p, &mv);
  EXPECT_TRUE(kmtest::vectorsNear(p, kmtest::vec3(12, 2, 2), 0));

  kmGLMultMatrix(nullptr);
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), mv, 0));
}

TEST_F(GLMatrix, LoadIdentityResetsOnlyTheTopOfTheCurrentStack) {
  kmGLTranslatef(3, 0, 0);
  kmGLPushMatrix();
  kmGLTranslatef(4, 0, 0);
  kmGLMatrixMode(KM_GL_TEXTURE);
  kmGLTranslatef(9, 9, 9);
  kmGLMatrixMode(KM_GL_MODELVIEW);

  // The top holds translation(7, 0, 0) here, 3 copied by the push plus 4; the level below still
  // holds 3 and must come back with the pop.
  kmGLLoadIdentity();
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), identity(), 0));
  EXPECT_TRUE(matricesNear(top(KM_GL_TEXTURE), translation(9, 9, 9), 0));
  kmGLPopMatrix();
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), translation(3, 0, 0), 0));
}

TEST_F(GLMatrix, StacksPushAndPopIndependently) {
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLTranslatef(1, 0, 0);
  kmGLPushMatrix();
  kmGLTranslatef(1, 0, 0);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLTranslatef(0, 1, 0);
  kmGLPushMatrix();
  kmGLTranslatef(0, 1, 0);

  // Model-view was pushed last, so a single shared stack would lose its level here. Only
  // projection drops from 2 back to 1.
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPopMatrix();
  EXPECT_TRUE(matricesNear(top(KM_GL_PROJECTION), translation(1, 0, 0), 0));
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), translation(0, 2, 0), 0));
}

TEST_F(GLMatrix, PopOfTheBottomMatrixIsRefused) {
  kmGLTranslatef(6, 0, 0);
  kmGLPopMatrix();
  kmGLPopMatrix();
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), translation(6, 0, 0), 0));
  // The stack still works normally afterwards.
  kmGLPushMatrix();
  kmGLTranslatef(1, 0, 0);
  kmGLPopMatrix();
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), translation(6, 0, 0), 0));
}

// Keeps only the stamp that kmGLGetTop writes and drops the returned matrix pointer.
std::uint64_t stamp(kmGLEnum mode) {
  std::uint64_t value = 0;
  kmGLGetTop(mode, &value);
  return value;
}

// Stamps tell a matrix reader whether a top may have changed: every change
// gets a new one, a pushed copy shares its original's, and a pop brings the
// covered matrix's stamp back with it.
TEST_F(GLMatrix, StampsChangeWithTheTopAndComeBackWithAPop) {
  const kmMat4 rotation = fromRows({0, -1, 0, 5,  1, 0, 0, 6,  0, 0, 1, 0,  0, 0, 0, 1});
  const kmMat4 unit = identity();
  const std::uint64_t start = stamp(KM_GL_MODELVIEW);
  const std::uint64_t projection = stamp(KM_GL_PROJECTION);
  // Zero is what an unknown mode reports, so a real top must never carry it.
  EXPECT_NE(start, 0u);
  // Both tops are identities, yet their stamps differ: a stamp stands for one matrix on one stack,
  // not for its contents.
  EXPECT_NE(start, projection);

  kmGLPushMatrix();
  EXPECT_EQ(stamp(KM_GL_MODELVIEW), start) << "a pushed copy is the same matrix";
  kmGLMultMatrix(&unit);
  EXPECT_EQ(stamp(KM_GL_MODELVIEW), start) << "the identity changes nothing";
  kmGLMultMatrix(&rotation);
  const std::uint64_t rotated = stamp(KM_GL_MODELVIEW);
  EXPECT_NE(rotated, start);
  kmGLTranslatef(1, 0, 0);
  const std::uint64_t moved = stamp(KM_GL_MODELVIEW);
  EXPECT_NE(moved, rotated);
  kmGLLoadIdentity();
  EXPECT_NE(stamp(KM_GL_MODELVIEW), moved);
  // The top equals the starting matrix again, but a reset counts as a change and takes a new
  // stamp, so equal contents do not imply equal stamps.
  EXPECT_NE(stamp(KM_GL_MODELVIEW), start) << "stamps are never handed out twice";
  kmGLPopMatrix();
  EXPECT_EQ(stamp(KM_GL_MODELVIEW), start);
  EXPECT_EQ(stamp(KM_GL_PROJECTION), projection) << "other stacks keep theirs";

  // From here on this variable hides the helper top(), so the expected matrix is read with
  // kmGLGetMatrix directly.
  std::uint64_t top = 1;
  kmMat4 expected = filled(0);
  kmGLGetMatrix(KM_GL_MODELVIEW, &expected);
  const kmMat4* got = kmGLGetTop(KM_GL_MODELVIEW, &top);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(matricesNear(*got, expected, 0));
  EXPECT_EQ(kmGLGetTop(0x1703, &top), nullptr);
  EXPECT_EQ(top, 0u);

  kmGLFreeAll();
  EXPECT_NE(stamp(KM_GL_MODELVIEW), start) << "set up again, the identity is a new matrix";
}

TEST_F(GLMatrix, PopBeforeFirstUseDoesNothing) {
  kmGLPopMatrix();
  EXPECT_TRUE(matricesNear(top(KM_GL_MODELVIEW), identity(), 0));
}

}  // namespace
}  // namespace engine
