/*
 * Implements reference counting with atomic counters, where release() deletes the object on the
 * last reference and the destructor takes it out of any autorelease pool still listing it.
 */
#include "cocoa/CCObject.h"

#include "cocoa/CCPoolManager.h"
#include "platform/CCPlatformMacros.h"

namespace engine {
namespace {

std::atomic<unsigned int> g_lastUniqueId{0};
std::atomic<unsigned int> g_liveObjects{0};

}  // namespace

// fetch_add answers the old value, so adding 1 gives the first object id 1.
CCObject::CCObject() : m_uID(g_lastUniqueId.fetch_add(1, std::memory_order_relaxed) + 1) {
    g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

CCObject::~CCObject() {
    if (m_uAutoReleaseCount > 0) CCPoolManager::sharedPoolManager()->removeObject(this);
    g_liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

void CCObject::retain() {
    CCAssert(m_uReference.load(std::memory_order_relaxed) > 0, "retain of a destroyed object");
    m_uReference.fetch_add(1, std::memory_order_relaxed);
}

void CCObject::release() {
    // Release/acquire ordering: every write made through other references
    // happens before the destructor runs on whichever thread drops the last one.
    const unsigned int before = m_uReference.fetch_sub(1, std::memory_order_acq_rel);
    CCAssert(before > 0, "release of a destroyed object");
    // fetch_sub answered the count before the drop, so 1 means this call gave up the last
    // reference.
    if (before == 1) delete this;
}

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

unsigned int CCObject::liveObjectCount() { return g_liveObjects.load(std::memory_order_relaxed); }

}  // namespace engine
