#pragma once

#include "cocoa/CCObject.h"

namespace engine {

class CCNode;

/// The grid hook of a node: while active, the node's visit wraps its drawing
/// in beforeDraw() and afterDraw(node). No grid effect exists in this engine,
/// so the base is inactive and its hooks do nothing.
class CCGridBase : public CCObject {
public:
    bool isActive() const { return m_bActive; }
    void setActive(bool active) { m_bActive = active; }

    virtual void beforeDraw() {}
    /// target: the node being visited; not retained.
    virtual void afterDraw(CCNode* target) {}

private:
    bool m_bActive = false;
};

}  // namespace engine
