/*
 * Checks that a released texture's GL storage waits in a pool and is refilled by the next texture
 * of the same size and format instead of being allocated anew. The reuse tests go through
 * CCTexture2D: texture() makes one, drop() releases it so that its storage enters the pool, and
 * the next texture() may take it. The limits are tested by calling keep() and take() directly. A
 * name given to keep() belongs to the pool, a taken one to the taker. The pool is static state
 * tied to the current GL context, so cases that leave storage behind empty it.
 */
#include "textures/TextureStoragePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "platform/CCConfiguration.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "platform/linux/gl/GLSurface.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"
#include "support/TempDirs.h"
#include "support/TextureFiles.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using engine::CCTexture2D;
using engine::TextureStoragePool;
using engine::TextureStorageShape;
using engine::platform::GLCall;
using engine::platform::GLCallCounter;

namespace {

using Pixels = std::vector<std::uint8_t>;

/// Opaque RGBA pixels, each texel different, seeded so two images differ.
Pixels pattern(unsigned width, unsigned height, std::uint8_t seed) {
    // The bytes wrap at 256, so colours recur every 256 texels, but neighbours differ. Another
    // seed changes red and green at each index: seed 10 starts with (10, 30, 255, 255), seed 99
    // with (99, 41, 255, 255).
    Pixels rgba;
    for (unsigned i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(seed + i), static_cast<std::uint8_t>(seed * 3 + i * 7),
                                 static_cast<std::uint8_t>(255 - i), 255});
    }
    return rgba;
}

// Every test starts with an empty pool (HeadlessGLTest's set-up).
class TextureStoragePoolTest : public testsupport::HeadlessGLTest {
protected:
    void TearDown() override {
        // Releasing comes before emptying, because a released texture puts its storage into the
        // pool and would otherwise leave it there for later.
        for (CCTexture2D* texture : textures_) texture->release();
        TextureStoragePool::empty();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCConfiguration::purgeConfiguration();
    }

    /// A texture of pixels (RGBA8888, width x height), owned by the test
    /// until dropped.
    CCTexture2D* texture(const Pixels& rgba, unsigned width, unsigned height,
                         engine::CCTexture2DPixelFormat format = engine::kCCTexture2DPixelFormat_RGBA8888) {
        auto* made = new CCTexture2D;
        // Empty pixels become a null pointer, which asks for storage without contents. pattern()
        // gives 4 bytes a texel, enough for the smaller formats too, which just read fewer of
        // them.
        made->initWithData(rgba.empty() ? nullptr : rgba.data(), format, width, height,
                           engine::CCSize(static_cast<float>(width), static_cast<float>(height)));
        textures_.push_back(made);
        return made;
    }

    /// Releases a texture made by texture(); its storage goes to the pool.
    void drop(CCTexture2D* made) {
        for (auto it = textures_.begin(); it != textures_.end(); ++it) {
            if (*it == made) {
                // Taken off the list before the release, so that tear-down does not release it a
                // second time. The erase invalidates the iterator, hence the return; a texture
                // that is not on the list is left alone.
                textures_.erase(it);
                made->release();
                return;
            }
        }
    }

    /// Every pixel of an RGBA8888 texture, read back through a framebuffer.
    static Pixels readBack(const CCTexture2D& made) {
        return testsupport::readTexturePixels(made.getName(), static_cast<int>(made.getPixelsWide()),
                                              static_cast<int>(made.getPixelsHigh()));
    }

    static GLint parameter(GLuint name, GLenum which) {
        // Binds through the engine's state cache and not with a raw GL call, so the cache still
        // knows which texture is bound afterwards.
        engine::ccGLBindTexture2D(name);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        return value;
    }

    /// A GL texture object (bound once, so GL knows the name) for the pool's own tests.
    static GLuint textureObject() {
        GLuint name = 0;
        glGenTextures(1, &name);
        engine::ccGLBindTexture2D(name);
        return name;
    }

    // Owns one reference to each texture made by texture() and not yet dropped.
    std::vector<CCTexture2D*> textures_;
};

// 128 * 64 * 4 = 32768 bytes, above the least size the pool accepts.
constexpr TextureStorageShape kRgba128x64{128, 64, GL_RGBA, GL_UNSIGNED_BYTE};

}  // namespace

TEST_F(TextureStoragePoolTest, AReleasedTexturesStorageIsFilledInPlaceByTheNextOfItsShape) {
    CCTexture2D* first = texture(pattern(128, 64, 10), 128, 64);
    const GLuint name = first->getName();
    drop(first);
    EXPECT_EQ(TextureStoragePool::count(), 1u);
    EXPECT_EQ(TextureStoragePool::bytes(), kRgba128x64.bytes());
    EXPECT_EQ(glIsTexture(name), GL_TRUE) << "kept, not deleted";

    const Pixels second = pattern(128, 64, 99);
    // Started after the first texture was made and dropped, so its upload is not counted.
    GLCallCounter calls;
    CCTexture2D* next = texture(second, 128, 64);
    EXPECT_EQ(calls.count(GLCall::TexImage2D), 0u) << "no new storage";
    EXPECT_EQ(calls.count(GLCall::TexSubImage2D), 1u);
    EXPECT_EQ(next->getName(), name);
    EXPECT_EQ(TextureStoragePool::count(), 0u);
    EXPECT_EQ(TextureStoragePool::bytes(), 0u);
    EXPECT_EQ(readBack(*next), second) << "the new pixels, none of the old";
}

// The pool matches on width, height, format and type together. The last case has the right shape
// but no pixels: reused storage would still show the old image, so a new one must be allocated.
TEST_F(TextureStoragePoolTest, StorageOfAnotherShapeIsNotTaken) {
    struct Case {
        const char* what;
        unsigned width;
        unsigned height;
        engine::CCTexture2DPixelFormat format;
        bool withPixels;
    };
    const Case cases[] = {
        {"wider", 256, 64, engine::kCCTexture2DPixelFormat_RGBA8888, true},
        {"taller", 128, 128, engine::kCCTexture2DPixelFormat_RGBA8888, true},
        {"same size, 16-bit format", 128, 64, engine::kCCTexture2DPixelFormat_RGBA4444, true},
        {"same size, 3 bytes a pixel", 128, 64, engine::kCCTexture2DPixelFormat_RGB888, true},
        {"same shape, no pixels to fill it with", 128, 64, engine::kCCTexture2DPixelFormat_RGBA8888, false},
    };
    for (const Case& c : cases) {
        CCTexture2D* kept = texture(pattern(128, 64, 1), 128, 64);
        const GLuint keptName = kept->getName();
        drop(kept);
        ASSERT_EQ(TextureStoragePool::count(), 1u) << c.what;

        GLCallCounter calls;
        CCTexture2D* other = texture(c.withPixels ? pattern(c.width, c.height, 2) : Pixels{}, c.width, c.height,
                                     c.format);
        EXPECT_EQ(calls.count(GLCall::TexImage2D), 1u) << c.what;
        EXPECT_EQ(calls.count(GLCall::TexSubImage2D), 0u) << c.what;
        EXPECT_NE(other->getName(), keptName) << c.what;
        EXPECT_EQ(TextureStoragePool::count(), 1u) << c.what << ": the kept storage waits on";
        // This storage enters the pool as well, beside the kept one. Emptying it lets the next
        // case start from zero, which its count of 1 depends on.
        drop(other);
        TextureStoragePool::empty();
    }
}

TEST_F(TextureStoragePoolTest, ReusedStorageSamplesLinearAndClampsWhateverItsLastOwnerSet) {
    CCTexture2D* first = texture(pattern(128, 64, 3), 128, 64);
    first->setAliasTexParameters();
    // The raw calls below act on whatever is bound, so the texture has to be bound first. They set
    // the wrap modes behind the engine's back, which shows that reuse resets the GL's own state
    // and not just the flags the texture object keeps.
    engine::ccGLBindTexture2D(first->getName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    const GLuint name = first->getName();
    drop(first);

    CCTexture2D* next = texture(pattern(128, 64, 4), 128, 64);
    ASSERT_EQ(next->getName(), name);
    EXPECT_EQ(parameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_FALSE(next->isAliasTexParameters());
    EXPECT_FALSE(next->samplesNearest());
}

// A texture loaded from a PVR file: one plain level is storage like any
// other; mipmap levels are not kept (the next texture fills level 0 only).
TEST_F(TextureStoragePoolTest, OnlyASingleLevelOfAPvrTextureIsKept) {
    struct Case {
        const char* what;
        testsupport::Bytes levels;
        bool kept;
    };
    // 64 * 64 * 4 = 16384 bytes make one level, and 4096 more make a second one of 32x32. The
    // first case must therefore delete its name on release, the second must pool it.
    const Case cases[] = {
        {"64x64 and 32x32 levels", testsupport::Bytes(64 * 64 * 4 + 32 * 32 * 4, 9), false},
        {"one 64x64 level", testsupport::Bytes(64 * 64 * 4, 9), true},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        const std::string path =
            dir.write("sheet.pvr", testsupport::toString(testsupport::encodePVRv2(64, 64, 0x12, c.levels)));
        auto* loaded = new CCTexture2D;
        ASSERT_TRUE(loaded->initWithPVRFile(path.c_str())) << c.what;
        const GLuint name = loaded->getName();
        loaded->release();
        EXPECT_EQ(TextureStoragePool::count(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(glIsTexture(name), c.kept ? GL_TRUE : GL_FALSE) << c.what;
        // With nothing in the pool there is no reuse to check.
        if (!c.kept) continue;

        const Pixels rgba = pattern(64, 64, 8);
        CCTexture2D* next = texture(rgba, 64, 64);
        EXPECT_EQ(next->getName(), name) << c.what;
        EXPECT_EQ(readBack(*next), rgba) << c.what;
        drop(next);
        TextureStoragePool::empty();
    }
}

TEST_F(TextureStoragePoolTest, ThePoolKeepsAtMostItsCountAndDeletesTheOldestFirst) {
    std::vector<GLuint> names;
    // The <= makes one more name than the pool holds, so the last keep() pushes out names[0] and
    // nothing else. The shape is small enough for the count, not the bytes, to be the limit
    // reached.
    for (std::size_t i = 0; i <= TextureStoragePool::kMaxCount; ++i) {
        names.push_back(textureObject());
        // These names have no storage at all; the pool goes by the shape it is told.
        TextureStoragePool::keep(names.back(), kRgba128x64);
    }
    EXPECT_EQ(TextureStoragePool::count(), TextureStoragePool::kMaxCount);
    EXPECT_EQ(TextureStoragePool::bytes(), TextureStoragePool::kMaxCount * kRgba128x64.bytes());
    EXPECT_EQ(glIsTexture(names.front()), GL_FALSE) << "the oldest was deleted";
    EXPECT_EQ(glIsTexture(names[1]), GL_TRUE);
    EXPECT_EQ(TextureStoragePool::take(kRgba128x64), names.back()) << "the newest is taken first";
    // take() handed the name over, so the test has to delete it. The names still kept go when
    // tear-down empties the pool.
    glDeleteTextures(1, &names.back());
}

TEST_F(TextureStoragePoolTest, ThePoolKeepsAtMostItsBytes) {
    // 4 MB each: four fill the pool.
    const TextureStorageShape sheet{1024, 1024, GL_RGBA, GL_UNSIGNED_BYTE};
    ASSERT_EQ(TextureStoragePool::kMaxBytes, 4 * sheet.bytes());
    std::vector<GLuint> names;
    // The fifth sheet would make 20 MB, so the first is deleted to get back to 16 MB.
    for (int i = 0; i < 5; ++i) {
        names.push_back(textureObject());
        TextureStoragePool::keep(names.back(), sheet);
    }
    EXPECT_EQ(TextureStoragePool::count(), 4u);
    EXPECT_EQ(TextureStoragePool::bytes(), TextureStoragePool::kMaxBytes);
    EXPECT_EQ(glIsTexture(names.front()), GL_FALSE);

    const GLuint huge = textureObject();
    // 2048 * 2049 * 4 is 8192 bytes more than the whole pool. Making room for it would throw out
    // the four sheets for nothing, so they must survive.
    TextureStoragePool::keep(huge, TextureStorageShape{2048, 2049, GL_RGBA, GL_UNSIGNED_BYTE});
    EXPECT_EQ(glIsTexture(huge), GL_FALSE) << "storage larger than the pool is deleted at once";
    EXPECT_EQ(TextureStoragePool::count(), 4u) << "and costs the pool nothing";
    const GLuint small = textureObject();
    // 64 * 63 * 4 = 16128 bytes is just too small, while the 16384 bytes of the 64x64 PVR level
    // above are kept.
    TextureStoragePool::keep(small, TextureStorageShape{64, 63, GL_RGBA, GL_UNSIGNED_BYTE});
    EXPECT_EQ(glIsTexture(small), GL_FALSE) << "storage below kMinBytes is not worth keeping";
    const GLuint unknown = textureObject();
    TextureStoragePool::keep(unknown, TextureStorageShape{4, 4, GL_RGBA, GL_FLOAT});
    EXPECT_EQ(glIsTexture(unknown), GL_FALSE) << "a shape of unknown size is not kept";
}

TEST_F(TextureStoragePoolTest, PurgingTheTextureCacheDeletesTheKeptStorage) {
    using Purge = void (*)();
    struct Case {
        const char* what;
        Purge purge;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. Setting hooks
    // returns the former ones, so the second case swaps in empty hooks to get hold of the real
    // ones and puts them back before calling.
    const Case cases[] = {
        {"the cache purged", [] { engine::CCTextureCache::purgeSharedTextureCache(); }},
        {"short of memory",
         [] {
             // The hook the director's purgeCachedData calls while a view is set.
             const engine::CCSharedCacheHooks hooks = engine::CCDirector::setSharedCacheHooks(
                 engine::CCSharedCache::TextureCache, engine::CCSharedCacheHooks{});
             engine::CCDirector::setSharedCacheHooks(engine::CCSharedCache::TextureCache, hooks);
             ASSERT_NE(hooks.purgeCachedData, nullptr);
             hooks.purgeCachedData();
         }},
    };
    for (const Case& c : cases) {
        // The first case destroys the shared cache, so each case asks for it again before purging.
        // The texture below is not in that cache; only its pooled storage is at stake.
        engine::CCTextureCache::sharedTextureCache();
        CCTexture2D* first = texture(pattern(128, 64, 5), 128, 64);
        const GLuint name = first->getName();
        drop(first);
        ASSERT_EQ(TextureStoragePool::count(), 1u) << c.what;
        c.purge();
        EXPECT_EQ(TextureStoragePool::count(), 0u) << c.what;
        EXPECT_EQ(TextureStoragePool::bytes(), 0u) << c.what;
        EXPECT_EQ(glIsTexture(name), GL_FALSE) << c.what;
    }
}

// GL names are numbers that mean something only in their own context: the same number may be
// another texture elsewhere, or none. On a context change the pool must therefore forget its names
// without deleting them, which is why the first texture still exists at the end.
TEST_F(TextureStoragePoolTest, AnotherContextNeverTakesStorageKeptFromThisOne) {
    CCTexture2D* first = texture(pattern(128, 64, 6), 128, 64);
    const GLuint name = first->getName();
    drop(first);
    ASSERT_EQ(TextureStoragePool::count(), 1u);
    // Shader programs are per context too: none is shared across the switch.
    engine::CCShaderCache::purgeSharedShaderCache();
    {
        engine::platform::GLSurfaceOptions options;
        options.width = 16;
        options.height = 16;
        auto other = engine::platform::createHeadlessGLSurface(options);
        ASSERT_NE(other, nullptr);
        // The state cache still remembers the bindings of the previous context, so it is reset
        // after each switch; otherwise a bind could be skipped as already done.
        engine::ccGLInvalidateStateCache();
        EXPECT_EQ(TextureStoragePool::count(), 0u) << "forgotten when another context became current";

        GLCallCounter calls;
        CCTexture2D* there = texture(pattern(128, 64, 7), 128, 64);
        EXPECT_EQ(calls.count(GLCall::TexImage2D), 1u);
        // Dropped while its own context is current, so that tear-down does not release it under
        // the first one.
        drop(there);
        EXPECT_EQ(TextureStoragePool::count(), 1u);
        // Purged inside the block, while the context that owns these programs is still current.
        engine::CCShaderCache::purgeSharedShaderCache();
    }
    EXPECT_EQ(TextureStoragePool::count(), 0u) << "forgotten when its context closed";

    ASSERT_TRUE(surface().makeCurrent());
    engine::ccGLInvalidateStateCache();
    EXPECT_EQ(glIsTexture(name), GL_TRUE) << "still this context's own texture";
    // The pool has forgotten this name and no texture object owns it, so the test deletes it.
    glDeleteTextures(1, &name);
}
