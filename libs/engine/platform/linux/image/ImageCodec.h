#pragma once

// Image decoding and encoding for CCImage, on libpng, libjpeg, libtiff and
// libwebp. The library headers stay in the codec .cpp files. Every decoder
// answers 8-bit RGBA rows, top row first, rows packed without gaps; bad,
// truncated or oversized data answers false after one log line and never
// reads outside the given bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/FileReplace.h"  // writeFileAtomically, for the encoders' callers

namespace engine::platform {

/// What a decoder produced.
struct DecodedImage {
    unsigned width = 0;
    unsigned height = 0;
    /// width x height x 4 bytes R, G, B, A.
    std::unique_ptr<std::uint8_t[]> pixels;
    /// The source carried alpha (and the colours were multiplied by it).
    bool premultiplied = false;
};

/// The container a byte stream starts with.
enum class ImageContainer { Unknown, Png, Jpeg, Tiff, Webp };

/// Largest width or height a decoded image may have (the image keeps 16-bit sizes).
constexpr unsigned kMaxImageSide = 65535;
/// Largest decoded pixel buffer, in bytes (8192 x 8192 RGBA): bounds what a
/// few bytes of a hostile file can make the decoders allocate.
constexpr std::size_t kMaxImageBytes = std::size_t{1} << 28;

/// Recognises PNG, JPEG, TIFF and WebP by their first bytes.
ImageContainer sniffImageContainer(const std::uint8_t* data, std::size_t length);

/// True when width x height fits the size limits above; otherwise logs why
/// (what names the caller) and answers false.
bool imageSizeAllowed(unsigned width, unsigned height, const char* what);

/// Allocates a width x height RGBA buffer (sizes already allowed); null when
/// memory is short.
std::unique_ptr<std::uint8_t[]> allocatePixels(unsigned width, unsigned height);

/// PNG: colours with alpha (alpha channel or transparency chunk) are
/// premultiplied; grey, palette, 16-bit and opaque images expand to RGBA8
/// with alpha 255 and premultiplied false.
bool decodePng(const std::uint8_t* data, std::size_t length, DecodedImage& out);
/// What a PNG's chunks tell without decoding its pixels.
struct PngOutline {
    unsigned width = 0;
    unsigned height = 0;
    /// decodePng will answer premultiplied pixels (alpha channel or
    /// transparency chunk).
    bool premultiplied = false;
};
/// Walks a PNG's chunks without inflating them: the signature, a valid header
/// first, every chunk whole with a matching checksum, image data present and
/// the end chunk last, sizes within the limits above. False after one log
/// line otherwise. A file that passes fails to decode only when its
/// compressed data itself is damaged under intact checksums.
bool outlinePng(const std::uint8_t* data, std::size_t length, PngOutline& out);
/// JPEG (grey, YCbCr/RGB, CMYK/YCCK): alpha 255, premultiplied false.
bool decodeJpeg(const std::uint8_t* data, std::size_t length, DecodedImage& out);
/// TIFF: the first directory, strips or tiles; with an alpha sample the
/// colours come back premultiplied (unassociated alpha is applied, associated
/// alpha taken as stored), without one alpha is 255.
bool decodeTiff(const std::uint8_t* data, std::size_t length, DecodedImage& out);
/// WebP: straight (not premultiplied) RGBA.
bool decodeWebp(const std::uint8_t* data, std::size_t length, DecodedImage& out);

/// How an encoded PNG's rows are filtered before compression.
enum class PngRows {
    /// libpng's adaptive choice per row at the default level: the smallest
    /// file for photographs and gradients.
    Adaptive,
    /// Unfiltered rows at the highest level: for flat art (solid fills, runs
    /// of one colour) as small a file as adaptive filtering or smaller, and
    /// about three times faster to decode, since no row has to be unfiltered
    /// and the inflater copies long runs.
    Flat,
    /// Unfiltered rows at the fastest level: for frames saved while a
    /// program runs (a walk's screens, a played fight's shots). On the game's
    /// screens about as small as the adaptive default and five times faster
    /// to write.
    Quick,
};

/// Encodes rows of channels (3: RGB, 4: RGBA straight alpha) bytes per pixel
/// as an 8-bit PNG into out. False with a log line on failure.
bool encodePng(const std::uint8_t* pixels, unsigned width, unsigned height, unsigned channels,
               std::vector<std::uint8_t>& out, PngRows rows = PngRows::Adaptive);
/// Encodes RGB rows as a baseline JPEG of quality 1 to 100 into out.
bool encodeJpeg(const std::uint8_t* rgb, unsigned width, unsigned height, int quality,
                std::vector<std::uint8_t>& out);

}  // namespace engine::platform
