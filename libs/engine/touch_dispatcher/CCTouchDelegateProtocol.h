#pragma once

// The interface of every touch receiver (layers, menus, controls, scroll
// views). A receiver registered with the touch dispatcher as targeted gets the
// one-touch calls; registered as standard, the all-touches calls.

namespace engine {

class CCSet;
class CCTouch;

/// Opaque event record passed through every touch call unchanged; the view
/// passes null and no receiver reads it.
class CCEvent;

/// Every implementation must also derive from CCObject: the dispatcher
/// retains a registered delegate through that side.
class CCTouchDelegate {
public:
    CCTouchDelegate() = default;
    virtual ~CCTouchDelegate() = default;

    /// True claims the touch: the receiver then gets its moved, ended and
    /// cancelled calls. The default claims nothing.
    virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event) { return false; }
    virtual void ccTouchMoved(CCTouch* touch, CCEvent* event) {}
    virtual void ccTouchEnded(CCTouch* touch, CCEvent* event) {}
    virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event) {}

    /// The touches of one phase that no targeted receiver swallowed.
    virtual void ccTouchesBegan(CCSet* touches, CCEvent* event) {}
    virtual void ccTouchesMoved(CCSet* touches, CCEvent* event) {}
    virtual void ccTouchesEnded(CCSet* touches, CCEvent* event) {}
    virtual void ccTouchesCancelled(CCSet* touches, CCEvent* event) {}
};

}  // namespace engine
