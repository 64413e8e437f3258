/*
 * Implements two growable pointer arrays over one pair of growth helpers: ensureRoom picks a
 * capacity by doubling and reallocSlots obtains the memory. The _ccArray functions retain on
 * storing and by default release on removal, while the _ccCArray functions move bare pointers.
 * Growth can fail, in which case the array keeps its old slots and the append or insert is
 * dropped. Objects are released after the array has been updated, because a release can run a
 * destructor that looks at the same array.
 */
#include "cocoa/ccCArray.h"

#include <cstdlib>
#include <cstring>

#include "cocoa/CCObject.h"
#include "platform/CCCommon.h"

namespace engine {
namespace {

// Grows the slots of either array kind to newCapacity; false (and a log line)
// when the heap refuses, leaving the slots as they were.
template <typename Slot>
bool reallocSlots(Slot*& items, unsigned int& capacity, unsigned int newCapacity) {
    if (newCapacity <= capacity) return true;
    // realloc leaves the old block valid on failure, so its result is held apart until checked.
    // With null items it acts as malloc, which lets an array whose first allocation failed recover
    // here.
    void* grown = std::realloc(items, sizeof(Slot) * newCapacity);
    if (!grown) {
        CCLog("ccArray: cannot grow to %u slots", newCapacity);
        return false;
    }
    items = static_cast<Slot*>(grown);
    // Clears just the added slots; going from 4 to 16 zeroes indexes 4 to 15 and leaves the stored
    // pointers alone.
    std::memset(items + capacity, 0, sizeof(Slot) * (newCapacity - capacity));
    capacity = newCapacity;
    return true;
}

template <typename Slot>
bool ensureRoom(Slot*& items, unsigned int count, unsigned int& capacity, unsigned int extra) {
    // Written as a subtraction because count + extra could wrap around to a small number and pass
    // as fitting.
    if (extra > 0xFFFFFFFFu - count) {
        CCLog("ccArray: %u more objects do not fit", extra);
        return false;
    }
    const unsigned int needed = count + extra;
    // Doubling from zero would never advance, so an array without storage starts from 1. With
    // capacity 4, count 4 and extra 5, needed is 9 and the capacity goes 4, 8, 16.
    unsigned int newCapacity = capacity ? capacity : 1;
    while (newCapacity < needed) {
        // Doubling above 0x7FFFFFFF would overflow; jumping to the maximum guarantees that the
        // loop ends.
        newCapacity = newCapacity > 0x7FFFFFFFu ? 0xFFFFFFFFu : newCapacity * 2;
    }
    return reallocSlots(items, capacity, newCapacity);
}

}  // namespace

_ccArray* ccArrayNew(unsigned int capacity) {
    if (capacity == 0) capacity = 1;
    auto* array = new _ccArray;
    array->items = static_cast<CCObject**>(std::calloc(capacity, sizeof(CCObject*)));
    // A failed allocation is recorded as capacity 0, so the next append tries to grow before it
    // writes.
    array->capacity = array->items ? capacity : 0;
    return array;
}

void ccArrayFree(_ccArray*& array) {
    if (!array) return;
    // The references must be given back while the slots still exist.
    ccArrayRemoveAllObjects(array);
    std::free(array->items);
    delete array;
    array = nullptr;
}

void ccArrayDoubleCapacity(_ccArray* array) {
    const unsigned int doubled = array->capacity == 0 ? 1u
                                 : array->capacity > 0x7FFFFFFFu ? 0xFFFFFFFFu
                                                                 : array->capacity * 2;
    reallocSlots(array->items, array->capacity, doubled);
}

void ccArrayEnsureExtraCapacity(_ccArray* array, unsigned int extra) {
    ensureRoom(array->items, array->count, array->capacity, extra);
}

unsigned int ccArrayGetIndexOfObject(const _ccArray* array, const CCObject* object) {
    for (unsigned int i = 0; i < array->count; ++i) {
        if (array->items[i] == object) return i;
    }
    return CC_INVALID_INDEX;
}

bool ccArrayContainsObject(const _ccArray* array, const CCObject* object) {
    return ccArrayGetIndexOfObject(array, object) != CC_INVALID_INDEX;
}

void ccArrayAppendObject(_ccArray* array, CCObject* object) {
    if (!object) {
        CCLog("ccArray: a null object is not stored");
        return;
    }
    if (array->count >= array->capacity &&
        !ensureRoom(array->items, array->count, array->capacity, 1)) {
        return;
    }
    // Retained only once a slot is certain, so a failed growth leaves the object's count
    // unchanged.
    object->retain();
    array->items[array->count++] = object;
}

void ccArrayAppendObjectWithResize(_ccArray* array, CCObject* object) {
    ccArrayEnsureExtraCapacity(array, 1);
    ccArrayAppendObject(array, object);
}

void ccArrayAppendArray(_ccArray* array, const _ccArray* plus) {
    // Read the count once: appending an array to itself copies its objects once.
    const unsigned int n = plus->count;
    // plus->items is read again on each pass, which matters when plus is the same array and an
    // append moves its storage.
    for (unsigned int i = 0; i < n; ++i) ccArrayAppendObject(array, plus->items[i]);
}

void ccArrayAppendArrayWithResize(_ccArray* array, const _ccArray* plus) {
    ccArrayEnsureExtraCapacity(array, plus->count);
    ccArrayAppendArray(array, plus);
}

void ccArrayInsertObjectAtIndex(_ccArray* array, CCObject* object, unsigned int index) {
    if (!object) {
        CCLog("ccArray: a null object is not stored");
        return;
    }
    if (index > array->count) {
        CCLog("ccArray: insert at %u past count %u ignored", index, array->count);
        return;
    }
    if (!ensureRoom(array->items, array->count, array->capacity, 1)) return;
    // The ranges overlap, hence memmove. Inserting at 1 into three objects moves two pointers,
    // from slots 1 and 2 to 2 and 3; inserting at count moves none.
    std::memmove(array->items + index + 1, array->items + index,
                 sizeof(CCObject*) * (array->count - index));
    object->retain();
    array->items[index] = object;
    ++array->count;
}

void ccArraySwapObjectsAtIndexes(_ccArray* array, unsigned int index1, unsigned int index2) {
    if (index1 >= array->count || index2 >= array->count) {
        CCLog("ccArray: swap of %u and %u out of count %u ignored", index1, index2, array->count);
        return;
    }
    CCObject* kept = array->items[index1];
    array->items[index1] = array->items[index2];
    array->items[index2] = kept;
}

void ccArrayRemoveAllObjects(_ccArray* array) {
    // Each object leaves the array before it is released, so a destructor that
    // looks at this array sees only live objects.
    while (array->count > 0) {
        CCObject* object = array->items[--array->count];
        array->items[array->count] = nullptr;
        object->release();
    }
}

void ccArrayRemoveObjectAtIndex(_ccArray* array, unsigned int index, bool releaseObject) {
    if (index >= array->count) {
        CCLog("ccArray: remove at %u out of count %u ignored", index, array->count);
        return;
    }
    CCObject* object = array->items[index];
    --array->count;
    // count is already lowered, so it gives the number of objects after the gap: removing index 1
    // of 4 moves 2 pointers. The vacated last slot is then cleared.
    std::memmove(array->items + index, array->items + index + 1,
                 sizeof(CCObject*) * (array->count - index));
    array->items[array->count] = nullptr;
    // Comes last so that a destructor triggered here finds the array already closed up. Without
    // releaseObject the array's reference stays outstanding and passes to the caller.
    if (releaseObject) object->release();
}

void ccArrayRemoveObject(_ccArray* array, CCObject* object, bool releaseObject) {
    const unsigned int index = ccArrayGetIndexOfObject(array, object);
    if (index != CC_INVALID_INDEX) ccArrayRemoveObjectAtIndex(array, index, releaseObject);
}

_ccCArray* ccCArrayNew(unsigned int capacity) {
    if (capacity == 0) capacity = 1;
    auto* array = new _ccCArray;
    // These slots are not zeroed, so nothing at or above count may be read.
    array->items = static_cast<void**>(std::malloc(sizeof(void*) * capacity));
    array->capacity = array->items ? capacity : 0;
    return array;
}

void ccCArrayFree(_ccCArray*& array) {
    if (!array) return;
    std::free(array->items);
    delete array;
    array = nullptr;
}

// Keeps the storage for reuse; the old pointers remain in the slots but no longer count.
void ccCArrayRemoveAllValues(_ccCArray* array) { array->count = 0; }

unsigned int ccCArrayGetIndexOfValue(const _ccCArray* array, const void* value) {
    for (unsigned int i = 0; i < array->count; ++i) {
        if (array->items[i] == value) return i;
    }
    return CC_INVALID_INDEX;
}

bool ccCArrayContainsValue(const _ccCArray* array, const void* value) {
    return ccCArrayGetIndexOfValue(array, value) != CC_INVALID_INDEX;
}

void ccCArrayAppendValue(_ccCArray* array, void* value) {
    if (array->count >= array->capacity &&
        !ensureRoom(array->items, array->count, array->capacity, 1)) {
        return;
    }
    array->items[array->count++] = value;
    // Growing ahead keeps a free slot: with capacity 2, the second append already raises it to 4.
    // If this growth fails the value is still stored, and the check at the top tries again on the
    // next append.
    if (array->count == array->capacity) {
        ensureRoom(array->items, array->count, array->capacity, 1);
    }
}

void ccCArrayRemoveValue(_ccCArray* array, const void* value) {
    const unsigned int index = ccCArrayGetIndexOfValue(array, value);
    if (index == CC_INVALID_INDEX) return;
    // Lowered first so that it equals the number of values to shift once the index is subtracted.
    --array->count;
    std::memmove(array->items + index, array->items + index + 1,
                 sizeof(void*) * (array->count - index));
}

}  // namespace engine
