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

/// A lossless WebP of RGBA pixels.
Bytes encodeTestWebpRgba(unsigned width, unsigned height, const Bytes& rgba);

/// width x height copies of one RGBA pixel.
Bytes solidRgba(unsigned width, unsigned height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a);

/// Bytes as a string (for TempDir::write) and back.
std::string toString(const Bytes& bytes);

}  // namespace testsupport
