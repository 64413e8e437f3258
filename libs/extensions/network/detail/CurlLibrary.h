#pragma once

// libcurl, opened at the first HTTP transfer instead of at program start: a
// program that never makes a request (a fight played from a file, a run with
// no server) does not load libcurl nor the TLS, Kerberos, LDAP, SSH and
// streaming libraries it needs, which made up a third of the client's shared
// libraries. The curl headers give the types; the entry points come from the
// library through the table below.

#include <curl/curl.h>

#include <memory>
#include <string>

/// The libcurl entry points the HTTP client calls, by their names without "curl_".
#define ENGINE_CURL_ENTRY_POINTS(X) \
    X(easy_cleanup)                 \
    X(easy_getinfo)                 \
    X(easy_init)                    \
    X(easy_perform)                 \
    X(easy_setopt)                  \
    X(easy_strerror)                \
    X(free)                         \
    X(global_init)                  \
    X(slist_append)                 \
    X(slist_free_all)               \
    X(url)                          \
    X(url_cleanup)                  \
    X(url_get)                      \
    X(url_set)

namespace engine {
namespace extension {

class CurlLibrary {
public:
    /// The shared object's name the process opens.
    static const char* const kSoname;

    /// The process's libcurl, opened and globally set up on the first call
    /// (later callers wait for it) and kept until exit. Null when it cannot be
    /// opened, lacks an entry point or fails its set-up; the reason then goes
    /// to `error` when given (every later call reports the same reason
    /// without trying again).
    static const CurlLibrary* shared(std::string* error = nullptr);

    /// Opens the shared object `soname` and resolves every entry point, with
    /// no global set-up. Null, with the reason in `error`, when the object
    /// cannot be opened or one entry point is missing. The object is never
    /// closed.
    static std::unique_ptr<CurlLibrary> open(const char* soname, std::string& error);

#define ENGINE_CURL_DECLARE_ENTRY_POINT(name) decltype(&::curl_##name) name = nullptr;
    ENGINE_CURL_ENTRY_POINTS(ENGINE_CURL_DECLARE_ENTRY_POINT)
#undef ENGINE_CURL_DECLARE_ENTRY_POINT
};

}  // namespace extension
}  // namespace engine
