#pragma once

// Reading the World King's wire lists and strings. A list is a u16 count and
// that many rows; the count is compared as a signed 16-bit value, so a count
// of 32768 or more lists no rows. Rows stop at the first one whose first field
// is not in the body, so a count larger than the body builds no row from
// missing bytes.

#include <cstdint>
#include <string>

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"

namespace worldkingwire {

/// The list count as the row loop compares it; 0 when the count is missing.
inline int readCount(SerBuffer* buf)
{
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return 0;
    return static_cast<int16_t>(count);
}

/// Up to `count` rows of `Row` appended to `rows` in wire order; each row is
/// read, kept by the array and released once. `Row::kFirstFieldBytes` is the
/// width of its first field.
template <typename Row>
void readRows(SerBuffer* buf, engine::CCArray* rows, int count)
{
    for (int i = 0; i < count && buf->remaining() >= Row::kFirstFieldBytes; ++i) {
        auto* row = new Row();
        row->read(buf);
        rows->addObject(row);
        row->release();
    }
}

/// A string into `out`: a u16 length and that many bytes. A missing or empty
/// string leaves `out` as it was; the length is consumed either way.
inline void readString(SerBuffer* buf, std::string& out)
{
    uint16_t length = 0;
    if (!buf->ReadUINT16(&length) || length == 0 || buf->remaining() < length) return;
    std::string text(length, '\0');
    if (buf->Read(&text[0], length)) out.swap(text);
}

/// A new empty retaining array (one reference for the caller).
inline engine::CCArray* newArray()
{
    auto* array = new engine::CCArray();
    array->init();
    return array;
}

}  // namespace worldkingwire
