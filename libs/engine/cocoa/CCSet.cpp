/*
 * Wraps a std::set of object pointers and ties reference counts to membership: a successful insert
 * retains, and leaving the set releases. Identity is the pointer itself, so equal but distinct
 * objects are separate members.
 */
#include "cocoa/CCSet.h"

#include "cocoa/CCZone.h"
#include "platform/CCCommon.h"

namespace engine {

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create() {
    auto* set = new CCSet();
    set->autorelease();
    return set;
}

CCObject* CCSet::copyWithZone(CCZone* zone) {
    // A zone that carries an object makes this fill that set instead of allocating one.
    CCSet* copied =
        (zone && zone->m_pCopyObject) ? static_cast<CCSet*>(zone->m_pCopyObject) : new CCSet();
    for (CCObject* object : m_set) copied->addObject(object);
    return copied;
}

void CCSet::addObject(CCObject* object) {
    if (!object) {
        CCLog("CCSet: a null object is not stored");
        return;
    }
    // insert reports whether the pointer was new, so adding a duplicate takes no second reference.
    if (m_set.insert(object).second) object->retain();
}

void CCSet::removeObject(CCObject* object) {
    if (m_set.erase(object) == 0) {
        CCLog("CCSet: removeObject of a non-member ignored");
        return;
    }
    object->release();
}

void CCSet::removeAllObjects() {
    // Members leave the set before they are released.
    std::set<CCObject*> members;
    members.swap(m_set);
    for (CCObject* object : members) object->release();
}

}  // namespace engine
