/*
 * Keeps the current scissor rectangle and the nesting depth in two globals, while each clip object
 * remembers the rectangle it replaced. That makes the objects themselves the stack, so clips must
 * end in the reverse order of their start, as local variables do.
 */
#include "frame/ScissorClip.h"

#include <algorithm>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"
#include "platform/CCGL.h"

namespace {

// The clip in force and how many clips are open. Drawing is single-threaded.
engine::CCRect g_current;
int g_depth = 0;

engine::CCRect intersection(const engine::CCRect& a, const engine::CCRect& b)
{
    const float left = std::max(a.getMinX(), b.getMinX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not meet give size 0, not a negative one: spans 0 to 10 and 20 to 30 have
    // left 20, right 10 and width 0.
    return engine::CCRect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

void applyScissor(const engine::CCRect& rect)
{
    if (!engine::CCDirector::hasSharedDirector()) return;
    engine::CCEGLView* view = engine::CCDirector::sharedDirector()->getOpenGLView();
    if (view) view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

}  // namespace

ScissorClip::ScissorClip(const engine::CCRect& worldRect)
{
    // Depth is read before it is raised; only the outermost clip sees 0 and takes its rectangle
    // unintersected.
    m_hadEnclosing = g_depth > 0;
    m_enclosing = g_current;
    g_current = m_hadEnclosing ? intersection(worldRect, g_current) : worldRect;
    ++g_depth;
    glEnable(GL_SCISSOR_TEST);
    applyScissor(g_current);
}

ScissorClip::~ScissorClip()
{
    --g_depth;
    g_current = m_enclosing;
    if (m_hadEnclosing) {
        applyScissor(g_current);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

int ScissorClip::depth() { return g_depth; }
