/*
 * Plays a client against a development server that holds a small shop world, and checks result
 * codes, pushed frames and the sums left over. The fixture logs in as Ivo; its body builders and
 * readers turn a request into values that can be compared. Reading moves a reply's buffer forward,
 * so fields are taken in wire order, unneeded ones included. Steps within a test share Ivo's money
 * and counters, so moving one changes the numbers expected later. Two tests do without the
 * fixture: one runs a server on the world at DEVSERVER_WORLD, the other only parses a world.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using devtest::Reply;

/// The test world with shops: Ivo (level 12, VIP 2, 300 diamonds and 20
/// bonus, 5000 coins, 70 badges, 15 points, five of item 20001) finds a
/// points shop, a pack shop, a mystery stock from level 10, two summon
/// boxes, a box item and six cards.
std::string shopWorld() {
    // Prices are set against Ivo's purse: 310 diamonds need the bonus as well as his 300, 6000 is
    // more than his 5000 coins, and 10 points can be paid once out of 15. Box 2 names no
    // item_count, which the tests expect to become 1.
    return devtest::worldWith(R"(  "shops": {
    "goods": [
      { "shop": 3, "goods": 101, "money": 4, "price": 10, "limit": 2, "reward": 20001, "count": 3 },
      { "shop": 4, "goods": 201, "money": 1, "price": 100, "limit": 1, "vip": 3, "reward": 20001 },
      { "shop": 4, "goods": 202, "money": 1, "price": 310, "limit": 1, "reward_type": 0, "reward": 1001 },
      { "shop": 4, "goods": 203, "money": 2, "price": 6000, "reward": 20001 },
      { "shop": 6666, "goods": 301, "money": 3, "price": 5, "reward_type": 0, "reward": 1001 },
      { "shop": 6666, "goods": 302, "money": 3, "price": 5, "reward_type": 0, "reward": 1002 }
    ],
    "mystery": [ 301, 302 ], "mystery_refresh_after": 600, "mystery_level": 10,
    "summon_boxes": [
      { "id": 1, "cost1": 100, "cost10": 300, "activity": true, "discount": 85, "need_calls": 3, "item": 20001,
        "item_count": 2, "prizes": [ { "kind": 7, "id": 1001 }, { "kind": 2, "count": 5 } ] },
      { "id": 2, "cost1": 50, "cost10": 450, "need_calls": 4, "item": 21144,
        "prizes": [ { "kind": 6, "id": 1002, "count": 1 } ] }
    ],
    "box_items": [ { "item": 20001, "rewards": [ { "kind": 1, "count": 100 }, { "kind": 6, "id": 20003, "count": 2 } ] },
                   { "item": 24001, "rewards": [ { "kind": 1, "count": 1 } ] } ],
    "cards": [ { "kind": 1, "id": 10 }, { "kind": 3, "count": 50 } ]
  })");
}

class DevServerShop : public devtest::LoggedInGame {
protected:
    DevServerShop() : LoggedInGame(shopWorld()) {}

    // The values are captured by copy because the returned function runs after the parameters are
    // gone. The order and widths of the writes are the request's wire format.
    static std::function<void(SerBuffer&)> purchase(uint16_t shop, uint16_t goods, uint8_t count = 1) {
        return [=](SerBuffer& b) {
            b.WriteUINT16(shop);
            b.WriteUINT16(goods);
            b.WriteUINT8(count);
        };
    }
    // Type 1 pays the price of one draw, type 2 the price of ten, and type 0 pays with the box's
    // summon item.
    static std::function<void(SerBuffer&)> drawOf(uint32_t box, uint8_t type) {
        return [=](SerBuffer& b) {
            b.WriteUINT32(box);
            b.WriteUINT8(type);
        };
    }
    // Takes the next 1, 2 or 4 bytes and moves the buffer on, so a call whose result is dropped
    // skips a field. A failed read gives 0xFFFFFFFF, which no one- or two-byte field can hold, so
    // a short reply doesn't pass as zero.
    static uint32_t read(Reply& r, int width) {
        uint8_t b8 = 0;
        uint16_t b16 = 0;
        uint32_t b32 = 0;
        if (width == 1) return r.buffer.ReadUINT8(&b8) ? b8 : 0xFFFFFFFFu;
        if (width == 2) return r.buffer.ReadUINT16(&b16) ? b16 : 0xFFFFFFFFu;
        return r.buffer.ReadUINT32(&b32) ? b32 : 0xFFFFFFFFu;
    }
    /// The result byte of a purchase.
    int buy(uint16_t shop, uint16_t goods, uint8_t count = 1) {
        Reply reply = call(10704, 10705, purchase(shop, goods, count));
        return static_cast<int>(read(reply, 1));
    }
    /// Ids of the frames an exchange brought, the reply last.
    static std::vector<uint16_t> ids(const std::vector<Reply>& frames) {
        std::vector<uint16_t> out;
        for (const Reply& r : frames) out.push_back(r.id);
        return out;
    }
};

// The refusals come first and spend nothing, so the later sums start from the full purse. An
// unknown shop (9) and goods the shop doesn't sell (10) have separate codes, as do missing coins
// (3) and missing points (5).
TEST_F(DevServerShop, PurchasesCheckTheShopTheVipLevelTheLimitAndTheMoneyAndGiveTheGoods) {
    EXPECT_EQ(7, buy(4, 201)) << "VIP 3 needed";
    EXPECT_EQ(3, buy(4, 203)) << "coins short";
    EXPECT_EQ(10, buy(4, 999)) << "not sold there";
    EXPECT_EQ(9, buy(77, 1)) << "no such shop";
    EXPECT_EQ(1, buy(3, 101));
    // The limit of 2 would still allow this purchase; the money stops it, as 15 - 10 = 5 is less
    // than the price of 10.
    EXPECT_EQ(5, buy(3, 101)) << "5 points left";

    // The price is pushed (diamonds, then the bonus), the general follows, then the reply.
    std::vector<Reply> frames = exchange(10704, 10705, purchase(4, 202));
    EXPECT_EQ(ids(frames), (std::vector<uint16_t>{10111, 10112, 10474, 10705}));
    // The pushed values are the new totals, not the amounts taken: 310 uses up all 300 diamonds
    // and 10 of the 20 bonus.
    EXPECT_EQ(0u, read(frames[0], 4)) << "300 diamonds first";
    EXPECT_EQ(10u, read(frames[1], 4)) << "then 10 of the bonus";
    EXPECT_EQ(1u, read(frames[2], 2));
    read(frames[2], 4);
    read(frames[2], 4);
    EXPECT_EQ(1001u, read(frames[2], 2));
    EXPECT_EQ(1u, read(frames[3], 1));
    // Ivo could not pay 310 again either, so the 8 also shows that the limit is checked before the
    // money.
    EXPECT_EQ(8, buy(4, 202)) << "limit 1";

    Reply counts = call(10701, 10702);
    ASSERT_EQ(2u, read(counts, 2));
    // Braced lists evaluate from left to right, so these reads follow the wire order; as function
    // arguments they would not have to. Refused purchases leave no entry, and 101 stands at 1
    // although it was tried twice.
    EXPECT_EQ((std::vector<uint32_t>{3, 101, 1, 4, 202, 1}),
              (std::vector<uint32_t>{read(counts, 2), read(counts, 2), read(counts, 2), read(counts, 2),
                                     read(counts, 2), read(counts, 2)}));

    Reply shortBody = call(10704, 10705, [](SerBuffer& b) { b.WriteUINT16(3); });
    EXPECT_EQ(10u, read(shortBody, 1));
}

TEST_F(DevServerShop, TheMysteryStockIsListedSoldOnceAndRefreshedForDiamondsWithoutATicket) {
    Reply list = call(10710, 10711);
    ASSERT_EQ(1u, read(list, 2));
    EXPECT_EQ(6666u, read(list, 2));
    const uint32_t refresh = read(list, 4);
    EXPECT_GT(refresh, 0u);
    ASSERT_EQ(2u, read(list, 2));
    EXPECT_EQ(301u, read(list, 2));
    EXPECT_EQ(302u, read(list, 2));

    EXPECT_EQ(1, buy(6666, 301));
    EXPECT_EQ(8, buy(6666, 301)) << "one each per refresh";

    std::vector<Reply> frames = exchange(10720, 10721, [](SerBuffer& b) { b.WriteUINT16(6666); });
    EXPECT_EQ(ids(frames), (std::vector<uint16_t>{10111, 10112, 10721})) << "no ticket: ten diamonds, pushed";
    Reply& refreshed = frames.back();
    // Behind this result byte the reply has the same layout as the list above, including the
    // four-byte refresh value that is skipped.
    EXPECT_EQ(1u, read(refreshed, 1));
    EXPECT_EQ(1u, read(refreshed, 2));
    EXPECT_EQ(6666u, read(refreshed, 2));
    read(refreshed, 4);
    ASSERT_EQ(2u, read(refreshed, 2));
    EXPECT_EQ(302u, read(refreshed, 2)) << "the stock turns";
    EXPECT_EQ(1, buy(6666, 301)) << "counts start again";
}

TEST_F(DevServerShop, BoxesAreListedWithTheirCountersAndDrawsPayAndHandOutPrizesInTurn) {
    std::vector<Reply> frames = exchange(12007, 12008);
    ASSERT_EQ(ids(frames), (std::vector<uint16_t>{12008}));
    Reply& boxes = frames[0];
    ASSERT_EQ(2u, read(boxes, 2));
    EXPECT_EQ((std::vector<uint32_t>{1, 100, 300, 1, 85, 0}),
              (std::vector<uint32_t>{read(boxes, 2), read(boxes, 4), read(boxes, 4), read(boxes, 1), read(boxes, 4),
                                     read(boxes, 4)}));
    // The counters arrive behind the 12008 reply, where the exchange has already stopped, so they
    // need a receive of their own.
    Reply counters;
    ASSERT_TRUE(client->receive(counters));
    EXPECT_EQ(12012, counters.id);
    // The need_calls of both boxes come first, then the summon item and its count for each box.
    EXPECT_EQ((std::vector<uint32_t>{3, 4, 20001, 2, 21144, 1}),
              (std::vector<uint32_t>{read(counters, 4), read(counters, 4), read(counters, 4), read(counters, 4),
                                     read(counters, 4), read(counters, 4)}));

    // Ten draws for 300 diamonds: ten prizes in turn.
    frames = exchange(12003, 12004, drawOf(1, 2));
    Reply& ten = frames.back();
    ASSERT_EQ(12004, ten.id);
    EXPECT_EQ(1u, read(ten, 1));
    ASSERT_EQ(10u, read(ten, 2));
    EXPECT_EQ(7u, read(ten, 1));
    // The value packs the id into the high 16 bits and the count into the low 16; prize 1001 has
    // no count in the data and goes out with 1. Kind 2 sends its bare count instead.
    EXPECT_EQ((1001u << 16) | 1u, read(ten, 4));
    EXPECT_EQ(2u, read(ten, 1));
    EXPECT_EQ(5u, read(ten, 4));

    // 20 + 25 diamonds left: one draw at 100 is refused; the item draw
    // takes two of item 20001 from Ivo's five (pushed) and gives a prize.
    Reply refused = call(12003, 12004, drawOf(1, 1));
    // The ten prizes alternate, so five of them were kind 2 with 5 each. That is the 25 added to
    // the 20 left of 320, and 45 doesn't pay 100.
    EXPECT_EQ(2u, read(refused, 1));
    frames = exchange(12003, 12004, drawOf(1, 0));
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(10614, frames[0].id);
    // Ten bytes lie before the count that is left, 5 - 2 = 3.
    read(frames[0], 2);
    read(frames[0], 4);
    read(frames[0], 4);
    EXPECT_EQ(3u, read(frames[0], 2));
    EXPECT_EQ(1u, read(frames.back(), 1));
    EXPECT_EQ(1u, read(frames.back(), 2));

    Reply noBox = call(12003, 12004, drawOf(9, 1));
    EXPECT_EQ(4u, read(noBox, 1)) << "no such box";
    Reply shortDraw = call(12003, 12004, [](SerBuffer& b) { b.WriteUINT16(1); });
    EXPECT_EQ(4u, read(shortDraw, 1));
}

// A counter shows the draws left until the guaranteed prize: box 1 goes 3, 2, 1 and then back to
// 3, not to 0.
TEST_F(DevServerShop, EveryDrawCountsItsBoxDownToTheGuaranteedPrizeAndPushesBothCounters) {
    // Box 1 guarantees every third draw, box 2 every fourth; Ivo has 320
    // diamonds with the bonus and five of box 1's summon item.
    struct Step {
        uint32_t box;
        uint8_t type;
        uint32_t first, second;
        const char* what;
    };
    // The first three steps cost 100 + 50 + 100 = 250 of the 320 diamonds, which leaves too little
    // for another 100, so the fourth pays with the item. It counts down like a paid draw.
    const Step steps[] = {
        {1, 1, 2, 4, "a draw of box 1"},
        {2, 1, 2, 3, "box 2 counts on its own"},
        {1, 1, 1, 3, "box 1 once more"},
        {1, 0, 3, 3, "the third draw of box 1 brings its prize: its count starts again"},
        {2, 1, 3, 2, "box 2 again"},
    };
    for (const Step& step : steps) {
        const std::vector<Reply> frames = exchange(12003, 12004, drawOf(step.box, step.type));
        ASSERT_FALSE(frames.empty()) << step.what;
        Reply reply = frames.back();
        ASSERT_EQ(1u, read(reply, 1)) << step.what;
        std::vector<Reply> pushed;
        for (const Reply& r : frames)
            if (r.id == 12012) pushed.push_back(r);
        ASSERT_EQ(1u, pushed.size()) << step.what << ": the counters come before the reply";
        EXPECT_EQ((std::vector<uint32_t>{step.first, step.second, 20001, 2, 21144, 1}),
                  (std::vector<uint32_t>{read(pushed[0], 4), read(pushed[0], 4), read(pushed[0], 4),
                                         read(pushed[0], 4), read(pushed[0], 4), read(pushed[0], 4)}))
            << step.what;
    }

    // 20 left: a refused draw counts nothing and pushes nothing.
    const std::vector<Reply> refused = exchange(12003, 12004, drawOf(1, 1));
    EXPECT_EQ(ids(refused), (std::vector<uint16_t>{12004}));
    exchange(12007, 12008);
    Reply listed;
    ASSERT_TRUE(client->receive(listed));
    ASSERT_EQ(12012, listed.id);
    EXPECT_EQ(3u, read(listed, 4)) << "the list's counters are the role's too";
    EXPECT_EQ(2u, read(listed, 4));
}

TEST_F(DevServerShop, ABoxItemOpensIntoItsRewardsAndNamesItselfLast) {
    std::vector<Reply> frames = exchange(12001, 12002, [](SerBuffer& b) { b.WriteUINT16(20001); });
    EXPECT_EQ(ids(frames), (std::vector<uint16_t>{10109, 10613, 12002}));
    EXPECT_EQ(5100u, read(frames[0], 4));
    Reply& opened = frames.back();
    EXPECT_EQ(1u, read(opened, 1));
    ASSERT_EQ(2u, read(opened, 2));
    EXPECT_EQ(1u, read(opened, 1));
    EXPECT_EQ(100u, read(opened, 4));
    EXPECT_EQ(6u, read(opened, 1));
    EXPECT_EQ((20003u << 16) | 2u, read(opened, 4));
    EXPECT_EQ(20001u, read(opened, 2));
    EXPECT_EQ(0u, opened.buffer.remaining());

    // Item 24001 has rewards in the world but Ivo holds none, while 21108 is no box item at all;
    // an empty body answers like the latter.
    Reply notHeld = call(12001, 12002, [](SerBuffer& b) { b.WriteUINT16(24001); });
    EXPECT_EQ(2u, read(notHeld, 1));
    Reply noBox = call(12001, 12002, [](SerBuffer& b) { b.WriteUINT16(21108); });
    EXPECT_EQ(3u, read(noBox, 1));
    Reply shortBody = call(12001, 12002);
    EXPECT_EQ(3u, read(shortBody, 1));
}

TEST_F(DevServerShop, TheCardDrawsListFollowsTheRoleInformation) {
    client->send(10101);
    std::vector<uint16_t> seen;
    Reply reply;
    // One request brings three frames, so they are received by hand. The loop also ends when a
    // receive fails; the checks inside may then not run, and the comparison of ids at the end
    // reports the gap.
    while (seen.size() < 3 && client->receive(reply)) {
        seen.push_back(reply.id);
        if (reply.id != 11102) continue;
        EXPECT_EQ(0u, read(reply, 2)) << "no card taken";
        ASSERT_EQ(2u, read(reply, 2));
        EXPECT_EQ(1u, read(reply, 1));
        // Each card is a kind byte and a four-byte value: the id for kind 1, the count for kind 3.
        EXPECT_EQ(10u, read(reply, 4));
        EXPECT_EQ(3u, read(reply, 1));
        EXPECT_EQ(50u, read(reply, 4));
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{10102, 10186, 11102}));
}


TEST(DevServerMysteryShop, EveryRefreshKeepsGeneralsInTheFirstFourSlotsAndItemsInTheLastFour) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    // Filled before the world is moved into the server, because its goods can't be relied on
    // afterwards.
    std::map<uint16_t, uint8_t> rewardType;
    for (const devserver::ShopGoods& g : world.shops.goods)
        if (g.shop == 6666) rewardType[g.goods] = g.rewardType;
    devserver::DevServer server(std::move(world), devtest::testSalts(), [](const std::string&) {});
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    devtest::GameClient client(server.gamePort());
    devtest::login(server, client, "veteran", "seasoned40");
    std::set<std::vector<uint16_t>> stocks;
    for (int refresh = 0; refresh < 6; ++refresh) {
        std::vector<Reply> frames = devtest::exchange(client, 10720, 10721, [](SerBuffer& b) { b.WriteUINT16(6666); });
        ASSERT_FALSE(frames.empty());
        Reply& r = frames.back();
        ASSERT_EQ(1u, devtest::take<uint8_t>(r)) << "refresh " << refresh;
        ASSERT_EQ(1u, devtest::take<uint16_t>(r));
        EXPECT_EQ(6666u, devtest::take<uint16_t>(r));
        devtest::take<uint32_t>(r);
        const uint16_t n = devtest::take<uint16_t>(r);
        ASSERT_EQ(8u, n);
        std::vector<uint16_t> stock;
        for (uint16_t slot = 0; slot < n; ++slot) {
            stock.push_back(devtest::take<uint16_t>(r));
            // This has to be asserted before the lookup below: operator[] on an unknown id would
            // insert 0, the value of a general, and slots 0 to 3 would pass.
            ASSERT_TRUE(rewardType.count(stock.back())) << stock.back();
            EXPECT_EQ(slot < 4, rewardType[stock.back()] == 0) << "refresh " << refresh << ", slot " << slot;
        }
        stocks.insert(stock);
    }
    // Two different stocks among the six are enough; a refresh may repeat an earlier one.
    EXPECT_GT(stocks.size(), 1u) << "the stock turns";
}

// Goods 305 name no reward_type, which makes them an item, and they stand in slot 0, where a
// general belongs. The first error must name that slot.
TEST(DevServerMysteryShop, AStockWithGoodsOfTheWrongKindForTheirSlotIsRefused) {
    const char* members = R"(  "shops": {
    "goods": [
      { "shop": 6666, "goods": 301, "money": 1, "price": 5, "reward_type": 0, "reward": 1001 },
      { "shop": 6666, "goods": 305, "money": 1, "price": 5, "reward": 20001 }
    ],
    "mystery": [ 305, 301 ] })";
    devserver::World world;
    std::vector<std::string> errors;
    EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "w.json", world, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos, errors.front().find("slot 0")) << errors.front();
}

}  // namespace
