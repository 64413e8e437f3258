#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/ccCArray.h"

namespace engine {

/// Ordered, index-based container. Every object in it holds one reference
/// owned by the array; objects are never null. Indexes out of range are
/// refused with a log line (null answered, nothing changed).
class CCArray : public CCObject {
public:
    /// Empty, capacity 1. Prefer create(): a bare array is owned by its maker.
    CCArray();
    ~CCArray() override;

    /// Empty array, capacity 1, autoreleased.
    static CCArray* create();
    /// Autoreleased array of the given objects in order; the list ends at the
    /// first null (create(a, b, nullptr)). Null when the first object is null.
    template <typename... Rest>
    static CCArray* create(CCObject* first, Rest... rest) {
        CCObject* const objects[] = {first, static_cast<CCObject*>(rest)...};
        return createWithObjects(objects, 1 + sizeof...(rest));
    }
    /// Empty autoreleased array of the given capacity (0 gives 1).
    static CCArray* createWithCapacity(unsigned int capacity);
    /// Autoreleased deep copy of other (see copyWithZone); null for null.
    static CCArray* createWithArray(CCArray* other);

    /// Drop the objects held (releasing them) and start empty with capacity 1,
    /// or the given capacity (0 gives 1). Always true.
    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return m_pData->count; }
    unsigned int capacity() const { return m_pData->capacity; }
    /// Null (and a log line) when the index is not below count().
    CCObject* objectAtIndex(unsigned int index) const;
    /// Null when empty.
    CCObject* lastObject() const;
    /// First index holding the object (identity), or CC_INVALID_INDEX.
    unsigned int indexOfObject(const CCObject* object) const;
    bool containsObject(const CCObject* object) const;

    /// Appends and retains.
    void addObject(CCObject* object);
    /// Grows once for all of other's objects, then appends each, retaining it.
    void addObjectsFromArray(CCArray* other);
    /// Stores at index (which may equal count) after shifting the rest up; retains.
    void insertObject(CCObject* object, unsigned int index);

    void removeLastObject(bool releaseObject = true);
    /// Removes the first occurrence; nothing when absent.
    void removeObject(CCObject* object, bool releaseObject = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObject = true);
    /// Releases from the last object to the first; the capacity is kept.
    void removeAllObjects();

    /// Swaps the first occurrences; nothing when either is absent.
    void exchangeObject(CCObject* object1, CCObject* object2);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    /// Stores the object (retained) at index in place of the old one, which is
    /// released when asked; the count does not change.
    void replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject = true);
    void reverseObjects();

    /// Deep copy: a new array (count 1, owned by the caller) holding each
    /// object's copy(). An object that cannot be copied is shared instead.
    CCObject* copyWithZone(CCZone* zone) override;

    /// Walks the objects in order; adding or removing objects while walking
    /// invalidates the range.
    CCObject* const* begin() const { return m_pData->items; }
    CCObject* const* end() const { return m_pData->items + m_pData->count; }

    /// The storage, for engine code that works on _ccArray directly.
    _ccArray* data() { return m_pData; }

private:
    static CCArray* createWithObjects(CCObject* const* objects, unsigned int count);

    _ccArray* m_pData = nullptr;
};

}  // namespace engine
