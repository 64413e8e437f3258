#pragma once

namespace engine {

class CCObject;

/// Carries the copy under construction from a subclass's copyWithZone to its
/// base classes'. Made and deleted by the copyWithZone that makes the copy;
/// does not own the object.
class CCZone {
public:
    explicit CCZone(CCObject* object = nullptr) : m_pCopyObject(object) {}

    /// The copy under construction; not owned.
    CCObject* m_pCopyObject = nullptr;
};

}  // namespace engine
