#include "kazmath/GL/matrix.h"

#include "kazmath/GL/mat4stack.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

namespace {

/// A matrix stack and the stamp of each of its matrices, bottom first. A
/// matrix that changes gets a new stamp; a pushed copy shares its original's.
struct StampedStack {
  km_mat4_stack matrices;
  std::vector<std::uint64_t> stamps;
};

struct MatrixStacks {
  StampedStack modelview;
  StampedStack projection;
  StampedStack texture;
  StampedStack* current = nullptr;  ///< not owned: one of the three above
  bool initialised = false;
};

MatrixStacks g_stacks;
/// Last stamp handed out; 0 is never one (it stands for "none" to callers).
std::uint64_t g_lastStamp = 0;

/// The stack of a matrix mode, or null for any other value.
StampedStack* stackForMode(kmGLEnum mode) {
  switch (mode) {
    case KM_GL_MODELVIEW:
      return &g_stacks.modelview;
    case KM_GL_PROJECTION:
      return &g_stacks.projection;
    case KM_GL_TEXTURE:
      return &g_stacks.texture;
    default:
      return nullptr;
  }
}

bool isIdentity(const kmMat4& m) {
  for (int i = 0; i < 16; ++i) {
    if (m.mat[i] != (i % 5 == 0 ? 1.0f : 0.0f)) {
      return false;
    }
  }
  return true;
}

/// The current top changed: it gets a stamp never handed out before.
void topChanged() {
  if (!g_stacks.current->stamps.empty()) {
    g_stacks.current->stamps.back() = ++g_lastStamp;
  }
}

void lazyInitialise() {
  if (g_stacks.initialised) {
    return;
  }
  kmMat4 identity;
  kmMat4Identity(&identity);
  for (StampedStack* stack : {&g_stacks.modelview, &g_stacks.projection, &g_stacks.texture}) {
    km_mat4_stack_initialize(&stack->matrices);
    stack->stamps.clear();
    if (km_mat4_stack_push(&stack->matrices, &identity)) {
      stack->stamps.push_back(++g_lastStamp);
    }
  }
  g_stacks.current = &g_stacks.modelview;
  g_stacks.initialised = true;
}

/// The current top after setting up the module; null only if the stack could
/// not allocate its first matrix.
kmMat4* currentTop() {
  lazyInitialise();
  return g_stacks.current->matrices.top;
}

}  // namespace

void kmGLMatrixMode(kmGLEnum mode) {
  lazyInitialise();
  if (StampedStack* stack = stackForMode(mode)) {
    g_stacks.current = stack;
  }
}

void kmGLPushMatrix() {
  if (const kmMat4* top = currentTop()) {
    StampedStack& stack = *g_stacks.current;
    if (km_mat4_stack_push(&stack.matrices, top)) {
      // Grows only past the deepest nesting seen so far, never per frame.
      stack.stamps.push_back(stack.stamps.back());
    }
  }
}

void kmGLPopMatrix() {
  // Every stack keeps its bottom matrix, so a pop never leaves a stack without
  // a top; before set-up there is nothing to pop.
  if (!g_stacks.initialised || g_stacks.current->matrices.item_count <= 1) {
    return;
  }
  km_mat4_stack_pop(&g_stacks.current->matrices);
  g_stacks.current->stamps.pop_back();
}

void kmGLLoadIdentity() {
  if (kmMat4* top = currentTop()) {
    kmMat4Identity(top);
    topChanged();
  }
}

void kmGLMultMatrix(const kmMat4* m) {
  kmMat4* top = currentTop();
  // A node at the origin multiplies by the identity: the top, and so its
  // stamp, stays as it is.
  if (top != nullptr && m != nullptr && !isIdentity(*m)) {
    kmMat4Multiply(top, top, m);
    topChanged();
  }
}

void kmGLTranslatef(float x, float y, float z) {
  if (kmMat4* top = currentTop()) {
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    kmMat4Multiply(top, top, &translation);
    topChanged();
  }
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* out) {
  lazyInitialise();
  StampedStack* stack = stackForMode(mode);
  if (stack != nullptr && stack->matrices.top != nullptr && out != nullptr) {
    kmMat4Assign(out, stack->matrices.top);
  }
}

const kmMat4* kmGLGetTop(kmGLEnum mode, std::uint64_t* stamp) {
  lazyInitialise();
  StampedStack* stack = stackForMode(mode);
  const bool found = stack != nullptr && stack->matrices.top != nullptr;
  if (stamp != nullptr) {
    *stamp = found ? stack->stamps.back() : 0;
  }
  return found ? stack->matrices.top : nullptr;
}

void kmGLFreeAll() {
  for (StampedStack* stack : {&g_stacks.modelview, &g_stacks.projection, &g_stacks.texture}) {
    km_mat4_stack_release(&stack->matrices);
    stack->stamps = {};
  }
  g_stacks.current = nullptr;
  g_stacks.initialised = false;
}

}  // namespace engine
