/*
 * Fills a table of libtiff function pointers from a shared object at run time, and hands the table
 * out only when the whole lookup succeeded.
 */
#include "platform/linux/image/TiffLibrary.h"

#include "platform/linux/SharedObject.h"

namespace engine::platform {

const char* const TiffLibrary::kSoname = "libtiff.so.6";

const TiffLibrary* TiffLibrary::shared(std::string* error) {
    return engine::platform::SharedObject::once<TiffLibrary>(kSoname, error);
}

std::unique_ptr<TiffLibrary> TiffLibrary::open(const char* soname, std::string& error) {
    engine::platform::SharedObject object;
    if (!object.open(soname, error)) return nullptr;
    auto library = std::make_unique<TiffLibrary>();
#define RESOLVE_ENTRY_POINT(name) \
    library->name = reinterpret_cast<decltype(library->name)>(object.symbol("" #name));
    // No pointer is tested on its own; complete() gives one verdict after the whole table is
    // looked up.
    ENGINE_TIFF_ENTRY_POINTS(RESOLVE_ENTRY_POINT)
#undef RESOLVE_ENTRY_POINT
    if (!object.complete(error)) return nullptr;
    return library;
}

}  // namespace engine::platform
