/*
 * Feeds the shop model tables and server replies and checks what comes out: goods and shop
 * records, toasts, the waiting indicator, the reward queue and the frames sent. Ordinary shops
 * point at the records of the goods table, whereas the mystery shop holds copies of its own, so
 * many checks ask which record a bought count landed on. The model reads a table at its first
 * lookup and then keeps it. A test therefore writes its tables before that lookup, or destroys the
 * instance to have new ones read.
 */
#include "model/shop/QD_ShopManager.h"

#include <gtest/gtest.h>

#include "Classes/Game/features/shop/ShopFixture.h"

namespace {

using shoptest::Bytes;
using shoptest::deliver;
using Triple = std::vector<unsigned int>;

// TEST_F takes the suite name from the class, so this empty subclass gives the tests a suite of
// their own while the set-up stays in the shared fixture.
class ShopManager : public shoptest::ShopTest {};

// Attribute order in the rows matters here. Reading moves forward through one fixed sequence, so
// an attribute that turns up after its turn is lost and the field keeps its 0. Rewards follow the
// same rule as the goods rows that hold them.
TEST_F(ShopManager, GoodsRowsAreReadInTheFixedAttributeOrderAndEveryChildWithAttributesIsAReward)
{
    table("shop/goods.xml", "Goods",
          "<GoodsItem GoodsID=\"7\" GoodsName=\"n\" GoodsDescription=\"d\" GoodsIcon=\"i.png\" Star=\"4\" "
          "BuyNum=\"3\" MoneyType=\"2\" Price=\"90\" needVipLevel=\"-2\">"
          "<A RewardType=\"0\" RewardValue=\"4000000000\" BuyNumOnce=\"2\" level=\"5\" Ranking=\"6\"/>"
          "<GoodsItem/><B RewardValue=\"9\" RewardType=\"1\"/></GoodsItem>\n"
          "<GoodsItem GoodsID=\"8\" Price=\"40\" MoneyType=\"3\" needVipLevel=\"2\"/>\n"
          "<GoodsItem/>\n<Other GoodsID=\"99\"/>\n"
          "<GoodsItem GoodsID=\"9\" Star=\"x\" Price=\"5\"/>\n");
    // Of the five rows three become records: the GoodsItem without attributes and the element with
    // another name add nothing.
    engine::CCArray* goods = shops()->getGoodsArray();
    ASSERT_EQ(goods->count(), 3u);

    auto* full = static_cast<QD_ShopGoodsItem*>(goods->objectAtIndex(0));
    EXPECT_EQ(full->getGoodsID(), 7);
    EXPECT_EQ(full->name, "n");
    EXPECT_EQ(full->description, "d");
    EXPECT_EQ(full->icon, "i.png");
    EXPECT_EQ(full->getStar(), 4);
    EXPECT_EQ(full->getBuyNum(), 3);
    EXPECT_EQ(full->getCoinType(), 2);
    EXPECT_EQ(full->getPrice(), 90);
    EXPECT_EQ(full->getVipLimit(), -2);
    EXPECT_EQ(full->getRealBuyNum(), 0);
    ASSERT_EQ(full->getRewards()->count(), 2u) << "the attribute-less child is skipped";
    auto* first = static_cast<QD_ShopGoodsReward*>(full->getRewards()->objectAtIndex(0));
    EXPECT_EQ(first->getRewardType(), 0);
    // 4000000000 is above 2147483647, the largest signed 32-bit number, so the value has to stay
    // unsigned from the text to the getter.
    EXPECT_EQ(first->getRewardValue(), 4000000000u);
    EXPECT_EQ(first->getBuyNumOnce(), 2);
    EXPECT_EQ(first->getLevel(), 5);
    EXPECT_EQ(first->getRanking(), 6);
    auto* second = static_cast<QD_ShopGoodsReward*>(full->getRewards()->objectAtIndex(1));
    EXPECT_EQ(second->getRewardValue(), 9u);
    // B lists RewardValue before RewardType. The value 9 is taken, and by then the turn of
    // RewardType has passed, so its 1 is dropped.
    EXPECT_EQ(second->getRewardType(), 0) << "out of turn: not read";

    auto* early = static_cast<QD_ShopGoodsItem*>(goods->objectAtIndex(1));
    EXPECT_EQ(early->getPrice(), 40);
    EXPECT_EQ(early->getCoinType(), 0) << "MoneyType after Price is lost";
    // The row does say needVipLevel="2". It comes after the misplaced MoneyType, and from that
    // attribute on nothing more of the row is read.
    EXPECT_EQ(early->getVipLimit(), 0);
    EXPECT_EQ(early->getBuyNum(), 0) << "no BuyNum: never buyable";

    auto* bad = static_cast<QD_ShopGoodsItem*>(goods->objectAtIndex(2));
    EXPECT_EQ(bad->getStar(), 0) << "non-numeric text reads as 0";
    EXPECT_EQ(bad->getPrice(), 5);
    // Without BuyNum the limit is 0 and the bought count is 0 too, so the item already stands at
    // its limit.
    EXPECT_FALSE(shops()->shopGoodsCanBuy(bad));
}

// Shops hold pointers into the goods table, not records of their own. Goods 101 is listed in shops
// 3 and 4 to make that visible, and the mystery shop is appended after the two shops of the table.
TEST_F(ShopManager, ShopsReferToTheGoodsRecordsAndEndWithTheMysteryShop)
{
    standardTables();
    engine::CCArray* list = shops()->getShopArray();
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(goodsOf(3), (std::vector<int>{101, 102, 103, 104}));
    EXPECT_EQ(goodsOf(4), (std::vector<int>{201, 202, 203, 101}));
    EXPECT_EQ(shops()->getShopInfoByID(4)->name, "礼包");
    auto* mystery = static_cast<QD_ShopInfo*>(list->lastObject());
    EXPECT_EQ(mystery->getShopID(), 6666);
    EXPECT_EQ(mystery->name, "神秘商店");
    EXPECT_EQ(mystery, shops()->getMysteryShop());
    EXPECT_TRUE(goodsOf(6666).empty());

    // One record in both shops: one bought count.
    deliver(shops(), 10702, Bytes().u16(1).u16(4).u16(101).u16(1));
    // The reply named shop 4, yet the count is read back through shop 3, because both lists lead
    // to the same record.
    EXPECT_EQ(shops()->getShopGoodsItemInShop(3, 101)->getRealBuyNum(), 1);
    EXPECT_EQ(shops()->getShopGoodsItemInShop(3, 101), shops()->getShopGoodsItemByID(101));
    // Goods 201 exists but belongs to shop 4. The lookup searches the named shop's own list and
    // does not fall back on the whole goods table; an unknown shop also answers null.
    EXPECT_EQ(shops()->getShopGoodsItemInShop(3, 201), nullptr);
    EXPECT_EQ(shops()->getShopGoodsItemInShop(9, 101), nullptr);
}

TEST_F(ShopManager, EachTableIsReadAtItsFirstLookupAndOnlyThen)
{
    // Getting the instance must not read the tables. If it did, the rows written below would come
    // too late to be found.
    QD_ShopManager* model = shops();  // made before either table exists
    table("shop/goods.xml", "Goods", goodsRow(1, 1, 1, 1));
    EXPECT_NE(model->getShopGoodsItemByID(1), nullptr) << "the goods table is read at the first goods lookup";
    table("shop/shop.xml", "Shops", shopRow(6, "t", {1}));
    EXPECT_NE(model->getShopInfoByID(6), nullptr) << "the shop table is read at the first shop lookup";

    // Changed after their first lookups: the tables read then serve on.
    table("shop/goods.xml", "Goods", goodsRow(2, 1, 1, 1));
    // Rewriting the files has no effect on a model that has already looked: goods 2 and shop 7
    // stay unknown until the instance is destroyed and made again.
    table("shop/shop.xml", "Shops", shopRow(7, "u", {2}));
    EXPECT_NE(model->getShopGoodsItemByID(1), nullptr);
    EXPECT_EQ(model->getShopGoodsItemByID(2), nullptr);
    EXPECT_EQ(model->getShopInfoByID(7), nullptr);
    EXPECT_EQ(model->getGoodsArray()->count(), 1u);
    EXPECT_EQ(model->getShopArray()->count(), 2u) << "shop 6 and the mystery shop";
}

// A shop row may name goods that the goods table lacks. Such ids are dropped and the rest keep
// their place, so {2, 1, 0} leaves just goods 1.
TEST_F(ShopManager, UnknownGoodsIdsInAShopAreSkipped)
{
    table("shop/goods.xml", "Goods", goodsRow(1, 1, 1, 1));
    table("shop/shop.xml", "Shops", shopRow(5, "s", {2, 1, 0}) + "<ShopItem/>\n");
    EXPECT_EQ(goodsOf(5), (std::vector<int>{1}));
    // The two are shop 5 and the mystery shop; the ShopItem without attributes makes no shop.
    EXPECT_EQ(shops()->getShopArray()->count(), 2u);
}

// The mystery shop comes into being when the shop table is read, so an unreadable table leaves it
// null. The replies that stock it, 10711 and 10730, must then pass without touching a shop.
TEST_F(ShopManager, WithoutTheShopTableThereIsNoMysteryShopAndMysteryRepliesDoNothing)
{
    table("shop/goods.xml", "Goods", goodsRow(301, 1, 1, 1));
    // An empty file cannot be read.
    writable.write("Res/xml/shop/shop.xml", "");
    // The sibling file is emptied as well, so neither of the two can supply the table.
    writable.write("Res/xml/shop/shop.xb", "");
    EXPECT_EQ(shops()->getShopArray()->count(), 0u);
    EXPECT_EQ(shops()->getMysteryShop(), nullptr);
    Bytes list;
    shopEntry(list.u16(1), 6666, 100, {301});
    deliver(shops(), 10711, list);
    deliver(shops(), 10730, pushBody(6666, 100, {301}));
    // Both deliveries named goods 301, which the goods table knows, so the null answer comes from
    // the shop being absent and not from an unknown id.
    EXPECT_EQ(shops()->getShopGoodsItemInShop(6666, 301), nullptr);
    EXPECT_FALSE(shops()->shopGoodsCanBuy(6666, 301));
    EXPECT_NE(shops()->getShopGoodsItemByID(301), nullptr) << "the goods list stands";
}

// The limit is checked before anything is sent. A refused purchase raises no indicator, leaves no
// pending ids and writes no frame; an accepted one does all three.
TEST_F(ShopManager, ABuyAtTheLimitIsRefusedLocallyAndOtherwiseSentUnderTheWaitingIndicator)
{
    standardTables();
    connect();
    shops()->getShopGoodsItemByID(102)->setRealBuyNum(1);
    EXPECT_FALSE(shops()->cs_shop_buy(3, 102, 1));
    EXPECT_EQ(toastText(), "购买次数已达到上限.");
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(shops()->cs_shop_buy(3, 104, 1)) << "limit 0";
    EXPECT_FALSE(shops()->cs_shop_buy(9, 101, 1)) << "no such shop";
    // Three refusals have gone by, for a reached limit, a limit of 0 and an unknown shop, and none
    // of them may leave a pending purchase that a later reply would count.
    EXPECT_EQ(shops()->getPendingGoodsID(), 0);

    table("shop/goods.xml", "Goods", goodsRow(17, 1, 1, 1));
    table("shop/shop.xml", "Shops", shopRow(3, "s", {17}));
    // The tables were already read through the lookups above, so the new rows for goods 17 are
    // seen only after the instance is made anew.
    QD_ShopManager::destroyInstance();
    EXPECT_TRUE(shops()->cs_shop_buy(3, 17, 1));
    EXPECT_TRUE(waiting());
    EXPECT_EQ(shops()->getPendingShopID(), 3);
    EXPECT_EQ(shops()->getPendingGoodsID(), 17);
    auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u) << "the refused purchases sent nothing";
    EXPECT_EQ(frames[0].id, 10704);
    // The body is the shop as two bytes, the goods as two bytes and the amount as one, high byte
    // first: 00 03 is shop 3, 00 11 is goods 17, 01 is one piece.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x00, 0x03, 0x00, 0x11, 0x01}));
}

// The reply carries a result code and no goods id, so the model must remember what was asked for.
// The pending shop and goods ids link the request to the record whose count goes up, and they are
// cleared after failures as well as after the success.
TEST_F(ShopManager, TheBuyReplyToastsItsResultCountsOnlyASuccessAndClearsThePendingPurchase)
{
    standardTables();
    struct Case {
        int result;
        const char* text;
    } cases[] = {{2, "钻石不足"},
                 {3, "金币不足"},
                 {4, "徽章不足"},
                 {5, "积分不足"},
                 {6, "其他货币不足"},
                 {7, "vip等级不足"},
                 {8, "购买次数超过上限"},
                 {9, "你不拥有此商店,不能购买"},
                 {0, "未知错误"},
                 {10, "未知错误"},
                 {1, "购买成功"}};
    // The success stands last in the table, so the count checked after the loop would also show an
    // earlier failure that had been counted.
    for (const Case& c : cases) {
        ASSERT_TRUE(shops()->cs_shop_buy(3, 101, 1));
        ASSERT_TRUE(waiting());
        deliver(shops(), 10705, Bytes().u8(c.result));
        EXPECT_FALSE(waiting()) << c.result;
        EXPECT_EQ(toastText(), c.text) << c.result;
        EXPECT_EQ(shops()->getPendingShopID(), 0);
        EXPECT_EQ(shops()->getPendingGoodsID(), 0);
        // Clears this round's toast, so that the next text read belongs to the next result.
        clearPopups();
    }
    EXPECT_EQ(shops()->getShopGoodsItemByID(101)->getRealBuyNum(), 1) << "only the success counted";

    // A reply with nothing pending (the exploration shop's) still toasts.
    deliver(shops(), 10705, Bytes().u8(1));
    EXPECT_EQ(toastText(), "购买成功");
    // With the pending ids at 0 there is no record to charge: the toast appears and the count
    // stays at 1.
    EXPECT_EQ(shops()->getShopGoodsItemByID(101)->getRealBuyNum(), 1);

    // A second purchase replaces the pending one.
    shops()->cs_shop_buy(3, 101, 1);
    // There is room for one pending purchase. The reply after these two calls is counted on 103,
    // the later one, and 101 stays at 1.
    shops()->cs_shop_buy(3, 103, 1);
    deliver(shops(), 10705, Bytes().u8(1));
    EXPECT_EQ(shops()->getShopGoodsItemByID(101)->getRealBuyNum(), 1);
    EXPECT_EQ(shops()->getShopGoodsItemByID(103)->getRealBuyNum(), 1);

    // An empty reply is no result: nothing changes, the purchase stays pending.
    clearPopups();
    shops()->cs_shop_buy(3, 101, 1);
    deliver(shops(), 10705, Bytes());
    // Without its result byte the reply is not treated as an answer, so the indicator stays up and
    // the pending ids are kept for a reply that can be read.
    EXPECT_TRUE(waiting());
    EXPECT_EQ(shops()->getPendingGoodsID(), 101);
}

TEST_F(ShopManager, BoughtCountsApplyWholeTriplesThroughTheirShopUntilTheBodyEnds)
{
    standardTables();
    // A count of 7 set beforehand shows that the reply updates the goods it names and does not
    // reset the others.
    shops()->getShopGoodsItemByID(103)->setRealBuyNum(7);
    Bytes body;
    // The leading 65535 promises far more triples than follow, so the end of the body has to stop
    // the reading. Each triple is shop, goods and bought count, two bytes each.
    body.u16(65535).u16(3).u16(101).u16(2);  // applied
    body.u16(3).u16(201).u16(1);             // not in shop 3: skipped
    body.u16(4).u16(202).u16(1);             // applied
    body.u16(3).u16(102).u8(0);              // cut: not applied, reading stops
    deliver(shops(), 10702, body);
    EXPECT_EQ(shops()->getShopGoodsItemByID(101)->getRealBuyNum(), 2);
    EXPECT_EQ(shops()->getShopGoodsItemByID(201)->getRealBuyNum(), 0);
    EXPECT_EQ(shops()->getShopGoodsItemByID(202)->getRealBuyNum(), 1);
    EXPECT_EQ(shops()->getShopGoodsItemByID(102)->getRealBuyNum(), 0);
    EXPECT_EQ(shops()->getShopGoodsItemByID(103)->getRealBuyNum(), 7) << "not named: kept";
}

// Goods in the mystery shop are limited to one purchase whatever their own record allows. The
// model copies the record for this; changing the shared one would alter the limit and count of the
// same goods in its ordinary shop.
TEST_F(ShopManager, MysteryGoodsAreCopiesSoldOnceAndOtherShopsEntriesAreLeftAlone)
{
    standardTables();
    Bytes list;
    list.u16(2);
    // Shop 8888 is not known here. Its entry still has to be read to its end, or the entry for
    // 6666 behind it would be taken from the wrong bytes.
    shopEntry(list, 8888, 50, {301});
    shopEntry(list, 6666, 1400003600, {301, 999, 202, 301});
    deliver(shops(), 10711, list);
    // Goods 301 is listed twice and stays twice: order and repeats are kept, and 999 alone is
    // dropped.
    EXPECT_EQ(goodsOf(6666), (std::vector<int>{301, 202, 301})) << "unknown ids skipped";
    EXPECT_EQ(shops()->getMysteryShop()->getRefreshsec(), 1400003600u);
    EXPECT_TRUE(goodsOf(8888).empty());

    QD_ShopGoodsItem* copy = shops()->getShopGoodsItemInShop(6666, 202);
    QD_ShopGoodsItem* pack = shops()->getShopGoodsItemByID(202);
    ASSERT_NE(copy, pack);
    // The copy's limit is 1 whatever the source allows: goods 301, also on this list, has a limit
    // of 3 in its own record.
    EXPECT_EQ(copy->getBuyNum(), 1);
    EXPECT_EQ(copy->getRealBuyNum(), 0);
    EXPECT_EQ(copy->getPrice(), 300);
    EXPECT_EQ(copy->getVipLimit(), 3);
    EXPECT_EQ(copy->name, "g202");
    ASSERT_EQ(copy->getRewards()->count(), 1u);
    EXPECT_EQ(static_cast<QD_ShopGoodsReward*>(copy->getRewards()->objectAtIndex(0))->getRewardValue(), 20001u);

    // The VIP pack's own record keeps its limit and count in its own shop.
    pack->setRealBuyNum(0);
    shops()->cs_shop_buy(6666, 202, 1);
    deliver(shops(), 10705, Bytes().u8(1));
    // The pending ids were 6666 and 202, so the success is looked up through the mystery shop and
    // reaches the copy; the pack in shop 4 can still be bought.
    EXPECT_EQ(copy->getRealBuyNum(), 1);
    EXPECT_FALSE(shops()->shopGoodsCanBuy(6666, 202)) << "sold out";
    EXPECT_EQ(pack->getRealBuyNum(), 0);
    EXPECT_EQ(shops()->getShopGoodsItemByID(301)->getBuyNum(), 3);
    EXPECT_TRUE(shops()->shopGoodsCanBuy(4, 202));

    // Bought counts reach the mystery copies too.
    deliver(shops(), 10702, Bytes().u16(1).u16(6666).u16(301).u16(1));
    // One purchase is enough to sell the goods out, as the copy's limit is 1, while the record of
    // 301 would allow three.
    EXPECT_FALSE(shops()->shopGoodsCanBuy(6666, 301));
}

// A refresh is taken over whole or not at all. Goods and refresh time change together, so a body
// that ends early must leave both at the values of the first push.
TEST_F(ShopManager, MysteryRefreshesReplaceTheGoodsOnlyWithWholeEntries)
{
    standardTables();
    deliver(shops(), 10730, pushBody(6666, 100, {301, 302}));
    ASSERT_EQ(goodsOf(6666), (std::vector<int>{301, 302}));

    struct Case {
        const char* what;
        uint16_t id;
        Bytes body;
    };
    Bytes cutEntry;
    // The three messages wrap the same entry differently: 10711 puts a count before it, 10721 a
    // result byte and a count, and 10730 nothing.
    shopEntry(cutEntry.u16(1), 6666, 200, {302, 301}).cut(1);
    Bytes cutRefresh;
    shopEntry(cutRefresh.u8(1).u16(1), 6666, 200, {302}).cut(2);
    Bytes cutPush;
    shopEntry(cutPush, 6666, 200, {302}).cut(1);
    Bytes secondCut;
    // The first entry is whole and the cut falls in the second, which is the one for the mystery
    // shop.
    shopEntry(shopEntry(secondCut.u16(2), 8888, 1, {1}), 6666, 200, {302}).cut(3);
    Case cases[] = {{"cut 10711", 10711, cutEntry},
                    {"cut 10721", 10721, cutRefresh},
                    {"cut 10730", 10730, cutPush},
                    {"cut second entry", 10711, secondCut},
                    {"count over a short body", 10711, Bytes().u16(65535)},
                    {"empty", 10711, Bytes()}};
    for (const Case& c : cases) {
        deliver(shops(), c.id, c.body);
        EXPECT_EQ(goodsOf(6666), (std::vector<int>{301, 302})) << c.what;
        // The cut bodies carry 200 as their time. Seeing 100 shows that the time is not stored
        // before the goods behind it have been read.
        EXPECT_EQ(shops()->getMysteryShop()->getRefreshsec(), 100u) << c.what;
    }

    // An empty list empties the shop; twenty goods are all kept.
    Bytes empty;
    // Zero goods in a complete entry is a valid list, unlike a cut one, so it clears the shop and
    // moves the time to 300.
    shopEntry(empty.u8(1).u16(1), 6666, 300, {});
    deliver(shops(), 10721, empty);
    EXPECT_TRUE(goodsOf(6666).empty());
    EXPECT_EQ(shops()->getMysteryShop()->getRefreshsec(), 300u);
    deliver(shops(), 10730, pushBody(6666, 400, std::vector<uint16_t>(20, 302)));
    EXPECT_EQ(goodsOf(6666).size(), 20u);
}

// Each failing body holds a complete entry that would be accepted with result 1, so unchanged
// goods show that the result byte decides before the entry is used.
TEST_F(ShopManager, AFailedRefreshToastsAndChangesNothing)
{
    standardTables();
    deliver(shops(), 10730, pushBody(6666, 100, {301}));
    struct Case {
        int result;
        const char* text;
    } cases[] = {{2, "钻石不足"}, {0, "未知错误"}, {3, "未知错误"}};
    for (const Case& c : cases) {
        // No request is sent in this test, so the indicator is raised by hand to let the check
        // below see the reply take it down.
        QD_Message::sharedQD_Message()->showMessage("", 15);
        Bytes body;
        shopEntry(body.u8(c.result).u16(1), 6666, 900, {302});
        deliver(shops(), 10721, body);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(toastText(), c.text);
        EXPECT_EQ(goodsOf(6666), (std::vector<int>{301}));
        clearPopups();
    }
    Bytes ok;
    shopEntry(ok.u8(1).u16(1), 6666, 900, {302});
    deliver(shops(), 10721, ok);
    EXPECT_EQ(goodsOf(6666), (std::vector<int>{302}));
    EXPECT_EQ(shops()->getMysteryShop()->getRefreshsec(), 900u);
}

// An entry is a kind byte and a four-byte value. Kinds 1 to 5 each stand for a fixed item and the
// value is its amount; kinds 6 and 7 pack an id into the upper 16 bits and the amount into the
// lower 16.
TEST_F(ShopManager, RewardEntriesBecomeItemsAndGeneralsByKind)
{
    standardTables();
    Bytes body;
    body.u8(1).u16(7);
    body.u8(1).u32(100);
    body.u8(2).u32(70000);
    body.u8(3).u32(3);
    body.u8(4).u32(4);
    body.u8(5).u32(5);
    // Id 20001 goes into the upper half and amount 3 into the lower, which comes out as {1, 20001,
    // 3}. Kind 7 is split the same way but is queued with type 2.
    body.u8(6).u32((20001u << 16) | 3);
    body.u8(7).u32((10u << 16) | 2);
    deliver(shops(), 12004, body);
    EXPECT_EQ(queued(), (std::vector<Triple>{{1, 20007, 100},
                                             {1, 20008, 70000},
                                             {1, 20006, 3},
                                             {1, 21103, 4},
                                             {1, 21104, 5},
                                             {1, 20001, 3},
                                             {2, 10, 2}}));
    // Taking a reward removes it from the front of the queue, so the seven entries become six.
    RewardTempleteValue* first = shops()->showRewardFromArray();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getValueID(), 20007);
    EXPECT_EQ(queued().size(), 6u);
}

TEST_F(ShopManager, AnUnknownKindOrACutEntryEndsTheListAndEachDrawReplacesTheQueue)
{
    standardTables();
    EXPECT_EQ(shops()->showRewardFromArray(), nullptr);

    Bytes ten;
    ten.u8(1).u16(10);
    // The fourth of the ten entries has kind 8. The three before it are queued and the six valid
    // ones after it are not, since reading ends at the unknown kind.
    for (int i = 0; i < 10; ++i) ten.u8(i == 3 ? 8 : 1).u32(i + 1);
    deliver(shops(), 12004, ten);
    EXPECT_EQ(queued(), (std::vector<Triple>{{1, 20007, 1}, {1, 20007, 2}, {1, 20007, 3}}));

    for (int kind : {0, 255}) {
        // The good entry comes first each time. A queue of exactly one entry shows both that the
        // bad kind ended the list and that the previous queue was replaced.
        deliver(shops(), 12004, Bytes().u8(1).u16(2).u8(2).u32(9).u8(kind).u32(1));
        EXPECT_EQ(queued(), (std::vector<Triple>{{1, 20008, 9}})) << kind;
    }
    deliver(shops(), 12004, Bytes().u8(1).u16(3).u8(2).u32(5).u8(2).u16(0));
    EXPECT_EQ(queued(), (std::vector<Triple>{{1, 20008, 5}})) << "the cut entry is not queued";

    // A failed draw, or one without its count, leaves the queue.
    deliver(shops(), 12004, Bytes().u8(2));
    deliver(shops(), 12004, Bytes().u8(1));
    EXPECT_EQ(queued().size(), 1u);
    // A count of 0 that is present is a valid empty draw and clears the queue, unlike the reply
    // above where the count is absent.
    deliver(shops(), 12004, Bytes().u8(1).u16(0));
    EXPECT_TRUE(queued().empty());
}

TEST_F(ShopManager, OpeningABoxQueuesItsRewardsAndTakesOneBoxItemFromTheBag)
{
    standardTables();
    ownItems({{1, 24001, 3}, {2, 20003, 1}});
    // Leaves a draw's prize in the queue, so that the box opened below can be seen to replace it
    // and not add to it.
    deliver(shops(), 12004, Bytes().u8(1).u16(1).u8(1).u32(1));

    shops()->cs_box_item(24001);
    EXPECT_TRUE(waiting());
    // The body ends with the id of the opened box item, after the rewards. That id names what
    // leaves the bag, and its count goes from 3 to 2.
    deliver(shops(), 12002, Bytes().u8(1).u16(2).u8(6).u32((20003u << 16) | 2).u8(2).u32(50).u16(24001));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(queued(), (std::vector<Triple>{{1, 20003, 2}, {1, 20008, 50}})) << "the draw's prize went";
    EXPECT_EQ(ItemManager::getInstance()->getItemEntityCount(24001), 2u);

    // The box item is taken only when the whole reply could be read. An unknown kind ends the
    // reading ahead of the trailing id, so nothing is taken although 24001 is there.
    struct Case {
        const char* what;
        Bytes body;
        const char* text;
    } cases[] = {{"no trailing id", Bytes().u8(1).u16(1).u8(2).u32(1).u8(0), ""},
                 {"unknown kind", Bytes().u8(1).u16(1).u8(9).u32(1).u16(24001), ""},
                 {"result 2", Bytes().u8(2), "开启失败,道具不足."},
                 {"result 0", Bytes().u8(0), "开启失败.!"},
                 {"result 3", Bytes().u8(3), "开启失败.!"}};
    for (const Case& c : cases) {
        deliver(shops(), 12002, c.body);
        EXPECT_EQ(toastText(), c.text) << c.what;
        EXPECT_EQ(ItemManager::getInstance()->getItemEntityCount(24001), 2u) << c.what;
        clearPopups();
    }
}

TEST_F(ShopManager, BoxListsReplaceWholeRecordsAndCountersNeedExactlyTwoBoxes)
{
    standardTables();
    // Returns the body so that calls can be nested; the inner call runs first and writes the
    // earlier record. The activity byte is 2 and still reads as open.
    auto boxRecord = [](Bytes& body, uint16_t id, uint32_t cost1, uint32_t cost10) -> Bytes& {
        return body.u16(id).u32(cost1).u32(cost10).u8(2).u32(85).u32(1400000500);
    };
    Bytes two;
    boxRecord(boxRecord(two.u16(2), 1, 280, 2520), 2, 100, 900);
    deliver(shops(), 12008, two);
    ASSERT_EQ(shops()->getBoxTempleteArray()->count(), 2u);
    QD_ShopBoxTemplete* box = shops()->getBoxTemplete(0);
    EXPECT_EQ(box->getID(), 1);
    EXPECT_EQ(box->getCost1(), 280);
    EXPECT_EQ(box->getCost10(), 2520);
    EXPECT_TRUE(box->getisOpenActivity());
    EXPECT_EQ(box->getDiscount(), 85);
    EXPECT_EQ(box->getEndtime(), 1400000500);
    EXPECT_EQ(box->getItemID(), 0);

    Bytes counters;
    // Nothing here says which box a number belongs to; position decides. Both call counts come
    // first, then item id and amount for the first box and the same for the second.
    counters.u32(3).u32(4).u32(20003).u32(1).u32(24001).u32(2);
    Bytes cut = counters;
    cut.cut(1);
    deliver(shops(), 12012, cut);
    // The cut touches just the last amount, and the second box's item id had arrived complete. It
    // is still 0, so nothing is stored until all six numbers are read.
    EXPECT_EQ(shops()->getBoxTemplete(1)->getItemID(), 0) << "all or none";
    deliver(shops(), 12012, counters);
    EXPECT_EQ(shops()->getBoxTemplete(0)->getNeedCallTimes(), 3);
    EXPECT_EQ(shops()->getBoxTemplete(0)->getItemID(), 20003);
    EXPECT_EQ(shops()->getBoxTemplete(0)->getItemCount(), 1);
    EXPECT_EQ(shops()->getBoxTemplete(1)->getNeedCallTimes(), 4);
    EXPECT_EQ(shops()->getBoxTemplete(1)->getItemID(), 24001);
    EXPECT_EQ(shops()->getBoxTemplete(1)->getItemCount(), 2);

    EXPECT_FALSE(shops()->hasBall());
    ownItems({{1, 24001, 1}});
    EXPECT_FALSE(shops()->hasBall());
    // The second box's item 24001 is now in the bag, and one piece is enough here although the
    // box's item count is 2. Item 20003 of the first box is not, so hasBall stays false.
    EXPECT_TRUE(shops()->hasStone());

    // A list cut inside its second record keeps the first; 12012 then ignored.
    Bytes cutList;
    boxRecord(boxRecord(cutList.u16(2), 5, 1, 10), 6, 1, 10).cut(4);
    deliver(shops(), 12008, cutList);
    ASSERT_EQ(shops()->getBoxTempleteArray()->count(), 1u);
    EXPECT_EQ(shops()->getBoxTemplete(0)->getID(), 5);
    // The bag still holds 24001, but the second box record is gone, so there is no item to look
    // for.
    EXPECT_FALSE(shops()->hasStone());
    deliver(shops(), 12012, counters);
    EXPECT_EQ(shops()->getBoxTemplete(0)->getItemID(), 0);

    Bytes three;
    // Three boxes are refused just as one is: the counters fit exactly two records by position.
    boxRecord(boxRecord(boxRecord(three.u16(3), 1, 1, 1), 2, 1, 1), 3, 1, 1);
    deliver(shops(), 12008, three);
    deliver(shops(), 12012, counters);
    EXPECT_EQ(shops()->getBoxTemplete(0)->getItemID(), 0);
    deliver(shops(), 12008, Bytes().u16(0));
    EXPECT_EQ(shops()->getBoxTempleteArray()->count(), 0u);
    EXPECT_FALSE(shops()->hasBall());
}

// The first three requests have no body. In the others 1A 0A is 6666, the mystery shop, and 5D C1
// is item 24001; the draw sends its first argument in four bytes and its second in one.
TEST_F(ShopManager, RequestsCarryTheirBodies)
{
    standardTables();
    connect();
    shops()->cs_shop_encounter();
    shops()->cs_shop_buy_num();
    shops()->cs_box_shop_info();
    shops()->cs_shop_refresh();
    shops()->cs_box_item(24001);
    shops()->cs_box_shop(1, 2);
    auto frames = receivedFrames(6);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0].id, 10710);
    EXPECT_EQ(frames[1].id, 10701);
    EXPECT_EQ(frames[2].id, 12007);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frames[i].body.empty()) << i;
    EXPECT_EQ(frames[3].id, 10720);
    EXPECT_EQ(frames[3].body, (std::vector<uint8_t>{0x1A, 0x0A}));
    EXPECT_EQ(frames[4].id, 12001);
    EXPECT_EQ(frames[4].body, (std::vector<uint8_t>{0x5D, 0xC1}));
    EXPECT_EQ(frames[5].id, 12003);
    EXPECT_EQ(frames[5].body, (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x01, 0x02}));
}

}  // namespace
