/*
 * Checks the growable array of matrices behind km_mat4_stack through its public fields as well as
 * its functions. Push copies a matrix in and grows the storage once it is full, pop moves top down
 * by one, and top points into the storage or is null when the stack is empty. The fixture
 * initializes the stack before each test and releases it afterwards; pushNumbered() gives each
 * matrix its own x translation, so a lost or misplaced one shows up by number.
 */
#include "kazmath/GL/mat4stack.h"

#include "MatrixAssertions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using kmtest::matricesNear;
using kmtest::translation;

class Mat4Stack : public ::testing::Test {
 protected:
  void SetUp() override { km_mat4_stack_initialize(&stack_); }
  void TearDown() override { km_mat4_stack_release(&stack_); }

  /// Pushes translation(i, 0, 0) for i = first .. first + n - 1.
  void pushNumbered(int first, int n) {
    for (int i = first; i < first + n; ++i) {
      const kmMat4 m = translation(static_cast<float>(i), 0, 0);
      // A failed assertion in this helper ends only the helper; the calling test runs on with
      // fewer matrices.
      ASSERT_TRUE(km_mat4_stack_push(&stack_, &m));
    }
  }

  km_mat4_stack stack_;
};

TEST_F(Mat4Stack, StartsEmptyWithRoomForThirty) {
  EXPECT_EQ(stack_.capacity, 30);
  EXPECT_EQ(stack_.item_count, 0);
  EXPECT_EQ(stack_.top, nullptr);
  EXPECT_NE(stack_.stack, nullptr);
}

TEST_F(Mat4Stack, GrowsByFiftyAsSoonAsFullAndKeepsEveryMatrix) {
  struct Case {
    int pushes;
    int capacity;
  };
  // Growth comes with the push that fills the storage, not the one after it: the 30th push gives
  // 80 and the 80th gives 130. For 200 pushes the steps are 30, 80, 130, 180, 230.
  const Case cases[] = {{1, 30}, {29, 30}, {30, 80}, {31, 80}, {79, 80}, {80, 130}, {200, 230}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pushes);
    // The cases share the fixture's stack, so each starts over from an empty one of capacity 30.
    km_mat4_stack_release(&stack_);
    km_mat4_stack_initialize(&stack_);
    pushNumbered(0, c.pushes);

    EXPECT_EQ(stack_.capacity, c.capacity);
    ASSERT_EQ(stack_.item_count, c.pushes);
    EXPECT_EQ(stack_.top, &stack_.stack[c.pushes - 1]);
    for (int i = 0; i < c.pushes; ++i) {
      ASSERT_TRUE(matricesNear(stack_.stack[i], translation(static_cast<float>(i), 0, 0), 0))
          << "matrix " << i;
    }
  }
}

TEST_F(Mat4Stack, PushOfItsOwnTopAcrossGrowthCopiesIt) {
  pushNumbered(0, 29);
  // The argument points into the storage that this push replaces, so its value has to survive the
  // move to the new block.
  ASSERT_TRUE(km_mat4_stack_push(&stack_, stack_.top));  // fills the stack: it grows
  EXPECT_EQ(stack_.capacity, 80);
  EXPECT_TRUE(matricesNear(*stack_.top, translation(28, 0, 0), 0));
}

TEST_F(Mat4Stack, PopMovesTopDownUntilEmptyThenRefuses) {
  pushNumbered(0, 3);
  EXPECT_TRUE(km_mat4_stack_pop(&stack_));
  EXPECT_EQ(stack_.item_count, 2);
  EXPECT_TRUE(matricesNear(*stack_.top, translation(1, 0, 0), 0));

  EXPECT_TRUE(km_mat4_stack_pop(&stack_));
  EXPECT_TRUE(km_mat4_stack_pop(&stack_));
  EXPECT_EQ(stack_.item_count, 0);
  EXPECT_EQ(stack_.top, nullptr);

  EXPECT_FALSE(km_mat4_stack_pop(&stack_));
  EXPECT_EQ(stack_.item_count, 0);
}

TEST_F(Mat4Stack, PopAfterGrowthPointsIntoNewStorage) {
  pushNumbered(0, 31);
  km_mat4_stack_pop(&stack_);
  // 31 pushes less one pop leave 30 matrices, so top is index 29 of the current array; a pointer
  // kept from before the growth would differ.
  EXPECT_EQ(stack_.top, &stack_.stack[29]);
  EXPECT_TRUE(matricesNear(*stack_.top, translation(29, 0, 0), 0));
}

TEST_F(Mat4Stack, ReleaseEmptiesTheRecordAndMayBeRepeated) {
  pushNumbered(0, 40);
  km_mat4_stack_release(&stack_);
  EXPECT_EQ(stack_.capacity, 0);
  EXPECT_EQ(stack_.item_count, 0);
  EXPECT_EQ(stack_.top, nullptr);
  EXPECT_EQ(stack_.stack, nullptr);
  // This release meets null pointers and zero counts, as TearDown does whenever a test has already
  // released the stack.
  km_mat4_stack_release(&stack_);

  // A released record can still take matrices: the push allocates.
  pushNumbered(7, 1);
  EXPECT_EQ(stack_.item_count, 1);
  EXPECT_TRUE(matricesNear(*stack_.top, translation(7, 0, 0), 0));
}

}  // namespace
}  // namespace engine
