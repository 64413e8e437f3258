// TIFF files as libtiff writes them, in the layouts artists' tools produce:
// strips and tiles, compressed or not, grey with either kind of alpha.

#include "platform/CCImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestImages.h"

using engine::CCImage;
using testsupport::Bytes;
using testsupport::TestTiffLayout;

namespace {

// Grey samples are brightness as stored: 30 decodes to 30.
constexpr std::uint16_t kGrey = 1;       // black is zero
// Grey samples count the other way: an 8-bit 225 stands for 255 - 225 = 30. The second sample,
// alpha, is not inverted.
constexpr std::uint16_t kGreyWhite = 0;  // white is zero
constexpr std::uint16_t kRgb = 2;
// The file gives the extra sample no meaning, so it must not be used as alpha.
constexpr std::uint16_t kUnspecified = 0;
// Grey is stored already multiplied by alpha, so the decoder must not multiply it again.
constexpr std::uint16_t kAssociated = 1;
// Grey is stored at full strength, and the decoder has to multiply it by alpha itself.
constexpr std::uint16_t kUnassociated = 2;
constexpr std::uint16_t kNone = 1;
constexpr std::uint16_t kDeflate = 8;

/// RGBA bytes of a decoded image, or empty when it did not decode.
Bytes decodeTiff(const Bytes& file, bool* premultiplied = nullptr) {
    // The new image holds one reference, which release() gives up, so the pixels are copied out
    // before that. The flag behind premultiplied is written only when decoding succeeds; callers
    // preset it to the wrong answer so that an untouched flag fails their check.
    CCImage* image = new CCImage;
    Bytes pixels;
    if (image->initWithImageData(const_cast<std::uint8_t*>(file.data()), static_cast<int>(file.size()),
                                 CCImage::kFmtTiff)) {
        pixels.assign(image->getData(), image->getData() + image->getDataLen());
        if (premultiplied) *premultiplied = image->isPremultipliedAlpha();
    }
    image->release();
    return pixels;
}

/// An opaque RGB picture whose every pixel differs from its neighbours.
constexpr unsigned kWidth = 37;
// Neither side is a multiple of the tile or strip size, so partly filled blocks get read. With
// 16-pixel tiles, 37 x 21 takes 3 x 2 tiles, the last ones holding 5 columns or 5 rows; strips of
// 4 rows leave 1 row for the sixth strip.
constexpr unsigned kHeight = 21;

// Samples run row by row, red, green and blue together: the pixel at x=2, y=3 is 14, 33, 9. A step
// right changes red by 7 and a step down changes green by 11, so a shifted or swapped block shows
// up as wrong pixels.
std::vector<std::uint16_t> rgbPattern() {
    std::vector<std::uint16_t> samples;
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            samples.push_back(static_cast<std::uint16_t>(x * 7 % 256));
            samples.push_back(static_cast<std::uint16_t>(y * 11 % 256));
            samples.push_back(static_cast<std::uint16_t>((x * y + 3) % 256));
        }
    }
    return samples;
}

// In the cases below a tileSide of 0 goes with strips of rowsPerStrip rows, and a nonzero tileSide
// with a rowsPerStrip of 0.
struct LayoutCase {
    const char* name;
    std::uint16_t compression;
    unsigned tileSide;
    unsigned rowsPerStrip;
};

class TiffLayouts : public ::testing::TestWithParam<LayoutCase> {};

/// Grey with alpha: three pixels as stored, and what each must decode to.
struct GreyAlphaCase {
    const char* name;
    std::uint16_t photometric;
    std::uint16_t bits;
    std::uint16_t kind;
    unsigned tileSide;
    // Sixteen bits hold a sample of either depth; values stay within the range that bits gives.
    std::vector<std::uint16_t> stored;  ///< grey, alpha per pixel
    Bytes want;                         ///< RGBA per pixel
    bool premultiplied;
};

class TiffGreyAlpha : public ::testing::TestWithParam<GreyAlphaCase> {};

// GoogleTest finds these by argument-dependent lookup, so they must stay in the namespace of the
// case types. Without them a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const GreyAlphaCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

TEST_P(TiffLayouts, EveryLayoutReadsToTheSamePixels) {
    const LayoutCase& c = GetParam();
    const std::vector<std::uint16_t> samples = rgbPattern();
    TestTiffLayout layout;
    layout.photometric = kRgb;
    layout.samplesPerPixel = 3;
    layout.compression = c.compression;
    layout.tileSide = c.tileSide;
    layout.rowsPerStrip = c.rowsPerStrip;
    const Bytes file = testsupport::encodeTestTiffSamples(kWidth, kHeight, samples, layout);
    // Stops here when no file was made, so that an encoder failure is not taken for a decoder
    // failure.
    ASSERT_FALSE(file.empty());

    testsupport::LogCapture log;
    // Starts as true so that the check for false passes only if the decoder's answer was really
    // stored.
    bool premultiplied = true;
    const Bytes pixels = decodeTiff(file, &premultiplied);
    // 37 x 21 pixels of 4 bytes make 3108; a failed decode gives 0 and prints the captured log.
    ASSERT_EQ(pixels.size(), std::size_t{kWidth} * kHeight * 4) << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(premultiplied);
    // Three stored samples become four bytes, with alpha 255 because the file has no alpha.
    Bytes want;
    for (std::size_t i = 0; i < samples.size(); i += 3) {
        want.insert(want.end(), {static_cast<std::uint8_t>(samples[i]), static_cast<std::uint8_t>(samples[i + 1]),
                                 static_cast<std::uint8_t>(samples[i + 2]), 255});
    }
    EXPECT_EQ(pixels, want);
}

INSTANTIATE_TEST_SUITE_P(
    CCImage, TiffLayouts,
    ::testing::Values(LayoutCase{"StripsUncompressed", kNone, 0, 4},
                      LayoutCase{"OneStripDeflate", kDeflate, 0, kHeight},
                      LayoutCase{"TilesUncompressed", kNone, 16, 0},
                      LayoutCase{"TilesDeflate", kDeflate, 16, 0},
                      LayoutCase{"OneTileUncompressed", kNone, 48, 0}),
    [](const auto& info) { return info.param.name; });

TEST_P(TiffGreyAlpha, ProducesPremultipliedPixelsForWhatTheFileDeclares) {
    const GreyAlphaCase& c = GetParam();
    TestTiffLayout layout;
    // For white-is-zero files the inversion comes before the multiplication: 55 becomes 200, then
    // 200 x 128 / 255 gives 100.
    layout.photometric = c.photometric;
    layout.samplesPerPixel = 2;
    layout.bitsPerSample = c.bits;
    layout.declareExtraSample = true;
    // The same bytes decode differently by kind. Grey 200 with 128 gives 100 at alpha 128 when
    // unassociated, but stays 200 at alpha 255 when unspecified, and then the result is not marked
    // premultiplied.
    layout.extraSampleKind = c.kind;
    layout.tileSide = c.tileSide;
    const Bytes file = testsupport::encodeTestTiffSamples(3, 1, c.stored, layout);
    ASSERT_FALSE(file.empty());

    testsupport::LogCapture log;
    bool premultiplied = !c.premultiplied;
    EXPECT_EQ(decodeTiff(file, &premultiplied), c.want) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(premultiplied, c.premultiplied);
}

// The middle pixel is grey 200 at alpha 128 (200 x 128 / 255 = 100.4), the
// others fully opaque and fully transparent. 16-bit values are the 8-bit
// ones times 257.
INSTANTIATE_TEST_SUITE_P(
    CCImage, TiffGreyAlpha,
    ::testing::Values(
        GreyAlphaCase{"Unassociated8", kGrey, 8, kUnassociated, 0,
                      {30, 255, 200, 128, 90, 0},
                      {30, 30, 30, 255, 100, 100, 100, 128, 0, 0, 0, 0}, true},
        GreyAlphaCase{"Associated8", kGrey, 8, kAssociated, 0,
                      {30, 255, 100, 128, 0, 0},
                      {30, 30, 30, 255, 100, 100, 100, 128, 0, 0, 0, 0}, true},
        GreyAlphaCase{"Unassociated16", kGrey, 16, kUnassociated, 0,
                      {7710, 65535, 51400, 32896, 23130, 0},
                      {30, 30, 30, 255, 100, 100, 100, 128, 0, 0, 0, 0}, true},
        GreyAlphaCase{"Associated16", kGrey, 16, kAssociated, 0,
                      {7710, 65535, 25700, 32896, 0, 0},
                      {30, 30, 30, 255, 100, 100, 100, 128, 0, 0, 0, 0}, true},
        GreyAlphaCase{"Unassociated16Tiled", kGrey, 16, kUnassociated, 16,
                      {7710, 65535, 51400, 32896, 23130, 0},
                      {30, 30, 30, 255, 100, 100, 100, 128, 0, 0, 0, 0}, true},
        GreyAlphaCase{"WhiteIsZeroUnassociated8", kGreyWhite, 8, kUnassociated, 0,
                      {225, 255, 55, 128, 90, 0},
                      {30, 30, 30, 255, 100, 100, 100, 128, 0, 0, 0, 0}, true},
        GreyAlphaCase{"UnspecifiedExtraSampleIsNotAlpha", kGrey, 8, kUnspecified, 0,
                      {30, 255, 200, 128, 90, 0},
                      {30, 30, 30, 255, 200, 200, 200, 255, 90, 90, 90, 255}, false}),
    [](const auto& info) { return info.param.name; });
