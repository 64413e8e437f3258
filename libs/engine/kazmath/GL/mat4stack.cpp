#include "kazmath/GL/mat4stack.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

/// Moves the stack into storage for capacity + 50 matrices. On allocation
/// failure the stack keeps its old storage and false is returned.
bool grow(km_mat4_stack* stack) {
  const int newCapacity = stack->capacity + kKmMat4StackCapacityIncrement;
  auto* storage = static_cast<kmMat4*>(std::malloc(sizeof(kmMat4) * newCapacity));
  if (storage == nullptr) {
    return false;
  }
  if (stack->item_count > 0) {
    std::memcpy(storage, stack->stack, sizeof(kmMat4) * stack->item_count);
  }
  std::free(stack->stack);
  stack->stack = storage;
  stack->capacity = newCapacity;
  stack->top = stack->item_count > 0 ? &storage[stack->item_count - 1] : nullptr;
  return true;
}

}  // namespace

void km_mat4_stack_initialize(km_mat4_stack* stack) {
  stack->stack =
      static_cast<kmMat4*>(std::malloc(sizeof(kmMat4) * kKmMat4StackInitialCapacity));
  stack->capacity = stack->stack != nullptr ? kKmMat4StackInitialCapacity : 0;
  stack->item_count = 0;
  stack->top = nullptr;
}

bool km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* m) {
  // m may point into the storage that a growth below frees.
  const kmMat4 value = *m;
  // Normally there is always a free slot (the stack grows as soon as it is
  // full); it is missing only when an earlier growth failed.
  if (stack->item_count >= stack->capacity && !grow(stack)) {
    return false;
  }
  stack->top = &stack->stack[stack->item_count];
  *stack->top = value;
  ++stack->item_count;
  if (stack->item_count == stack->capacity) {
    grow(stack);  // a failure is retried by the next push
  }
  return true;
}

bool km_mat4_stack_pop(km_mat4_stack* stack) {
  if (stack->item_count <= 0) {
    return false;
  }
  --stack->item_count;
  stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
  return true;
}

void km_mat4_stack_release(km_mat4_stack* stack) {
  std::free(stack->stack);
  stack->stack = nullptr;
  stack->top = nullptr;
  stack->capacity = 0;
  stack->item_count = 0;
}

}  // namespace engine
