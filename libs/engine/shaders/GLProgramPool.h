#pragma once

// Linked GL programs kept for reuse. When a program built from sources goes
// (its cache was purged, its director ended), its GL program waits here under
// its sources and attribute locations, and the next program built from the
// same ones takes it instead of having the GL compile and link anew. With the
// software GL driver this matters: it compiles a program's machine code again
// for every new program object, and a process that starts many directors on
// one context (a test program) spent most of its time doing so.
//
// A program comes back as a newly linked one would: bound, every uniform
// zero. The pool is small and bounded by count; the program kept longest is
// deleted first. The names belong to the context that was current when they
// were kept: they are forgotten when that context closes or another one
// becomes current (the GL surfaces report both). Main thread only.

#include <cstddef>
#include <string>

#include "platform/CCGL.h"

namespace engine {

class GLProgramPool {
public:
    static constexpr std::size_t kMaxCount = 32;

    /// Keeps program, linked from what `key` names and used by no one any
    /// more, for a later program of the same key; the program kept longest
    /// is deleted when the pool is full.
    static void keep(std::string key, GLuint program);
    /// Takes a kept program of exactly that key out of the pool, bound and
    /// with every uniform zero; 0 when none is kept.
    [[nodiscard]] static GLuint take(const std::string& key);
    /// Deletes every kept program (their context must be current).
    static void empty();
    /// A GL context was made current; `context` is any token unique to it
    /// while it is open (its surface). Programs kept from another context
    /// are dropped without a GL call: their names mean nothing in this one.
    static void contextMadeCurrent(const void* context);
    /// The context of that token closed: programs kept from it are dropped
    /// without a GL call (their names went with it).
    static void contextClosed(const void* context);

    /// The programs kept now.
    static std::size_t count();
};

}  // namespace engine
