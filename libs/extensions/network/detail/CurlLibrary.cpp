/*
 * Loads libcurl at run time and fills a table of function pointers from it. open() only resolves
 * the symbols; shared() goes through SetUpCurl, which adds the global set-up.
 */
#include "network/detail/CurlLibrary.h"

#include "platform/linux/SharedObject.h"

namespace engine {
namespace extension {

const char* const CurlLibrary::kSoname = "libcurl.so.4";

namespace {

/// libcurl opened and set up for the process: curl_global_init runs once,
/// with the library.
struct SetUpCurl {
    static std::unique_ptr<CurlLibrary> open(const char* soname, std::string& error) {
        std::unique_ptr<CurlLibrary> library = CurlLibrary::open(soname, error);
        if (!library) return nullptr;
        // Called through the resolved table, so it has to follow a successful open().
        const CURLcode code = library->global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) {
            error = std::string(soname) + " cannot set itself up: " + library->easy_strerror(code);
            return nullptr;
        }
        return library;
    }
};

}  // namespace

const CurlLibrary* CurlLibrary::shared(std::string* error) {
    return engine::platform::SharedObject::once<CurlLibrary, SetUpCurl>(kSoname, error);
}

std::unique_ptr<CurlLibrary> CurlLibrary::open(const char* soname, std::string& error) {
    engine::platform::SharedObject object;
    if (!object.open(soname, error)) return nullptr;
    auto library = std::make_unique<CurlLibrary>();
// For easy_init this looks up "curl_easy_init" and casts it to the type of the field easy_init.
#define RESOLVE_ENTRY_POINT(name) \
    library->name = reinterpret_cast<decltype(library->name)>(object.symbol("curl_" #name));
    // Every name is looked up first; complete() is then asked once for the whole table.
    ENGINE_CURL_ENTRY_POINTS(RESOLVE_ENTRY_POINT)
#undef RESOLVE_ENTRY_POINT
    if (!object.complete(error)) return nullptr;
    return library;
}

}  // namespace extension
}  // namespace engine
