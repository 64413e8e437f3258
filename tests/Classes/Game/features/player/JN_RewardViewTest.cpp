/*
 * Checks how reward records are decoded from wire bytes, one at a time and in counted lists.
 * Buffers are built by hand and passed to the static readers of JN_RewardView, and the tests then
 * compare the value's fields and the number of bytes left over. A record is five bytes, a kind and
 * a four-byte payload; a list puts a big-endian 16-bit count in front of its records.
 */
#include "features/player/JN_RewardView.h"

#include <gtest/gtest.h>

#include <vector>

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "model/player/RewardTempleteValue.h"
#include "support/ObjectLeakCheck.h"

namespace {

SerBuffer bufferOf(const std::vector<uint8_t>& bytes)
{
    SerBuffer buf;
    buf.m_vecData = bytes;
    return buf;
}

using RewardReader = testsupport::ObjectLeakTest;

TEST_F(RewardReader, RecordsByKind)
{
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t type;
        uint16_t id;
        uint32_t number;
    };
    // Kinds 6 and 7 split the payload into a 16-bit id and a 16-bit number, so 00 2A 00 03 gives
    // 42 and 3. Kinds 1 to 5 take all four bytes as the number (00 00 01 F4 is 500) and get a
    // fixed id. Kinds 0 and 9 still return true but leave type, id and number at zero.
    const Case cases[] = {
        {{7, 0x00, 0x2A, 0x00, 0x03}, 2, 42, 3},       {{6, 0x00, 0x2A, 0x00, 0x03}, 1, 42, 3},
        {{1, 0x00, 0x00, 0x01, 0xF4}, 1, 20007, 500},  {{2, 0, 0, 0, 9}, 1, 20008, 9},
        {{3, 0, 0, 0, 9}, 1, 20006, 9},                {{4, 0, 0, 0, 9}, 1, 21103, 9},
        {{5, 0xFF, 0xFF, 0xFF, 0xFF}, 1, 21104, 0xFFFFFFFFu}, {{9, 1, 2, 3, 4}, 0, 0, 0},
        {{0, 1, 2, 3, 4}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SerBuffer buf = bufferOf(c.bytes);
        auto* value = new RewardTempleteValue();
        EXPECT_TRUE(JN_RewardView::readRewardTemplateValue(value, &buf));
        EXPECT_EQ(c.type, value->getType()) << int(c.bytes[0]);
        EXPECT_EQ(c.id, value->getValueID()) << int(c.bytes[0]);
        EXPECT_EQ(c.number, value->getNumber()) << int(c.bytes[0]);
        // Unknown kinds must use up their payload too, or the next record of a list would start in
        // the wrong place.
        EXPECT_EQ(0u, buf.remaining());
        value->release();
    }
}

TEST_F(RewardReader, ShortRecordsLeaveTheValueAsItWas)
{
    const std::vector<uint8_t> cut[] = {{}, {6, 0, 1}, {7}, {1, 0, 0, 0}, {5}};
    for (const std::vector<uint8_t>& bytes : cut) {
        auto* value = new RewardTempleteValue();
        // Values other than the defaults show that a failed read writes nothing, not even the
        // type.
        value->setType(2);
        value->setValueID(77);
        value->setNumber(5);
        SerBuffer buf = bufferOf(bytes);
        EXPECT_FALSE(JN_RewardView::readRewardTemplateValue(value, &buf)) << bytes.size() << " bytes";
        EXPECT_EQ(2, value->getType()) << bytes.size() << " bytes";
        EXPECT_EQ(77, value->getValueID()) << bytes.size() << " bytes";
        EXPECT_EQ(5u, value->getNumber()) << bytes.size() << " bytes";
        value->release();
    }
    SerBuffer kindOnly = bufferOf({6, 0, 1});
    EXPECT_FALSE(JN_RewardView::readRewardTemplateValue(nullptr, &kindOnly));
}

TEST_F(RewardReader, ListsAreReadOrSkippedWhole)
{
    // Count 3, records of kinds 9, 7 and 1, then one byte that belongs to no record: 2 + 3 * 5 =
    // 17 of the 18 bytes are used.
    const std::vector<uint8_t> list = {0, 3, 9, 1, 1, 1, 1, 7, 0, 5, 0, 2, 1, 0, 0, 0, 8, 0xEE};
    SerBuffer skipped = bufferOf(list);
    JN_RewardView::skipRepeatedSerbuffer(&skipped);
    EXPECT_EQ(1u, skipped.remaining());

    SerBuffer read = bufferOf(list);
    engine::CCArray* values = new engine::CCArray();
    EXPECT_EQ(3u, JN_RewardView::readRewardList(&read, values));
    ASSERT_EQ(3u, values->count());
    EXPECT_EQ(0, static_cast<RewardTempleteValue*>(values->objectAtIndex(0))->getType());
    auto* general = static_cast<RewardTempleteValue*>(values->objectAtIndex(1));
    EXPECT_EQ(2, general->getType());
    EXPECT_EQ(5, general->getValueID());
    EXPECT_EQ(2u, general->getNumber());
    EXPECT_EQ(8u, static_cast<RewardTempleteValue*>(values->objectAtIndex(2))->getNumber());

    // A count beyond the body: the records that are there, then the reading stops.
    SerBuffer cut = bufferOf({0xFF, 0xFF, 1, 0, 0, 0, 1, 2, 0});
    values->removeAllObjects();
    EXPECT_EQ(1u, JN_RewardView::readRewardList(&cut, values));
    // The count claims 65535 records but only one follows, so the skip has to stop at the end of
    // the data.
    SerBuffer cutSkip = bufferOf({0xFF, 0xFF, 1, 0, 0, 0, 1});
    JN_RewardView::skipRepeatedSerbuffer(&cutSkip);
    EXPECT_EQ(0u, cutSkip.remaining());
    SerBuffer zero = bufferOf({0, 0, 5});
    JN_RewardView::skipRepeatedSerbuffer(&zero);
    EXPECT_EQ(1u, zero.remaining());
    values->release();
}

}  // namespace
