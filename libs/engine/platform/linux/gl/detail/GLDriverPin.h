#pragma once

// Keeps the GL driver modules a surface's set-up loaded for the rest of the
// process. Closing the last surface terminates EGL (or SDL's video), which
// would unload Mesa's driver (swrast_dri.so and what it needs) while blocks
// it allocated once per process are still referenced only from its own data.
// The leak check at exit then finds those blocks unreferenced and reports them
// against a module that is gone; the ASan-built client exited with status 1
// after a clean run. A pinned module stays mapped, with its data, until exit.

#include <string>
#include <vector>

namespace engine::platform::detail {

/// Paths of the shared objects loaded in the process now.
std::vector<std::string> loadedModules();

/// Marks every shared object loaded since `before` (a loadedModules() result)
/// as never to be unloaded. Safe to call after a failed set-up too.
void pinModulesLoadedSince(const std::vector<std::string>& before);

}  // namespace engine::platform::detail
