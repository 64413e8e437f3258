#pragma once

// Reading the 3v3 match's wire lists: a u16 count of joined names and a u16
// count of u64 fight ids. Both stop at the first entry the body does not hold
// whole, so a large count over a short body reads nothing from missing bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/SerBuffer.h"

namespace teamwire {

/// u16 count, then count strings, joined with "," in wire order into `out`
/// (emptied first). False when the count or a name is cut.
inline bool readJoinedNames(SerBuffer* buf, std::string& out)
{
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return false;
    out.clear();
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t length = 0;
        if (!buf->ReadUINT16(&length) || buf->remaining() < length) return false;
        std::string name(length, '\0');
        if (length && !buf->Read(&name[0], length)) return false;
        if (i) out += ',';
        out += name;
    }
    return true;
}

/// u16 count, then count u64 ids into `out` (emptied first). False when cut.
inline bool readIds(SerBuffer* buf, std::vector<uint64_t>& out)
{
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return false;
    out.clear();
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t id = 0;
        if (!buf->ReadUINT64(&id)) return false;
        out.push_back(id);
    }
    return true;
}

}  // namespace teamwire
