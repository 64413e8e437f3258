#include "platform/linux/image/TiffLibrary.h"

#include <dlfcn.h>

namespace engine::platform {

const char* const TiffLibrary::kSoname = "libtiff.so.6";

const TiffLibrary* TiffLibrary::shared(std::string* error) {
    struct Opened {
        std::unique_ptr<TiffLibrary> library;
        std::string error;
    };
    static const Opened opened = [] {
        Opened result;
        result.library = open(kSoname, result.error);
        return result;
    }();
    if (!opened.library && error) *error = opened.error;
    return opened.library.get();
}

std::unique_ptr<TiffLibrary> TiffLibrary::open(const char* soname, std::string& error) {
    // Local: nothing else resolves symbols against libtiff or what it loads.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    auto library = std::make_unique<TiffLibrary>();
    const char* missing = nullptr;
#define ENGINE_TIFF_RESOLVE_ENTRY_POINT(name)                                                 \
    library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, #name));          \
    if (!library->name && !missing) missing = #name;
    ENGINE_TIFF_ENTRY_POINTS(ENGINE_TIFF_RESOLVE_ENTRY_POINT)
#undef ENGINE_TIFF_RESOLVE_ENTRY_POINT
    if (missing) {
        error = std::string(soname) + " has no " + missing;
        // Its own reference goes; a library the program already holds stays.
        dlclose(handle);
        return nullptr;
    }
    return library;
}

}  // namespace engine::platform
