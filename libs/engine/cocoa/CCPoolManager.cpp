/*
 * Keeps a stack of autorelease pools in a CCArray, with m_pCurReleasePool as an unretained
 * shortcut to the last entry. push and pop must move that pointer together with the array, since
 * addObject goes straight through it. The manager itself is created lazily and lives until
 * purgePoolManager.
 */
#include "cocoa/CCPoolManager.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"

namespace engine {
namespace {

CCPoolManager* g_poolManager = nullptr;

}  // namespace

CCPoolManager* CCPoolManager::sharedPoolManager() {
    if (!g_poolManager) g_poolManager = new CCPoolManager();
    return g_poolManager;
}

void CCPoolManager::purgePoolManager() {
    // The global is cleared only after the destructor has drained the pools, so code run by that
    // drain still gets this manager from sharedPoolManager().
    delete g_poolManager;
    g_poolManager = nullptr;
}

CCPoolManager::CCPoolManager() : m_pReleasePoolStack(new CCArray()) {}

CCPoolManager::~CCPoolManager() {
    finalize();
    m_pCurReleasePool = nullptr;
    if (m_pReleasePoolStack->count() > 0) m_pReleasePoolStack->removeObjectAtIndex(0);
    m_pReleasePoolStack->release();
}

void CCPoolManager::push() {
    auto* pool = new CCAutoreleasePool();
    m_pCurReleasePool = pool;
    m_pReleasePoolStack->addObject(pool);
    // Drops the creating reference, which leaves the array as the pool's owner.
    pool->release();
}

void CCPoolManager::pop() {
    if (!m_pCurReleasePool) return;
    m_pCurReleasePool->clear();
    const unsigned int depth = m_pReleasePoolStack->count();
    // At depth 3 the pool at index 2 goes and index 1 becomes current; at depth 1 the emptied pool
    // stays for reuse.
    if (depth > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(depth - 1);
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->lastObject());
    }
}

void CCPoolManager::addObject(CCObject* object) {
    if (!m_pCurReleasePool) push();
    m_pCurReleasePool->addObject(object);
}

void CCPoolManager::removeObject(CCObject* object) {
    // The current pool holds it in practice; lower pools are searched too so
    // that no pool ever keeps a pointer to a destroyed object.
    for (unsigned int i = m_pReleasePoolStack->count(); i > 0; --i) {
        static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i - 1))
            ->removeObject(object);
    }
}

void CCPoolManager::finalize() {
    // The count is read again on each pass, so a pool pushed while another drains is drained too.
    for (unsigned int i = 0; i < m_pReleasePoolStack->count(); ++i) {
        static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i))->clear();
    }
}

unsigned int CCPoolManager::poolCount() const { return m_pReleasePoolStack->count(); }

}  // namespace engine
