/*
 * Supplies raw fight bytes to the battle tests in two ways. workedFrame parses a fixed text
 * through fromHex, while a BodyWriter builds a body field by field, its calls returning the writer
 * so that they chain. Both yield plain byte vectors with big-endian fields, which bufferOf can
 * wrap for code that reads a SerBuffer.
 */
#include "FightBytes.h"

#include <cctype>

namespace fighttest {

const char* const kWorkedFrameHex = R"(
00 83 00 27 DF                      # length 131, flag 0, id 10207
01 00 00                            # result 1, skipped uint16
00 02                               # 2 fighters
00 00 00 00 00 00 01 01 03 FF 01 00 00 01 F4 00 00 01 F4 00 00 00 32 0C
00 00 00 00 00 00 02 02 07 D1 FF 00 00 01 2C 00 00 01 2C 00 00 00 64 FD
00 03                               # 3 actions (wire order A, B, C)
FF 03 00 00 00 FF FF FF 4C 10       # A
FF 03 00 00 00 FF FF FF 88 40       # B
01 02 00 01 FF 19 00 00 00 00 00    # C
01                                  # fight result 1
00 01 00 00 00 96 00 00 00 28       # present 1, coin 150, role exp 40
00 01 00 00 00 00 3C 01             # 1 entry: index 0, exp 60, level-up 1
00 00 00 00                         # reserved
00 01 4E 27 00 00 00 05             # 1 item: 20007, level 0, rank 0, count 5
00 01 00 0D 00 1E 03 FF             # 1 general: rank 13, level 30, type 1023
03                                  # score 3
)";

Bytes workedFrame() { return fromHex(kWorkedFrameHex); }

Bytes fromHex(const std::string& text)
{
    Bytes out;
    // The first digit of a pair waits here, -1 meaning none. It survives whitespace and comments,
    // so "4 C" still gives 4 * 16 + 12 = 76.
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The inner loop stops on the newline or at the end of the text. Comments must go
            // before the digit check, as their words contain letters such as "f" that would pass
            // as digits.
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) return {};
    return out;
}

SerBuffer bufferOf(const Bytes& bytes, uint32_t skip)
{
    SerBuffer buffer;
    buffer.m_vecData = bytes;
    // The position is set as given, without comparing it with the size of the data.
    buffer.m_nReadPos = skip;
    return buffer;
}

BodyWriter& BodyWriter::u8(uint8_t v)
{
    bytes.push_back(v);
    return *this;
}
// High byte first: 10207 is written as 27 DF. The wider writers split their value the same way.
BodyWriter& BodyWriter::u16(uint16_t v) { return u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v)); }
BodyWriter& BodyWriter::u32(uint32_t v)
{
    return u16(static_cast<uint16_t>(v >> 16)).u16(static_cast<uint16_t>(v));
}
BodyWriter& BodyWriter::u64(uint64_t v)
{
    return u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v));
}
BodyWriter& BodyWriter::fighter(uint64_t id, uint16_t type, int8_t position, uint32_t hp, uint32_t maxHp,
                                uint32_t sp, int8_t rank)
{
    return u64(id).u16(type).u8(static_cast<uint8_t>(position)).u32(hp).u32(maxHp).u32(sp).u8(
        static_cast<uint8_t>(rank));
}
BodyWriter& BodyWriter::action(int8_t position, uint8_t id, uint16_t k, const std::vector<int8_t>& targets,
                               int8_t sp, int32_t hp, uint8_t flags)
{
    // The count is written as given, not taken from `targets`, so a body can announce more or
    // fewer targets than follow. Negative values keep their two's complement bits: position -1
    // becomes FF and HP -180 becomes FF FF FF 4C.
    u8(static_cast<uint8_t>(position)).u8(id).u16(k);
    for (int8_t t : targets) u8(static_cast<uint8_t>(t));
    return u8(static_cast<uint8_t>(sp)).u32(static_cast<uint32_t>(hp)).u8(flags);
}
BodyWriter& BodyWriter::append(const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

}  // namespace fighttest
