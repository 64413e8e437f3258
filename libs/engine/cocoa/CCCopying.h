#pragma once

namespace engine {

class CCObject;
class CCZone;

/// The copy protocol. A class that supports copying overrides copyWithZone:
/// with a zone carrying an object it fills in its own fields on that object (a
/// subclass made it); otherwise it makes a new object of its own class. The
/// result has reference count 1 and is not autoreleased: the caller owns it.
class CCCopying {
public:
    /// Null by default: the class cannot be copied.
    virtual CCObject* copyWithZone(CCZone* zone) { return nullptr; }
    virtual ~CCCopying() = default;
};

}  // namespace engine
