/*
 * Checks how PVR bytes of versions 2 and 3 become mipmap levels, a pixel format and alpha flags,
 * and how whole files become GL textures. The parsing tests hand bytes built in memory to a
 * Parser, which calls the unpack methods directly; the loading tests write files and go through
 * CCTexture2D or the texture cache. The support override is shared static state: once set, it
 * governs the later parses of a test until it is replaced or the fixture's tear-down lifts it.
 */
#include "textures/CCTexturePVR.h"

#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCPoolManager.h"
#include "platform/CCConfiguration.h"
#include "platform/CCFileUtils.h"
#include "shaders/CCShaderCache.h"
#include "support/FileUtilsRoots.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "support/TextureFiles.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using engine::CCTexture2D;
using engine::CCTexturePVR;
using engine::CCTexturePVRSupport;
using testsupport::Bytes;

namespace {

// The engine singletons and the support override outlive a single test, so tear-down resets them.
// Without that a claimed extension would leak into the next test, and the PVRTC test needs its
// first load to see what the driver really reports.
class TexturePVR : public testsupport::HeadlessGLTest {
protected:
    void TearDown() override {
        CCTexturePVR::overrideSupport(nullptr);
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCConfiguration::purgeConfiguration();
        engine::CCFileUtils::purgeFileUtils();
    }

    // Changes only what the parser believes. The GL still refuses an upload it cannot do, which
    // the PVRTC test relies on.
    static void supportAll() {
        CCTexturePVRSupport all;
        all.pvrtc = true;
        all.bgra8888 = true;
        CCTexturePVR::overrideSupport(&all);
    }

    testsupport::TempDir dir_;
};

/// A parser that only parses: owns a CCTexturePVR for unpack calls.
struct Parser {
    CCTexturePVR* pvr = new CCTexturePVR;
    // The unpack calls get a raw pointer into this buffer, so it is kept as a member: it stays
    // alive while the getters are read, and the destructor releases pvr before it goes.
    Bytes file;
    ~Parser() { pvr->release(); }
    bool v2(Bytes bytes) {
        file = std::move(bytes);
        return pvr->unpackPVRv2Data(file.data(), static_cast<unsigned>(file.size()));
    }
    bool v3(Bytes bytes) {
        file = std::move(bytes);
        return pvr->unpackPVRv3Data(file.data(), static_cast<unsigned>(file.size()));
    }
};

struct V2TypeCase {
    std::uint8_t type;
    engine::CCTexture2DPixelFormat format;
    unsigned bytesPerPixelTimes8;  // bits per pixel
};

// Letters and bits pair up by position: "rgb" with {5, 6, 5, 0} is 5 bits of red, 6 of green, 5 of
// blue and an unused fourth channel.
struct V3FormatCase {
    const char* letters;
    std::array<std::uint8_t, 4> bits;
    engine::CCTexture2DPixelFormat format;
    bool alpha;
    unsigned bitsPerPixel;
};

}  // namespace

TEST_F(TexturePVR, V2LevelsAreCutToTheDeclaredDataLength) {
    Parser p;
    // 84 bytes are 64 for 4x4, 16 for 2x2 and 4 left over. The 1x1 level is counted as 2x2, so it
    // would take 16 bytes but gets the last 4. Levels are made until the declared data length is
    // used up, so their number follows from that length.
    ASSERT_TRUE(p.v2(testsupport::encodePVRv2(4, 4, 0x12, Bytes(84, 7))));
    ASSERT_EQ(p.pvr->getNumberOfMipmaps(), 3u);
    EXPECT_EQ(p.pvr->getMipmapLength(0), 64u);
    EXPECT_EQ(p.pvr->getMipmapLength(1), 16u);
    EXPECT_EQ(p.pvr->getMipmapLength(2), 4u) << "the 1x1 level's 16 bytes are cut to what remains";
    EXPECT_EQ(p.pvr->getFormat(), engine::kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_TRUE(p.pvr->hasAlpha());
    EXPECT_FALSE(p.pvr->hasPremultipliedAlpha());
}

TEST_F(TexturePVR, V2PvrtcLevelsCountBlocks) {
    Parser p;
    // A block covers 4x4 pixels in 8 bytes, so 8x8 takes four blocks, 32 bytes. The 4x4 level
    // would need a single block but is counted as 2x2 blocks, which uses up the other 32 bytes.
    ASSERT_TRUE(p.v2(testsupport::encodePVRv2(8, 8, 0x19, Bytes(64, 1))));
    ASSERT_EQ(p.pvr->getNumberOfMipmaps(), 2u);
    EXPECT_EQ(p.pvr->getMipmapLength(0), 32u) << "2x2 blocks of 16 pixels at 4 bits";
    EXPECT_EQ(p.pvr->getMipmapLength(1), 32u) << "block counts are raised to 2";
    EXPECT_EQ(p.pvr->getFormat(), engine::kCCTexture2DPixelFormat_PVRTC4);

    Parser two;
    ASSERT_TRUE(two.v2(testsupport::encodePVRv2(16, 8, 0x18, Bytes(64, 1))));
    EXPECT_EQ(two.pvr->getMipmapLength(0), 32u) << "2x2 blocks of 32 pixels at 2 bits";
    EXPECT_EQ(two.pvr->getFormat(), engine::kCCTexture2DPixelFormat_PVRTC2);
}

TEST_F(TexturePVR, V2PixelTypesMapToEngineFormats) {
    testsupport::LogCapture log;
    const V2TypeCase cases[] = {
        {0x12, engine::kCCTexture2DPixelFormat_RGBA8888, 32},
        {0x10, engine::kCCTexture2DPixelFormat_RGBA4444, 16},
        {0x11, engine::kCCTexture2DPixelFormat_RGB5A1, 16},
        {0x13, engine::kCCTexture2DPixelFormat_RGB565, 16},
        {0x15, engine::kCCTexture2DPixelFormat_RGB888, 24},
        {0x1B, engine::kCCTexture2DPixelFormat_A8, 8},
        {0x16, engine::kCCTexture2DPixelFormat_I8, 8},
        {0x17, engine::kCCTexture2DPixelFormat_AI88, 16},
    };
    for (const V2TypeCase& c : cases) {
        Parser p;
        const unsigned levelBytes = 2 * 2 * c.bytesPerPixelTimes8 / 8;
        // The final 0 is the alpha mask, so even RGBA8888 reports no alpha. The first test leaves
        // the mask at its default and gets alpha for the same type byte.
        ASSERT_TRUE(p.v2(testsupport::encodePVRv2(2, 2, c.type, Bytes(levelBytes, 3), 0)))
            << std::hex << int(c.type);
        EXPECT_EQ(p.pvr->getFormat(), c.format) << std::hex << int(c.type);
        EXPECT_EQ(p.pvr->getMipmapLength(0), levelBytes);
        EXPECT_FALSE(p.pvr->hasAlpha()) << "alpha follows the header's mask";
    }
    // 16 bytes are enough for 2x2 at 32 bits, so it is the type byte, absent from the table, that
    // fails the parse and not the length.
    Parser unknown;
    EXPECT_FALSE(unknown.v2(testsupport::encodePVRv2(2, 2, 0x14, Bytes(16, 0))));
}

// The same bytes are first refused and then accepted, so only the override can change the answer.
// The refusals must come first, since supportAll stays in force for the rest of the test.
TEST_F(TexturePVR, BgraFilesNeedTheExtension) {
    testsupport::LogCapture log;
    const Bytes v2 = testsupport::encodePVRv2(2, 2, 0x1A, Bytes(16, 0));
    const Bytes v3 = testsupport::encodePVRv3(2, 2, "bgra", {8, 8, 8, 8}, 0, 1, Bytes(16, 0));
    CCTexturePVRSupport none;
    CCTexturePVR::overrideSupport(&none);
    EXPECT_FALSE(Parser().v2(v2));
    EXPECT_FALSE(Parser().v3(v3));
    supportAll();
    EXPECT_TRUE(Parser().v2(v2));
    EXPECT_TRUE(Parser().v3(v3));
}

TEST_F(TexturePVR, V3FormatsFlagsAndLevels) {
    testsupport::LogCapture log;
    const V3FormatCase cases[] = {
        {"rgba", {8, 8, 8, 8}, engine::kCCTexture2DPixelFormat_RGBA8888, true, 32},
        {"rgba", {4, 4, 4, 4}, engine::kCCTexture2DPixelFormat_RGBA4444, true, 16},
        {"rgba", {5, 5, 5, 1}, engine::kCCTexture2DPixelFormat_RGB5A1, true, 16},
        {"rgb", {5, 6, 5, 0}, engine::kCCTexture2DPixelFormat_RGB565, false, 16},
        {"rgb", {8, 8, 8, 0}, engine::kCCTexture2DPixelFormat_RGB888, false, 24},
        {"a", {8, 0, 0, 0}, engine::kCCTexture2DPixelFormat_A8, false, 8},
        {"l", {8, 0, 0, 0}, engine::kCCTexture2DPixelFormat_I8, false, 8},
        {"la", {8, 8, 0, 0}, engine::kCCTexture2DPixelFormat_AI88, true, 16},
    };
    for (const V3FormatCase& c : cases) {
        Parser p;
        // 4x2, two levels and 5 bytes of metadata before them.
        const unsigned first = 4 * 2 * c.bitsPerPixel / 8;
        const unsigned second = 2 * 2 * c.bitsPerPixel / 8;  // 2x1 raised to 2x2
        // After the bits come flags 2, two levels, the level data and 5 bytes of metadata. At 32
        // bits a pixel the levels take 32 and 16 bytes, at 8 bits 8 and 4.
        ASSERT_TRUE(p.v3(testsupport::encodePVRv3(4, 2, c.letters, c.bits, 2, 2,
                                                   Bytes(first + second, 9), 5)))
            << c.letters;
        EXPECT_EQ(p.pvr->getFormat(), c.format) << c.letters;
        // The alpha-only format "a" reports false here, unlike "rgba" and "la".
        EXPECT_EQ(p.pvr->hasAlpha(), c.alpha) << c.letters;
        EXPECT_EQ(p.pvr->getWidth(), 4u);
        EXPECT_EQ(p.pvr->getHeight(), 2u);
        ASSERT_EQ(p.pvr->getNumberOfMipmaps(), 2u);
        EXPECT_EQ(p.pvr->getMipmapLength(0), first);
        EXPECT_EQ(p.pvr->getMipmapLength(1), second);
        EXPECT_TRUE(p.pvr->hasPremultipliedAlpha()) << "flags value 2";
        EXPECT_TRUE(p.pvr->isForcePremultipliedAlpha());
    }
    Parser plain;
    ASSERT_TRUE(plain.v3(testsupport::encodePVRv3(2, 2, "rgba", {8, 8, 8, 8}, 0, 1, Bytes(16, 0))));
    EXPECT_FALSE(plain.pvr->hasPremultipliedAlpha());
    // A compressed version 3 format (a format number, no channel letters).
    EXPECT_FALSE(Parser().v3(testsupport::encodePVRv3(8, 8, std::string("\x02", 1), {0, 0, 0, 0},
                                                      0, 1, Bytes(32, 0))));
}

TEST_F(TexturePVR, LengthsBeyondTheFileAreRefused) {
    testsupport::LogCapture log;
    const Bytes header = testsupport::encodePVRv2(4, 4, 0x12, {});
    // A 4x4 RGBA level needs 64 bytes, so declaring 65 or holding 60 fails. A 1x1 level counts as
    // 16 bytes, so 17 * 16 bytes make one level too many. Version 3 levels of 4x4 and 2x2 need 64
    // + 16 = 80 bytes where the file has 64. The metadata entry is patched by its index after the
    // table, so adding or moving entries before it means changing that index.
    struct Case {
        const char* name;
        Bytes file;
        bool v3;
    } cases[] = {
        {"v2 data length past the end", testsupport::encodePVRv2(4, 4, 0x12, Bytes(64, 0), 0, 65),
         false},
        {"v2 level shorter than its upload", testsupport::encodePVRv2(4, 4, 0x12, Bytes(60, 0)), false},
        {"v2 more than 16 levels", testsupport::encodePVRv2(1, 1, 0x12, Bytes(17 * 16, 0)), false},
        {"v2 zero width", testsupport::encodePVRv2(0, 4, 0x12, Bytes(64, 0)), false},
        {"v2 header cut short", Bytes(header.begin(), header.begin() + 51), false},
        {"v3 metadata past the end",
         testsupport::encodePVRv3(2, 2, "rgba", {8, 8, 8, 8}, 0, 1, Bytes(16, 0), 0), true},
        {"v3 seventeen levels",
         testsupport::encodePVRv3(1, 1, "rgba", {8, 8, 8, 8}, 0, 17, Bytes(17 * 16, 0)), true},
        {"v3 level data missing",
         testsupport::encodePVRv3(4, 4, "rgba", {8, 8, 8, 8}, 0, 2, Bytes(64, 0)), true},
    };
    // Make the metadata case declare more than the file holds.
    cases[5].file[48] = 200;
    for (Case& c : cases) {
        Parser p;
        EXPECT_FALSE(c.v3 ? p.v3(c.file) : p.v2(c.file)) << c.name;
    }
    // The declared length decides, not the file size: the 64 bytes present give no level.
    EXPECT_TRUE(Parser().v2(testsupport::encodePVRv2(4, 4, 0x12, Bytes(64, 0), 0, 0)))
        << "a data length of 0 is a texture without levels";
}

TEST_F(TexturePVR, TexturesLoadFromPlainCczAndGzipFiles) {
    // 2x2 RGBA with a 1x1 second level: red, green / blue, white; then grey.
    const Bytes levels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                          128, 128, 128, 255};
    // 20 bytes: 16 for 2x2, then the 1x1 level cut to 4, which is just what its upload needs. That
    // is why this short level loads while the 60-byte 4x4 level above is refused.
    const Bytes pvr = testsupport::encodePVRv2(2, 2, 0x12, levels);
    const std::string paths[] = {
        dir_.write("plain.pvr", testsupport::toString(pvr)),
        dir_.write("packed.pvr.ccz", testsupport::toString(testsupport::encodeCCZ(pvr))),
        dir_.write("zipped.pvr.gz", testsupport::toString(testsupport::gzipCompress(pvr))),
    };
    for (const std::string& path : paths) {
        auto* texture = new CCTexture2D;
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str())) << path;
        EXPECT_NE(texture->getName(), 0u);
        EXPECT_EQ(glIsTexture(texture->getName()), GL_TRUE) << "the texture took the GL name over";
        EXPECT_EQ(texture->getPixelsWide(), 2u);
        EXPECT_EQ(texture->getPixelsHigh(), 2u);
        EXPECT_EQ(texture->getContentSizeInPixels().width, 2.0f);
        EXPECT_EQ(texture->getMaxS(), 1.0f);
        EXPECT_TRUE(texture->hasMipmaps());
        EXPECT_FALSE(texture->hasPremultipliedAlpha());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        texture->release();
    }
}

// The parser reports premultiplied alpha for flags value 2, as the version 3 test shows, but the
// texture made from such a file answers false.
TEST_F(TexturePVR, PremultipliedV3FileStillGivesAPlainTexture) {
    const std::string path = dir_.write(
        "p.pvr", testsupport::toString(testsupport::encodePVRv3(2, 2, "rgba", {8, 8, 8, 8}, 2, 1,
                                                                Bytes(16, 200))));
    auto* texture = new CCTexture2D;
    ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_FALSE(texture->hasMipmaps());
    texture->release();
}

TEST_F(TexturePVR, PvrtcWithoutSupportOrRefusedByGLFailsCleanly) {
    testsupport::LogCapture log;
    const std::string path = dir_.write(
        "c.pvr", testsupport::toString(testsupport::encodePVRv2(8, 8, 0x19, Bytes(32, 0))));
    auto* texture = new CCTexture2D;
    EXPECT_FALSE(texture->initWithPVRFile(path.c_str())) << "Mesa reports no PVRTC";
    // Claimed support: the GL itself refuses the upload, which fails the load.
    supportAll();
    // The first refusal came from the support check, this one comes from the GL after a successful
    // parse. The failed load must use up the GL error it caused and leave the texture without a
    // name.
    EXPECT_FALSE(texture->initWithPVRFile(path.c_str()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(texture->getName(), 0u);
    texture->release();
}

// Asking for the PNG loads the .pvr.ccz with the same base name. The two images differ in width,
// so the width tells which one was read.
TEST_F(TexturePVR, CacheAnswersTheCompressedTextureStoredNextToThePng) {
    testsupport::FileUtilsRoots roots;
    roots.bundle.write("bg.png", testsupport::toString(testsupport::encodeTestPngRgba(
                                     8, 4, testsupport::solidRgba(8, 4, 1, 2, 3, 255))));
    roots.bundle.write("bg.pvr.ccz", testsupport::toString(testsupport::encodeCCZ(
                                         testsupport::encodePVRv2(4, 4, 0x12, Bytes(64, 9)))));
    auto* cache = engine::CCTextureCache::sharedTextureCache();
    CCTexture2D* texture = cache->addImage("bg.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4u) << "the PVR, not the 8x4 PNG";
    EXPECT_EQ(cache->addPVRImage((roots.bundle.path() + "bg.pvr.ccz").c_str()), texture)
        << "cached under the full path ending in .pvr.ccz";
    EXPECT_EQ(cache->addImage("bg.png"), texture);
    // Nothing else in this test drains the autorelease pool, so objects autoreleased by the
    // lookups are let go here.
    engine::CCPoolManager::sharedPoolManager()->pop();
}
