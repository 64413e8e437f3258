// The restore and sale messages: the requests' bytes on the wire, and the
// replies read whole, cut at every byte, with huge counts over short bodies
// and with result bytes outside the table.

#include "model/growth/GeneralGrowthMessages.h"

#include <gtest/gtest.h>

#include "Common/SerBuffer.h"
#include "Classes/Game/features/growth/GrowthFixture.h"

namespace {

using growthtest::Bytes;
using growthtest::GrowthTest;

// Sets the buffer's storage directly instead of going through its writers, so a body cut at an odd
// byte can be handed over as it stands.
SerBuffer bufferOf(const std::vector<uint8_t>& bytes)
{
    SerBuffer buffer;
    buffer.m_vecData = bytes;
    return buffer;
}

class GrowthMessages : public GrowthTest {};

TEST_F(GrowthMessages, RequestsCarryTheUidsInOrder)
{
    // The connection must be up before the two sends, whose frames are then read back from its
    // other end.
    connect();
    // All eight bytes of this uid differ, so a swapped byte order or a uid cut to 32 bits would
    // show in the body.
    generalgrowth::sendRestore(0x0102030405060708ULL);
    generalgrowth::sendSale({7, 0x201});
    const auto got = receivedFrames(2);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(10475, got[0].id);
    EXPECT_EQ(Bytes().u64(0x0102030405060708ULL).data, got[0].body);
    EXPECT_EQ(10414, got[1].id);
    // A sale puts a 16-bit count before its uids; a restore sends its single uid bare.
    EXPECT_EQ(Bytes().u16(2).u64(7).u64(0x201).data, got[1].body);
}

TEST_F(GrowthMessages, RestoreReplyKeepsOnlyWholeRecords)
{
    const Bytes whole = Bytes().u8(0).u16(2).u16(3).u16(10).u16(20).u16(1).u16(5).u16(12);
    // Bytes: result 1, count 2, then 6 per record.
    for (size_t length = 0; length <= whole.data.size(); ++length) {
        SerBuffer buffer = bufferOf(std::vector<uint8_t>(whole.data.begin(), whole.data.begin() + length));
        const generalgrowth::RestoreReply reply = generalgrowth::readRestoreReply(&buffer);
        EXPECT_EQ(length >= 1, reply.hasResult) << length;
        // A record counts once all six bytes are there: at length 14, (14 - 3) / 6 gives 1 and the
        // half-read second record is dropped. Below length 3 the count itself is incomplete.
        const size_t records = length < 3 ? 0 : (length - 3) / 6;
        ASSERT_EQ(records, reply.generals.size()) << length;
        if (records >= 1) {
            EXPECT_EQ(3, reply.generals[0].rank);
            EXPECT_EQ(10, reply.generals[0].level);
            EXPECT_EQ(20, reply.generals[0].typeId);
        }
        if (records == 2) {
            EXPECT_EQ(12, reply.generals[1].typeId);
        }
    }
    // Eight bytes follow the count: one whole record and two bytes over. The loop must end with
    // the body, not with the count of 65535.
    SerBuffer huge = bufferOf(Bytes().u8(0).u16(65535).u16(1).u16(2).u16(3).u16(4).data);
    EXPECT_EQ(1u, generalgrowth::readRestoreReply(&huge).generals.size()) << "a count over a short body";
    // With an unlisted result the records behind it are ignored, and the refusal text is null
    // rather than empty, so callers must test it before showing it.
    for (uint8_t result : {5, 255}) {
        SerBuffer other = bufferOf(Bytes().u8(result).u16(1).u16(1).u16(1).u16(1).data);
        const generalgrowth::RestoreReply reply = generalgrowth::readRestoreReply(&other);
        EXPECT_TRUE(reply.generals.empty()) << int(result);
        EXPECT_EQ(nullptr, generalgrowth::restoreRefusalText(result));
    }
    EXPECT_STREQ("卡牌不存在", generalgrowth::restoreRefusalText(1));
    EXPECT_STREQ("钻石不足", generalgrowth::restoreRefusalText(4));
    EXPECT_EQ(nullptr, generalgrowth::restoreRefusalText(0));
    // A null buffer reads like an empty body.
    EXPECT_FALSE(generalgrowth::readRestoreReply(nullptr).hasResult);
}

TEST_F(GrowthMessages, SaleReplyKeepsOnlyWholeRewards)
{
    // A sale succeeds with result 1, where a restore succeeds with 0. A reward takes seven bytes:
    // type (1), value id (2) and number (4), which makes 17 in all.
    const Bytes whole = Bytes().u8(1).u16(2).u8(1).u16(20007).u32(500).u8(2).u16(10).u32(1);
    for (size_t length = 0; length <= whole.data.size(); ++length) {
        SerBuffer buffer = bufferOf(std::vector<uint8_t>(whole.data.begin(), whole.data.begin() + length));
        const generalgrowth::SaleReply reply = generalgrowth::readSaleReply(&buffer);
        EXPECT_EQ(length >= 1, reply.hasResult) << length;
        // At length 16, (16 - 3) / 7 gives 1, so the second reward is dropped for one missing
        // byte.
        const size_t rewards = length < 3 ? 0 : (length - 3) / 7;
        ASSERT_EQ(rewards, reply.rewards.size()) << length;
        if (rewards >= 1) {
            EXPECT_EQ(1, reply.rewards[0].type);
            EXPECT_EQ(20007, reply.rewards[0].valueId);
            EXPECT_EQ(500u, reply.rewards[0].number);
        }
        if (rewards == 2) {
            EXPECT_EQ(2, reply.rewards[1].type);
        }
    }
    // One whole reward and a lone byte follow the count.
    SerBuffer huge = bufferOf(Bytes().u8(1).u16(65535).u8(1).u16(1).u32(1).u8(9).data);
    EXPECT_EQ(1u, generalgrowth::readSaleReply(&huge).rewards.size());
    // Here 0 is no success, so a whole reward behind it is still left unread.
    for (uint8_t result : {0, 5, 255}) {
        SerBuffer other = bufferOf(Bytes().u8(result).u16(1).u8(1).u16(1).u32(1).data);
        EXPECT_TRUE(generalgrowth::readSaleReply(&other).rewards.empty()) << int(result);
        EXPECT_EQ(nullptr, generalgrowth::saleRefusalText(result));
    }
    EXPECT_STREQ("精灵不存在", generalgrowth::saleRefusalText(2));
    EXPECT_STREQ("某个精灵不能卖", generalgrowth::saleRefusalText(3));
    EXPECT_STREQ("未知原因", generalgrowth::saleRefusalText(4));
}

}  // namespace
