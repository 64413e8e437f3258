// The bag service: piece unions (a whole stack, a short stack completed by
// universal pieces, refusals) and item sales (coin by price, refusals of
// worn, unknown, repeated and cut records), each applied to the role; and
// how a grant of items lands in the bag.

#include "DevServer.h"

#include "DevServerTestKit.h"
#include "RoleWallet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using devtest::Reply;

/// Ivo also owns 35 general pieces 2010 (30 make general 40, up to 10
/// universal 21142), 6 more of them in a second stack, 8 equipment pieces
/// 2102 (10 make item 1002, up to 3 universal 21145), 4 universal 21142 and 2
/// universal 21145, and the swords 710 and 711; he wears 702.
std::string bagWorld() {
    std::string text = devtest::worldWith(R"(  "bag": {
    "coin_per_item": 7,
    "pieces": [
      { "item": 2010, "makes": 40, "general": true, "need": 30, "universal_max": 10, "universal": 21142 },
      { "item": 2102, "makes": 1002, "need": 10, "universal_max": 3, "universal": 21145 }
    ],
    "prices": [ { "item": 1001, "coin": 100 } ]
  })");
    const std::string items = R"("items": [ )";
    text.replace(text.find(items), items.size(),
                 items + R"({ "uid": 710, "id": 1001 }, { "uid": 711, "id": 1001 },
        { "uid": 730, "id": 2010, "count": 35 }, { "uid": 731, "id": 2010, "count": 6 },
        { "uid": 732, "id": 2102, "count": 8 }, { "uid": 733, "id": 21142, "count": 4 },
        { "uid": 734, "id": 21145, "count": 2 }, )");
    return text;
}

class DevServerBag : public devtest::LoggedInGame {
protected:
    DevServerBag() : LoggedInGame(bagWorld()) {}

    /// (uid, count) of every stack the server now holds.
    std::vector<std::pair<uint64_t, uint16_t>> stacks() {
        Reply bag = call(10601, 10602);
        std::vector<std::pair<uint64_t, uint16_t>> out;
        const uint16_t count = u16(bag);
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t uid = u64(bag);
            u16(bag);
            u8(bag);
            u8(bag);
            out.emplace_back(uid, u16(bag));
            u32(bag);
            u16(bag);
        }
        return out;
    }
    uint16_t countOf(uint64_t uid) {
        for (const auto& [u, n] : stacks())
            if (u == uid) return n;
        return 0;
    }
    static std::function<void(SerBuffer&)> id(uint16_t item) {
        return [item](SerBuffer& b) { b.WriteUINT16(item); };
    }
};

TEST_F(DevServerBag, AShortGeneralStackIsCompletedByUniversalPiecesAndThePushComesBeforeTheReply) {
    auto frames = exchange(10631, 10632, id(2102));  // 8 of 10, 2 universal
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(10613, frames[0].id) << "the new item first";
    EXPECT_EQ(1u, u16(frames[0]));
    u64(frames[0]);
    EXPECT_EQ(1002, u16(frames[0]));
    EXPECT_EQ(1, u8(frames[1]));
    EXPECT_EQ(2102, u16(frames[1]));
    EXPECT_EQ(0, countOf(732)) << "the short stack is used up";
    EXPECT_EQ(0, countOf(734)) << "and the two universal pieces with it";
}

TEST_F(DevServerBag, AWholeStackMakesAGeneralAndTheRestStays) {
    auto frames = exchange(10631, 10632, id(2010));
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(10474, frames[0].id) << "the new general first";
    EXPECT_EQ(1u, u16(frames[0]));
    u64(frames[0]);
    EXPECT_EQ(40, u16(frames[0]));
    EXPECT_EQ(1, u8(frames[1]));
    EXPECT_EQ(5, countOf(730));
    // The first stack holds 5 now: 25 universal pieces would be needed, at
    // most 10 may be used (and 4 are owned); the second stack is not looked at.
    Reply again = call(10631, 10632, id(2010));
    EXPECT_EQ(0, u8(again));
    EXPECT_EQ(5, countOf(730));
    EXPECT_EQ(6, countOf(731));
    EXPECT_EQ(4, countOf(733));
}

TEST_F(DevServerBag, UnionRefusals) {
    const std::vector<std::vector<uint8_t>> bodies = {
        {},           // no id
        {0x08},       // cut id
        {0x07, 0xD1}, // 2001: no such piece
        {0x53, 0xA6}, // 21414: not owned nor a piece
    };
    for (const auto& body : bodies) {
        Reply r = call(10631, 10632, [&](SerBuffer& b) {
            for (uint8_t byte : body) b.WriteUINT8(byte);
        });
        EXPECT_EQ(0, u8(r)) << body.size();
    }
    EXPECT_EQ(8, countOf(732));
}

TEST_F(DevServerBag, ASaleTakesTheRecordsAndPaysByPrice) {
    auto frames = exchange(10607, 10608, [](SerBuffer& b) {
        b.WriteUINT16(2);
        b.WriteUINT64(710);
        b.WriteUINT64(734);
    });
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(10109, frames[0].id);
    EXPECT_EQ(5000u + 100u + 2u * 7u, u32(frames[0])) << "a priced sword and two unpriced pieces";
    EXPECT_EQ(1, u8(frames[1]));
    // The coins are the one reward record the equipment window shows, then
    // the total the formula window reads.
    ASSERT_EQ(1, u16(frames[1])) << "one reward record";
    EXPECT_EQ(1, u8(frames[1])) << "an item reward";
    EXPECT_EQ(20007, u16(frames[1])) << "the coin item";
    EXPECT_EQ(114u, u32(frames[1]));
    EXPECT_EQ(114u, u32(frames[1]));
    EXPECT_EQ(0, countOf(710));
    EXPECT_EQ(1, countOf(711));
}

TEST_F(DevServerBag, SaleRefusalsSellNothing) {
    struct Case {
        std::vector<uint64_t> uids;
        int count;  // the count written; -1 the list's size
        bool cut;
        uint8_t code;
    };
    const Case cases[] = {
        {{711, 702}, -1, false, 3},  // 702 is worn
        {{711, 999}, -1, false, 2},  // 999 is not owned
        {{711, 711}, -1, false, 2},  // one record twice
        {{711}, 2, false, 2},        // the count says two
        {{}, 1, true, 2},            // the uid is cut
        {{}, 0, false, 2},           // nothing
        {{}, 65535, false, 2},       // a huge count over an empty body
    };
    for (const Case& c : cases) {
        Reply r = call(10607, 10608, [&](SerBuffer& b) {
            b.WriteUINT16(static_cast<uint16_t>(c.count < 0 ? c.uids.size() : c.count));
            for (uint64_t uid : c.uids) b.WriteUINT64(uid);
            if (c.cut) b.WriteUINT32(711);
        });
        EXPECT_EQ(c.code, u8(r)) << c.uids.size();
    }
    EXPECT_EQ(1, countOf(711)) << "nothing was sold";
}

}  // namespace

namespace {

/// How a grant lands in the bag: a stacking template joins the held stack; a
/// piece the item table keeps apart (equipment) comes as records of one; any
/// other template as records of up to 65535.
TEST(DevServerBagGain, AGrantJoinsAStackOrComesAsRecordsOfOnePieceOrOfAFullStack) {
    devserver::ItemGrowth growth;
    growth.stacking = {20001};
    growth.itemTypeStar[1001] = {1, 3};
    struct Case {
        const char* what;
        uint16_t id;
        uint32_t count;
        std::vector<std::pair<uint64_t, uint16_t>> grown;  // uid, new count
        std::vector<uint16_t> addedCounts;
    };
    const Case cases[] = {
            {"potions join the held stack of 5", 20001, 4, {{7, 9}}, {}},
            {"a stack full at 65535 spills into a new record", 20001, 65531, {{7, 65535}}, {1}},
            {"three swords are three records", 1001, 3, {}, {1, 1, 1}},
            {"a template no table knows comes in full stacks", 30000, 70000, {}, {65535, 4465}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        devserver::Role role;
        devserver::Item potions;
        potions.uid = 7;
        potions.id = 20001;
        potions.count = 5;
        role.items.push_back(potions);
        devserver::BagGain gain;
        devserver::addToBag(role, c.id, c.count, growth, gain);
        EXPECT_EQ(gain.grown, c.grown);
        std::vector<uint16_t> counts;
        uint64_t uid = 7;
        for (const devserver::Item& item : gain.added) {
            counts.push_back(item.count);
            EXPECT_EQ(item.id, c.id);
            EXPECT_EQ(item.uid, ++uid) << "new records take the next unique ids";
        }
        EXPECT_EQ(counts, c.addedCounts);
        EXPECT_EQ(role.items.size(), 1 + gain.added.size());
    }
}

/// Two grants of a stacking template the role does not hold, in one gain (a
/// ten-draw's prizes): the client learns the stack once, with its whole count,
/// since it hears of grown stacks before new records.
TEST(DevServerBagGain, ATemplateGrantedTwiceIntoANewStackIsToldWithItsWholeCount) {
    devserver::ItemGrowth growth;
    growth.stacking = {20001, 20002};
    devserver::Role role;
    devserver::BagGain gain;
    devserver::addToBag(role, 20002, 5, growth, gain);
    devserver::addToBag(role, 20002, 5, growth, gain);
    devserver::addToBag(role, 20001, 3, growth, gain);
    ASSERT_EQ(role.items.size(), 2u);
    EXPECT_EQ(role.items[0].count, 10);
    EXPECT_TRUE(gain.grown.empty()) << "no stack the client has not heard of is told as grown";
    ASSERT_EQ(gain.added.size(), 2u);
    EXPECT_EQ(gain.added[0].id, 20002);
    EXPECT_EQ(gain.added[0].count, 10);
    EXPECT_EQ(gain.added[1].count, 3);
}

}  // namespace
