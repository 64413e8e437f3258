/*
 * Keeps a stack of clip rectangles and mirrors its top into the GL scissor state. Push stores each
 * rectangle already cut to the one below, so pop only has to reapply the entry it uncovers. The
 * scissor test goes on with the first entry and off with the last.
 */
#include "platform/CCScissorStack.h"

#include <algorithm>
#include <vector>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"
#include "platform/CCGL.h"

namespace engine {

namespace {

/// The clips in force, innermost last, each already cut to the one before
/// it. Its capacity stays, so a frame's clips allocate nothing.
std::vector<CCRect>& clips() {
    static std::vector<CCRect> stack = [] {
        std::vector<CCRect> made;
        made.reserve(8);
        return made;
    }();
    return stack;
}

CCRect intersection(const CCRect& a, const CCRect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    // Disjoint rectangles get size zero, not a negative one: x spans 0 to 10 and 20 to 30 give
    // left 20, right 10, width 0.
    return CCRect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

void applyScissor(const CCRect& rect) {
    // Without a director or view the clip stays stacked but no scissor rectangle is set.
    if (!CCDirector::hasSharedDirector()) return;
    if (CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView()) {
        view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    }
}

}  // namespace

void CCScissorStack::push(const CCRect& worldRect) {
    std::vector<CCRect>& stack = clips();
    const CCRect rect = stack.empty() ? worldRect : intersection(worldRect, stack.back());
    // Must run before push_back, while an empty stack still marks the outermost clip.
    if (stack.empty()) glEnable(GL_SCISSOR_TEST);
    stack.push_back(rect);
    applyScissor(rect);
}

void CCScissorStack::pop() {
    std::vector<CCRect>& stack = clips();
    if (stack.empty()) return;
    stack.pop_back();
    if (stack.empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        applyScissor(stack.back());
    }
}

int CCScissorStack::depth() { return static_cast<int>(clips().size()); }

CCRect CCScissorStack::current() { return clips().empty() ? CCRect() : clips().back(); }

}  // namespace engine
