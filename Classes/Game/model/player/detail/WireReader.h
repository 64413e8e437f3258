#pragma once

// Reading the fields of one reply body in order. The first field the body
// cannot supply stops the reading: that field and every later one fail and
// leave their targets untouched, so a narrower later field never takes the
// leftover bytes of a wider one. A string of length 0 is supplied (empty).

#include <cstdint>
#include <string>

#include "Common/SerBuffer.h"

namespace playermsg {

class WireReader {
public:
    explicit WireReader(SerBuffer* buffer) : m_buffer(buffer) {}

    bool u8(uint8_t& out) { return read(out, &SerBuffer::ReadUINT8); }
    bool u16(uint16_t& out) { return read(out, &SerBuffer::ReadUINT16); }
    bool u32(uint32_t& out) { return read(out, &SerBuffer::ReadUINT32); }
    bool u64(uint64_t& out) { return read(out, &SerBuffer::ReadUINT64); }

    /// A u16 byte count and that many bytes; on failure nothing is consumed.
    bool text(std::string& out)
    {
        if (!m_ok) return false;
        const uint32_t start = m_buffer->m_nReadPos;
        uint16_t length = 0;
        if (!m_buffer->ReadUINT16(&length) || m_buffer->remaining() < length) {
            m_buffer->m_nReadPos = start;
            return m_ok = false;
        }
        out.assign(reinterpret_cast<const char*>(m_buffer->m_vecData.data()) + m_buffer->m_nReadPos, length);
        m_buffer->m_nReadPos += length;
        return true;
    }

    /// Whether every field so far was supplied.
    bool ok() const { return m_ok; }
    SerBuffer* buffer() const { return m_buffer; }

private:
    template <typename T>
    bool read(T& out, bool (SerBuffer::*reader)(void*))
    {
        if (!m_ok) return false;
        T value{};
        if (!(m_buffer->*reader)(&value)) return m_ok = false;
        out = value;
        return true;
    }

    SerBuffer* m_buffer;
    bool m_ok = true;
};

}  // namespace playermsg
