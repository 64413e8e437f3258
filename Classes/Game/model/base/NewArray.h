#pragma once

#include "cocoa/CCArray.h"

namespace modelbase {

/// A new empty array, initialised, with one reference for the caller.
inline engine::CCArray* newArray()
{
    auto* array = new engine::CCArray();
    array->init();
    return array;
}

}  // namespace modelbase
