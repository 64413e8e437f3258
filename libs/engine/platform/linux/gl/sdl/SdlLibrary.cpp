/*
 * Opens an SDL2 shared object at run time and fills one function pointer per row of the
 * entry-point table, for the whole process or for one caller.
 */
#include "platform/linux/gl/sdl/SdlLibrary.h"

#include "platform/linux/SharedObject.h"

namespace engine::platform {

const char* const SdlLibrary::kSoname = "libSDL2-2.0.so.0";

const SdlLibrary* SdlLibrary::shared(std::string* error) {
    return engine::platform::SharedObject::once<SdlLibrary>(kSoname, error);
}

std::unique_ptr<SdlLibrary> SdlLibrary::open(const char* soname, std::string& error) {
    engine::platform::SharedObject object;
    if (!object.open(soname, error)) return nullptr;
    auto library = std::make_unique<SdlLibrary>();
#define RESOLVE_ENTRY_POINT(name) \
    library->name = reinterpret_cast<decltype(library->name)>(object.symbol("SDL_" #name));
    ENGINE_SDL_ENTRY_POINTS(RESOLVE_ENTRY_POINT)
#undef RESOLVE_ENTRY_POINT
    if (!object.complete(error)) return nullptr;
    return library;
}

}  // namespace engine::platform
