#include "platform/linux/image/ImageCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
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

namespace {

/// Buffers from this size on come fresh from the system (the allocator maps
/// them anew), so every 4 KB page of them would fault on its first write.
constexpr std::size_t kPrefaultBytes = std::size_t{256} * 1024;

/// Asks the kernel to back the whole pages inside [data, data + bytes) in
/// one call: a decoder then writes rows into memory that is there, instead of
/// taking a page fault per page (on a large sheet, a thousand faults, which
/// cost more than the decoding). Only a hint: where the kernel lacks it, the
/// pages fault in as before.
void prefault(std::uint8_t* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0 || (page & (page - 1)) != 0) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace

std::unique_ptr<std::uint8_t[]> allocatePixels(unsigned width, unsigned height) {
    const std::size_t bytes = std::size_t{width} * height * 4;
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[bytes]);
    if (!pixels) {
        CCLog("Image: out of memory for %ux%u pixels", width, height);
    } else if (bytes >= kPrefaultBytes) {
        prefault(pixels.get(), bytes);
    }
    return pixels;
}

}  // namespace engine::platform
