// PNG reading and writing on libpng. libpng reports errors by longjmp, so the
// functions that call it keep their state in plain structs and free it on
// both paths; no object with a destructor lives across setjmp.

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>

#include <png.h>
#include <zlib.h>

#include "platform/CCCommon.h"
#include "platform/linux/image/ImageCodec.h"

namespace engine::platform {
namespace {

// The input cursor libpng carries as its io pointer. offset never passes length, so length -
// offset cannot wrap.
struct ByteReader {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::size_t offset = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<ByteReader*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to offset, which could overflow: at offset 90
    // of 100, a request for 20 exceeds the remaining 10. png_error does not return, so the copy
    // below is not reached.
    if (count > reader->length - reader->offset) {
        png_error(png, "the data ends early");
    }
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// libpng requires its error function not to return. The jump lands in the setjmp of decodePng or
// encodePng, which frees the state and answers false.
void onPngCodecError(png_structp png, png_const_charp message) {
    CCLog("PNG: %s", message);
    png_longjmp(png, 1);
}

void onPngCodecWarning(png_structp, png_const_charp) {
    // Warnings (unknown chunks, colour-profile remarks) do not stop decoding.
}

void writeBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Given a null flush function, libpng would fall back on its stdio flush and take the io pointer
// for a FILE, while here it is a vector.
void flushNothing(png_structp) {}

/// c x a / 255 rounded to nearest.
inline std::uint8_t premultiply(unsigned c, unsigned a) {
    // Divides by 255 with shifts alone. For c = 200 and a = 128, t is 25728, t >> 8 is 100, and
    // 25828 >> 8 gives 100; the exact quotient is about 100.4.
    const unsigned t = c * a + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

struct PngDecodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::uint8_t* pixels = nullptr;
    png_bytep* rows = nullptr;
};

// Works at any stage after png was created: info, pixels and rows may still be null. The reset at
// the end leaves no pointer to freed memory.
void freePngDecodeState(PngDecodeState& state) {
    png_destroy_read_struct(&state.png, state.info ? &state.info : nullptr, nullptr);
    delete[] state.pixels;
    delete[] state.rows;
    state = PngDecodeState{};
}

}  // namespace

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Each byte is widened before its shift, so a high byte of 0x80 or more does not land in an
    // int's sign bit. Bytes 0, 0, 1, 2 give 258.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

/// The bit depths the PNG format allows for a colour type.
bool bitDepthAllowed(unsigned colourType, unsigned bitDepth) {
    // Types 0 and 3 are grey and palette, 2 is RGB, and 4 and 6 are grey and RGB with alpha.
    // Palette indices stop at 8 bits.
    switch (colourType) {
    case 0: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case 3: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case 2:
    case 4:
    case 6: return bitDepth == 8 || bitDepth == 16;
    default: return false;
    }
}

}  // namespace

bool outlinePng(const std::uint8_t* data, std::size_t length, PngOutline& out) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!data || length < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        CCLog("PNG: the data does not start with the PNG signature");
        return false;
    }
    PngOutline outline;
    bool header = false;
    bool imageData = false;
    std::size_t offset = sizeof kSignature;
    while (true) {
        // A chunk takes 12 bytes besides its body: length, type and checksum, 4 each. This test
        // also keeps the subtraction of 12 below from wrapping.
        if (length - offset < 12) {
            CCLog("PNG: the data ends inside a chunk");
            return false;
        }
        const std::uint32_t size = bigEndian32(data + offset);
        const std::uint8_t* type = data + offset + 4;
        if (size > 0x7FFFFFFFu || length - offset - 12 < size) {
            CCLog("PNG: the data ends inside a chunk");
            return false;
        }
        const std::uint8_t* body = type + 4;
        // The checksum covers the type and the body but not the length field, hence size + 4. The
        // size limit above keeps that sum within 32 bits.
        const auto expected = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), type, size + 4));
        if (bigEndian32(body + size) != expected) {
            CCLog("PNG: a chunk's checksum does not match");
            return false;
        }
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        // One comparison catches both mistakes. Before the header, both are false for any other
        // chunk; after it, both are true for a second IHDR. A chunk in its right place makes them
        // differ.
        if (header == isHeader) {
            CCLog(isHeader ? "PNG: a second header chunk" : "PNG: the header chunk does not come first");
            return false;
        }
        if (isHeader) {
            // The body is read only when it has the full 13 bytes. With another size the zeros
            // stand in, and the size test below fails first, so body[10] to body[12] are not
            // touched.
            const unsigned bitDepth = size == 13 ? body[8] : 0;
            const unsigned colourType = size == 13 ? body[9] : 0;
            if (size != 13 || !bitDepthAllowed(colourType, bitDepth) || body[10] != 0 || body[11] != 0 ||
                body[12] > 1) {
                CCLog("PNG: the header chunk is not valid");
                return false;
            }
            outline.width = bigEndian32(body);
            outline.height = bigEndian32(body + 4);
            if (!imageSizeAllowed(outline.width, outline.height, "PNG")) return false;
            // Bit 4 marks an alpha channel: colour types 4 and 6 have it, 0, 2 and 3 do not. A
            // later tRNS chunk can still set the flag for those.
            outline.premultiplied = (colourType & 4) != 0;
            header = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            outline.premultiplied = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            imageData = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            if (!imageData) {
                CCLog("PNG: the image has no image data");
                return false;
            }
            // out is written only here, so a failed walk leaves it as it was. Bytes after the end
            // chunk are not looked at.
            out = outline;
            return true;
        }
        // A body of 100 bytes moves the offset by 112. The checks above proved that it fits, so
        // offset reaches length at most, and the next pass then reports the missing end chunk.
        offset += 12 + std::size_t{size};
    }
}

bool decodePng(const std::uint8_t* data, std::size_t length, DecodedImage& out) {
    ByteReader reader{data, length, 0};
    // On the heap: members set after setjmp must keep their values when
    // libpng jumps back, which locals of this frame would not promise.
    std::unique_ptr<PngDecodeState> holder(new PngDecodeState);
    PngDecodeState& state = *holder;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngCodecError, onPngCodecWarning);
    if (!state.png) {
        return false;
    }
    state.info = png_create_info_struct(state.png);
    if (!state.info) {
        freePngDecodeState(state);
        return false;
    }
    // The jump buffer lives inside the png struct, so this can only follow its creation, and it
    // must precede the reading calls, whose errors jump here.
    if (setjmp(png_jmpbuf(state.png))) {
        freePngDecodeState(state);
        return false;
    }
    png_set_read_fn(state.png, &reader, readBytes);
    // A header with a longer side fails inside png_read_info; the limit on total bytes is left to
    // imageSizeAllowed.
    png_set_user_limits(state.png, kMaxImageSide, kMaxImageSide);
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC-32, over the compressed bytes, is still checked; the
    // zlib stream's own Adler-32 over the inflated rows (which cost as much as
    // inflating a large sheet) adds nothing to that.
    png_set_option(state.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    // Reads every chunk before the image data, so a transparency chunk is already known when the
    // conversions are chosen.
    png_read_info(state.png, state.info);

    const png_uint_32 width = png_get_image_width(state.png, state.info);
    const png_uint_32 height = png_get_image_height(state.png, state.info);
    if (!imageSizeAllowed(width, height, "PNG")) {
        freePngDecodeState(state);
        return false;
    }
    const int colourType = png_get_color_type(state.png, state.info);
    const int bitDepth = png_get_bit_depth(state.png, state.info);
    const bool hasTransparency = png_get_valid(state.png, state.info, PNG_INFO_tRNS) != 0;
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;

    // These calls only register conversions, which libpng applies as it reads rows. Together they
    // must end at four 8-bit samples: a 4-bit grey image without transparency widens to 8 bits,
    // becomes three equal samples, then gains the 255 filler.
    if (bitDepth == 16) {
        png_set_scale_16(state.png);
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(state.png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(state.png);
    }
    if (hasTransparency) {
        png_set_tRNS_to_alpha(state.png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(state.png);
    }
    if (!hasAlpha) {
        png_set_filler(state.png, 0xFF, PNG_FILLER_AFTER);
    }
    // Must precede png_read_update_info, so that png_read_image merges all the passes of an
    // interlaced file into full rows.
    png_set_interlace_handling(state.png);
    png_read_update_info(state.png, state.info);
    // The row size counts the registered conversions only after the update above. Any other size
    // would not match the spacing of the row pointers, and libpng would write past a row.
    if (png_get_rowbytes(state.png, state.info) != std::size_t{width} * 4) {
        CCLog("PNG: unexpected row layout");
        freePngDecodeState(state);
        return false;
    }

    state.pixels = allocatePixels(width, height).release();
    state.rows = new (std::nothrow) png_bytep[height];
    if (!state.pixels || !state.rows) {
        freePngDecodeState(state);
        return false;
    }
    // An interlaced image visits its rows several times, so libpng needs all the row addresses at
    // once. At width 100, row 2 starts at byte 800.
    for (png_uint_32 y = 0; y < height; ++y) {
        state.rows[y] = state.pixels + std::size_t{y} * width * 4;
    }
    png_read_image(state.png, state.rows);

    // Runs after the whole image is read, because the passes of an interlaced file build on pixels
    // stored earlier. Alpha 0 turns the colours to 0.
    if (hasAlpha) {
        std::uint8_t* p = state.pixels;
        for (std::size_t i = 0, n = std::size_t{width} * height; i < n; ++i, p += 4) {
            // Opaque pixels (most of a sheet) stay as they are: c x 255 / 255 is c.
            const unsigned a = p[3];
            if (a == 255) continue;
            p[0] = premultiply(p[0], a);
            p[1] = premultiply(p[1], a);
            p[2] = premultiply(p[2], a);
        }
    }
    out.width = width;
    out.height = height;
    out.premultiplied = hasAlpha;
    // Ownership moves to out; the state's pointer is cleared before the cleanup, which would
    // otherwise delete the same buffer.
    out.pixels.reset(state.pixels);
    state.pixels = nullptr;
    freePngDecodeState(state);
    return true;
}

namespace {

struct PngEncodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
};

void freePngEncodeState(PngEncodeState& state) {
    png_destroy_write_struct(&state.png, state.info ? &state.info : nullptr);
}

}  // namespace

bool encodePng(const std::uint8_t* pixels, unsigned width, unsigned height, unsigned channels,
               std::vector<std::uint8_t>& out, PngRows rows) {
    if (!pixels || width == 0 || height == 0 || (channels != 3 && channels != 4)) {
        CCLog("PNG: nothing to write");
        return false;
    }
    out.clear();
    // Can stay on the stack: both pointers are set before setjmp and do not change until cleanup,
    // so they keep their values across a jump.
    PngEncodeState state;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngCodecError, onPngCodecWarning);
    if (!state.png) {
        return false;
    }
    state.info = png_create_info_struct(state.png);
    if (!state.info) {
        freePngEncodeState(state);
        return false;
    }
    if (setjmp(png_jmpbuf(state.png))) {
        freePngEncodeState(state);
        return false;
    }
    // Encoded bytes go into out as libpng produces them, so out holds a complete file only when
    // the answer is true.
    png_set_write_fn(state.png, &out, writeBytes, flushNothing);
    png_set_IHDR(state.png, state.info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Adaptive keeps libpng's own filter and level. The other two turn filtering off and differ
    // only in the compression level; both settings must be in place before the first row.
    if (rows != PngRows::Adaptive) {
        png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(state.png, rows == PngRows::Flat ? Z_BEST_COMPRESSION : Z_BEST_SPEED);
    }
    png_write_info(state.png, state.info);
    const std::size_t stride = std::size_t{width} * channels;
    for (unsigned y = 0; y < height; ++y) {
        // Rows are read in place, packed without gaps; the cast only satisfies libpng's signature.
        png_write_row(state.png, const_cast<png_bytep>(pixels + y * stride));
    }
    // Flushes the remaining compressed data and writes the end chunk, so it must run before the
    // struct is destroyed.
    png_write_end(state.png, nullptr);
    freePngEncodeState(state);
    return true;
}

}  // namespace engine::platform
