#include "network/detail/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace extension {

const char* const CurlLibrary::kSoname = "libcurl.so.4";

const CurlLibrary* CurlLibrary::shared(std::string* error) {
    struct Opened {
        std::unique_ptr<CurlLibrary> library;
        std::string error;
    };
    static const Opened opened = [] {
        Opened result;
        result.library = open(kSoname, result.error);
        if (result.library) {
            const CURLcode code = result.library->global_init(CURL_GLOBAL_DEFAULT);
            if (code != CURLE_OK) {
                result.error = std::string(kSoname) + " cannot set itself up: " + result.library->easy_strerror(code);
                result.library.reset();
            }
        }
        return result;
    }();
    if (!opened.library && error) *error = opened.error;
    return opened.library.get();
}

std::unique_ptr<CurlLibrary> CurlLibrary::open(const char* soname, std::string& error) {
    // Local: nothing else resolves symbols against libcurl or what it loads.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    auto library = std::make_unique<CurlLibrary>();
    const char* missing = nullptr;
#define ENGINE_CURL_RESOLVE_ENTRY_POINT(name)                                                     \
    library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, "curl_" #name));      \
    if (!library->name && !missing) missing = "curl_" #name;
    ENGINE_CURL_ENTRY_POINTS(ENGINE_CURL_RESOLVE_ENTRY_POINT)
#undef ENGINE_CURL_RESOLVE_ENTRY_POINT
    if (missing) {
        error = std::string(soname) + " has no " + missing;
        // Its own reference goes; a library the program already holds stays.
        dlclose(handle);
        return nullptr;
    }
    return library;
}

}  // namespace extension
}  // namespace engine
