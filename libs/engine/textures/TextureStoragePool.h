#pragma once

// GL texture storage kept for reuse. When a texture goes, its GL name and
// level-0 storage wait here, and the next texture of the same size, format and
// type fills that storage in place (glTexSubImage2D) instead of having the GL
// allocate new storage (glTexImage2D). The pool is small and bounded by count
// and bytes; the storage kept longest is deleted first. The names belong to
// the context that was current when they were kept: the pool is emptied when
// the texture cache is purged, and forgotten when that context closes or
// another one becomes current (the GL surfaces report both). Main thread only.

#include <cstddef>

#include "platform/CCGL.h"

namespace engine {

/// What a texture's storage holds: level 0 only, width x height pixels of
/// format (also the internal format, as in GL ES 2.0) and type.
struct TextureStorageShape {
    unsigned int width = 0;
    unsigned int height = 0;
    GLenum format = 0;
    GLenum type = 0;

    /// Bytes of the pixels; 0 for a format or type it does not know.
    std::size_t bytes() const;
    bool operator==(const TextureStorageShape& other) const {
        return width == other.width && height == other.height && format == other.format && type == other.type;
    }
};

class TextureStoragePool {
public:
    static constexpr std::size_t kMaxCount = 16;
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
    /// Smaller storage (a short text's) costs the GL little to make anew;
    /// keeping it would only push out the sheets worth keeping.
    static constexpr std::size_t kMinBytes = 16 * 1024;

    /// Keeps the storage of name (a texture of that shape, no longer used by
    /// anyone) for a later texture. Storage of an unknown shape, smaller than
    /// kMinBytes or larger than kMaxBytes is deleted at once; otherwise the
    /// storage kept longest is deleted until the pool is within its bounds.
    static void keep(GLuint name, const TextureStorageShape& shape);
    /// Takes a kept name whose storage has exactly that shape out of the
    /// pool; 0 when none has. Its filter and wrap are whatever its last
    /// owner left: the taker sets its own.
    [[nodiscard]] static GLuint take(const TextureStorageShape& shape);
    /// Deletes every kept name (their context must be current).
    static void empty();
    /// A GL context was made current; `context` is any token unique to it
    /// while it is open (its surface). Storage kept from another context is
    /// dropped without a GL call: its names mean nothing in this one.
    static void contextMadeCurrent(const void* context);
    /// The context of that token closed: storage kept from it is dropped
    /// without a GL call (its names went with it).
    static void contextClosed(const void* context);

    /// The names kept now, and the bytes of their pixels.
    static std::size_t count();
    static std::size_t bytes();
};

}  // namespace engine
