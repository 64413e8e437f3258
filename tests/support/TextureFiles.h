#pragma once

// Writers of compressed containers and PVR textures in memory, so tests make
// their fixtures instead of checking binaries in.

#include <array>
#include <cstdint>
#include <string>

#include "support/TestImages.h"

namespace testsupport {

/// One zlib stream (RFC 1950) of data.
Bytes zlibCompress(const Bytes& data);
/// A gzip file of data.
Bytes gzipCompress(const Bytes& data);

/// A CCZ file: "CCZ!", compression type, version, 4 reserved bytes, the
/// uncompressed length (declaredLength, or the real one when negative), all
/// big-endian, then the zlib stream of payload.
Bytes encodeCCZ(const Bytes& payload, std::uint16_t version = 2, std::uint16_t compressionType = 0,
                long long declaredLength = -1);

/// A PVR version 2 file: 52-byte header (height, width, pixel type in the
/// flags' low byte, data length = levelData's size unless given, alpha mask,
/// tag "PVR!"), then levelData.
Bytes encodePVRv2(std::uint32_t width, std::uint32_t height, std::uint8_t pixelType,
                  const Bytes& levelData, std::uint32_t alphaMask = 0xFF,
                  long long dataLength = -1);

/// A PVR version 3 file: 52-byte header with the channel letters and bits of
/// the pixel format, flags, size and mipmap count, then metadataSize zero
/// bytes, then levelData.
Bytes encodePVRv3(std::uint32_t width, std::uint32_t height, const std::string& letters,
                  std::array<std::uint8_t, 4> bits, std::uint32_t flags, std::uint32_t mipmapCount,
                  const Bytes& levelData, std::uint32_t metadataSize = 0);

}  // namespace testsupport
