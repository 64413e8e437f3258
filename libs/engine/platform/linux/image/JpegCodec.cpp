// JPEG reading and writing on libjpeg. Its errors end in longjmp back to the
// caller's setjmp; state that changes after setjmp lives on the heap.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/CCCommon.h"
#include "platform/linux/image/ImageCodec.h"

namespace engine::platform {
namespace {

struct ErrorManager {
    // Must stay the first member: libjpeg hands back only a jpeg_error_mgr pointer, and the
    // handlers cast it to ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    /// The data ended before the image did (libjpeg would fill the rest grey).
    bool truncated = false;
};

// Stands in for libjpeg's error_exit, which must not return: after logging, it jumps to the setjmp
// of the running decodeJpeg or encodeJpeg, which frees the state and answers false.
void onJpegError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    CCLog("JPEG: %s", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// libjpeg passes level -1 for a warning and 0 or more for trace messages. Only the early end of
// the data is recorded; other messages are dropped and the work goes on.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<ErrorManager*>(info->err)->truncated = true;
    }
}

struct JpegDecodeState {
    jpeg_decompress_struct info;
    ErrorManager errors;
    // Until this is set, info holds indeterminate bytes that must not reach
    // jpeg_destroy_decompress.
    bool created = false;
    std::uint8_t* pixels = nullptr;
};

void freeJpegDecodeState(JpegDecodeState& state) {
    if (state.created) {
        jpeg_destroy_decompress(&state.info);
        state.created = false;
    }
    delete[] state.pixels;
    state.pixels = nullptr;
}

/// Adobe writers store CMYK inverted; others store it plain.
inline std::uint8_t fromCmyk(unsigned c, unsigned k, bool inverted) {
    // With both values inverted, the channel is c x k / 255, rounded to nearest. Plain c = 55 and
    // k = 127 become 200 and 128, and (25600 + 127) / 255 gives 100.
    if (!inverted) {
        c = 255 - c;
        k = 255 - k;
    }
    return static_cast<std::uint8_t>((c * k + 127) / 255);
}

}  // namespace

bool decodeJpeg(const std::uint8_t* data, std::size_t length, DecodedImage& out) {
    if (!data || length == 0 || length > 0xFFFFFFFFu) {
        return false;
    }
    std::unique_ptr<JpegDecodeState> holder(new JpegDecodeState);
    JpegDecodeState& state = *holder;
    // jpeg_std_error fills the whole table, so the two replacements come after it, and all of this
    // precedes jpeg_create_decompress, which can already report errors.
    state.info.err = jpeg_std_error(&state.errors.base);
    state.errors.base.error_exit = onJpegError;
    state.errors.base.emit_message = onMessage;
    if (setjmp(state.errors.jump)) {
        freeJpegDecodeState(state);
        return false;
    }
    jpeg_create_decompress(&state.info);
    state.created = true;
    jpeg_mem_src(&state.info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&state.info, TRUE);

    const bool cmyk =
        state.info.jpeg_color_space == JCS_CMYK || state.info.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but neither into RGB, so those files come out as CMYK and are
    // converted below. Both choices give four bytes per pixel, so one buffer size fits.
    state.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&state.info);
    const unsigned width = state.info.output_width;
    const unsigned height = state.info.output_height;
    if (!imageSizeAllowed(width, height, "JPEG")) {
        freeJpegDecodeState(state);
        return false;
    }
    state.pixels = allocatePixels(width, height).release();
    if (!state.pixels) {
        freeJpegDecodeState(state);
        return false;
    }
    jpeg_start_decompress(&state.info);
    if (state.info.output_components != 4) {
        CCLog("JPEG: unexpected output layout");
        freeJpegDecodeState(state);
        return false;
    }
    const std::size_t stride = std::size_t{width} * 4;
    // libjpeg advances output_scanline with the rows it reads. The flag ends the loop once data is
    // missing, and the test after the loop also catches an end met in the last row.
    while (state.info.output_scanline < height && !state.errors.truncated) {
        JSAMPROW row = state.pixels + state.info.output_scanline * stride;
        jpeg_read_scanlines(&state.info, &row, 1);
    }
    if (state.errors.truncated) {
        CCLog("JPEG: the data ends early");
        freeJpegDecodeState(state);
        return false;
    }
    if (cmyk) {
        const bool inverted = state.info.saw_Adobe_marker;
        std::uint8_t* p = state.pixels;
        for (std::size_t i = 0, n = std::size_t{width} * height; i < n; ++i, p += 4) {
            const unsigned k = p[3];
            p[0] = fromCmyk(p[0], k, inverted);
            p[1] = fromCmyk(p[1], k, inverted);
            p[2] = fromCmyk(p[2], k, inverted);
            p[3] = 255;
        }
    }
    // Abort rather than finish: jpeg_finish_decompress would read on to the end marker, though all
    // the rows are already here.
    jpeg_abort_decompress(&state.info);

    out.width = width;
    out.height = height;
    out.premultiplied = false;
    out.pixels.reset(state.pixels);
    // out owns the buffer now; clearing this pointer keeps the cleanup below from deleting it too.
    state.pixels = nullptr;
    freeJpegDecodeState(state);
    return true;
}

namespace {

struct JpegEncodeState {
    jpeg_compress_struct info;
    ErrorManager errors;
    bool created = false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

void freeJpegEncodeState(JpegEncodeState& state) {
    if (state.created) {
        jpeg_destroy_compress(&state.info);
        state.created = false;
    }
    // jpeg_mem_dest allocates with malloc, so this buffer needs free, not delete.
    std::free(state.buffer);
    state.buffer = nullptr;
}

}  // namespace

bool encodeJpeg(const std::uint8_t* rgb, unsigned width, unsigned height, int quality,
                std::vector<std::uint8_t>& out) {
    if (!rgb || width == 0 || height == 0 || width > 65500 || height > 65500) {
        CCLog("JPEG: cannot write a %ux%u image", width, height);
        return false;
    }
    std::unique_ptr<JpegEncodeState> holder(new JpegEncodeState);
    JpegEncodeState& state = *holder;
    state.info.err = jpeg_std_error(&state.errors.base);
    state.errors.base.error_exit = onJpegError;
    state.errors.base.emit_message = onMessage;
    if (setjmp(state.errors.jump)) {
        freeJpegEncodeState(state);
        return false;
    }
    jpeg_create_compress(&state.info);
    state.created = true;
    jpeg_mem_dest(&state.info, &state.buffer, &state.size);
    state.info.image_width = width;
    state.info.image_height = height;
    state.info.input_components = 3;
    state.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&state.info);
    // Comes after jpeg_set_defaults, which would reset the tables. TRUE keeps the quantisation
    // values within the 8 bits that baseline JPEG allows.
    jpeg_set_quality(&state.info, quality, TRUE);
    jpeg_start_compress(&state.info, TRUE);
    const std::size_t stride = std::size_t{width} * 3;
    while (state.info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + state.info.next_scanline * stride);
        jpeg_write_scanlines(&state.info, &row, 1);
    }
    jpeg_finish_compress(&state.info);
    // buffer and size describe the whole stream only once jpeg_finish_compress has run. On failure
    // out is left as it was.
    out.assign(state.buffer, state.buffer + state.size);
    freeJpegEncodeState(state);
    return true;
}

}  // namespace engine::platform
