#pragma once

// Rectangles of a scene in world (design) points, and the questions the tools
// that read a scene graph (the screen check, the explorer) ask of its nodes.
// Main thread only (nodes).

#include "cocoa/CCGeometry.h"

namespace engine {
class CCNode;
}

namespace client::scene {

/// Points two rectangles may share, or a rectangle may stick out, before it
/// counts: rounding in layouts and text metrics.
constexpr float kSlack = 1.0f;

inline float right(const engine::CCRect& r) { return r.origin.x + r.size.width; }
inline float top(const engine::CCRect& r) { return r.origin.y + r.size.height; }
inline float area(const engine::CCRect& r) { return r.size.width * r.size.height; }
inline bool isEmpty(const engine::CCRect& r) { return r.size.width <= 0 || r.size.height <= 0; }
inline engine::CCPoint centre(const engine::CCRect& r)
{
    return engine::CCPoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

/// The common part of two rectangles; empty (zero size) when they do not meet.
engine::CCRect intersection(const engine::CCRect& a, const engine::CCRect& b);
/// They share more than the slack on both axes.
bool overlap(const engine::CCRect& a, const engine::CCRect& b);
/// `inner` lies within `outer`, give or take the slack.
bool inside(const engine::CCRect& inner, const engine::CCRect& outer);
/// `p` lies in `r` (its edges included).
bool contains(const engine::CCRect& r, const engine::CCPoint& p);

/// `local` (in `node`'s own points) in world points.
engine::CCRect worldRect(engine::CCNode* node, const engine::CCRect& local);
/// `node`'s content box in world points.
engine::CCRect worldBox(engine::CCNode* node);
/// `node` lies under `ancestor` (not itself).
bool isDescendant(const engine::CCNode* node, const engine::CCNode* ancestor);
/// `node` and every ancestor are visible.
bool shownNow(const engine::CCNode* node);
/// A menu item or control that takes a tap now: an enabled menu item in an
/// enabled menu that takes touches (a menu whose touches are off, as an
/// icon's own button on a row that takes the tap itself, passes every touch
/// on), or an enabled control that takes touches.
bool isTouchable(engine::CCNode* node);

}  // namespace client::scene
