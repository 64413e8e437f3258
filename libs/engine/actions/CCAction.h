#pragma once

// Base of everything that animates a node over time. An action is started on
// a node (startWithTarget), stepped once per frame by the action manager, and
// stopped when it finishes by itself; removed actions are not stopped.

#include "cocoa/CCObject.h"

namespace engine {

class CCNode;

/// Tag of an action that has none.
constexpr int kCCActionTagInvalid = -1;

class CCAction : public CCObject {
public:
    CCAction() = default;

    /// Autoreleased action that does nothing and is done at once.
    static CCAction* create();

    /// Copies the tag: into the zone's object when a subclass is making the
    /// copy, else into a new CCAction. The caller owns the result.
    CCObject* copyWithZone(CCZone* zone) override;

    /// Applies progress `time` (0 to 1) to the target; nothing here.
    void update(float time) override {}
    /// True once the action has nothing left to do; always true here.
    virtual bool isDone() const { return true; }
    /// Sets the original target and the target. Neither is retained: the
    /// action manager retains the node while the action is filed.
    virtual void startWithTarget(CCNode* target);
    /// Clears the target. Called by the manager only on an action that
    /// finished by itself.
    virtual void stop();
    /// Advances by dt seconds; nothing here.
    virtual void step(float dt) {}

    /// The node the action currently affects; null before start and after stop.
    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    /// The node the action was started on; the manager files it under this one.
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* target) { m_pOriginalTarget = target; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    CCNode* m_pOriginalTarget = nullptr;  // not retained
    CCNode* m_pTarget = nullptr;          // not retained
    int m_nTag = kCCActionTagInvalid;
};

}  // namespace engine
