/*
 * Builds and reads length-prefixed binary messages in one growing byte vector. A frame is written
 * as WriteBegin(), then the fields, then WriteEnd(), which fills in the total size that
 * WriteBegin() left room for. Writes go through append() at the end of the vector, while reads and
 * skips move m_nReadPos, so the two do not disturb each other. The integer reads and writes
 * convert byte order through ByteOrder; Read() copies raw bytes.
 */
#include "Common/SerBuffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "Common/ByteOrder.h"
#include "platform/CCCommon.h"

using engine::CCLog;

namespace {

constexpr size_t kTypicalFrameSize = 128;

}  // namespace

void SerBuffer::append(const void* data, uint32_t len) {
    // std::vector grows geometrically, so appending is amortised constant time.
    const auto* bytes = static_cast<const uint8_t*>(data);
    // `data` must not point into m_vecData itself, since growing the vector would invalidate it.
    m_vecData.insert(m_vecData.end(), bytes, bytes + len);
}

bool SerBuffer::WriteBegin() {
    // Most requests fit in this; reserving it at once spares the first
    // handful of doublings.
    if (m_vecData.capacity() < kTypicalFrameSize) m_vecData.reserve(kTypicalFrameSize);
    // The size is unknown until the fields are in. WriteEnd() patches offset 0, so this must be
    // the first write into an empty buffer.
    const uint8_t placeholder[2] = {0, 0};
    append(placeholder, sizeof(placeholder));
    return true;
}

bool SerBuffer::WriteUINT8(uint8_t v) {
    append(&v, 1);
    return true;
}

bool SerBuffer::WriteUINT16(uint16_t v) {
    // After the swap the value's bytes lie in wire order in memory, so they can be appended as
    // they are: 258 (0x0102) goes out as 01 02.
    const uint16_t wire = ByteOrder::SwapInt16(v);
    append(&wire, sizeof(wire));
    return true;
}

bool SerBuffer::WriteUINT32(uint32_t v) {
    const uint32_t wire = ByteOrder::SwapInt32(v);
    append(&wire, sizeof(wire));
    return true;
}

bool SerBuffer::WriteUINT64(uint64_t v) {
    const uint64_t wire = ByteOrder::SwapInt64(v);
    append(&wire, sizeof(wire));
    return true;
}

bool SerBuffer::Write(const void* data, uint32_t len) {
    // 65535 still passes; 65536 would be cast to a length of 0.
    if (len > kMaxLength) {
        // Writing the low 16 bits would desynchronise every later field.
        CCLog("SerBuffer: refused a field of %u bytes (at most %u)", len, kMaxLength);
        m_bWriteFailed = true;
        return false;
    }
    if (len > 0 && data == nullptr) {
        CCLog("SerBuffer: refused a field of %u bytes without data", len);
        m_bWriteFailed = true;
        return false;
    }
    // An empty field still writes its prefix, 00 00, so the reader finds a length for it.
    WriteUINT16(static_cast<uint16_t>(len));
    if (len > 0) append(data, len);
    return true;
}

// Does not look at m_bWriteFailed: it can return true after an earlier field was refused, so
// writeFailed() has to be checked as well.
bool SerBuffer::WriteEnd() {
    const size_t size = m_vecData.size();
    if (size < 2) {
        CCLog("SerBuffer: frame end without a frame begin");
        m_bWriteFailed = true;
        return false;
    }
    // Fields that each fit can still add up to too much. The size includes the two length bytes,
    // which leaves 65533 for the fields.
    if (size > kMaxLength) {
        CCLog("SerBuffer: refused a frame of %zu bytes (at most %u)", size, kMaxLength);
        m_bWriteFailed = true;
        return false;
    }
    const uint16_t wire = ByteOrder::SwapInt16(static_cast<uint16_t>(size));
    // After WriteBegin() and one WriteUINT32() the size is 6 and the frame starts with 00 06.
    std::memcpy(m_vecData.data(), &wire, sizeof(wire));
    return true;
}

uint32_t SerBuffer::remaining() const {
    const size_t size = m_vecData.size();
    // Skips can move the position past the end, where the plain subtraction would wrap to a huge
    // count.
    return m_nReadPos >= size ? 0 : static_cast<uint32_t>(size - m_nReadPos);
}

bool SerBuffer::Read(void* out, uint32_t len) {
    // Comparing with the bytes left, rather than adding len to the position, cannot overflow.
    if (remaining() < len) return false;
    if (len > 0) std::memcpy(out, m_vecData.data() + m_nReadPos, len);
    m_nReadPos += len;
    return true;
}

bool SerBuffer::ReadUINT8(void* out) {
    return Read(out, 1);
}

bool SerBuffer::ReadUINT16(void* out) {
    // Read into a local first, so `out` stays untouched on failure; the memcpy below lets `out`
    // have any alignment.
    uint16_t wire = 0;
    if (!Read(&wire, sizeof(wire))) return false;
    const uint16_t value = ByteOrder::SwapInt16(wire);
    std::memcpy(out, &value, sizeof(value));
    return true;
}

bool SerBuffer::ReadUINT32(void* out) {
    uint32_t wire = 0;
    if (!Read(&wire, sizeof(wire))) return false;
    const uint32_t value = ByteOrder::SwapInt32(wire);
    std::memcpy(out, &value, sizeof(value));
    return true;
}

bool SerBuffer::ReadUINT64(void* out) {
    uint64_t wire = 0;
    if (!Read(&wire, sizeof(wire))) return false;
    const uint64_t value = ByteOrder::SwapInt64(wire);
    std::memcpy(out, &value, sizeof(value));
    return true;
}

char* SerBuffer::ReadString() {
    uint16_t length = 0;
    ReadUINT16(&length);
    // A failed length read leaves length at 0, so it ends here like an empty string.
    if (length == 0 || remaining() < length) return nullptr;
    // The extra zeroed byte is the terminator. A zero byte inside the text ends it early for C
    // string functions, yet the position still moves past the whole field.
    auto* text = static_cast<char*>(std::calloc(length + 1u, 1));
    if (text == nullptr) return nullptr;
    std::memcpy(text, m_vecData.data() + m_nReadPos, length);
    m_nReadPos += length;
    return text;
}

void SerBuffer::skip(uint32_t n) {
    // At position 0xFFFFFFFE, skip(4) has room 1 and stops at 0xFFFFFFFF; plain addition would
    // wrap to 2 and make reads start near the front again.
    const uint32_t room = std::numeric_limits<uint32_t>::max() - m_nReadPos;
    m_nReadPos += n < room ? n : room;
}

void SerBuffer::SkipUINT8() { skip(1); }
void SerBuffer::SkipUINT16() { skip(2); }
void SerBuffer::SkipUINT32() { skip(4); }
void SerBuffer::SkipBYTE(uint16_t n) { skip(n); }
