/*
 * Encodes raw pixels into PNG, JPEG, TIFF and WebP bytes through the usual libraries, and damages
 * a finished PNG in a controlled way. The encoders first check that the caller gave enough samples
 * for the stated size; extra samples are ignored. PNG output is gathered through a write callback,
 * JPEG and WebP in buffers the libraries allocate, and TIFF through a temporary file that is read
 * back. The plain RGB and RGBA helpers for PNG and TIFF only fill in a layout and hand over to the
 * general encoders.
 */
#include "support/TestImages.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

namespace testsupport {
namespace {

// libpng's write callback: the io pointer is the Bytes that encodeTestPng registers, which must
// outlive the write calls. Output arrives in pieces, so each one is appended.
void appendBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// There is nothing to flush in memory, but a function must still be given: with a null one libpng
// falls back to its default, which treats the io pointer as a FILE.
void noFlush(png_structp) {}

// Samples per pixel for a PNG colour type. Grey (0) and palette (3) both fall to the default,
// since a palette pixel is a single index.
unsigned channelsOf(int colourType) {
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

}  // namespace

Bytes encodeTestPng(unsigned width, unsigned height, int colourType, int bitDepth,
                    const Bytes& samples, const Bytes& palette, const Bytes& transparency,
                    bool interlaced) {
    // Rows are rounded up to whole bytes, since each PNG row starts on a byte boundary. Five
    // palette pixels at 2 bits make 10 bits, and (10 + 7) / 8 gives 2 bytes.
    const std::size_t rowBytes = (std::size_t{width} * channelsOf(colourType) * bitDepth + 7) / 8;
    if (samples.size() < rowBytes * height) return {};
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handler was given, so libpng reports an error by jumping back here. A combination
    // it rejects, such as a bit depth the colour type does not allow, therefore ends as an empty
    // result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, width, height, bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) {
        // Bytes after the last full triple are dropped: 7 bytes give 2 colours.
        std::vector<png_color> colours(palette.size() / 3);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
        }
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    }
    if (!transparency.empty()) {
        // The chunk's meaning depends on the colour type. For a palette it is one alpha per entry,
        // from entry 0 on; for grey or RGB it is a single colour to be treated as transparent,
        // passed as a struct.
        if (colourType == 3) {
            png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()),
                         nullptr);
        } else {
            png_color_16 value{};
            // Big-endian 16-bit values whatever the bit depth, so this branch needs at least two
            // bytes: {0x01, 0x02} gives 0x0102. Six bytes give red, green and blue in turn.
            value.gray = static_cast<png_uint_16>(transparency[0] << 8 | transparency[1]);
            if (transparency.size() >= 6) {
                value.red = static_cast<png_uint_16>(transparency[0] << 8 | transparency[1]);
                value.green = static_cast<png_uint_16>(transparency[2] << 8 | transparency[3]);
                value.blue = static_cast<png_uint_16>(transparency[4] << 8 | transparency[5]);
            }
            png_set_tRNS(png, info, nullptr, 0, &value);
        }
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows(height);
    for (unsigned y = 0; y < height; ++y) {
        // libpng wants non-const row pointers, hence the cast. png_write_image takes the whole
        // image at once and makes the Adam7 passes itself, so interlaced output needs no other
        // code.
        rows[y] = const_cast<png_bytep>(samples.data() + y * rowBytes);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeTestPngRgba(unsigned width, unsigned height, const Bytes& rgba) {
    return encodeTestPng(width, height, 6, 8, rgba);
}

Bytes encodeTestJpeg(unsigned width, unsigned height, const Bytes& pixels, int quality, bool grey) {
    const unsigned components = grey ? 1 : 3;
    if (pixels.size() < std::size_t{width} * height * components) return {};
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null makes jpeg_mem_dest allocate the buffer and grow it as needed. The final
    // pointer and size are stored by jpeg_finish_compress, so they are read only after it, and the
    // buffer is ours to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = static_cast<int>(components);
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from in_color_space, so that must be set first, and the quality
    // after, or the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// Widens the 8-bit pixels to the 16-bit values encodeTestTiffSamples takes, which narrows them
// again on writing. The whole image goes into one strip.
Bytes encodeTestTiff(unsigned width, unsigned height, const Bytes& pixels, bool withAlpha) {
    const unsigned channels = withAlpha ? 4 : 3;
    if (pixels.size() < std::size_t{width} * height * channels) return {};
    TestTiffLayout layout;
    layout.photometric = PHOTOMETRIC_RGB;
    layout.samplesPerPixel = static_cast<std::uint16_t>(channels);
    layout.declareExtraSample = withAlpha;
    layout.extraSampleKind = EXTRASAMPLE_UNASSALPHA;
    layout.rowsPerStrip = height;
    const std::vector<std::uint16_t> samples(pixels.begin(), pixels.begin() + std::size_t{width} * height * channels);
    return encodeTestTiffSamples(width, height, samples, layout);
}

Bytes encodeTestTiffSamples(unsigned width, unsigned height, const std::vector<std::uint16_t>& samples,
                            const TestTiffLayout& layout) {
    const unsigned spp = layout.samplesPerPixel;
    const unsigned bytesPerSample = layout.bitsPerSample / 8;
    // Only whole-byte samples are handled; other depths give an empty result.
    if (spp == 0 || (layout.bitsPerSample != 8 && layout.bitsPerSample != 16) ||
        samples.size() < std::size_t{width} * height * spp) {
        return {};
    }
    char path[] = "/tmp/test-image-XXXXXX";
    // TIFFOpen works on a path, so mkstemp reserves a unique name by creating the file, and the
    // descriptor is closed before libtiff opens it again for writing.
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    TIFF* tiff = TIFFOpen(path, "w");
    if (!tiff) return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    if (layout.declareExtraSample) {
        const std::uint16_t extra[] = {layout.extraSampleKind};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }

    // One pixel's samples in the file's (native) sample width.
    auto put = [&](std::uint8_t* to, std::size_t pixel) {
        for (unsigned s = 0; s < spp; ++s) {
            const std::uint16_t value = samples[pixel * spp + s];
            if (bytesPerSample == 1) {
                to[s] = static_cast<std::uint8_t>(value);
            } else {
                // Copied in native byte order, which is also the order TIFFOpen's plain "w" mode
                // gives the file, so no swapping is needed.
                std::memcpy(to + s * 2, &value, 2);
            }
        }
    };
    const std::size_t pixelBytes = std::size_t{spp} * bytesPerSample;
    bool ok = true;
    if (layout.tileSide > 0) {
        const unsigned side = layout.tileSide;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
        std::vector<std::uint8_t> tile(std::size_t{side} * side * pixelBytes);
        for (unsigned ty = 0; ty < height && ok; ty += side) {
            for (unsigned tx = 0; tx < width && ok; tx += side) {
                // Tiles are written at full size even at the right and bottom edges. Clearing the
                // buffer pads them with zeros and removes the previous tile's pixels: at width 20
                // and side 16, the tile at tx 16 has 4 image columns and 12 zero ones.
                std::fill(tile.begin(), tile.end(), 0);
                for (unsigned y = ty; y < height && y < ty + side; ++y) {
                    for (unsigned x = tx; x < width && x < tx + side; ++x) {
                        // The target index counts within the tile, the source index within the
                        // whole image.
                        put(tile.data() + (std::size_t{y - ty} * side + (x - tx)) * pixelBytes,
                            std::size_t{y} * width + x);
                    }
                }
                ok = TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    } else {
        // Zero rows per strip is taken as 1.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip ? layout.rowsPerStrip : 1);
        std::vector<std::uint8_t> row(std::size_t{width} * pixelBytes);
        for (unsigned y = 0; y < height && ok; ++y) {
            for (unsigned x = 0; x < width; ++x) put(row.data() + x * pixelBytes, std::size_t{y} * width + x);
            ok = TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
        }
    }
    // Closing writes out the directory and pending data, so it must come before the file is read
    // back.
    TIFFClose(tiff);
    Bytes out;
    // A failed write skips the reading and leaves the result empty; the temporary file is removed
    // either way.
    FILE* file = ok ? std::fopen(path, "rb") : nullptr;
    if (file) {
        int c;
        while ((c = std::fgetc(file)) != EOF) out.push_back(static_cast<std::uint8_t>(c));
        std::fclose(file);
    }
    std::remove(path);
    return out;
}

// Colours survive exactly except under fully transparent pixels, where the encoder may change them
// to compress better.
Bytes encodeTestWebpRgba(unsigned width, unsigned height, const Bytes& rgba) {
    if (rgba.size() < std::size_t{width} * height * 4) return {};
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), static_cast<int>(width),
                                                    static_cast<int>(height),
                                                    static_cast<int>(width * 4), &output);
    // On failure the encoder returns size 0 and a null output, which makes an empty range here.
    Bytes out(output, output + size);
    WebPFree(output);
    return out;
}

// Walks the chunks from behind the 8-byte signature. Each has 4 bytes of big-endian length, 4 of
// type, the data and 4 of checksum, so 12 bytes beside the data: after a 13-byte IHDR at 8 the
// next chunk is at 33. Flipping turns a usual first zlib byte 0x78 into 0x87, whose low four bits
// no longer name deflate.
Bytes garbleIdatKeepingChecksums(Bytes png) {
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | png[at + 3];
        // A chunk running past the end stops the walk, leaving the rest unchanged.
        if (at + 12 + length > png.size()) break;
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) {
            for (std::size_t i = 0; i < length; ++i) png[at + 8 + i] ^= 0xFF;
            // The PNG checksum covers the type and the data but not the length field, hence the
            // start at at + 4 and the 4 extra bytes. It is stored big-endian.
            const auto crc = static_cast<std::uint32_t>(
                crc32(crc32(0L, Z_NULL, 0), &png[at + 4], static_cast<uInt>(length + 4)));
            for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
        at += 12 + length;
    }
    return png;
}

Bytes solidRgba(unsigned width, unsigned height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a) {
    Bytes out;
    out.reserve(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        out.insert(out.end(), {r, g, b, a});
    }
    return out;
}

// Built from the byte range, so zero bytes inside the data are kept.
std::string toString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace testsupport
