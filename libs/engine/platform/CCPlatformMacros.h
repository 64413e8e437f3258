#pragma once

// Programmer-error checks. CCAssert(cond, msg) calls the installed handler when
// cond is false; the default handler logs the failure and, in builds without
// NDEBUG, aborts. Tests install a handler that records instead. A failed check
// returns to the caller, which then takes its documented failure path.

#include <cstdlib>

#include "platform/CCCommon.h"

namespace engine {

/// Receives a failed check: the condition's text, the message (never null),
/// and where it was written.
using CCAssertHandler = void (*)(const char* condition, const char* message, const char* file,
                                 int line);

namespace detail {
inline void defaultAssertHandler(const char* condition, const char* message, const char* file,
                                 int line) {
    CCLog("Assert failed: %s (%s) at %s:%d", message, condition, file, line);
#ifndef NDEBUG
    std::abort();
#endif
}
inline CCAssertHandler g_assertHandler = &defaultAssertHandler;
}  // namespace detail

/// Installs a handler for failed checks and answers the previous one; null
/// restores the default. Main thread only.
inline CCAssertHandler CCSetAssertHandler(CCAssertHandler handler) {
    CCAssertHandler previous = detail::g_assertHandler;
    detail::g_assertHandler = handler ? handler : &detail::defaultAssertHandler;
    return previous;
}

inline void CCAssertFailed(const char* condition, const char* message, const char* file,
                           int line) {
    detail::g_assertHandler(condition, message ? message : "", file, line);
}

}  // namespace engine

#define CCAssert(cond, msg)                                                  \
    do {                                                                     \
        if (!(cond)) ::engine::CCAssertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (0)
