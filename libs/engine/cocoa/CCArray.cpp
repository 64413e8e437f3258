/*
 * Wraps a resizable store of object pointers in a reference-counted class. The constructor already
 * allocates the store, so it exists before any init call, and the methods mostly forward to the
 * ccArray functions, some after a check for null, an empty array or a bad index. The static
 * creators hand out autoreleased arrays, whereas a copy belongs to the caller.
 */
#include "cocoa/CCArray.h"

#include "cocoa/CCZone.h"
#include "platform/CCCommon.h"

namespace engine {

CCArray::CCArray() : m_pData(ccArrayNew(1)) {}

CCArray::~CCArray() { ccArrayFree(m_pData); }

CCArray* CCArray::create() {
    auto* array = new CCArray();
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithObjects(CCObject* const* objects, unsigned int count) {
    // The first entry is read before count is looked at, so the list needs one readable slot even
    // when count is 0. A null entry ends the list early: with A, B, null, C and a count of 4, only
    // A and B are added.
    if (!objects[0]) return nullptr;
    auto* array = new CCArray();
    for (unsigned int i = 0; i < count && objects[i]; ++i) array->addObject(objects[i]);
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    auto* array = new CCArray();
    array->initWithCapacity(capacity);
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithArray(CCArray* other) {
    if (!other) return nullptr;
    auto* array = static_cast<CCArray*>(other->copy());
    array->autorelease();
    return array;
}

bool CCArray::init() { return initWithCapacity(1); }

bool CCArray::initWithCapacity(unsigned int capacity) {
    // The store from the constructor or an earlier init is freed first, so calling this again
    // drops the current contents.
    ccArrayFree(m_pData);
    m_pData = ccArrayNew(capacity);
    return true;
}

CCObject* CCArray::objectAtIndex(unsigned int index) const {
    if (index >= m_pData->count) {
        CCLog("CCArray: index %u out of count %u", index, m_pData->count);
        return nullptr;
    }
    return m_pData->items[index];
}

CCObject* CCArray::lastObject() const {
    return m_pData->count > 0 ? m_pData->items[m_pData->count - 1] : nullptr;
}

unsigned int CCArray::indexOfObject(const CCObject* object) const {
    return ccArrayGetIndexOfObject(m_pData, object);
}

bool CCArray::containsObject(const CCObject* object) const {
    return ccArrayContainsObject(m_pData, object);
}

void CCArray::addObject(CCObject* object) { ccArrayAppendObjectWithResize(m_pData, object); }

void CCArray::addObjectsFromArray(CCArray* other) {
    if (!other) return;
    ccArrayAppendArrayWithResize(m_pData, other->m_pData);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
    ccArrayInsertObjectAtIndex(m_pData, object, index);
}

void CCArray::removeLastObject(bool releaseObject) {
    if (m_pData->count == 0) {
        CCLog("CCArray: removeLastObject of an empty array");
        return;
    }
    ccArrayRemoveObjectAtIndex(m_pData, m_pData->count - 1, releaseObject);
}

void CCArray::removeObject(CCObject* object, bool releaseObject) {
    ccArrayRemoveObject(m_pData, object, releaseObject);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool releaseObject) {
    ccArrayRemoveObjectAtIndex(m_pData, index, releaseObject);
}

void CCArray::removeAllObjects() { ccArrayRemoveAllObjects(m_pData); }

void CCArray::exchangeObject(CCObject* object1, CCObject* object2) {
    const unsigned int index1 = ccArrayGetIndexOfObject(m_pData, object1);
    if (index1 == CC_INVALID_INDEX) return;
    const unsigned int index2 = ccArrayGetIndexOfObject(m_pData, object2);
    if (index2 == CC_INVALID_INDEX) return;
    ccArraySwapObjectsAtIndexes(m_pData, index1, index2);
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
    ccArraySwapObjectsAtIndexes(m_pData, index1, index2);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject) {
    if (index >= m_pData->count) {
        CCLog("CCArray: replace at %u out of count %u ignored", index, m_pData->count);
        return;
    }
    if (!object) {
        CCLog("CCArray: a null object is not stored");
        return;
    }
    CCObject* old = m_pData->items[index];
    // Retaining before releasing matters when the new object is the one already in the slot: if
    // the array held the last reference, releasing first would destroy it.
    object->retain();
    m_pData->items[index] = object;
    if (releaseObject) old->release();
}

void CCArray::reverseObjects() {
    const unsigned int n = m_pData->count;
    // Half the length is enough, as each swap settles two places: for 5 items, 0 goes with 4 and 1
    // with 3, and the middle one stays.
    for (unsigned int k = 0; k < n / 2; ++k) ccArraySwapObjectsAtIndexes(m_pData, k, n - 1 - k);
}

CCObject* CCArray::copyWithZone(CCZone* zone) {
    CCArray* copied = (zone && zone->m_pCopyObject) ? static_cast<CCArray*>(zone->m_pCopyObject)
                                                     : new CCArray();
    // This also empties an array supplied through the zone, so the copy ends up with entries for
    // this array's items only.
    copied->initWithCapacity(m_pData->count);
    for (CCObject* object : *this) {
        CCObject* objectCopy = object->copy();
        if (objectCopy) {
            copied->addObject(objectCopy);
            // copy() hands over a reference and the array takes its own, so the extra one is given
            // up here. An object that yields no copy is shared by both arrays instead.
            objectCopy->release();
        } else {
            copied->addObject(object);
        }
    }
    return copied;
}

}  // namespace engine
