/*
 * Turns encoded or raw bytes into one owned RGBA buffer and writes that buffer back out as PNG or
 * JPEG. New pixels are completed in a local buffer first, and adopt swaps them in only after
 * success, so a failed load never touches the current picture. Saving packs a separate copy of the
 * pixels, encodes it in memory and only then goes to the file.
 */
#include "platform/CCImage.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/linux/image/ImageCodec.h"

namespace engine {

namespace codec = engine::platform;

namespace {

/// c x 255 / a rounded, for colours stored multiplied by alpha a > 0.
inline std::uint8_t unpremultiply(unsigned c, unsigned a) {
    // Adding a / 2 rounds to nearest: c 64 with a 128 gives (16320 + 64) / 128 = 128. A colour
    // above its alpha, such as 200 with 100, would give 510, hence the clamp.
    const unsigned value = (c * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(value > 255 ? 255 : value);
}

}  // namespace

CCImage::~CCImage() {
    delete[] m_pData;
}

// Takes ownership of pixels, which must come from new[] and must not be the current buffer, since
// that is freed first. Callers must keep both sides within 65535, because the casts would turn
// 65536 into 0.
bool CCImage::adopt(unsigned width, unsigned height, unsigned char* pixels, bool premultiplied) {
    delete[] m_pData;
    m_pData = pixels;
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = premultiplied;
    return true;
}

bool CCImage::initWithImageData(void* data, int length, EImageFormat format, int width, int height,
                                int bitsPerComponent) {
    if (!data || length <= 0) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const auto size = static_cast<std::size_t>(length);

    if (format == kFmtRawData) {
        if (width <= 0 || height <= 0 ||
            !codec::imageSizeAllowed(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                     "Raw image")) {
            return false;
        }
        // Widened before multiplying, since 65535 x 65535 x 4 does not fit in an int.
        const std::size_t needed = std::size_t(width) * std::size_t(height) * 4;
        if (size < needed) {
            CCLog("Raw image: %d bytes given, %dx%d pixels need %zu", length, width, height, needed);
            return false;
        }
        std::unique_ptr<std::uint8_t[]> pixels =
            codec::allocatePixels(static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!pixels) {
            return false;
        }
        std::memcpy(pixels.get(), bytes, needed);
        // Raw bytes do not tell whether they are premultiplied, so the image's existing flag is
        // carried over; it is false on a fresh image.
        const bool premultiplied = m_bPreMulti;
        adopt(static_cast<unsigned>(width), static_cast<unsigned>(height), pixels.release(),
              premultiplied);
        // Must follow adopt, which resets this to 8.
        m_nBitsPerComponent = bitsPerComponent;
        return true;
    }

    codec::DecodedImage decoded;
    bool ok = false;
    if (format == kFmtWebp) {
        ok = codec::decodeWebp(bytes, size, decoded);
    } else {
        switch (codec::sniffImageContainer(bytes, size)) {
        case codec::ImageContainer::Png: ok = codec::decodePng(bytes, size, decoded); break;
        case codec::ImageContainer::Jpeg: ok = codec::decodeJpeg(bytes, size, decoded); break;
        case codec::ImageContainer::Tiff: ok = codec::decodeTiff(bytes, size, decoded); break;
        // Reached when the caller did not declare WebP, so such data is refused even though it was
        // recognised.
        case codec::ImageContainer::Webp:
        case codec::ImageContainer::Unknown:
            CCLog("Image: the data is not a PNG, JPEG or TIFF image");
            break;
        }
    }
    if (!ok) {
        return false;
    }
    return adopt(decoded.width, decoded.height, decoded.pixels.release(), decoded.premultiplied);
}

bool CCImage::saveToFile(const char* path, bool toRGB) {
    if (!path || !*path) {
        CCLog("Image: no file name to save to");
        return false;
    }
    if (!m_pData) {
        CCLog("Image: nothing to save to %s", path);
        return false;
    }
    // Matches anywhere and by case: "a.png.bak" gives a PNG, "A.PNG" a JPEG.
    const bool png = std::strstr(path, ".png") != nullptr;
    const bool keepAlpha = png && m_bHasAlpha && !toRGB;
    // PNG stores straight colours; only premultiplied pixels are divided back.
    const bool unmultiply = keepAlpha && m_bPreMulti;
    const std::size_t count = std::size_t(m_nWidth) * m_nHeight;

    std::vector<std::uint8_t> pixels(count * (keepAlpha ? 4 : 3));
    const std::uint8_t* source = m_pData;
    std::uint8_t* target = pixels.data();
    for (std::size_t i = 0; i < count; ++i, source += 4) {
        const unsigned alpha = source[3];
        if (unmultiply) {
            // Alpha 0 leaves no colour to recover and would divide by zero.
            if (alpha == 0) {
                target[0] = target[1] = target[2] = 0;
            } else {
                target[0] = unpremultiply(source[0], alpha);
                target[1] = unpremultiply(source[1], alpha);
                target[2] = unpremultiply(source[2], alpha);
            }
            target[3] = static_cast<std::uint8_t>(alpha);
            target += 4;
        } else if (keepAlpha) {
            std::memcpy(target, source, 4);
            target += 4;
        } else {
            // Premultiplied colours stay as stored, so half-transparent white (128, 128, 128, 128)
            // is saved as mid grey.
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target += 3;
        }
    }

    std::vector<std::uint8_t> encoded;
    const bool encodedOk =
        png ? codec::encodePng(pixels.data(), m_nWidth, m_nHeight, keepAlpha ? 4 : 3, encoded)
            : codec::encodeJpeg(pixels.data(), m_nWidth, m_nHeight, 100, encoded);
    // A failed encode stops here, before the target file is touched.
    return encodedOk && codec::writeFileAtomically(path, encoded);
}

}  // namespace engine
