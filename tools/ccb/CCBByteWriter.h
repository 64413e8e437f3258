#pragma once
// Low-level encoder of the primitives of a ".ccbi" document: bits, gamma-coded
// integers, bytes, bools, floats in their short and full forms, and 16-bit
// length strings. Every integer ends on a byte boundary, as readers expect.
// Tests use it directly to build documents with exact (or deliberately bad)
// bytes; CCBDocument builds whole documents on top of it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace ccb {

class CCBByteWriter {
public:
    /// One bit, least significant bit of each byte first.
    void writeBit(bool bit);
    /// Moves to the next byte boundary when inside a byte.
    void align();
    /// Elias gamma code of `coded` (at least 1), then aligned. Values up to
    /// 64 bits are allowed so tests can write over-long codes.
    void writeGamma(uint64_t coded);
    /// The gamma code of value + 1.
    void writeUnsigned(uint32_t value);
    /// Non-negative x as 2x + 1, negative x as -2x.
    void writeSigned(int32_t value);
    void writeByte(uint8_t value);
    void writeBool(bool value) { writeByte(value ? 1 : 0); }
    /// The shortest exact form: a constant type byte (0, 1, -1, 0.5), the
    /// integer form for whole numbers that fit, else the full form.
    void writeFloat(float value);
    /// A chosen form: type bytes 0 to 3 write nothing more, 4 writes `value`
    /// as a signed integer (truncated), any other byte the 4 IEEE bytes,
    /// little-endian.
    void writeFloatAs(uint8_t typeByte, float value);
    /// Big-endian 16-bit length, then the bytes (longer texts are cut at 65535).
    void writeString(std::string_view text);
    void writeRaw(const void* data, std::size_t size);
    void append(const std::vector<uint8_t>& bytes) { writeRaw(bytes.data(), bytes.size()); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int bit_ = 0;  ///< next bit inside bytes_.back(); 0 = start a new byte
};

}  // namespace ccb
