/*
 * Appends encoded values to one growing byte vector, where bit_ remembers the next free bit of the
 * last byte. Integers pass through writeGamma and writeBit; whole-byte writers align first, so a
 * partly filled byte is closed before they append.
 */
#include "CCBByteWriter.h"

#include <cmath>
#include <cstring>

namespace ccb {

void CCBByteWriter::writeBit(bool bit) {
    if (bit_ == 0) bytes_.push_back(0);
    if (bit) bytes_.back() = static_cast<uint8_t>(bytes_.back() | (1u << bit_));
    bit_ = (bit_ + 1) % 8;
}

// Adds no byte: the unused high bits stay 0 and the next writeBit opens a new byte.
void CCBByteWriter::align() { bit_ = 0; }

void CCBByteWriter::writeGamma(uint64_t coded) {
    if (coded == 0) coded = 1;
    // Finds the highest set bit, which exists since 0 became 1 above. For 5, n is 2 and the bits 0
    // 0 1 0 1 make the byte 0x14.
    int n = 63;
    while (((coded >> n) & 1u) == 0) --n;
    for (int i = 0; i < n; ++i) writeBit(false);
    writeBit(true);
    for (int i = n - 1; i >= 0; --i) writeBit(((coded >> i) & 1u) != 0);
    align();
}

// Widening before the addition keeps 0xFFFFFFFF from wrapping to 0.
void CCBByteWriter::writeUnsigned(uint32_t value) { writeGamma(uint64_t{value} + 1); }

void CCBByteWriter::writeSigned(int32_t value) {
    // In 64 bits even the lowest int32_t can be negated and doubled; 3 becomes 7 and -3 becomes 6.
    const int64_t v = value;
    writeGamma(v >= 0 ? static_cast<uint64_t>(2 * v + 1) : static_cast<uint64_t>(-2 * v));
}

void CCBByteWriter::writeByte(uint8_t value) {
    align();
    bytes_.push_back(value);
}

void CCBByteWriter::writeFloat(float value) {
    uint8_t type = 5;
    if (value == 0.0f && !std::signbit(value)) {
        type = 0;
    } else if (value == 1.0f) {
        type = 1;
    } else if (value == -1.0f) {
        type = 2;
    } else if (value == 0.5f) {
        type = 3;
    } else if (std::fabs(value) < 1e6f && value == std::trunc(value)) {
        // The bound keeps the later cast to int32_t in range; NaN fails each comparison and stays
        // type 5.
        type = 4;
    }
    writeFloatAs(type, value);
}

void CCBByteWriter::writeFloatAs(uint8_t typeByte, float value) {
    writeByte(typeByte);
    if (typeByte <= 3) return;
    if (typeByte == 4) {
        writeSigned(static_cast<int32_t>(value));
        return;
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void CCBByteWriter::writeString(std::string_view text) {
    const std::size_t length = text.size() > 0xFFFF ? 0xFFFF : text.size();
    writeByte(static_cast<uint8_t>(length >> 8));
    writeByte(static_cast<uint8_t>(length & 0xFF));
    writeRaw(text.data(), length);
}

void CCBByteWriter::writeRaw(const void* data, std::size_t size) {
    align();
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

}  // namespace ccb
