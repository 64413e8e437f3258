#include "platform/linux/gl/detail/GLDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

namespace engine::platform::detail {

std::vector<std::string> loadedModules() {
    std::vector<std::string> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The program itself has an empty name and is never unloaded.
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &modules);
    return modules;
}

void pinModulesLoadedSince(const std::vector<std::string>& before) {
    // Collected first: dlopen must not run inside dl_iterate_phdr's walk,
    // which holds the loader's lock.
    for (const std::string& path : loadedModules()) {
        if (std::find(before.begin(), before.end(), path) != before.end()) {
            continue;
        }
        // RTLD_NOLOAD finds the loaded object without loading anything;
        // RTLD_NODELETE makes every later dlclose, this one included, leave it
        // mapped.
        if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(handle);
        }
    }
}

}  // namespace engine::platform::detail
