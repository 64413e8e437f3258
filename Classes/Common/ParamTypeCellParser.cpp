/*
 * Gives each parameter type its value length and its conversion from raw big-endian bytes to text.
 * The fixed-size types return a constant length, while the string type reads its length from the
 * buffer and so moves the read position on to the text. Each conversion checks the size first and
 * returns the empty text when there are too few bytes.
 */
#include "Common/ParamTypeCellParser.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"

namespace {

/// Big-endian unsigned value of `width` bytes.
uint64_t readBigEndian(const void* data, int width) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t value = 0;
    // Shifting byte by byte gives the same result on any host and needs no alignment: 01 02
    // becomes 1 * 256 + 2 = 258.
    for (int i = 0; i < width; ++i) value = (value << 8) | bytes[i];
    return value;
}

template <typename T>
std::string formatted(const char* format, T value) {
    // The longest value formatted here is a 64-bit integer, 20 characters with its sign, so 32
    // bytes are enough.
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

}  // namespace

uint32_t ParamInt8::getSize(SerBuffer*) { return 1; }

std::string ParamInt8::convertToRbfString(const void* data, int size) {
    if (size < 1) return {};
    // The narrowing cast restores the sign: byte FF is read as 255 and printed as -1.
    return formatted("%d", static_cast<int>(static_cast<int8_t>(readBigEndian(data, 1))));
}

uint32_t ParamInt16::getSize(SerBuffer*) { return 2; }

std::string ParamInt16::convertToRbfString(const void* data, int size) {
    if (size < 2) return {};
    // Unlike the other integer types this one is printed unsigned: FF FF gives 65535, not -1.
    return formatted("%u", static_cast<unsigned>(readBigEndian(data, 2)));
}

uint32_t ParamInt32::getSize(SerBuffer*) { return 4; }

std::string ParamInt32::convertToRbfString(const void* data, int size) {
    if (size < 4) return {};
    return formatted("%d", static_cast<int>(static_cast<int32_t>(readBigEndian(data, 4))));
}

uint32_t ParamInt64::getSize(SerBuffer*) { return 8; }

std::string ParamInt64::convertToRbfString(const void* data, int size) {
    if (size < 8) return {};
    return formatted("%" PRId64, static_cast<int64_t>(readBigEndian(data, 8)));
}

uint32_t ParamBool::getSize(SerBuffer*) { return 1; }

std::string ParamBool::convertToRbfString(const void* data, int size) {
    if (size < 1) return {};
    return static_cast<const uint8_t*>(data)[0] != 0 ? "true" : "false";
}

uint32_t ParamString::getSize(SerBuffer* buffer) {
    uint16_t length = 0;
    // A result of 0 stands both for an empty string and for a length that could not be read.
    if (buffer == nullptr || !buffer->ReadUINT16(&length)) return 0;
    return length;
}

std::string ParamString::convertToRbfString(const void* data, int size) {
    // Also keeps memchr from being given the possibly null data pointer of an empty value.
    if (size < 1) return {};
    const auto* text = static_cast<const char*>(data);
    // The text ends at the first zero byte, or at `size` when there is none, so no terminator is
    // required: 41 42 00 43 gives "AB".
    const void* zero = std::memchr(text, 0, static_cast<size_t>(size));
    const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : static_cast<size_t>(size);
    return std::string(text, length);
}
