/*
 * Walks zero-terminated UTF-8 and turns it into 16-bit units, with helpers that work on the
 * resulting units. Counting and conversion both step with characterBytes, which is what keeps the
 * array size and the number of units written equal. Change the stepping rule there only, never in
 * one of the two walks.
 */
#include "label_nodes/ccUTF8.h"

#include <cstddef>

namespace engine {

namespace {

/// Byte length of the character a first byte starts; 1 for continuation
/// bytes and the invalid 0xFE and 0xFF.
int utf8Skip(unsigned char lead)
{
    // Values below 0xC0 are ASCII or continuation bytes, both stepped over singly, so a walk
    // always moves forward.
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

/// Bytes of the character starting at p (not the terminator): the announced
/// length, shortened when the terminating zero comes first.
int characterBytes(const unsigned char* p)
{
    // Only the terminator shortens the step; continuation bytes are not checked here. E2 41 42 is
    // therefore one three-byte character, which decodeCharacter turns into 0xFFFF.
    const int announced = utf8Skip(*p);
    int n = 1;
    while (n < announced && p[n] != 0) ++n;
    return n;
}

/// The unit of the character of `bytes` bytes at p.
unsigned short decodeCharacter(const unsigned char* p, int bytes)
{
    const unsigned char lead = *p;
    unsigned int value;
    int announced;
    if (lead < 0x80) return lead;
    // The mask strips the length marker from the first byte; the loop below appends six bits for
    // each further byte. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    if (lead >= 0xC0 && lead < 0xE0) { value = lead & 0x1Fu; announced = 2; }
    else if (lead >= 0xE0 && lead < 0xF0) { value = lead & 0x0Fu; announced = 3; }
    else if (lead >= 0xF0 && lead < 0xF8) { value = lead & 0x07u; announced = 4; }
    else if (lead >= 0xF8 && lead < 0xFC) { value = lead & 0x03u; announced = 5; }
    else if (lead >= 0xFC && lead < 0xFE) { value = lead & 0x01u; announced = 6; }
    else return 0xFFFF;
    // A cut-off character meets the terminator, which is no continuation byte.
    if (bytes < announced) return 0xFFFF;
    for (int i = 1; i < announced; ++i) {
        if ((p[i] & 0xC0u) != 0x80u) return 0xFFFF;
        value = (value << 6) | (p[i] & 0x3Fu);
    }
    // F0 9F 98 80 decodes to 0x1F600 and is returned as 0xF600.
    return static_cast<unsigned short>(value & 0xFFFFu);
}

}  // namespace

int cc_wcslen(const unsigned short* str)
{
    if (!str) return 0;
    int n = 0;
    while (str[n] != 0) ++n;
    return n;
}

long cc_utf8_strlen(const char* p, int max)
{
    if (!p || max == 0) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    long count = 0;
    long pos = 0;
    while (s[pos] != 0) {
        const int bytes = characterBytes(s + pos);
        // A character that would cross max is left out whole: for 61 C3 A9 and max 2, the second
        // character would end at 3, so the count is 1.
        if (max > 0 && pos + bytes > max) break;
        pos += bytes;
        ++count;
    }
    return count;
}

unsigned short* cc_utf8_to_utf16(const char* str)
{
    // With null the count is 0, so the loop below does not run and the null pointer is not read.
    const long count = str ? cc_utf8_strlen(str, -1) : 0;
    auto* out = new unsigned short[static_cast<std::size_t>(count) + 1];
    const auto* s = reinterpret_cast<const unsigned char*>(str);
    long written = 0;
    for (long pos = 0; written < count; ++written) {
        const int bytes = characterBytes(s + pos);
        out[written] = decodeCharacter(s + pos, bytes);
        pos += bytes;
    }
    out[written] = 0;
    return out;
}

std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* str)
{
    const int n = cc_wcslen(str);
    return n > 0 ? std::vector<unsigned short>(str, str + n) : std::vector<unsigned short>();
}

bool isspace_unicode(unsigned short ch)
{
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 ||
           ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 ||
           ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

void cc_utf8_trim_ws(std::vector<unsigned short>* str)
{
    if (!str) return;
    // Text made up only of white space brings end down to 0 and leaves the vector empty.
    std::size_t end = str->size();
    while (end > 0 && isspace_unicode((*str)[end - 1])) --end;
    str->erase(str->begin() + static_cast<std::ptrdiff_t>(end), str->end());
}

int cc_utf8_find_last_not_char(std::vector<unsigned short> str, unsigned short ch)
{
    // The index is signed so that it can fall below 0 and end the loop; an empty vector starts at
    // -1.
    for (int i = static_cast<int>(str.size()) - 1; i >= 0; --i) {
        if (str[static_cast<std::size_t>(i)] != ch) return i;
    }
    return -1;
}

}  // namespace engine
