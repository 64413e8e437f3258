#include "kazmath/GL/matrix.h"

#include "kazmath/GL/mat4stack.h"

#include <initializer_list>

namespace engine {

namespace {

struct MatrixStacks {
  km_mat4_stack modelview;
  km_mat4_stack projection;
  km_mat4_stack texture;
  km_mat4_stack* current = nullptr;  ///< not owned: one of the three above
  bool initialised = false;
};

MatrixStacks g_stacks;

/// The stack of a matrix mode, or null for any other value.
km_mat4_stack* stackForMode(kmGLEnum mode) {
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

void lazyInitialise() {
  if (g_stacks.initialised) {
    return;
  }
  kmMat4 identity;
  kmMat4Identity(&identity);
  for (km_mat4_stack* stack : {&g_stacks.modelview, &g_stacks.projection, &g_stacks.texture}) {
    km_mat4_stack_initialize(stack);
    km_mat4_stack_push(stack, &identity);
  }
  g_stacks.current = &g_stacks.modelview;
  g_stacks.initialised = true;
}

/// The current top after setting up the module; null only if the stack could
/// not allocate its first matrix.
kmMat4* currentTop() {
  lazyInitialise();
  return g_stacks.current->top;
}

}  // namespace

void kmGLMatrixMode(kmGLEnum mode) {
  lazyInitialise();
  if (km_mat4_stack* stack = stackForMode(mode)) {
    g_stacks.current = stack;
  }
}

void kmGLPushMatrix() {
  if (const kmMat4* top = currentTop()) {
    km_mat4_stack_push(g_stacks.current, top);
  }
}

void kmGLPopMatrix() {
  // Every stack keeps its bottom matrix, so a pop never leaves a stack without
  // a top; before set-up there is nothing to pop.
  if (!g_stacks.initialised || g_stacks.current->item_count <= 1) {
    return;
  }
  km_mat4_stack_pop(g_stacks.current);
}

void kmGLLoadIdentity() {
  if (kmMat4* top = currentTop()) {
    kmMat4Identity(top);
  }
}

void kmGLMultMatrix(const kmMat4* m) {
  kmMat4* top = currentTop();
  if (top != nullptr && m != nullptr) {
    kmMat4Multiply(top, top, m);
  }
}

void kmGLTranslatef(float x, float y, float z) {
  if (kmMat4* top = currentTop()) {
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    kmMat4Multiply(top, top, &translation);
  }
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* out) {
  lazyInitialise();
  km_mat4_stack* stack = stackForMode(mode);
  if (stack != nullptr && stack->top != nullptr && out != nullptr) {
    kmMat4Assign(out, stack->top);
  }
}

void kmGLFreeAll() {
  km_mat4_stack_release(&g_stacks.modelview);
  km_mat4_stack_release(&g_stacks.projection);
  km_mat4_stack_release(&g_stacks.texture);
  g_stacks.current = nullptr;
  g_stacks.initialised = false;
}

}  // namespace engine
