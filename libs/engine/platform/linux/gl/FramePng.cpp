// PNG output for frames through libpng. libpng reports errors by longjmp, so
// every libpng call stays inside the one function that owns the setjmp.

#include "platform/linux/gl/FramePng.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/CCCommon.h"

namespace engine::platform {
namespace {

// Discards libpng's warnings. The null error handler passed below keeps libpng's default one,
// which ends in the longjmp that writeRows catches.
void onPngWarning(png_structp, png_const_charp) {}

bool writeRows(std::FILE* file, int width, int height, const std::uint8_t* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, onPngWarning);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp so a longjmp leaves nothing to free but libpng's own state.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // libpng's row type is not const, but writing only reads the rows. At width 640 a row is
        // 2560 bytes, so row 2 starts at byte 5120.
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgba + rowBytes * static_cast<std::size_t>(y));
    }
    // Returns 0 when first reached and nonzero when a later libpng call fails, so it must precede
    // those calls.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeFramePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    // writeRows casts both sizes to unsigned types, so it relies on them being positive.
    if (width <= 0 || height <= 0 || !rgba) {
        CCLog("Frame PNG: nothing to write to \"%s\" (%dx%d)", path.c_str(), width, height);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        CCLog("Frame PNG: cannot open \"%s\" for writing", path.c_str());
        return false;
    }
    const bool written = writeRows(file, width, height, rgba);
    // Closing flushes the buffered bytes, so a full disk may show only here. It runs even after a
    // failed write, to release the file before it is removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        CCLog("Frame PNG: writing \"%s\" failed", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::platform
