#pragma once

// Shared by the nodes that size textures and fonts in pixels: the director's
// content scale, read where no director may exist yet (tests, tools).

#include "CCDirector.h"

namespace engine::detail {

/// Pixels per point; 1 while no director exists (making one here would be a
/// side effect).
inline float contentScale() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getContentScaleFactor()
                                           : 1.0f;
}

}  // namespace engine::detail
