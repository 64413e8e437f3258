#pragma once

// Writers of small test images in memory, so tests generate their fixtures
// instead of checking binaries in. Each answers the encoded file bytes (empty
// when the library refuses the input). Pixels are rows top first.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

/// A PNG as libpng writes it: colourType and bitDepth as in the PNG header
/// (0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA); samples are the packed
/// row bytes (16-bit samples big-endian, sub-byte samples packed high bit
/// first). palette holds RGB triples, transparency the tRNS chunk bytes.
Bytes encodeTestPng(unsigned width, unsigned height, int colourType, int bitDepth,
                    const Bytes& samples, const Bytes& palette = {}, const Bytes& transparency = {},
                    bool interlaced = false);

/// An 8-bit RGBA PNG.
Bytes encodeTestPngRgba(unsigned width, unsigned height, const Bytes& rgba);

/// A JPEG of 3-byte RGB (or 1-byte grey when grey is set) pixels.
Bytes encodeTestJpeg(unsigned width, unsigned height, const Bytes& pixels, int quality = 95,
                     bool grey = false);

/// A TIFF of RGBA pixels with an unassociated alpha sample, or of RGB pixels.
Bytes encodeTestTiff(unsigned width, unsigned height, const Bytes& pixels, bool withAlpha);

/// Layout of a TIFF made by encodeTestTiffSamples. The numbers are the TIFF
/// tag values (photometric 1 grey, 2 RGB; extra sample 1 associated alpha,
/// 2 unassociated alpha; compression 1 none, 8 deflate).
struct TestTiffLayout {
    std::uint16_t photometric = 1;
    std::uint16_t samplesPerPixel = 2;
    std::uint16_t bitsPerSample = 8;
    /// Kind of the one extra sample (the last one); 0 with no extra sample
    /// means none is declared, 0 with one declared is "unspecified".
    std::uint16_t extraSampleKind = 0;
    bool declareExtraSample = false;
    std::uint16_t compression = 1;
    /// Tile side (a multiple of 16); 0 writes strips of rowsPerStrip rows.
    unsigned tileSide = 0;
    unsigned rowsPerStrip = 1;
};

/// A TIFF as libtiff writes it: samples holds samplesPerPixel values per
/// pixel, rows top first, each below 2^bitsPerSample.
Bytes encodeTestTiffSamples(unsigned width, unsigned height, const std::vector<std::uint16_t>& samples,
                            const TestTiffLayout& layout);

/// A lossless WebP of RGBA pixels.
Bytes encodeTestWebpRgba(unsigned width, unsigned height, const Bytes& rgba);

/// width x height copies of one RGBA pixel.
Bytes solidRgba(unsigned width, unsigned height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a);

/// The PNG with every byte of its image data chunks flipped and their
/// checksums made to match again: whole chunk by chunk, yet not decodable.
Bytes garbleIdatKeepingChecksums(Bytes png);

/// Bytes as a string (for TempDir::write) and back.
std::string toString(const Bytes& bytes);

}  // namespace testsupport
