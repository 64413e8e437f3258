#pragma once

// What remains of the immediate-mode drawing primitives: their release.

namespace engine {

/// Releases the primitives' program when one was taken and marks them
/// uninitialised. The director calls it when it is purged.
void ccDrawFree();

}  // namespace engine
