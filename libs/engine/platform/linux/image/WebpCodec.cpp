// WebP reading on libwebp's decoder, straight into the image's buffer.

#include <webp/decode.h>

#include "platform/CCCommon.h"
#include "platform/linux/image/ImageCodec.h"

namespace engine::platform {

bool decodeWebp(const std::uint8_t* data, std::size_t length, DecodedImage& out) {
    if (!data || length == 0) {
        return false;
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        CCLog("WebP: the decoder library does not match its header");
        return false;
    }
    // Reads only the image's header, so the size can be checked before any pixel memory is
    // allocated.
    if (WebPGetFeatures(data, length, &config.input) != VP8_STATUS_OK) {
        CCLog("WebP: not a WebP image");
        return false;
    }
    const int width = config.input.width;
    const int height = config.input.height;
    // The sign test comes first: a negative int cast to unsigned would turn into a huge size.
    if (width <= 0 || height <= 0 ||
        !imageSizeAllowed(static_cast<unsigned>(width), static_cast<unsigned>(height), "WebP")) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> pixels =
        allocatePixels(static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!pixels) {
        return false;
    }
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    config.output.colorspace = MODE_RGBA;
    // The decoder writes straight into pixels, and WebPFreeDecBuffer leaves external memory alone,
    // so the unique_ptr stays the sole owner on both the failure and the success path.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.get();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = bytes;
    const VP8StatusCode status = WebPDecode(data, length, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        CCLog("WebP: decoding failed (status %d)", static_cast<int>(status));
        return false;
    }
    // out is touched only after a full decode, so a failed call leaves the caller's image as it
    // was.
    out.width = static_cast<unsigned>(width);
    out.height = static_cast<unsigned>(height);
    // MODE_RGBA gives colours that are not multiplied by alpha.
    out.premultiplied = false;
    out.pixels = std::move(pixels);
    return true;
}

}  // namespace engine::platform
