#include "cocoa/CCAutoreleasePool.h"

#include <utility>

#include "cocoa/CCArray.h"

namespace engine {

CCAutoreleasePool::CCAutoreleasePool()
    : m_pManagedObjectArray(new CCArray()), m_pDrainingArray(new CCArray()) {}

CCAutoreleasePool::~CCAutoreleasePool() {
    clear();
    m_pManagedObjectArray->release();
    m_pDrainingArray->release();
}

void CCAutoreleasePool::addObject(CCObject* object) {
    m_pManagedObjectArray->addObject(object);
    ++object->m_uAutoReleaseCount;
    object->release();
}

void CCAutoreleasePool::removeObject(CCObject* object) {
    _ccArray* data = m_pManagedObjectArray->data();
    for (unsigned int i = data->count; i > 0; --i) {
        if (data->items[i - 1] == object) ccArrayRemoveObjectAtIndex(data, i - 1, false);
    }
}

void CCAutoreleasePool::clear() {
    if (m_pManagedObjectArray->count() == 0) return;
    // Swap first: destructors run by the releases below may autorelease new
    // objects, which land in the fresh array and wait for the next drain.
    std::swap(m_pManagedObjectArray, m_pDrainingArray);
    _ccArray* draining = m_pDrainingArray->data();
    for (unsigned int i = draining->count; i > 0; --i) {
        CCObject* object = draining->items[i - 1];
        if (!object) break;
        --object->m_uAutoReleaseCount;
    }
    ccArrayRemoveAllObjects(draining);
}

unsigned int CCAutoreleasePool::count() const { return m_pManagedObjectArray->count(); }

}  // namespace engine
