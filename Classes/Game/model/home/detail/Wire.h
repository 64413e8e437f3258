#pragma once

// Reading the Home Land's wire strings: a u16 length and that many bytes,
// kept whole (an empty string is a value too). A string whose bytes are not
// all there leaves the field as it was.

#include <cstdint>
#include <string>

#include "Common/SerBuffer.h"

namespace homewire {

/// Reads one string into `out`; false (out unchanged) when the length or its
/// bytes are missing. The length is consumed either way, as SerBuffer does.
inline bool readString(SerBuffer* buf, std::string& out)
{
    uint16_t length = 0;
    if (!buf || !buf->ReadUINT16(&length)) return false;
    if (buf->remaining() < length) return false;
    std::string text(length, '\0');
    if (length > 0 && !buf->Read(&text[0], length)) return false;
    out.swap(text);
    return true;
}

/// Whether a whole string stands at the read position (nothing is consumed).
inline bool hasString(SerBuffer* buf)
{
    if (!buf || buf->remaining() < 2) return false;
    const uint32_t pos = buf->m_nReadPos;
    uint16_t length = 0;
    buf->ReadUINT16(&length);
    const bool whole = buf->remaining() >= length;
    buf->m_nReadPos = pos;
    return whole;
}

}  // namespace homewire
