/*
 * Checks how CCImage loads and saves pictures, along with the engine::platform functions that
 * outline, encode and decode PNG data. Inputs are mostly built in memory by the testsupport
 * encoders, loaded through decode(), and judged with pixelAt() and near(). Saving tests write into
 * a temporary folder and load the file again into a second image, so a fault on either side shows
 * up. One rule runs through the expected values: PNG and TIFF with transparency come out
 * premultiplied, while WebP and raw pixels keep straight colours. Each test builds its own images
 * and buffers, so none depends on another having run.
 */
#include "platform/CCImage.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/image/ImageCodec.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"

using engine::CCImage;
using testsupport::Bytes;

namespace {

struct Pixel {
    int r, g, b, a;
};

// Rows are taken as packed, four bytes a pixel with no padding: in an image 3 wide, (2, 1) starts
// at byte (1 * 3 + 2) * 4 = 20. Nothing is checked here, so call it only after a successful load
// and with coordinates inside the image.
Pixel pixelAt(const CCImage& image, int x, int y) {
    const unsigned char* p = image.getData() + (y * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Taking the bytes by value gives a writable buffer, which initWithImageData asks for, and lets
// callers pass temporaries. That copy is gone on return, so pixels read afterwards must belong to
// the image.
bool decode(CCImage& image, Bytes bytes, CCImage::EImageFormat format = CCImage::kFmtUnKnown) {
    return image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()), format);
}

::testing::AssertionResult near(Pixel got, Pixel want, int tolerance) {
    // The tolerance is inclusive and applies to each channel by itself, not to their sum; 0
    // demands an exact match.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a << "), want ("
           << want.r << "," << want.g << "," << want.b << "," << want.a << ") within " << tolerance;
}

/// One 2x1 PNG flavour and what its first pixel decodes to.
struct PngCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and hold
    // only letters and digits.
    const char* name;
    int colourType;
    int bitDepth;
    // Packed pixel data for both pixels in the PNG's own layout: 8 bytes for 8-bit RGBA, 16 for
    // 16-bit RGBA, a single byte for 1-bit grey.
    Bytes samples;
    // Red, green and blue for each entry in turn; empty for the flavours without a palette.
    Bytes palette;
    // Its meaning follows the colour type: one alpha byte per entry for a palette, or for RGB one
    // 16-bit big-endian value per channel naming the colour to treat as transparent.
    Bytes transparency;
    bool interlaced;
    // Expected value after premultiplying, where the flavour has transparency.
    Pixel first;
    bool premultiplied;
};

class PngDecoding : public ::testing::TestWithParam<PngCase> {};

}  // namespace

TEST_P(PngDecoding, ExpandsToRgba8WithTheRightAlphaRules) {
    const PngCase& c = GetParam();
    CCImage* image = new CCImage;
    // An assertion rather than an expectation, because pixelAt() below would otherwise read from
    // an image without pixels.
    ASSERT_TRUE(decode(*image, testsupport::encodeTestPng(2, 1, c.colourType, c.bitDepth, c.samples,
                                                          c.palette, c.transparency, c.interlaced),
                       CCImage::kFmtPng));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 1);
    EXPECT_EQ(image->getBitsPerComponent(), 8);
    // Expected even for flavours without transparency, since the pixels are expanded to RGBA
    // anyway; only the premultiplied flag tells the two kinds apart.
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_EQ(image->isPremultipliedAlpha(), c.premultiplied);
    EXPECT_TRUE(near(pixelAt(*image, 0, 0), c.first, 0));
    // This image was made with new and is given up through release(), unlike the stack images in
    // the other tests.
    image->release();

    // Read from the chunks alone, the outline tells what decoding gives.
    const Bytes png = testsupport::encodeTestPng(2, 1, c.colourType, c.bitDepth, c.samples, c.palette,
                                                 c.transparency, c.interlaced);
    engine::platform::PngOutline outline;
    ASSERT_TRUE(engine::platform::outlinePng(png.data(), png.size(), outline));
    EXPECT_EQ(outline.width, 2u);
    EXPECT_EQ(outline.height, 1u);
    EXPECT_EQ(outline.premultiplied, c.premultiplied);
}

// The premultiplied values are colour * alpha / 255, rounded: grey 200 at alpha 100 gives 78, and
// palette entry (200, 100, 50) at alpha 51 gives (40, 20, 10). In the 1-bit case the top bit of
// 0x80 is the first pixel, and 1 widens to 255. The transparent colour {0, 1, 0, 2, 0, 3} reads as
// (1, 2, 3), which matches the first pixel and clears it to zero. The 16-bit alpha 0x8080 becomes
// 128.
INSTANTIATE_TEST_SUITE_P(
    Flavours, PngDecoding,
    ::testing::Values(
        PngCase{"Rgba", 6, 8, {255, 0, 0, 128, 0, 0, 0, 0}, {}, {}, false, {128, 0, 0, 128}, true},
        PngCase{"Rgb", 2, 8, {10, 20, 30, 0, 0, 0}, {}, {}, false, {10, 20, 30, 255}, false},
        PngCase{"Grey", 0, 8, {77, 0}, {}, {}, false, {77, 77, 77, 255}, false},
        PngCase{"GreyOneBit", 0, 1, {0x80}, {}, {}, false, {255, 255, 255, 255}, false},
        PngCase{"GreyAlpha", 4, 8, {200, 100, 0, 0}, {}, {}, false, {78, 78, 78, 100}, true},
        PngCase{"Palette", 3, 8, {1, 0}, {0, 0, 0, 9, 8, 7}, {}, false, {9, 8, 7, 255}, false},
        PngCase{"PaletteWithTransparency", 3, 8, {1, 0}, {0, 0, 0, 200, 100, 50}, {255, 51},
                false, {40, 20, 10, 51}, true},
        PngCase{"RgbWithTransparentColour", 2, 8, {1, 2, 3, 4, 5, 6}, {}, {0, 1, 0, 2, 0, 3},
                false, {0, 0, 0, 0}, true},
        PngCase{"Rgba16", 6, 16, {0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}, {},
                {}, false, {128, 0, 0, 128}, true},
        PngCase{"Interlaced", 2, 8, {10, 20, 30, 40, 50, 60}, {}, {}, true, {10, 20, 30, 255},
                false}),
    [](const ::testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

TEST(CCImage, PngIsDecodedByContentWhateverTheFormatSays) {
    const Bytes png = testsupport::encodeTestPngRgba(3, 2, testsupport::solidRgba(3, 2, 0, 255, 0, 255));
    // kFmtWebp is left out on purpose: that format is taken at its word, and a PNG passed under it
    // is refused, as a later test checks.
    for (auto format : {CCImage::kFmtJpg, CCImage::kFmtTiff, CCImage::kFmtUnKnown}) {
        CCImage image;
        ASSERT_TRUE(decode(image, png, format)) << "format " << format;
        EXPECT_EQ(image.getWidth(), 3);
        EXPECT_TRUE(near(pixelAt(image, 2, 1), {0, 255, 0, 255}, 0));
    }
}

TEST(CCImage, JpegHasOpaqueAlphaAndIsNotPremultiplied) {
    Bytes rgb;
    // One colour throughout, so the compression has no edges to blur and a small tolerance is
    // enough.
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {200, 40, 90});
    CCImage image;
    ASSERT_TRUE(decode(image, testsupport::encodeTestJpeg(16, 8, rgb), CCImage::kFmtJpg));
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    // JPEG is lossy, hence the margin of 4; alpha is not stored in the file and has to come out as
    // 255.
    EXPECT_TRUE(near(pixelAt(image, 5, 5), {200, 40, 90, 255}, 4));
}

TEST(CCImage, GreyJpegExpandsToRgb) {
    CCImage image;
    // One byte per pixel, 64 for 8 by 8, in contrast to the three per pixel of the colour test.
    ASSERT_TRUE(decode(image, testsupport::encodeTestJpeg(8, 8, Bytes(64, 120), 95, true)));
    EXPECT_TRUE(near(pixelAt(image, 3, 3), {120, 120, 120, 255}, 2));
}

TEST(CCImage, TiffWithAlphaIsPremultipliedAndWithoutIsOpaque) {
    CCImage withAlpha;
    ASSERT_TRUE(decode(withAlpha,
                       testsupport::encodeTestTiff(2, 2, testsupport::solidRgba(2, 2, 255, 0, 0, 128), true),
                       CCImage::kFmtTiff));
    EXPECT_TRUE(withAlpha.isPremultipliedAlpha());
    // The encoder was given straight red 255 at alpha 128, so 128 here shows that loading did the
    // multiplying.
    EXPECT_TRUE(near(pixelAt(withAlpha, 1, 1), {128, 0, 0, 128}, 1));

    CCImage opaque;
    ASSERT_TRUE(decode(opaque, testsupport::encodeTestTiff(2, 1, {1, 2, 3, 4, 5, 6}, false)));
    EXPECT_FALSE(opaque.isPremultipliedAlpha());
    // Three bytes a pixel put the second pixel at bytes 3 to 5, which are 4, 5, 6. No tolerance is
    // needed, as nothing is lost or multiplied.
    EXPECT_TRUE(near(pixelAt(opaque, 1, 0), {4, 5, 6, 255}, 0));
}

TEST(CCImage, WebpDecodesToStraightAlpha) {
    CCImage image;
    ASSERT_TRUE(decode(image,
                       testsupport::encodeTestWebpRgba(4, 4, testsupport::solidRgba(4, 4, 255, 0, 0, 128)),
                       CCImage::kFmtWebp));
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    // Red stays at 255 beside alpha 128; a premultiplied result would read 128.
    EXPECT_TRUE(near(pixelAt(image, 3, 3), {255, 0, 0, 128}, 0));
}

TEST(CCImage, WebpIsReadOnlyWhenTheCallerSaysWebp) {
    testsupport::LogCapture log;
    CCImage image;
    EXPECT_FALSE(decode(image,
                        testsupport::encodeTestWebpRgba(2, 2, testsupport::solidRgba(2, 2, 1, 2, 3, 4)),
                        CCImage::kFmtPng));
    const Bytes png = testsupport::encodeTestPngRgba(2, 2, testsupport::solidRgba(2, 2, 1, 2, 3, 4));
    // The mirror case: valid PNG data announced as WebP gets no second try by content.
    EXPECT_FALSE(decode(image, png, CCImage::kFmtWebp));
    EXPECT_EQ(image.getData(), nullptr);
}

TEST(CCImage, TruncatedOrDamagedDataFailsAndLeavesTheImageEmpty) {
    const Bytes png = testsupport::encodeTestPngRgba(16, 16, testsupport::solidRgba(16, 16, 9, 9, 9, 9));
    Bytes rgb(32 * 32 * 3, 77);
    const Bytes jpeg = testsupport::encodeTestJpeg(32, 32, rgb);
    const Bytes tiff = testsupport::encodeTestTiff(8, 8, Bytes(8 * 8 * 3, 5), false);
    testsupport::LogCapture log;
    for (const Bytes* source : {&png, &jpeg, &tiff}) {
        // The cuts run from a loss near the end down to a few header bytes. The first one
        // subtracts 20 from an unsigned size, so every source must be longer than that.
        for (std::size_t cut : {source->size() - 20, source->size() / 2, std::size_t{20}, std::size_t{9}}) {
            // A new image for each cut, so that the emptiness checked below is the outcome of this
            // one failed load.
            CCImage image;
            EXPECT_FALSE(decode(image, Bytes(source->begin(), source->begin() + cut)))
                << "cut at " << cut << " of " << source->size();
            EXPECT_EQ(image.getData(), nullptr);
            EXPECT_EQ(image.getWidth(), 0);
        }
    }
    Bytes damaged = png;
    // The signature and the IHDR chunk fill bytes 0 to 32, so byte 40 is the last letter of the
    // next chunk's type, which the checksum covers along with the data.
    damaged[40] ^= 0x5A;  // inside IHDR/IDAT: the checksum no longer matches
    CCImage image;
    EXPECT_FALSE(decode(image, damaged));
    EXPECT_FALSE(log.lines().empty());
}

// The outline refuses what decoding would refuse for the file's structure,
// reading no pixel; only damage under intact checksums gets past it.
TEST(CCImage, APngOutlineRefusesCutOrDamagedChunks) {
    const Bytes png = testsupport::encodeTestPngRgba(16, 16, testsupport::solidRgba(16, 16, 9, 9, 9, 9));
    // Walks the chunks from just after the 8-byte signature. Each takes its big-endian length plus
    // 12 bytes for length, type and checksum, so a 13-byte IHDR at 8 leads to the next chunk at
    // 33. Zero means not found, as no chunk can start inside the signature.
    const auto chunkAt = [&png](const char* type) {
        for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + ((std::size_t{png[at]} << 24) |
                                                                  (std::size_t{png[at + 1]} << 16) |
                                                                  (std::size_t{png[at + 2]} << 8) | png[at + 3]))
            if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
        return std::size_t{0};
    };
    const std::size_t idat = chunkAt("IDAT");
    const std::size_t iend = chunkAt("IEND");
    // Both offsets serve as slice bounds below, so a missing chunk or a reversed order has to stop
    // the test here.
    ASSERT_GT(idat, 0u);
    ASSERT_GT(iend, idat);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // In turn these end inside the signature, inside the header, inside the type of the first
    // IDAT, halfway through, and one byte short of the final checksum.
    for (std::size_t cut : {std::size_t{7}, std::size_t{20}, idat + 6, png.size() / 2, png.size() - 1})
        cases.push_back({"cut", Bytes(png.begin(), png.begin() + static_cast<long>(cut))});
    Bytes flipped = png;
    // Chunk data starts 8 bytes after the chunk does, so this alters the second data byte and
    // leaves the stored checksum as it was.
    flipped[idat + 9] ^= 0x5A;
    cases.push_back({"image data changed under its checksum", flipped});
    Bytes noEnd(png.begin(), png.begin() + static_cast<long>(iend));
    cases.push_back({"no end chunk", noEnd});
    // Joins what precedes the first IDAT to the end chunk. Every chunk kept is whole, so only the
    // absence of image data can be the cause of refusal.
    Bytes noData(png.begin(), png.begin() + static_cast<long>(idat));
    noData.insert(noData.end(), png.begin() + static_cast<long>(iend), png.end());
    cases.push_back({"no image data", noData});
    // Rebuilds the file as signature, image data, header, end. Whole chunks are moved, so their
    // checksums still match and only the order is wrong.
    Bytes headerLater(png.begin(), png.begin() + 8);
    headerLater.insert(headerLater.end(), png.begin() + static_cast<long>(idat), png.begin() + static_cast<long>(iend));
    headerLater.insert(headerLater.end(), png.begin() + 8, png.begin() + static_cast<long>(idat));
    headerLater.insert(headerLater.end(), png.begin() + static_cast<long>(iend), png.end());
    cases.push_back({"header after the image data", headerLater});
    Bytes badDepth = testsupport::encodeTestPngRgba(1, 1, Bytes(4, 0));
    // The offset is 8 for the signature, 8 for the chunk's length and type, and 8 for width and
    // height.
    badDepth[8 + 8 + 8] = 3;  // RGBA at 3 bits, under a matching checksum
    // A PNG checksum covers type and data but not the length: 4 + 13 = 17 bytes from offset 12. It
    // is stored right behind them at 29, highest byte first. Without this update the checksum
    // would fail first and the bit depth would go untested.
    const auto headerCrc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), &badDepth[12], 17));
    for (int i = 0; i < 4; ++i) badDepth[29 + i] = static_cast<std::uint8_t>(headerCrc >> (24 - 8 * i));
    cases.push_back({"a bit depth the format has not", badDepth});

    testsupport::LogCapture log;
    for (const Case& c : cases) {
        engine::platform::PngOutline outline;
        EXPECT_FALSE(engine::platform::outlinePng(c.bytes.data(), c.bytes.size(), outline)) << c.what;
        // Several cases have a sound header and fail only later, so this also checks that a
        // refusal leaves no half-filled outline.
        EXPECT_EQ(outline.width, 0u) << c.what;
    }
    EXPECT_FALSE(log.lines().empty());

    // Here the two readers must disagree: the outline stops at structure and checksums, while
    // decoding has to inflate the data and finds it broken.
    const Bytes garbled = testsupport::garbleIdatKeepingChecksums(png);
    engine::platform::PngOutline outline;
    EXPECT_TRUE(engine::platform::outlinePng(garbled.data(), garbled.size(), outline));
    CCImage image;
    EXPECT_FALSE(decode(image, garbled));
}

TEST(CCImage, NoDataOrUnknownDataIsRefused) {
    testsupport::LogCapture log;
    CCImage image;
    char text[] = "not an image at all";
    // The length is plausible, so the null pointer alone must cause the refusal.
    EXPECT_FALSE(image.initWithImageData(nullptr, 10, CCImage::kFmtPng));
    EXPECT_FALSE(image.initWithImageData(text, 0, CCImage::kFmtPng));
    EXPECT_FALSE(image.initWithImageData(text, -4, CCImage::kFmtPng));
    EXPECT_FALSE(image.initWithImageData(text, sizeof text, CCImage::kFmtPng));
    EXPECT_FALSE(image.initWithImageData(text, sizeof text, CCImage::kFmtWebp));
}

TEST(CCImage, ImagesWiderThan65535AreRefused) {
    testsupport::LogCapture log;
    const unsigned wide = 70000;
    CCImage image;
    // At one bit a pixel, 70000 pixels need only 8750 bytes, which keeps the input small. Cut to
    // 16 bits the width would read as 4464, a size that looks valid.
    EXPECT_FALSE(decode(image, testsupport::encodeTestPng(wide, 1, 0, 1, Bytes((wide + 7) / 8, 0))));
    EXPECT_EQ(image.getData(), nullptr);
    Bytes raw(16);
    // 16 bytes are also far fewer than the 280000 that 70000 RGBA pixels take, so the call must
    // fail without reading the pixels.
    EXPECT_FALSE(image.initWithImageData(raw.data(), 16, CCImage::kFmtRawData, 70000, 1, 8));
}

TEST(CCImage, RawDataIsCopiedAndAShortBufferRefused) {
    Bytes raw = testsupport::solidRgba(3, 2, 1, 2, 3, 4);
    // Marks the green byte of pixel 5, the last one at (2, 1), so a wrong row width or offset
    // would show.
    raw[4 * 5 + 1] = 99;
    CCImage image;
    testsupport::LogCapture log;
    // 23 bytes where 3 * 2 * 4 = 24 are needed.
    EXPECT_FALSE(image.initWithImageData(raw.data(), 3 * 2 * 4 - 1, CCImage::kFmtRawData, 3, 2, 8));
    EXPECT_FALSE(image.initWithImageData(raw.data(), 24, CCImage::kFmtRawData, 0, 2, 8));
    // The 5 is just recorded and reported back; the size needed remains four bytes a pixel.
    ASSERT_TRUE(image.initWithImageData(raw.data(), 24, CCImage::kFmtRawData, 3, 2, 5));
    // Changed after loading: the first pixel must still read 1 below, which proves the image holds
    // its own copy.
    raw[0] = 0;
    EXPECT_EQ(image.getBitsPerComponent(), 5);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_TRUE(near(pixelAt(image, 0, 0), {1, 2, 3, 4}, 0));
    EXPECT_TRUE(near(pixelAt(image, 2, 1), {1, 99, 3, 4}, 0));
}

namespace {

/// Colour type byte of a PNG's header (2 RGB, 6 RGBA).
int pngColourType(const std::string& file) {
    // Byte 25 follows the signature (8), the chunk's length and type (8), width and height (8) and
    // bit depth (1). A shorter file gives -1, which equals no colour type.
    return file.size() > 25 ? static_cast<unsigned char>(file[25]) : -1;
}

}  // namespace

TEST(CCImage, SavedPngWithAlphaReadsBackEqual) {
    testsupport::TempDir dir;
    Bytes rgba = testsupport::solidRgba(4, 3, 255, 0, 0, 128);
    // The second pixel is opaque and coloured differently, so both translucent and solid pixels
    // make the round trip.
    rgba[4] = 10, rgba[5] = 200, rgba[6] = 30, rgba[7] = 255;
    CCImage image;
    ASSERT_TRUE(decode(image, testsupport::encodeTestPngRgba(4, 3, rgba)));

    const std::string path = dir.path() + "out.png";
    ASSERT_TRUE(image.saveToFile(path.c_str(), false));
    const std::string file = testsupport::readFile(path);
    EXPECT_EQ(pngColourType(file), 6);

    CCImage again;
    ASSERT_TRUE(again.initWithImageData(const_cast<char*>(file.data()), static_cast<int>(file.size())));
    ASSERT_EQ(again.getWidth(), 4);
    ASSERT_EQ(again.getHeight(), 3);
    // 48 is 4 * 3 pixels of four bytes. The explicit length keeps zero bytes from ending the
    // strings early. Equality needs saving to undo the premultiplying: red 128 at alpha 128 is
    // written as 255 and loads as 128 again.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again.getData()), 48),
              std::string(reinterpret_cast<char*>(image.getData()), 48));
}

TEST(CCImage, SavedPngOfStraightAlphaKeepsItsColours) {
    // Raw pixels and WebP images hold straight colours: writing them must not
    // divide by alpha a second time. Reading the PNG back premultiplies.
    const Bytes straight = testsupport::solidRgba(2, 2, 100, 50, 24, 128);
    // The loaders capture nothing, so they convert to plain function pointers and fit in one
    // table.
    const struct {
        const char* name;
        bool (*load)(CCImage&, const Bytes&);
    } sources[] = {
        {"raw", [](CCImage& image, const Bytes& rgba) {
             return image.initWithImageData(const_cast<unsigned char*>(rgba.data()),
                                            static_cast<int>(rgba.size()), CCImage::kFmtRawData, 2,
                                            2, 8);
         }},
        {"webp", [](CCImage& image, const Bytes& rgba) {
             return decode(image, testsupport::encodeTestWebpRgba(2, 2, rgba), CCImage::kFmtWebp);
         }},
    };
    testsupport::TempDir dir;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        CCImage image;
        ASSERT_TRUE(source.load(image, straight));
        ASSERT_FALSE(image.isPremultipliedAlpha());
        const std::string path = dir.path() + source.name + ".png";
        ASSERT_TRUE(image.saveToFile(path.c_str(), false));
        const std::string file = testsupport::readFile(path);
        CCImage again;
        ASSERT_TRUE(again.initWithImageData(const_cast<char*>(file.data()), static_cast<int>(file.size())));
        // Straight 100, 50, 24 at alpha 128 premultiply to 50, 25, 12. Had saving divided by alpha
        // first, red would be written as 199 and come back as 100, far outside the tolerance of 1.
        EXPECT_TRUE(near(pixelAt(again, 1, 1), {50, 25, 12, 128}, 1));
    }
}

TEST(CCImage, SaveChoosesDepthByNameAndFlag) {
    testsupport::TempDir dir;
    CCImage image;
    ASSERT_TRUE(decode(image, testsupport::encodeTestPngRgba(8, 8, testsupport::solidRgba(8, 8, 30, 160, 220, 255))));

    const std::string rgbPng = dir.path() + "rgb.png";
    // The flag drops the alpha channel, so the file's colour type is 2 although the image itself
    // has alpha.
    ASSERT_TRUE(image.saveToFile(rgbPng.c_str(), true));
    EXPECT_EQ(pngColourType(testsupport::readFile(rgbPng)), 2);

    // JPEG stores no alpha, so the flag must make no difference to files with a .jpg name.
    for (bool toRGB : {false, true}) {
        const std::string jpg = dir.path() + (toRGB ? "a.jpg" : "b.jpg");
        ASSERT_TRUE(image.saveToFile(jpg.c_str(), toRGB));
        const std::string file = testsupport::readFile(jpg);
        ASSERT_GT(file.size(), 3u);
        // FF D8 opens every JPEG stream; checking it shows the name chose the format, which
        // loading alone would not, as that goes by content.
        EXPECT_EQ(static_cast<unsigned char>(file[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(file[1]), 0xD8);
        CCImage again;
        ASSERT_TRUE(again.initWithImageData(const_cast<char*>(file.data()), static_cast<int>(file.size())));
        EXPECT_TRUE(near(pixelAt(again, 4, 4), {30, 160, 220, 255}, 3));
    }
}

TEST(CCImage, SaveReportsFailure) {
    testsupport::LogCapture log;
    testsupport::TempDir dir;
    CCImage empty;
    const std::string path = dir.path() + "x.png";
    EXPECT_FALSE(empty.saveToFile(path.c_str(), false));

    CCImage image;
    ASSERT_TRUE(decode(image, testsupport::encodeTestPngRgba(2, 2, testsupport::solidRgba(2, 2, 1, 1, 1, 1))));
    const std::string missingFolder = dir.path() + "no/such/folder/x.png";
    // The same image is used for the null path below, so with valid pixels only the destination
    // can be at fault.
    EXPECT_FALSE(image.saveToFile(missingFolder.c_str(), false));
    EXPECT_FALSE(image.saveToFile(nullptr, false));
}

namespace {

/// The filter type byte that starts each row of a PNG's image data, from its
/// inflated IDAT chunks; empty when the file cannot be read so.
std::vector<int> pngRowFilters(const std::vector<std::uint8_t>& png, unsigned width, unsigned height) {
    // The IDAT chunks together form one zlib stream, so their data is joined in file order before
    // inflating.
    std::vector<std::uint8_t> compressed;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | png[at + 3];
        // A length that runs past the end of the file gives an empty result instead of a read
        // beyond the buffer.
        if (at + 12 + length > png.size()) return {};
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0)
            compressed.insert(compressed.end(), png.begin() + static_cast<long>(at + 8),
                              png.begin() + static_cast<long>(at + 8 + length));
        at += 12 + length;
    }
    // Each row is one filter byte followed by its pixels, so 64 pixels take 257 bytes. This holds
    // for 8-bit RGBA without interlacing only.
    const std::size_t stride = 1 + std::size_t{width} * 4;
    std::vector<std::uint8_t> rows(stride * height);
    // Goes in as the room available and comes back as the bytes written. Too much data makes
    // uncompress fail, and too little shows as a smaller size, so both wrong dimensions are
    // caught.
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        size != rows.size())
        return {};
    std::vector<int> filters;
    for (unsigned y = 0; y < height; ++y) filters.push_back(rows[y * stride]);
    return filters;
}

}  // namespace

TEST(CCImage, FlatAndQuickPngRowsAreStoredUnfilteredAndReadBackTheSame) {
    // Flat art: bands of one colour, one row a gradient (which an adaptive
    // encoder would filter).
    const unsigned width = 64, height = 16;
    std::vector<std::uint8_t> rgba(width * height * 4);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(y * width + x) * 4];
            // Row 5 climbs by 4 a pixel, up to 63 * 4 = 252, so it still fits a byte. Stored as
            // differences it becomes nearly constant, which is what tempts an adaptive encoder to
            // filter it.
            p[0] = static_cast<std::uint8_t>(y == 5 ? x * 4 : (x < 20 ? 200 : 30));
            p[1] = static_cast<std::uint8_t>(y * 10);
            p[2] = 90;
            // Full alpha means premultiplying changes nothing, so the decoded pixels can be
            // compared with the source byte for byte.
            p[3] = 255;
        }
    using engine::platform::PngRows;
    for (const auto rows : {PngRows::Adaptive, PngRows::Flat, PngRows::Quick}) {
        SCOPED_TRACE(rows == PngRows::Flat ? "flat" : rows == PngRows::Quick ? "quick" : "adaptive");
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(engine::platform::encodePng(rgba.data(), width, height, 4, png, rows));
        engine::platform::DecodedImage decoded;
        ASSERT_TRUE(engine::platform::decodePng(png.data(), png.size(), decoded));
        ASSERT_EQ(decoded.width, width);
        ASSERT_EQ(decoded.height, height);
        EXPECT_EQ(std::memcmp(decoded.pixels.get(), rgba.data(), rgba.size()), 0);
        const std::vector<int> filters = pngRowFilters(png, width, height);
        ASSERT_EQ(filters.size(), height);
        // Flat and Quick must store filter 0 on all 16 rows. Adaptive needs just one other value,
        // which also proves that pngRowFilters() can see filters at all.
        if (rows != PngRows::Adaptive)
            EXPECT_EQ(filters, std::vector<int>(height, 0));
        else
            EXPECT_NE(filters, std::vector<int>(height, 0));
    }
}
