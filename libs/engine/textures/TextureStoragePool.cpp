/*
 * Holds GL texture names in one static, oldest-first array. Additions go to the end, eviction
 * takes the front, and take searches from the end. Single removals pass through removeAt, which
 * keeps the count and byte total in step with the entries. A change of context resets the whole
 * pool instead, without deleting its names one by one.
 */
#include "textures/TextureStoragePool.h"

#include "shaders/ccGLStateCache.h"

namespace engine {
namespace {

struct Kept {
    GLuint name = 0;
    TextureStorageShape shape;
};

/// Oldest first; a fixed array, so keeping and taking never allocate.
struct Pool {
    Kept entries[TextureStoragePool::kMaxCount];
    std::size_t count = 0;
    std::size_t bytes = 0;
};

Pool g_pool;
/// The context the kept names belong to; not owned, only compared.
const void* g_context = nullptr;

std::size_t bytesPerPixel(GLenum format, GLenum type) {
    switch (type) {
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1: return 2;
    case GL_UNSIGNED_BYTE: break;
    // A size of 0 falls under kMinBytes, so keep deletes such a texture rather than pooling it.
    default: return 0;
    }
    switch (format) {
    case GL_RGBA: return 4;
    case GL_RGB: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_ALPHA:
    case GL_LUMINANCE: return 1;
    default: return 0;
    }
}

/// Takes entry `index` out, keeping the order of the others.
GLuint removeAt(std::size_t index) {
    const Kept removed = g_pool.entries[index];
    for (std::size_t i = index + 1; i < g_pool.count; ++i) g_pool.entries[i - 1] = g_pool.entries[i];
    g_pool.entries[--g_pool.count] = Kept{};
    g_pool.bytes -= removed.shape.bytes();
    return removed.name;
}

}  // namespace

std::size_t TextureStorageShape::bytes() const {
    return std::size_t{width} * height * bytesPerPixel(format, type);
}

void TextureStoragePool::keep(GLuint name, const TextureStorageShape& shape) {
    if (name == 0) return;
    const std::size_t size = shape.bytes();
    // The upper limit also guarantees that the eviction loop below ends: an emptied pool has room
    // for any size that passes. With four 4 MiB textures kept (16 MiB), a fifth evicts the oldest
    // one.
    if (size < kMinBytes || size > kMaxBytes) {
        ccGLDeleteTexture(name);
        return;
    }
    while (g_pool.count == kMaxCount || g_pool.bytes + size > kMaxBytes) ccGLDeleteTexture(removeAt(0));
    g_pool.entries[g_pool.count++] = Kept{name, shape};
    g_pool.bytes += size;
}

GLuint TextureStoragePool::take(const TextureStorageShape& shape) {
    // The most recently kept first: its storage is the likeliest still warm.
    for (std::size_t i = g_pool.count; i-- > 0;) {
        if (g_pool.entries[i].shape == shape) return removeAt(i);
    }
    return 0;
}

void TextureStoragePool::empty() {
    while (g_pool.count > 0) ccGLDeleteTexture(removeAt(g_pool.count - 1));
}

void TextureStoragePool::contextMadeCurrent(const void* context) {
    // Making the same context current again keeps the pool.
    if (context != g_context) {
        g_pool = Pool{};
        g_context = context;
    }
}

void TextureStoragePool::contextClosed(const void* context) {
    // Closing a context other than the pool's own leaves the kept names alone.
    if (context == g_context) {
        g_pool = Pool{};
        g_context = nullptr;
    }
}

std::size_t TextureStoragePool::count() {
    return g_pool.count;
}

std::size_t TextureStoragePool::bytes() {
    return g_pool.bytes;
}

}  // namespace engine
