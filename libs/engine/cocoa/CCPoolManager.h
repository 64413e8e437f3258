#pragma once

namespace engine {

class CCArray;
class CCAutoreleasePool;
class CCObject;

/// The stack of autorelease pools; the top one is current. Process-wide,
/// main thread only. The director pushes the one pool of the run and pops
/// (drains) it after every drawn frame.
class CCPoolManager {
public:
    /// Made on the first call.
    static CCPoolManager* sharedPoolManager();
    /// Drains every pool and destroys the manager; the next
    /// sharedPoolManager() makes a new one.
    static void purgePoolManager();

    CCPoolManager(const CCPoolManager&) = delete;
    CCPoolManager& operator=(const CCPoolManager&) = delete;

    /// Makes a new pool current.
    void push();
    /// Drains the current pool; removes it unless it is the bottom one, which
    /// stays current. Nothing when there is no pool.
    void pop();
    /// Hands one reference of the object to the current pool, pushing a pool
    /// when there is none.
    void addObject(CCObject* object);
    /// Takes a dying object out of the pools without releasing it.
    void removeObject(CCObject* object);
    /// Drains every pool, bottom first.
    void finalize();

    /// Null before the first push.
    CCAutoreleasePool* getCurrentPool() const { return m_pCurReleasePool; }
    /// Number of pools on the stack.
    unsigned int poolCount() const;

private:
    CCPoolManager();
    ~CCPoolManager();

    /// Pools, bottom first; the array owns them.
    CCArray* m_pReleasePoolStack = nullptr;
    /// Top of the stack; owned by the stack.
    CCAutoreleasePool* m_pCurReleasePool = nullptr;
};

}  // namespace engine
