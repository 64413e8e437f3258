/*
 * Tests the shared texture cache with files written into a test bundle: which names lead to the
 * same texture, when pixels reach GL, what a failed load leaves behind and when textures are
 * dropped. SetUp writes an 8x4 bg.png, and the tests add other files, load them by name and
 * compare the textures they get. The pointers are borrowed from the cache, so a test that needs a
 * texture beyond a removal retains it and releases it later. TearDown purges the cache before the
 * shader cache and the configuration.
 */
#include "textures/CCTextureCache.h"

#include <gtest/gtest.h>

#include "platform/CCConfiguration.h"

#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "shaders/CCShaderCache.h"
#include "support/FileUtilsRoots.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"
#include "textures/TextureStoragePool.h"

using engine::CCTexture2D;
using engine::CCTextureCache;

namespace {

class TextureCache : public testsupport::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        roots_.bundle.write("bg.png", testsupport::toString(testsupport::encodeTestPngRgba(
                                          8, 4, testsupport::solidRgba(8, 4, 1, 2, 3, 255))));
    }
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCConfiguration::purgeConfiguration();
    }

    // Asked for anew on each call, so no test keeps a pointer to a cache that has been purged.
    static CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }

    // A member, so the folder is there before SetUp writes into it and is still there during
    // TearDown.
    testsupport::FileUtilsRoots roots_;
};

}  // namespace

TEST_F(TextureCache, SameImageTwiceGivesTheSameTexture) {
    CCTexture2D* first = cache()->addImage("bg.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 8u);
    EXPECT_EQ(cache()->addImage("bg.png"), first);
    // The full path and the bare name have to lead to one entry, or the same file would be loaded
    // twice.
    EXPECT_EQ(cache()->addImage((roots_.bundle.path() + "bg.png").c_str()), first);
    // Three requests leave one reference, the cache's own: addImage does not retain for its
    // caller.
    EXPECT_EQ(first->retainCount(), 1u);
}

TEST_F(TextureCache, APngTextureHasItsSizesAtOnceAndItsPixelsWhenFirstDrawn) {
    CCTexture2D* texture = cache()->addImage("bg.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isUploadPending());
    EXPECT_EQ(texture->getPixelsWide(), 8u);
    EXPECT_EQ(texture->getPixelsHigh(), 4u);
    EXPECT_TRUE(texture->hasPremultipliedAlpha()) << "RGBA rows, as decoding them tells";
    // Asking for the name uploads the pixels, which ends the pending state.
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_FALSE(texture->isUploadPending());
}

TEST_F(TextureCache, UnusedTexturesAreDroppedAndLoadedAgainAsNewObjects) {
    CCTexture2D* kept = cache()->addImage("bg.png");
    ASSERT_NE(kept, nullptr);
    // Large enough for its storage to be kept for reuse.
    roots_.bundle.write("other.jpg", testsupport::toString(testsupport::encodeTestJpeg(
                                         96, 64, testsupport::Bytes(96 * 64 * 3, 90))));
    CCTexture2D* unused = cache()->addImage("other.jpg");
    ASSERT_NE(unused, nullptr);
    // Noted now because the texture is gone after the removal below; the GL name is then the only
    // way to recognise its storage.
    const GLuint unusedName = unused->getName();
    // The extra reference makes bg.png count as used; other.jpg has only the cache's reference and
    // is dropped.
    kept->retain();

    EXPECT_EQ(cache()->textureForKey("other.jpg"), unused);
    cache()->removeUnusedTextures();
    EXPECT_EQ(engine::TextureStoragePool::count(), 1u) << "the dropped texture's storage is kept for reuse";
    EXPECT_EQ(cache()->textureForKey("other.jpg"), nullptr) << "looking up loads nothing";
    EXPECT_EQ(cache()->textureForKey("bg.png"), kept);
    EXPECT_EQ(cache()->addImage("bg.png"), kept);
    CCTexture2D* again = cache()->addImage("other.jpg");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getName(), unusedName) << "loaded again into the storage it left";
    // Storage that is taken again leaves the pool, so it cannot be given to two textures.
    EXPECT_EQ(engine::TextureStoragePool::count(), 0u);

    // A purged cache leaves no storage behind.
    CCTextureCache::purgeSharedTextureCache();
    EXPECT_EQ(glIsTexture(unusedName), GL_FALSE) << "the dropped texture's GL name is deleted";
    // The purge gave up the cache's reference; this is the test's own.
    kept->release();
}

TEST_F(TextureCache, MissingOrUndecodableFilesGiveNullAndCacheNothing) {
    testsupport::LogCapture log;
    EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_EQ(cache()->addImage(nullptr), nullptr);
    roots_.bundle.write("broken.png", "not really a png");
    EXPECT_EQ(cache()->addImage("broken.png"), nullptr);
    const testsupport::Bytes whole = testsupport::encodeTestPngRgba(8, 8, testsupport::solidRgba(8, 8, 1, 1, 1, 1));
    // The last 30 bytes include the closing 12-byte IEND chunk and the end of what precedes it.
    roots_.bundle.write("cut.png", testsupport::toString(testsupport::Bytes(whole.begin(), whole.end() - 30)));
    EXPECT_EQ(cache()->addImage("cut.png"), nullptr) << "a cut PNG is refused before any pixel is decoded";

    // Nothing was remembered: the same name loads once the file is good.
    roots_.bundle.write("missing.png", testsupport::toString(testsupport::encodeTestPngRgba(
                                           2, 2, testsupport::solidRgba(2, 2, 9, 9, 9, 9))));
    // Clears what the file lookup may remember of the earlier miss, so the result depends on the
    // texture cache alone.
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    EXPECT_NE(cache()->addImage("missing.png"), nullptr);
}

TEST_F(TextureCache, ContentDecidesWhateverTheExtensionSays) {
    // PNG bytes under a .jpg name; the height of 5 below shows that they were read as a PNG.
    roots_.bundle.write("photo.jpg", testsupport::toString(testsupport::encodeTestPngRgba(
                                         3, 5, testsupport::solidRgba(3, 5, 0, 0, 0, 255))));
    roots_.bundle.write("noextension", testsupport::toString(testsupport::encodeTestPngRgba(
                                           6, 2, testsupport::solidRgba(6, 2, 0, 0, 0, 255))));
    roots_.bundle.write("pic.webp", testsupport::toString(testsupport::encodeTestWebpRgba(
                                        4, 2, testsupport::solidRgba(4, 2, 5, 5, 5, 5))));
    CCTexture2D* photo = cache()->addImage("photo.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getPixelsHigh(), 5u);
    ASSERT_NE(cache()->addImage("noextension"), nullptr);
    CCTexture2D* webp = cache()->addImage("pic.webp");
    ASSERT_NE(webp, nullptr);
    // The WebP has an alpha of 5 but its colours are not multiplied by it, unlike those of a PNG
    // with alpha.
    EXPECT_FALSE(webp->hasPremultipliedAlpha());
}

TEST_F(TextureCache, PvrTexturesFailCleanlyAndThePngIsLoadedInstead) {
    testsupport::LogCapture log;
    roots_.bundle.write("bg.pvr.ccz", "a compressed texture this engine cannot read yet");
    EXPECT_EQ(cache()->addPVRImage("bg.pvr.ccz"), nullptr);
    // The failed load under a similar name must not get in the way of bg.png, which SetUp wrote.
    CCTexture2D* png = cache()->addImage("bg.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getPixelsWide(), 8u);
}

TEST_F(TextureCache, RemoveAllTexturesEmptiesTheCache) {
    CCTexture2D* first = cache()->addImage("bg.png");
    ASSERT_NE(first, nullptr);
    // Keeps the first texture alive, so the second cannot be given the same address and the
    // comparison means something.
    first->retain();
    // Drops retained textures as well, where removeUnusedTextures would keep them.
    cache()->removeAllTextures();
    CCTexture2D* second = cache()->addImage("bg.png");
    EXPECT_NE(second, first);
    first->release();
}
