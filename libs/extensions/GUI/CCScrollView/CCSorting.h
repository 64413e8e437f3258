#pragma once

// Arrays kept in ascending order of an object id, for the table view's
// lists of cells (the id is the cell's row index).

#include "cocoa/CCArray.h"

namespace engine::extension {

/// Something with an unsigned id to sort by.
class CCSortableObject {
public:
    virtual ~CCSortableObject() = default;
    virtual void setObjectID(unsigned int objectID) = 0;
    virtual unsigned int getObjectID() = 0;
};

/// A CCArray of CCSortableObject elements in ascending id order. Lookups are
/// linear scans (tables hold only their visible cells).
class CCArrayForObjectSorting : public CCArray {
public:
    CCArrayForObjectSorting() = default;

    /// The position object belongs at: the first element with the same id,
    /// or the first with a greater id while object's id is at least the id
    /// before it; count() when none; CC_INVALID_INDEX for null. Elements must
    /// be CCSortableObjects.
    unsigned int indexOfSortedObject(CCSortableObject* object);
    /// Inserts at indexOfSortedObject; null is ignored.
    void insertSortedObject(CCSortableObject* object);
    /// Removes (releases) the element at that position when its id matches.
    void removeSortedObject(CCSortableObject* object);
    /// The element with that id; null when none.
    CCSortableObject* objectWithObjectID(unsigned int objectID);

    /// The element at index as a sortable object; null past the end.
    CCSortableObject* sortableAt(unsigned int index) const;
};

/// A bare id: the probe of objectWithObjectID.
class CCSortedObject : public CCObject, public CCSortableObject {
public:
    CCSortedObject() = default;
    void setObjectID(unsigned int objectID) override { m_uObjectID = objectID; }
    unsigned int getObjectID() override { return m_uObjectID; }

private:
    unsigned int m_uObjectID = 0;
};

}  // namespace engine::extension
