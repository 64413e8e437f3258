// TIFF reading on libtiff, from memory through client procedures. Only the
// first directory is read, through libtiff's RGBA interface, which returns
// colours multiplied by alpha when the image has an alpha sample. Its own
// routine for grey with alpha neither multiplies unassociated alpha nor keeps
// alpha at 16 bits, so that one case is unpacked here.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/CCCommon.h"
#include "platform/linux/image/ImageCodec.h"
#include "platform/linux/image/TiffLibrary.h"

namespace engine::platform {
namespace {

struct MemoryFile {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::size_t offset = 0;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->offset >= file->length) {
        return 0;
    }
    const std::size_t count =
        std::min(static_cast<std::size_t>(size), file->length - file->offset);
    std::memcpy(buffer, file->data + file->offset, count);
    file->offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = file->offset; break;
    case SEEK_END: base = file->length; break;
    default: return static_cast<toff_t>(-1);
    }
    const std::uint64_t target = base + offset;
    if (target < base || target > file->length) {
        return static_cast<toff_t>(-1);
    }
    file->offset = static_cast<std::size_t>(target);
    return target;
}

int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->length;
}

// The "mapping" is the caller's buffer itself: libtiff then reads strips and
// tiles in place (it never writes through a read-only mapping). Without it the
// installed libtiff refuses valid uncompressed tiled files.
int mapProc(thandle_t handle, void** base, toff_t* size) {
    auto* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<std::uint8_t*>(file->data);
    *size = file->length;
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

/// Packs one pixel the way libtiff's raster words hold it.
std::uint32_t packRgba(std::uint32_t grey, std::uint32_t alpha) {
    return grey | (grey << 8) | (grey << 16) | (alpha << 24);
}

/// 16-bit sample to 8 bits, rounded (libtiff's own scale).
std::uint32_t to8(std::uint32_t value) {
    return (value * 255 + 32767) / 65535;
}

/// Grey (black or white is zero) with one alpha sample, 8 or 16 bits, pixels
/// contiguous: a put routine for the RGBA interface. Colours come out
/// multiplied by alpha: unassociated alpha is applied here (rounded as libtiff
/// does for RGB), associated alpha is taken as stored. Further extra samples
/// are skipped.
template <typename Sample>
void putGreyAlpha(TIFFRGBAImage* image, std::uint32_t* cp, std::uint32_t, std::uint32_t,
                  std::uint32_t w, std::uint32_t h, std::int32_t fromskew, std::int32_t toskew,
                  unsigned char* pp) {
    const unsigned spp = image->samplesperpixel;
    const bool whiteIsZero = image->photometric == PHOTOMETRIC_MINISWHITE;
    const bool associated = image->alpha == EXTRASAMPLE_ASSOCALPHA;
    constexpr std::uint32_t kMax = sizeof(Sample) == 1 ? 255 : 65535;
    const auto* sp = reinterpret_cast<const Sample*>(pp);
    const std::ptrdiff_t skip = static_cast<std::ptrdiff_t>(fromskew) * spp;
    for (; h > 0; --h) {
        for (std::uint32_t x = w; x > 0; --x, sp += spp) {
            std::uint32_t grey = whiteIsZero ? kMax - sp[0] : sp[0];
            std::uint32_t alpha = sp[1];
            if (sizeof(Sample) != 1) {
                grey = to8(grey);
                alpha = to8(alpha);
            }
            if (associated) {
                grey = std::min(grey, alpha);
            } else {
                grey = (grey * alpha + 127) / 255;
            }
            *cp++ = packRgba(grey, alpha);
        }
        cp += toskew;
        sp += skip;
    }
}

/// Replaces libtiff's put routine for grey with alpha. False (logged) for
/// grey with alpha this reader cannot produce right.
bool adjustGreyAlpha(const TiffLibrary& lib, TIFF* tiff, TIFFRGBAImage& image) {
    const bool grey = image.photometric == PHOTOMETRIC_MINISBLACK ||
                      image.photometric == PHOTOMETRIC_MINISWHITE;
    if (!grey || image.alpha == 0) {
        return true;
    }
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    if (sampleFormat != SAMPLEFORMAT_UINT) {
        CCLog("TIFF: grey with alpha in signed or floating-point samples is not supported");
        return false;
    }
    // Separate planes go through libtiff's RGB routines, which treat alpha right.
    if (!image.isContig) {
        return true;
    }
    std::uint16_t extraCount = 0;
    std::uint16_t* extraKinds = nullptr;
    lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
    if (image.samplesperpixel < 2 || image.samplesperpixel - extraCount != 1) {
        CCLog("TIFF: grey with alpha needs exactly one grey sample per pixel");
        return false;
    }
    if (image.bitspersample == 8) {
        image.put.contig = putGreyAlpha<std::uint8_t>;
    } else if (image.bitspersample == 16) {
        image.put.contig = putGreyAlpha<std::uint16_t>;
    } else {
        CCLog("TIFF: grey with alpha in %u-bit samples is not supported",
              static_cast<unsigned>(image.bitspersample));
        return false;
    }
    return true;
}

int onTiffError(TIFF*, void*, const char* module, const char* format, va_list args) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    CCLog("TIFF: %s%s%s", module ? module : "", module ? ": " : "", message);
    return 1;
}

int onTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

}  // namespace

bool decodeTiff(const std::uint8_t* data, std::size_t length, DecodedImage& out) {
    if (!data || length == 0) {
        return false;
    }
    std::string unavailable;
    const TiffLibrary* lib = TiffLibrary::shared(&unavailable);
    if (!lib) {
        CCLog("TIFF: no reader (%s)", unavailable.c_str());
        return false;
    }
    MemoryFile file{data, length, 0};
    TIFFOpenOptions* options = lib->TIFFOpenOptionsAlloc();
    if (!options) {
        return false;
    }
    lib->TIFFOpenOptionsSetErrorHandlerExtR(options, onTiffError, nullptr);
    lib->TIFFOpenOptionsSetWarningHandlerExtR(options, onTiffWarning, nullptr);
    // libtiff's own buffers (strips, tiles) are bounded like the pixels.
    lib->TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxImageBytes));
    TIFF* tiff = lib->TIFFClientOpenExt("memory", "r", &file, readProc, writeProc, seekProc, closeProc,
                                   sizeProc, mapProc, unmapProc, options);
    lib->TIFFOpenOptionsFree(options);
    if (!tiff) {
        return false;
    }

    bool ok = false;
    char message[1024] = {};
    TIFFRGBAImage image;
    if (!lib->TIFFRGBAImageOK(tiff, message)) {
        CCLog("TIFF: %s", message);
    } else if (!lib->TIFFRGBAImageBegin(&image, tiff, 0, message)) {
        CCLog("TIFF: %s", message);
    } else if (!adjustGreyAlpha(*lib, tiff, image)) {
        lib->TIFFRGBAImageEnd(&image);
    } else {
        const unsigned width = image.width;
        const unsigned height = image.height;
        if (imageSizeAllowed(width, height, "TIFF")) {
            std::unique_ptr<std::uint8_t[]> pixels = allocatePixels(width, height);
            image.req_orientation = ORIENTATION_TOPLEFT;
            // The raster is uint32 words in libtiff's packing; operator new[]
            // aligns the byte buffer for them.
            auto* raster = reinterpret_cast<std::uint32_t*>(pixels.get());
            if (pixels && lib->TIFFRGBAImageGet(&image, raster, width, height)) {
                const bool hasAlpha = image.alpha != 0;
                std::uint8_t* p = pixels.get();
                for (std::size_t i = 0, n = std::size_t{width} * height; i < n; ++i, p += 4) {
                    std::uint32_t word;
                    std::memcpy(&word, p, 4);
                    p[0] = static_cast<std::uint8_t>(TIFFGetR(word));
                    p[1] = static_cast<std::uint8_t>(TIFFGetG(word));
                    p[2] = static_cast<std::uint8_t>(TIFFGetB(word));
                    p[3] = hasAlpha ? static_cast<std::uint8_t>(TIFFGetA(word)) : 255;
                }
                out.width = width;
                out.height = height;
                out.premultiplied = hasAlpha;
                out.pixels = std::move(pixels);
                ok = true;
            } else if (pixels) {
                CCLog("TIFF: the image data cannot be read");
            }
        }
        lib->TIFFRGBAImageEnd(&image);
    }
    lib->TIFFClose(tiff);
    return ok;
}

}  // namespace engine::platform
