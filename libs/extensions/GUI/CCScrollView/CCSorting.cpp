/*
 * Keeps an array in ascending id order and looks elements up by id. Insertion, removal and lookup
 * share one linear position search, and the last two then compare ids, since that search also
 * returns a position when nothing matches.
 */
#include "GUI/CCScrollView/CCSorting.h"

#include "cocoa/ccCArray.h"

namespace engine::extension {

CCSortableObject* CCArrayForObjectSorting::sortableAt(unsigned int index) const
{
    if (index >= count()) return nullptr;
    return dynamic_cast<CCSortableObject*>(objectAtIndex(index));
}

// With ids 2, 5, 9: id 5 gives 1, id 7 gives 2 (5 before it, 9 after), id 12 gives 3, the count.
unsigned int CCArrayForObjectSorting::indexOfSortedObject(CCSortableObject* object)
{
    if (!object) return CC_INVALID_INDEX;
    const unsigned int id = object->getObjectID();
    unsigned int previous = 0;
    const unsigned int n = count();
    for (unsigned int i = 0; i < n; ++i) {
        CCSortableObject* element = sortableAt(i);
        if (!element) continue;
        const unsigned int current = element->getObjectID();
        if (current == id || (id >= previous && current > id)) return i;
        previous = current;
    }
    return n;
}

void CCArrayForObjectSorting::insertSortedObject(CCSortableObject* object)
{
    // The interface is not a CCObject, so a cross-cast is needed before the array can hold it.
    auto* asObject = dynamic_cast<CCObject*>(object);
    if (!asObject) return;
    insertObject(asObject, indexOfSortedObject(object));
}

void CCArrayForObjectSorting::removeSortedObject(CCSortableObject* object)
{
    if (count() == 0 || !object) return;
    const unsigned int index = indexOfSortedObject(object);
    CCSortableObject* found = sortableAt(index);
    // Matched by id, not by pointer.
    if (found && found->getObjectID() == object->getObjectID()) removeObjectAtIndex(index);
}

CCSortableObject* CCArrayForObjectSorting::objectWithObjectID(unsigned int objectID)
{
    if (count() == 0) return nullptr;
    auto* probe = new CCSortedObject;
    probe->setObjectID(objectID);
    CCSortableObject* found = sortableAt(indexOfSortedObject(probe));
    probe->release();
    return found && found->getObjectID() == objectID ? found : nullptr;
}

}  // namespace engine::extension
