#pragma once

#include <set>

#include "cocoa/CCObject.h"

namespace engine {

/// Membership without index; every member holds one reference owned by the
/// set. Iteration runs in ascending order of the members' addresses.
class CCSet : public CCObject {
public:
    using const_iterator = std::set<CCObject*>::const_iterator;

    CCSet() = default;
    /// Releases every member.
    ~CCSet() override;

    /// Autoreleased empty set.
    static CCSet* create();

    /// New set (count 1, owned by the caller) with the same members, each
    /// retained once more.
    CCSet* copy() { return static_cast<CCSet*>(copyWithZone(nullptr)); }
    CCSet* mutableCopy() { return copy(); }
    CCObject* copyWithZone(CCZone* zone) override;

    unsigned int count() const { return static_cast<unsigned int>(m_set.size()); }
    /// Retains and inserts; nothing when already a member or null.
    void addObject(CCObject* object);
    /// Takes a member out and releases it; nothing (logged) for a non-member.
    void removeObject(CCObject* object);
    bool containsObject(CCObject* object) const { return m_set.count(object) != 0; }
    /// Releases every member and empties the set.
    void removeAllObjects();

    /// Changing the set while walking invalidates the walk.
    const_iterator begin() const { return m_set.begin(); }
    const_iterator end() const { return m_set.end(); }

private:
    std::set<CCObject*> m_set;
};

}  // namespace engine
