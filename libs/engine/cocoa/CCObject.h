#pragma once

#include <atomic>

#include "cocoa/CCCopying.h"

namespace engine {

class CCNode;

/// Base of every engine and game object: an intrusive reference count.
/// Whoever keeps an object retains it and releases it when done; the object
/// destroys itself when the count reaches zero. Factories hand the first
/// reference to the current autorelease pool (autorelease()).
///
/// Counts are atomic: worker threads create and release objects that the main
/// thread also holds. Pools are main-thread only, so autorelease() is too.
class CCObject : public CCCopying {
public:
    /// Takes the next unique id; reference count 1, autorelease count 0.
    CCObject();
    /// When the object still sits in a pool, takes it out first so no drain
    /// touches a destroyed object.
    ~CCObject() override;

    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    void retain();
    /// Drops one reference; the last one destroys the object.
    void release();
    /// Hands one reference to the current pool (pushing one when there is
    /// none) and answers this object. Main thread only.
    CCObject* autorelease();
    unsigned int retainCount() const { return m_uReference.load(std::memory_order_relaxed); }

    /// copyWithZone(null): a new object owned by the caller, or null when the
    /// class cannot be copied.
    CCObject* copy() { return copyWithZone(nullptr); }

    /// True only for the same object unless a subclass compares contents.
    virtual bool isEqual(const CCObject* other) const { return other == this; }
    /// Called once per frame for targets that asked for per-frame updates;
    /// seconds since the previous frame.
    virtual void update(float dt) {}

    /// Process-wide, starting at 1, never reused.
    unsigned int uniqueId() const { return m_uID; }
    /// Handle for a script binding; this system has none, so it stays 0.
    int scriptId() const { return m_nLuaID; }
    /// How many times the object currently sits in autorelease pools.
    unsigned int autoreleaseCount() const { return m_uAutoReleaseCount; }

    /// Number of CCObjects alive in the process (tests use it to find leaks).
    static unsigned int liveObjectCount();

private:
    friend class CCAutoreleasePool;
    friend class CCPoolManager;

    const unsigned int m_uID;
    int m_nLuaID = 0;
    std::atomic<unsigned int> m_uReference{1};
    /// Changed only by the pools, on the main thread.
    unsigned int m_uAutoReleaseCount = 0;
};

// Member-function callbacks: a target object paired with one of these. Each
// holder's documentation says whether it retains the target.

/// Seconds since the previous call.
using ScheduleSelector = void (CCObject::*)(float);
using CallFuncSelector = void (CCObject::*)();
/// The node that ran the action.
using CallFuncNSelector = void (CCObject::*)(CCNode*);
using CallFuncOSelector = void (CCObject::*)(CCObject*);
/// A node and untyped data whose meaning the caller defines.
using NodeDataSelector = void (CCObject::*)(CCNode*, void*);
/// The sender and the control-event mask.
using ControlSelector = void (CCObject::*)(CCObject*, unsigned int);

}  // namespace engine
