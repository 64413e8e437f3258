#include "platform/linux/image/ImageCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CCCommon.h"

namespace engine::platform {

ImageContainer sniffImageContainer(const std::uint8_t* data, std::size_t length) {
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!data) {
        return ImageContainer::Unknown;
    }
    if (length >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) {
        return ImageContainer::Png;
    }
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return ImageContainer::Jpeg;
    }
    if (length >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                        (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42))) {
        return ImageContainer::Tiff;
    }
    if (length >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        return ImageContainer::Webp;
    }
    return ImageContainer::Unknown;
}

bool imageSizeAllowed(unsigned width, unsigned height, const char* what) {
    if (width == 0 || height == 0) {
        CCLog("%s: the image is empty (%ux%u)", what, width, height);
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        CCLog("%s: %ux%u pixels is larger than %u on a side", what, width, height, kMaxImageSide);
        return false;
    }
    if (std::size_t{width} * height * 4 > kMaxImageBytes) {
        CCLog("%s: %ux%u pixels need more than %zu bytes", what, width, height, kMaxImageBytes);
        return false;
    }
    return true;
}

std::unique_ptr<std::uint8_t[]> allocatePixels(unsigned width, unsigned height) {
    const std::size_t bytes = std::size_t{width} * height * 4;
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[bytes]);
    if (!pixels) {
        CCLog("Image: out of memory for %ux%u pixels", width, height);
    }
    return pixels;
}

}  // namespace engine::platform
