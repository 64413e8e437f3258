/*
 * Measures scene nodes in one shared space, so that rectangles from different parents can be
 * compared. A node's own rectangle goes through its node-to-world transform first; the rectangle
 * tests are then plain arithmetic on the results. The node questions read parent links and flags
 * afresh on each call, so an answer holds only until the scene changes.
 */
#include "SceneGeometry.h"

#include <algorithm>

#include "GUI/CCControlExtension/CCControl.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAffineTransform.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"

namespace client::scene {

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;

CCRect intersection(const CCRect& a, const CCRect& b)
{
    const float x0 = std::max(a.origin.x, b.origin.x);
    const float y0 = std::max(a.origin.y, b.origin.y);
    const float x1 = std::min(right(a), right(b));
    const float y1 = std::min(top(a), top(b));
    // Spans 0..10 and 12..20 give x0 = 12 and x1 = 10; without this return the width would be -2.
    // Edges that merely touch count as empty too.
    if (x1 <= x0 || y1 <= y0) return CCRect(x0, y0, 0, 0);
    return CCRect(x0, y0, x1 - x0, y1 - y0);
}

bool overlap(const CCRect& a, const CCRect& b)
{
    const CCRect common = intersection(a, b);
    return common.size.width > kSlack && common.size.height > kSlack;
}

bool inside(const CCRect& inner, const CCRect& outer)
{
    // The slack applies to each edge, so `inner` may be up to 2 points wider than `outer` and
    // still pass.
    return inner.origin.x >= outer.origin.x - kSlack && inner.origin.y >= outer.origin.y - kSlack &&
           right(inner) <= right(outer) + kSlack && top(inner) <= top(outer) + kSlack;
}

bool contains(const CCRect& r, const CCPoint& p)
{
    return p.x >= r.origin.x && p.x <= right(r) && p.y >= r.origin.y && p.y <= top(r);
}

CCRect worldRect(CCNode* node, const CCRect& local)
{
    // For a rotated node this is the upright box around its turned corners, larger than the node
    // itself.
    return engine::CCRectApplyAffineTransform(local, node->nodeToWorldTransform());
}

CCRect worldBox(CCNode* node)
{
    const engine::CCSize size = node->getContentSize();
    return worldRect(node, CCRect(0, 0, size.width, size.height));
}

bool isDescendant(const CCNode* node, const CCNode* ancestor)
{
    // Starting at the parent keeps a node from being its own descendant; a null node gives false.
    for (const CCNode* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

bool shownNow(const CCNode* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    // Also reached for a null node, which therefore counts as shown.
    return true;
}

bool isTouchable(CCNode* node)
{
    if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) {
        // An item whose parent is no CCMenu is judged by its own enabled flag alone.
        auto* menu = dynamic_cast<engine::CCMenu*>(item->getParent());
        return item->isEnabled() && (!menu || (menu->isEnabled() && menu->isTouchEnabled()));
    }
    // A control whose touches are off (a full-screen window over it holds the
    // touches of what lies below) takes no finger.
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node))
        return control->isEnabled() && control->isTouchEnabled();
    return false;
}

}  // namespace client::scene
