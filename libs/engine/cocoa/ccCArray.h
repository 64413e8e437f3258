#pragma once

// Plain growable arrays of objects. _ccArray holds one reference to each object
// it stores (CCArray's storage; the scheduler and action manager use it
// directly); _ccCArray holds raw pointers and never retains.
//
// Both grow by doubling and never shrink. Indexes out of range and null
// objects are refused with a log line; nothing is changed then.

namespace engine {

class CCObject;

/// Answered by the index searches when nothing matches.
constexpr unsigned int CC_INVALID_INDEX = 0xFFFFFFFFu;

struct _ccArray {
    /// Number of objects held; no slot below it is null.
    unsigned int count = 0;
    /// Slots allocated, at least 1.
    unsigned int capacity = 0;
    /// Slots from the system heap; each object holds one reference owned here.
    CCObject** items = nullptr;
};

/// New empty array; capacity 0 gives 1. Owned by the caller (ccArrayFree).
_ccArray* ccArrayNew(unsigned int capacity);
/// Releases every object, frees the array and sets the pointer to null.
void ccArrayFree(_ccArray*& array);
void ccArrayDoubleCapacity(_ccArray* array);
/// Doubles the capacity until count + extra fits.
void ccArrayEnsureExtraCapacity(_ccArray* array, unsigned int extra);
/// First index holding the object (by identity), or CC_INVALID_INDEX.
unsigned int ccArrayGetIndexOfObject(const _ccArray* array, const CCObject* object);
bool ccArrayContainsObject(const _ccArray* array, const CCObject* object);
/// Retains and appends. Callers make room first; one that did not gets the
/// growth anyway rather than a write past the end.
void ccArrayAppendObject(_ccArray* array, CCObject* object);
void ccArrayAppendObjectWithResize(_ccArray* array, CCObject* object);
/// Appends every object of `plus`, retaining each.
void ccArrayAppendArray(_ccArray* array, const _ccArray* plus);
void ccArrayAppendArrayWithResize(_ccArray* array, const _ccArray* plus);
/// Shifts index.. up by one and stores the retained object; index may equal count.
void ccArrayInsertObjectAtIndex(_ccArray* array, CCObject* object, unsigned int index);
void ccArraySwapObjectsAtIndexes(_ccArray* array, unsigned int index1, unsigned int index2);
/// Releases the objects from the last to the first; count 0, capacity kept.
void ccArrayRemoveAllObjects(_ccArray* array);
/// Takes the object out, shifting the later ones down; releases it when asked.
void ccArrayRemoveObjectAtIndex(_ccArray* array, unsigned int index, bool releaseObject = true);
/// Removes the first occurrence; nothing when absent.
void ccArrayRemoveObject(_ccArray* array, CCObject* object, bool releaseObject = true);

struct _ccCArray {
    unsigned int count = 0;
    /// Always above count after an append, so the next append has a slot.
    unsigned int capacity = 0;
    /// Not owned values.
    void** items = nullptr;
};

/// New empty array; capacity 0 gives 1. Owned by the caller (ccCArrayFree).
_ccCArray* ccCArrayNew(unsigned int capacity);
/// Frees the array and sets the pointer to null; the values are not touched.
void ccCArrayFree(_ccCArray*& array);
void ccCArrayRemoveAllValues(_ccCArray* array);
bool ccCArrayContainsValue(const _ccCArray* array, const void* value);
unsigned int ccCArrayGetIndexOfValue(const _ccCArray* array, const void* value);
/// Stores at count; doubles the capacity as soon as count reaches it.
void ccCArrayAppendValue(_ccCArray* array, void* value);
/// Removes the first occurrence, shifting the later values down; nothing when absent.
void ccCArrayRemoveValue(_ccCArray* array, const void* value);

}  // namespace engine
