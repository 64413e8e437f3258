/*
 * Builds compressed streams and texture containers (CCZ, PVR version 2 and 3) in memory, field by
 * field. Each container is a header written with the fixed-order integer helpers, so the host's
 * byte order does not matter, followed by the data. The header values come largely from the caller
 * and are not checked against that data, so a test can also build files that contradict
 * themselves.
 */
#include "support/TextureFiles.h"

#include <zlib.h>

#include <cstring>

namespace testsupport {
namespace {

void putBE16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putBE32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putLE32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Compresses in one call; windowBits also selects the wrapper around the deflate data. The buffer
// is sized from deflateBound, so a single Z_FINISH has room for the whole stream, and the result
// is then cut to the bytes produced.
Bytes deflateWith(const Bytes& data, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

Bytes zlibCompress(const Bytes& data) { return deflateWith(data, 15); }

// Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own.
Bytes gzipCompress(const Bytes& data) { return deflateWith(data, 15 + 16); }

// A 16-byte big-endian header, then the payload as a zlib stream. The stream is zlib whatever
// compressionType says. A negative declaredLength stands for the real uncompressed size; any other
// value is written as given.
Bytes encodeCCZ(const Bytes& payload, std::uint16_t version, std::uint16_t compressionType,
                long long declaredLength) {
    Bytes out = {'C', 'C', 'Z', '!'};
    putBE16(out, compressionType);
    putBE16(out, version);
    putBE32(out, 0);
    putBE32(out, static_cast<std::uint32_t>(declaredLength < 0 ? static_cast<long long>(payload.size())
                                                               : declaredLength));
    const Bytes stream = zlibCompress(payload);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// The header is 13 little-endian words, 52 bytes, which is also the value of its first word.
// Height comes before width. A negative dataLength stands for the size of levelData.
Bytes encodePVRv2(std::uint32_t width, std::uint32_t height, std::uint8_t pixelType,
                  const Bytes& levelData, std::uint32_t alphaMask, long long dataLength) {
    Bytes out;
    putLE32(out, 52);
    putLE32(out, height);
    putLE32(out, width);
    putLE32(out, 0);  // mipmap count, not read
    putLE32(out, pixelType);
    putLE32(out, static_cast<std::uint32_t>(dataLength < 0 ? static_cast<long long>(levelData.size())
                                                           : dataLength));
    putLE32(out, 32);
    putLE32(out, 0);
    putLE32(out, 0);
    putLE32(out, 0);
    putLE32(out, alphaMask);
    out.insert(out.end(), {'P', 'V', 'R', '!'});
    putLE32(out, 1);
    out.insert(out.end(), levelData.begin(), levelData.end());
    return out;
}

// The header is 52 bytes: four 4-byte groups (signature, flags, channel letters, channel bits) and
// nine words. Metadata is metadataSize zero bytes between the header and the level data, so the
// declared size matches.
Bytes encodePVRv3(std::uint32_t width, std::uint32_t height, const std::string& letters,
                  std::array<std::uint8_t, 4> bits, std::uint32_t flags, std::uint32_t mipmapCount,
                  const Bytes& levelData, std::uint32_t metadataSize) {
    Bytes out = {0x50, 0x56, 0x52, 0x03};
    putLE32(out, flags);
    for (std::size_t i = 0; i < 4; ++i) {
        // Unused channels get a zero byte: "rgb" is written as r, g, b, 0. Letters after the
        // fourth are ignored.
        out.push_back(i < letters.size() ? static_cast<std::uint8_t>(letters[i]) : 0);
    }
    out.insert(out.end(), bits.begin(), bits.end());
    putLE32(out, 0);  // colour space
    putLE32(out, 0);  // channel type
    putLE32(out, height);
    putLE32(out, width);
    putLE32(out, 1);  // depth
    putLE32(out, 1);  // surfaces
    putLE32(out, 1);  // faces
    putLE32(out, mipmapCount);
    putLE32(out, metadataSize);
    out.insert(out.end(), metadataSize, 0);
    out.insert(out.end(), levelData.begin(), levelData.end());
    return out;
}

}  // namespace testsupport
