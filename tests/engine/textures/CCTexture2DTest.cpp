/*
 * Checks how a texture takes its pixels from decoded images, raw pixels or a PNG file's bytes, and
 * which size, format, alpha state and filter it then reports. The helpers list the images and
 * textures they make, and TearDown releases them; results are read back from GL by a frame buffer
 * or by state queries. An image is uploaded at initialisation, while a PNG file stays pending
 * until its GL name is asked for in a drawn frame. The default alpha format and the director's
 * scale factor outlive a texture, so tests that change them need them put back.
 */
#include "textures/CCTexture2D.h"

#include <gtest/gtest.h>

#include "platform/CCConfiguration.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "CCDirector.h"
#include "platform/CCImage.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/TestImages.h"

using engine::CCImage;
using engine::CCTexture2D;
using testsupport::Bytes;

namespace {

class Texture2D : public testsupport::HeadlessGLTest {
protected:
    void TearDown() override {
        // The default is static: a format left by a conversion test would change what later tests
        // get from initWithImage.
        CCTexture2D::setDefaultAlphaPixelFormat(engine::kCCTexture2DPixelFormat_RGBA8888);
        // Textures go before the shader cache, which owns the program they report.
        for (CCTexture2D* texture : textures_) texture->release();
        for (CCImage* image : images_) image->release();
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::CCConfiguration::purgeConfiguration();
    }

    CCImage* imageFrom(Bytes bytes) {
        auto* image = new CCImage;
        // Listed before decoding, so the image is released even when the decoding fails.
        images_.push_back(image);
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. After a failure the caller still gets the image, and its own check on the texture
        // stops the test.
        EXPECT_TRUE(image->initWithImageData(bytes.data(), static_cast<int>(bytes.size())));
        return image;
    }

    // Takes four bytes per pixel at 8 bits per channel, so a 3x1 image needs 12 bytes.
    CCImage* rawImage(unsigned width, unsigned height, Bytes rgba) {
        auto* image = new CCImage;
        images_.push_back(image);
        EXPECT_TRUE(image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()),
                                             CCImage::kFmtRawData, static_cast<int>(width),
                                             static_cast<int>(height), 8));
        return image;
    }

    CCTexture2D* newTexture() {
        auto* texture = new CCTexture2D;
        textures_.push_back(texture);
        return texture;
    }

    static GLint integer(GLenum name) {
        // No GL alignment is -1, so a query that writes nothing fails the comparison instead of
        // passing by chance.
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    /// The texture's top-left texel as read back through a frame buffer.
    static bool readTexel(const CCTexture2D& texture, unsigned char out[4]) {
        // Asking for the name uploads a pending PNG, so calling this changes such a texture. An
        // empty result means the read failed, and out is then left as it was.
        const std::vector<std::uint8_t> texel = testsupport::readTexturePixels(texture.getName(), 1, 1);
        if (texel.empty()) return false;
        std::copy(texel.begin(), texel.end(), out);
        return true;
    }

    // Each entry holds the reference that came with new; TearDown gives it up.
    std::vector<CCTexture2D*> textures_;
    std::vector<CCImage*> images_;
};

}  // namespace

TEST_F(Texture2D, PngKeepsItsExactSizeWithoutPadding) {
    CCImage* image = imageFrom(testsupport::encodeTestPngRgba(100, 60, testsupport::solidRgba(100, 60, 255, 0, 0, 128)));
    CCTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 100u);
    EXPECT_EQ(texture->getPixelsHigh(), 60u);
    EXPECT_EQ(texture->getContentSizeInPixels().width, 100.0f);
    EXPECT_EQ(texture->getContentSizeInPixels().height, 60.0f);
    // Padding to powers of two would make this 128x64 and the largest s 100 / 128, about 0.78;
    // exactly 1 shows there is none.
    EXPECT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_EQ(texture->getPixelFormat(), engine::kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
    ASSERT_NE(texture->getShaderProgram(), nullptr);
    EXPECT_EQ(texture->getShaderProgram(),
              engine::CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture"));
    unsigned char texel[4] = {};
    ASSERT_TRUE(readTexel(*texture, texel));
    // The red of 255 was multiplied by the alpha: 255 * 128 / 255 = 128. Without premultiplying it
    // would read 255.
    EXPECT_EQ(texel[0], 128);
    EXPECT_EQ(texel[3], 128);
}

namespace {

// initWithPngFile is handed a buffer through a unique_ptr, so each call gets a copy and the test's
// own bytes stay usable.
std::unique_ptr<unsigned char[]> copyOf(const Bytes& bytes) {
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

}  // namespace

// A PNG file texture knows its sizes at once; frames that are not drawn
// leave its pixels alone, and the first draw uploads them with the filter
// chosen meanwhile.
TEST_F(Texture2D, APngFileIsUploadedByTheFirstDrawThatAsksForItsName) {
    const Bytes png = testsupport::encodeTestPngRgba(3, 2, testsupport::solidRgba(3, 2, 255, 0, 0, 128));
    CCTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithPngFile(copyOf(png), png.size(), 3, 2, true));
    EXPECT_TRUE(texture->isUploadPending());
    EXPECT_EQ(texture->getPixelsWide(), 3u);
    EXPECT_EQ(texture->getPixelsHigh(), 2u);
    EXPECT_EQ(texture->getContentSizeInPixels().width, 3.0f);
    EXPECT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_EQ(texture->getPixelFormat(), engine::kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_NE(texture->getShaderProgram(), nullptr);

    // There is no GL texture yet to set this on, so the choice has to be remembered until the
    // upload.
    texture->setAliasTexParameters();
    // While draws are skipped, neither asking for the name nor preparing the filter may start the
    // upload. The flag is global and has to be cleared before the name is asked for again, or that
    // would give 0 too.
    engine::ccGLSetDrawsSkipped(true);
    EXPECT_EQ(texture->getName(), 0u) << "a frame that is not drawn uploads nothing";
    texture->prepareFilterForDraw(false);
    engine::ccGLSetDrawsSkipped(false);
    EXPECT_TRUE(texture->isUploadPending());

    // This request decodes and uploads the pixels; the later ones return the same name.
    const GLuint name = texture->getName();
    ASSERT_NE(name, 0u);
    EXPECT_FALSE(texture->isUploadPending());
    EXPECT_EQ(texture->getName(), name);
    unsigned char texel[4] = {};
    ASSERT_TRUE(readTexel(*texture, texel));
    EXPECT_EQ(texel[0], 128);
    EXPECT_EQ(texel[1], 0);
    EXPECT_EQ(texel[3], 128);
    // glGetTexParameteriv answers for the bound texture. The bind goes through the engine's helper
    // so that its cached state keeps matching GL.
    engine::ccGLBindTexture2D(name);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_NEAREST) << "the filter chosen before the upload";
}

TEST_F(Texture2D, APngWhoseDataDoesNotDecodeAtItsFirstDrawStaysEmpty) {
    // The damage must pass initWithPngFile and show only when the pixels are decoded, hence the
    // intact checksums.
    const Bytes png = testsupport::garbleIdatKeepingChecksums(
        testsupport::encodeTestPngRgba(4, 4, testsupport::solidRgba(4, 4, 1, 2, 3, 255)));
    CCTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithPngFile(copyOf(png), png.size(), 4, 4, false));
    testsupport::LogCapture log;
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_FALSE(texture->isUploadPending()) << "tried once";
    EXPECT_TRUE(log.contains("does not decode"));
    EXPECT_EQ(texture->getName(), 0u);
}

TEST_F(Texture2D, JpegIsUploadedAsRgba8888WithoutPremultipliedAlpha) {
    Bytes rgb;
    // Three bytes per pixel, 18000 in all. The source has no alpha channel, yet the texture is
    // expected to have four channels.
    for (int i = 0; i < 100 * 60; ++i) rgb.insert(rgb.end(), {0, 0, 250});
    CCImage* image = imageFrom(testsupport::encodeTestJpeg(100, 60, rgb));
    CCTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getPixelFormat(), engine::kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
}

namespace {

// One row of the conversion table: the format asked for and what GL should report after the
// upload.
struct Conversion {
    engine::CCTexture2DPixelFormat format;
    // A row of three texels takes 6 bytes in the 16-bit formats, 9 in RGB888 and 12 in RGBA8888.
    // Only 12 is a multiple of 4, so the others need an alignment of 1.
    int alignment;         // for the 3x1 test image
    // Narrow channels are widened on reading: four bits of 8 become 0x88, and five bits of 17
    // become 17 * 255 / 31, about 140.
    unsigned char texel[4];  // read back, 8 bits per channel
};

}  // namespace

// For RGB5A1, 0x8F >> 3 = 17 reads back as 140, 0x4F >> 3 = 9 as 74 and 0x2F >> 3 = 5 as 41, while
// alpha 0x7F lacks the top bit and gives 0. RGB565 keeps six bits of green: 0x4F >> 2 = 19 reads
// back as 19 * 255 / 63, about 77. Formats without alpha read back as 255.
TEST_F(Texture2D, DefaultAlphaFormatConvertsThePixels) {
    // (0x8F, 0x4F, 0x2F, 0x7F): each format keeps its top bits.
    const Conversion cases[] = {
        {engine::kCCTexture2DPixelFormat_RGBA4444, 1, {0x88, 0x44, 0x22, 0x77}},
        {engine::kCCTexture2DPixelFormat_RGB5A1, 1, {140, 74, 41, 0}},
        {engine::kCCTexture2DPixelFormat_RGB565, 1, {140, 77, 41, 255}},
        {engine::kCCTexture2DPixelFormat_RGB888, 1, {0x8F, 0x4F, 0x2F, 255}},
        {engine::kCCTexture2DPixelFormat_RGBA8888, 4, {0x8F, 0x4F, 0x2F, 0x7F}},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // Set before initWithImage, which picks the format for the upload.
        CCTexture2D::setDefaultAlphaPixelFormat(c.format);
        CCTexture2D* texture = newTexture();
        ASSERT_TRUE(texture->initWithImage(rawImage(3, 1, testsupport::solidRgba(3, 1, 0x8F, 0x4F, 0x2F, 0x7F))));
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        // The alignment is GL state, not the texture's, so it is checked before another upload can
        // change it.
        EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), c.alignment);
        unsigned char texel[4] = {};
        ASSERT_TRUE(readTexel(*texture, texel));
        for (int i = 0; i < 4; ++i) {
            // One step of tolerance covers rounding when five or six bits are widened to eight.
            EXPECT_NEAR(texel[i], c.texel[i], 1) << "channel " << i;
        }
    }
}

TEST_F(Texture2D, OpaqueWhiteFillsEverySixteenBitFormatAndHalfAlphaClearsTheOneBit) {
    for (auto format : {engine::kCCTexture2DPixelFormat_RGBA4444, engine::kCCTexture2DPixelFormat_RGB5A1,
                        engine::kCCTexture2DPixelFormat_RGB565}) {
        CCTexture2D::setDefaultAlphaPixelFormat(format);
        CCTexture2D* white = newTexture();
        ASSERT_TRUE(white->initWithImage(rawImage(4, 4, testsupport::solidRgba(4, 4, 255, 255, 255, 255))));
        unsigned char texel[4] = {};
        ASSERT_TRUE(readTexel(*white, texel));
        // The AND is 255 only when all four channels are 255, so one check covers them.
        EXPECT_EQ(texel[0] & texel[1] & texel[2] & texel[3], 255) << "format " << format;
        // A row of four 16-bit texels is 8 bytes, which fits an alignment of 4, unlike the
        // three-texel row in the test above.
        EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);  // power-of-two sizes
    }
    CCTexture2D::setDefaultAlphaPixelFormat(engine::kCCTexture2DPixelFormat_RGB5A1);
    CCTexture2D* half = newTexture();
    // 127 is the largest alpha without the top bit, so the single alpha bit must come out as 0,
    // not be rounded up.
    ASSERT_TRUE(half->initWithImage(rawImage(1, 1, {255, 255, 255, 127})));
    unsigned char texel[4] = {};
    ASSERT_TRUE(readTexel(*half, texel));
    EXPECT_EQ(texel[3], 0);
}

TEST_F(Texture2D, ImageLargerThanTheLargestTextureIsRefused) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    // Keeps the width used below at 65535 or less.
    ASSERT_LT(largest, 65535);
    testsupport::LogCapture log;
    const unsigned wide = static_cast<unsigned>(largest) + 1;
    CCTexture2D* texture = newTexture();
    // One texel too wide is enough to be refused, so a single row keeps the image small.
    EXPECT_FALSE(texture->initWithImage(rawImage(wide, 1, Bytes(wide * 4, 9))));
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_FALSE(newTexture()->initWithImage(nullptr));
    auto* empty = new CCImage;
    // Made without a helper because it must stay uninitialised, so it is listed here for release.
    images_.push_back(empty);
    EXPECT_FALSE(newTexture()->initWithImage(empty));
}

TEST_F(Texture2D, ContentSizeInPointsFollowsTheContentScaleFactor) {
    CCTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(rawImage(100, 60, Bytes(100 * 60 * 4, 1))));
    // Has to be asked first, since sharedDirector() makes a director when there is none.
    const bool hadDirector = engine::CCDirector::hasSharedDirector();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const float before = director->getContentScaleFactor();
    director->setContentScaleFactor(2.0f);
    // The factor is applied when the size is asked for, not when the texture is made: 100 / 2 = 50
    // and 60 / 2 = 30.
    const engine::CCSize points = texture->getContentSize();
    director->setContentScaleFactor(before);
    // A director that was there before the test is left running, with its old factor.
    if (!hadDirector) {
        director->end();
        director->mainLoop();  // purges the director made here
    }
    EXPECT_EQ(points.width, 50.0f);
    EXPECT_EQ(points.height, 30.0f);
}

TEST_F(Texture2D, AliasParametersUseNearestFiltering) {
    CCTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(rawImage(2, 2, Bytes(16, 1))));
    texture->setAliasTexParameters();
    GLint minFilter = 0, magFilter = 0;
    // Nothing is bound here, so the query relies on the texture still being bound after
    // setAliasTexParameters.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
}

// A draw samples nearest when the texture is aliased or when it lands one
// texel per pixel; anything else samples linear, and turning back to
// anti-aliasing brings linear back.
TEST_F(Texture2D, TheFilterOfADrawFollowsTheChoiceAndThePlacement) {
    // The steps run in order on one texture, so the expected filter may depend on the steps before
    // it.
    struct Step {
        const char* what;
        void (*act)(CCTexture2D&);
        bool nearest;
    };
    // The aliased choice outranks the placement: a draw between pixels stays nearest.
    // Anti-aliasing goes linear at once, but the next draw on whole texels switches to nearest
    // again. In the last step anti-aliasing is already chosen and only that draw made the filter
    // nearest, so setting it again must still bring linear back.
    const Step steps[] = {
        {"new texture", [](CCTexture2D&) {}, false},
        {"on whole texels", [](CCTexture2D& t) { t.prepareFilterForDraw(true); }, true},
        {"again on whole texels", [](CCTexture2D& t) { t.prepareFilterForDraw(true); }, true},
        {"between pixels", [](CCTexture2D& t) { t.prepareFilterForDraw(false); }, false},
        {"aliased", [](CCTexture2D& t) { t.setAliasTexParameters(); }, true},
        {"aliased, between pixels", [](CCTexture2D& t) { t.prepareFilterForDraw(false); }, true},
        {"anti-aliased", [](CCTexture2D& t) { t.setAntiAliasTexParameters(); }, false},
        {"anti-aliased, on whole texels", [](CCTexture2D& t) { t.prepareFilterForDraw(true); }, true},
        {"anti-aliased again", [](CCTexture2D& t) { t.setAntiAliasTexParameters(); }, false},
    };
    CCTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(rawImage(2, 2, Bytes(16, 1))));
    for (const Step& step : steps) {
        step.act(*texture);
        engine::ccGLBindTexture2D(texture->getName());
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        const GLint expected = step.nearest ? GL_NEAREST : GL_LINEAR;
        EXPECT_EQ(minFilter, expected) << step.what;
        EXPECT_EQ(magFilter, expected) << step.what;
        // The texture's own answer has to agree with the filters GL really holds.
        EXPECT_EQ(texture->samplesNearest(), step.nearest) << step.what;
    }
}

TEST_F(Texture2D, PvrFilesAreRefusedCleanly) {
    testsupport::LogCapture log;
    EXPECT_FALSE(newTexture()->initWithPVRFile("/no/such/file.pvr.ccz"));
    EXPECT_FALSE(newTexture()->initWithPVRFile(nullptr));
}
