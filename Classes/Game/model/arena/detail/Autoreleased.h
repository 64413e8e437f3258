#pragma once

namespace arena {

/// `object` (new, count 1) handed to the autorelease pool and returned.
template <typename T>
T* autoreleased(T* object)
{
    object->autorelease();
    return object;
}

}  // namespace arena
