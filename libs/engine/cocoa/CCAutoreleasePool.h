#pragma once

#include "cocoa/CCObject.h"

namespace engine {

class CCArray;

/// Holds the references handed over by autorelease(), once per call, until
/// the next drain (clear). Made and owned by CCPoolManager; main thread only.
class CCAutoreleasePool : public CCObject {
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    /// Takes over one reference of the object (the caller's).
    void addObject(CCObject* object);
    /// Takes every occurrence of the object out without releasing it: used
    /// while the object is being destroyed.
    void removeObject(CCObject* object);
    /// Releases every reference held, from the last handed over to the first.
    /// Objects autoreleased by destructors during the drain stay for the next one.
    void clear();

    /// Number of references held (one per autorelease call).
    unsigned int count() const;

private:
    CCArray* m_pManagedObjectArray = nullptr;
    /// Spare array swapped in while draining, so a drain allocates nothing.
    CCArray* m_pDrainingArray = nullptr;
};

}  // namespace engine
