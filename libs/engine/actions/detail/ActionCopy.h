#pragma once

// Shared by the actions of this folder: the copyWithZone chain. The most
// derived class makes the copy (or takes the one a subclass is building from
// the zone), lets its base copy the base's fields, then sets its own.

#include "cocoa/CCZone.h"

namespace engine::detail {

/// The object under construction: the zone's, or a new T owned by the caller.
template <typename T>
T* copyTarget(CCZone* zone) {
    if (zone && zone->m_pCopyObject) return static_cast<T*>(zone->m_pCopyObject);
    return new T();
}

/// Runs Base::copyWithZone on `self` with a zone carrying `copy`.
template <typename Base, typename T>
void copyBase(T* self, T* copy) {
    CCZone zone(copy);
    self->Base::copyWithZone(&zone);
}

/// Truncates toward zero and keeps the low 8 bits, so a value pushed outside
/// 0..255 by an overshooting ease wraps instead of clamping.
inline unsigned char wrapToByte(float value) {
    return static_cast<unsigned char>(static_cast<unsigned int>(static_cast<int>(value)));
}

}  // namespace engine::detail
