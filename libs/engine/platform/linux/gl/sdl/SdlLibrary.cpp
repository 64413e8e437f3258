#include "platform/linux/gl/sdl/SdlLibrary.h"

#include <dlfcn.h>

namespace engine::platform {

const char* const SdlLibrary::kSoname = "libSDL2-2.0.so.0";

const SdlLibrary* SdlLibrary::shared(std::string* error) {
    struct Opened {
        std::unique_ptr<SdlLibrary> library;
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

std::unique_ptr<SdlLibrary> SdlLibrary::open(const char* soname, std::string& error) {
    // Local: nothing else resolves symbols against SDL or what it loads.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    auto library = std::make_unique<SdlLibrary>();
    const char* missing = nullptr;
#define ENGINE_SDL_RESOLVE_ENTRY_POINT(name)                                                      \
    library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, "SDL_" #name));       \
    if (!library->name && !missing) missing = "SDL_" #name;
    ENGINE_SDL_ENTRY_POINTS(ENGINE_SDL_RESOLVE_ENTRY_POINT)
#undef ENGINE_SDL_RESOLVE_ENTRY_POINT
    if (missing) {
        error = std::string(soname) + " has no " + missing;
        // Its own reference goes; a library the program already holds stays.
        dlclose(handle);
        return nullptr;
    }
    return library;
}

}  // namespace engine::platform
