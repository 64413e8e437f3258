#pragma once

#include "kazmath/mat4.h"

namespace engine {

/// A growable stack of matrices, bottom first. The record owns its storage
/// (malloc/free): release it with km_mat4_stack_release. top points into the
/// storage at the last matrix, or is null when the stack is empty.
struct km_mat4_stack {
  int capacity = 0;         ///< matrices the storage holds
  int item_count = 0;       ///< matrices on the stack
  kmMat4* top = nullptr;    ///< not owned: points into stack
  kmMat4* stack = nullptr;  ///< owned storage of capacity matrices
};

/// Matrices a new stack holds before it first grows.
constexpr int kKmMat4StackInitialCapacity = 30;
/// Matrices added to the capacity each time the stack fills up.
constexpr int kKmMat4StackCapacityIncrement = 50;

/// Empty stack with room for 30 matrices. If that storage cannot be allocated
/// the capacity is 0 and the first push allocates instead.
void km_mat4_stack_initialize(km_mat4_stack* stack);

/// Pushes a copy of m (which may point into the stack itself). The storage
/// grows by 50 matrices as soon as it is full, so capacities run 30, 80, 130...
/// Returns false (stack unchanged) only when no storage could be allocated.
bool km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* m);

/// Removes the top matrix; top then points at the one below, or is null when
/// the stack became empty. Returns false (stack unchanged) on an empty stack.
bool km_mat4_stack_pop(km_mat4_stack* stack);

/// Frees the storage: capacity and count 0, top null. Safe to call twice.
void km_mat4_stack_release(km_mat4_stack* stack);

}  // namespace engine
