/*
 * Checks the byte-order helpers and the buffer that builds and parses the game's frames. On the
 * write side a frame is WriteBegin, then fields, then WriteEnd, which stores the size in the first
 * two bytes; on the read side a position moves through the same bytes. Two rules run through the
 * cases: a read that does not fit returns failure and leaves its output alone, and a refused write
 * marks the buffer for good. Most cases compare raw bytes, so they pin the wire layout and not
 * just a round trip.
 */
#include "Common/SerBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Common/ByteOrder.h"
#include "support/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fills the data directly, bypassing the write calls, so a case can hold bytes no writer would
// produce, such as a string length larger than what follows. The read position stays as the
// constructor left it.
SerBuffer bufferOf(const Bytes& bytes) {
    SerBuffer buffer;
    buffer.m_vecData = bytes;
    return buffer;
}

// Takes ownership of a string from ReadString. The copy is made before the free, and a null
// pointer turns into a visible marker, so a failed read shows up as a mismatch instead of a crash;
// free accepts null.
std::string takeString(char* text) {
    std::string copy = text ? text : "<null>";
    std::free(text);
    return copy;
}

}  // namespace

TEST(ByteOrder, SwapsToBigEndianAndBack) {
    const uint16_t v16 = 0x0102;
    const uint32_t v32 = 0x01020304u;
    const uint64_t v64 = 0x0102030405060708ull;
    const uint16_t s16 = ByteOrder::SwapInt16(v16);
    const uint32_t s32 = ByteOrder::SwapInt32(v32);
    const uint64_t s64 = ByteOrder::SwapInt64(v64);
    // Looks at the swapped value as it lies in memory, because byte order in memory is what goes
    // on the wire. Comparing integers would depend on the host.
    EXPECT_EQ(Bytes({1, 2}), Bytes(reinterpret_cast<const uint8_t*>(&s16), reinterpret_cast<const uint8_t*>(&s16) + 2));
    EXPECT_EQ(Bytes({1, 2, 3, 4}), Bytes(reinterpret_cast<const uint8_t*>(&s32), reinterpret_cast<const uint8_t*>(&s32) + 4));
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 6, 7, 8}),
              Bytes(reinterpret_cast<const uint8_t*>(&s64), reinterpret_cast<const uint8_t*>(&s64) + 8));
    // The swap is its own inverse, so the same function serves writing and reading.
    EXPECT_EQ(v16, ByteOrder::SwapInt16(s16));
    EXPECT_EQ(v32, ByteOrder::SwapInt32(s32));
    EXPECT_EQ(v64, ByteOrder::SwapInt64(s64));
}

TEST(SerBuffer, HeartbeatRequestIsTheFiveByteFrame) {
    SerBuffer buffer;
    EXPECT_TRUE(buffer.WriteBegin());
    EXPECT_TRUE(buffer.WriteUINT8(0));
    EXPECT_TRUE(buffer.WriteUINT16(10013));
    EXPECT_TRUE(buffer.WriteEnd());
    // The length counts itself: 2 length bytes, 1 flag byte and 2 id bytes make 5. The id 10013 is
    // 0x271D, high byte first.
    EXPECT_EQ(Bytes({0x00, 0x05, 0x00, 0x27, 0x1D}), buffer.m_vecData);
    EXPECT_FALSE(buffer.writeFailed());
}

TEST(SerBuffer, IntegersAreWrittenMostSignificantFirstAndReadBack) {
    SerBuffer buffer;
    buffer.WriteUINT8(0xAB);
    buffer.WriteUINT16(0x1234);
    buffer.WriteUINT32(0xDEADBEEFu);
    buffer.WriteUINT64(0x0102030405060708ull);
    EXPECT_EQ(Bytes({0xAB, 0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3, 4, 5, 6, 7, 8}), buffer.m_vecData);

    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    ASSERT_TRUE(buffer.ReadUINT8(&u8));
    ASSERT_TRUE(buffer.ReadUINT16(&u16));
    ASSERT_TRUE(buffer.ReadUINT32(&u32));
    ASSERT_TRUE(buffer.ReadUINT64(&u64));
    EXPECT_EQ(0xAB, u8);
    EXPECT_EQ(0x1234, u16);
    EXPECT_EQ(0xDEADBEEFu, u32);
    EXPECT_EQ(0x0102030405060708ull, u64);
    // 1 + 2 + 4 + 8 = 15 bytes were written, and the reads must have consumed exactly those.
    EXPECT_EQ(buffer.m_vecData.size(), buffer.m_nReadPos);
}

TEST(SerBuffer, SignedFieldsRoundTripThroughTheUnsignedWidth) {
    SerBuffer buffer;
    buffer.WriteUINT16(static_cast<uint16_t>(int16_t{-2}));
    buffer.WriteUINT32(static_cast<uint32_t>(int32_t{-100000}));
    // Two's complement: -2 becomes 0xFFFE and -100000 becomes 0xFFFE7960. The read calls copy the
    // bit pattern into whatever the pointer names, so signed variables get their sign back.
    EXPECT_EQ(Bytes({0xFF, 0xFE, 0xFF, 0xFE, 0x79, 0x60}), buffer.m_vecData);
    int16_t s16 = 0;
    int32_t s32 = 0;
    ASSERT_TRUE(buffer.ReadUINT16(&s16));
    ASSERT_TRUE(buffer.ReadUINT32(&s32));
    EXPECT_EQ(-2, s16);
    EXPECT_EQ(-100000, s32);
}

TEST(SerBuffer, StringIsLengthThenBytesAndReadsBackAsNewCopy) {
    SerBuffer buffer;
    EXPECT_TRUE(buffer.Write("abc", 3));
    EXPECT_EQ(Bytes({0x00, 0x03, 'a', 'b', 'c'}), buffer.m_vecData);
    char* text = buffer.ReadString();
    ASSERT_NE(nullptr, text);
    // The terminator is not on the wire; ReadString adds it. This must be checked before
    // takeString frees the memory.
    EXPECT_EQ('\0', text[3]);
    EXPECT_EQ("abc", takeString(text));
    EXPECT_EQ(5u, buffer.m_nReadPos);
}

TEST(SerBuffer, EmptyStringIsTwoZeroBytesAndReadsAsNull) {
    SerBuffer buffer;
    EXPECT_TRUE(buffer.Write("", 0));
    EXPECT_EQ(Bytes({0x00, 0x00}), buffer.m_vecData);
    // Null is also the result for a truncated string, with the position after the length in both
    // cases, so the return value alone does not tell the two apart.
    EXPECT_EQ(nullptr, buffer.ReadString());
    EXPECT_EQ(2u, buffer.m_nReadPos);
}

TEST(SerBuffer, StringLongerThanWhatRemainsFailsAfterConsumingItsLength) {
    // The length announces 10 bytes and only 4 follow.
    SerBuffer buffer = bufferOf({0x00, 0x0A, 'w', 'x', 'y', 'z'});
    EXPECT_EQ(nullptr, buffer.ReadString());
    EXPECT_EQ(2u, buffer.m_nReadPos);
    // The bytes that were there are still readable.
    uint32_t rest = 0;
    EXPECT_TRUE(buffer.ReadUINT32(&rest));
}

// Each row reads its width from a buffer holding one byte less. For u32, 4 bytes are stored and 1
// is skipped, so 3 remain and the read must fail.
TEST(SerBuffer, ReadPastTheEndFailsAndMovesNothing) {
    struct Case {
        const char* name;
        bool (*read)(SerBuffer&, void*);
        uint32_t width;
    };
    const Case cases[] = {
        {"u8", [](SerBuffer& b, void* out) { return b.ReadUINT8(out); }, 1},
        {"u16", [](SerBuffer& b, void* out) { return b.ReadUINT16(out); }, 2},
        {"u32", [](SerBuffer& b, void* out) { return b.ReadUINT32(out); }, 4},
        {"u64", [](SerBuffer& b, void* out) { return b.ReadUINT64(out); }, 8},
        {"raw5", [](SerBuffer& b, void* out) { return b.Read(out, 5); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte short of the width, after one byte already read.
        Bytes bytes(c.width, 0x5A);
        SerBuffer buffer = bufferOf(bytes);
        buffer.SkipUINT8();
        uint8_t out[8];
        // A pattern that differs from the stored 0x5A, so even a partial copy into the output
        // would be noticed.
        std::fill(std::begin(out), std::end(out), 0xCC);
        EXPECT_FALSE(c.read(buffer, out));
        EXPECT_EQ(1u, buffer.m_nReadPos);
        for (uint8_t b : out) EXPECT_EQ(0xCC, b);
        // A smaller read still succeeds.
        if (c.width > 1) {
            EXPECT_TRUE(buffer.ReadUINT8(out));
            EXPECT_EQ(0x5A, out[0]);
        }
    }
}

TEST(SerBuffer, SkipPastTheEndMakesEveryLaterReadFail) {
    SerBuffer buffer = bufferOf({1, 2, 3});
    // Skipping 4 of 3 bytes reports nothing; the failure shows in the reads that follow, and
    // remaining() must give 0 instead of a wrapped difference.
    buffer.SkipUINT32();
    uint8_t u8 = 7;
    uint16_t u16 = 7;
    EXPECT_FALSE(buffer.ReadUINT16(&u16));
    EXPECT_FALSE(buffer.ReadUINT8(&u8));
    EXPECT_EQ(nullptr, buffer.ReadString());
    EXPECT_EQ(7, u8);
    EXPECT_EQ(7, u16);
    EXPECT_EQ(0u, buffer.remaining());
}

TEST(SerBuffer, RepeatedSkipsSaturateInsteadOfWrappingBackIntoTheData) {
    SerBuffer buffer = bufferOf({1, 2, 3, 4});
    // 70000 skips of 65535 add up to 4,587,450,000, more than 32 bits can hold, so a plain 32-bit
    // sum would wrap.
    for (int i = 0; i < 70000; ++i) buffer.SkipBYTE(0xFFFF);
    uint8_t u8 = 0;
    EXPECT_FALSE(buffer.ReadUINT8(&u8));
}

TEST(SerBuffer, WriteEndTwiceCountsBytesAppendedBetween) {
    SerBuffer buffer;
    buffer.WriteBegin();
    buffer.WriteUINT8(0);
    buffer.WriteUINT16(10013);
    buffer.WriteEnd();
    EXPECT_EQ(0x05, buffer.m_vecData[1]);
    // Four more bytes after the first WriteEnd: the second call recomputes the size from the whole
    // buffer, 5 + 4 = 9.
    buffer.WriteUINT32(1);
    buffer.WriteEnd();
    EXPECT_EQ(0x00, buffer.m_vecData[0]);
    EXPECT_EQ(0x09, buffer.m_vecData[1]);
}

TEST(SerBuffer, ReplyHeaderIsReadTheWayHandlersDo) {
    // In a received frame the length leaves itself out: 7 counts the flag, the id and the 4 time
    // bytes, while the buffer holds 9. Written frames count the two length bytes as well.
    SerBuffer buffer = bufferOf({0x00, 0x07, 0x00, 0x27, 0x1E, 0x00, 0x00, 0x01, 0x00});
    buffer.m_nReadPos = 0;
    buffer.SkipUINT16();
    buffer.SkipUINT8();
    uint16_t id = 0;
    uint32_t time = 0;
    ASSERT_TRUE(buffer.ReadUINT16(&id));
    ASSERT_TRUE(buffer.ReadUINT32(&time));
    EXPECT_EQ(10014, id);
    EXPECT_EQ(256u, time);
}

TEST(SerBuffer, OverlongFieldIsRefusedAndMarksTheBuffer) {
    testsupport::LogCapture log;
    SerBuffer buffer;
    buffer.WriteBegin();
    buffer.WriteUINT8(0);
    buffer.WriteUINT16(11501);
    const std::string text(70000, 'x');
    EXPECT_FALSE(buffer.Write(text.data(), static_cast<uint32_t>(text.size())));
    // Still the 5 header bytes: the size is checked before anything is appended, so not even the
    // field's length is left behind.
    EXPECT_EQ(5u, buffer.m_vecData.size());
    EXPECT_TRUE(buffer.writeFailed());
    EXPECT_TRUE(log.contains("70000"));
    // Later writes still append, but the frame stays marked.
    buffer.WriteUINT8(1);
    // WriteEnd succeeds here, so its result does not show that an earlier field was refused;
    // writeFailed() has to be asked.
    EXPECT_TRUE(buffer.WriteEnd());
    EXPECT_TRUE(buffer.writeFailed());
}

TEST(SerBuffer, LargestFieldFitsButAnOverlongFrameIsRefused) {
    testsupport::LogCapture log;
    SerBuffer buffer;
    buffer.WriteBegin();
    buffer.WriteUINT8(0);
    buffer.WriteUINT16(11501);
    const std::string text(SerBuffer::kMaxLength, 'x');
    EXPECT_TRUE(buffer.Write(text.data(), SerBuffer::kMaxLength));
    EXPECT_FALSE(buffer.writeFailed());
    // The field alone is within the limit, but 5 header bytes and 2 bytes of field length come on
    // top, which makes the whole frame too long for its own length.
    EXPECT_FALSE(buffer.WriteEnd());
    EXPECT_TRUE(buffer.writeFailed());
    // The length bytes were not overwritten with a truncated size.
    EXPECT_EQ(0, buffer.m_vecData[0]);
    EXPECT_EQ(0, buffer.m_vecData[1]);
}

TEST(SerBuffer, FrameEndWithoutBeginIsRefused) {
    testsupport::LogCapture log;
    SerBuffer buffer;
    buffer.WriteUINT8(0);
    // With one byte in the buffer there is no room for a length, so WriteEnd must refuse and leave
    // the data as it was.
    EXPECT_FALSE(buffer.WriteEnd());
    EXPECT_TRUE(buffer.writeFailed());
    EXPECT_EQ(Bytes({0}), buffer.m_vecData);
}
