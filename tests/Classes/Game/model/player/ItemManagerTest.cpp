/*
 * Checks what the item store makes of its XML tables and of the bag replies it is sent. The bag
 * helper turns rows into a 10602 body, and the tests then read sorted lists, prices, names,
 * composition counts and small-table look-ups from the one store that store() returns. Many
 * expected values follow from the rows in itemRows(), so changing a star, type or cost there moves
 * them. Tests with tables of their own write these before they first call store().
 */
#include "model/player/ItemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/ItemData.h"
#include "model/player/ItemTemplete.h"
#include "model/player/JN_UseItemRule.h"
#include "model/player/QD_ItemQualityCostTemplete.h"
#include "model/player/RewardTemplete.h"
#include "model/player/RewardTempleteValue.h"

namespace itemmanagertest {

using playertest::Bytes;
using playertest::deliver;
using playertest::itemRecord;
using playertest::wornRecord;

std::vector<uint64_t> uids(engine::CCArray* list)
{
    std::vector<uint64_t> out;
    for (engine::CCObject* object : *list) out.push_back(static_cast<ItemData*>(object)->getItemUID());
    return out;
}

class ItemStore : public playertest::ItemStoreTest {
protected:
    /// Fills the bag from (uid, template id, level, rank, number) rows.
    void bag(const std::vector<std::vector<uint64_t>>& rows)
    {
        // The count goes first as a u16, then one record for each row. Since 10602 replaces the
        // whole bag, a test can call this again to start over. Level and rank are cut to 8 bits,
        // template id and number to 16.
        Bytes body;
        body.u16(rows.size());
        for (const auto& r : rows)
            itemRecord(body, r[0], static_cast<uint16_t>(r[1]), static_cast<uint8_t>(r[2]),
                       static_cast<uint8_t>(r[3]), static_cast<uint16_t>(r[4]));
        deliver(store(), 10602, body);
    }
};

TEST_F(ItemStore, FirstRowOfAnIdWinsWithItsAttributesAndSuit)
{
    // The table holds id 1001 twice. Type 1, star 3 and the name Sword come from the first row;
    // the later one, with type 2 and the name Again, is passed over.
    ItemTemplete* sword = store()->getItemTempleteByID(1001);
    ASSERT_NE(nullptr, sword);
    EXPECT_EQ("Sword", sword->getName());
    EXPECT_EQ(1, sword->getItemType());
    EXPECT_EQ(3, sword->getItemStar());
    EXPECT_EQ(10, sword->getItemRankMax());
    EXPECT_EQ(100, sword->getItemCost());
    EXPECT_EQ(9, sword->getSuitID());
    EXPECT_FALSE(sword->getItemStack());  // absent: the fresh template's false
    EXPECT_EQ(50, sword->getAtrributeMap().at(1));
    // Both numbers of an attribute are cut to 16 bits.
    EXPECT_EQ(1, sword->getAtrributeMap().at(70000 & 0xFFFF));
    EXPECT_FALSE(store()->getItemTempleteByID(1002)->getItemStack());

    // Attributes are read in a fixed order, and one out of turn ends the row. Row 5000 gives Stack
    // before Cost, so Stack is kept while Cost and Name stay at their defaults, 0 and empty.
    ItemTemplete* late = store()->getItemTempleteByID(5000);
    ASSERT_NE(nullptr, late);
    EXPECT_TRUE(late->getItemStack());
    EXPECT_EQ(0, late->getItemCost());
    EXPECT_EQ("", late->getName());
    EXPECT_EQ("Sword", store()->getItemNameByTid(1001));
    EXPECT_EQ("", store()->getItemNameByTid(70000));
    EXPECT_EQ(nullptr, store()->getItemTempleteByID(0));
}

TEST_F(ItemStore, AttributesGrowWithLevelAndRankForKindsOneAndTwo)
{
    ItemTemplete* sword = store()->getItemTempleteByID(1001);
    auto* item = new ItemData();
    item->setItemLevel(11);
    item->setItemRank(10);
    // Level 11 doubles the base of 50 and rank 10 multiplies it by 4, giving 400. Level 2 at rank
    // 0 gives a factor of 1.1 further down, which fits a tenth more for each level above 1.
    EXPECT_FLOAT_EQ(50.0f * 2.0f * 4.0f, sword->getAtrribute(1, item));
    EXPECT_FLOAT_EQ(50.0f, sword->getAtrribute(1, nullptr));
    // Kind 3 does not grow, so 7 comes back as it went in. Kind 2 gives 0 because the sword has no
    // such attribute.
    EXPECT_FLOAT_EQ(7.0f, sword->calculateAttribute(3, item, 7.0f));
    EXPECT_FLOAT_EQ(0.0f, sword->getAtrribute(2, item));
    EXPECT_FLOAT_EQ(50.0f * 1.1f, sword->getAtrribute(1, 2, 0));
    item->release();
}

TEST_F(ItemStore, BagOrderWornFirstThenGradeLevelAndTemplateId)
{
    // uid, id, level, rank, number
    bag({{1, 1003, 0, 9, 1},    // star 5 rank 9: 509
         {2, 1002, 0, 2, 1},    // star 4 rank 2: 402
         {3, 1001, 0, 10, 1},   // star 3 rank 10: 310
         {4, 1033, 5, 0, 1},    // 200, level 5
         {5, 1036, 1, 0, 1},    // 200, level 1
         {6, 1033, 1, 0, 1},    // 200, level 1, lower id than 1036
         {7, 9999, 9, 99, 1}}); // no template: star 0, key 99
    // The key is star x 100 + rank, highest first. Among the three at 200, level 5 puts item 4
    // ahead, then the lower template id 1033 puts item 6 before item 5.
    EXPECT_EQ(std::vector<uint64_t>({1, 2, 3, 4, 6, 5, 7}), uids(store()->m_pItemArray));

    Bytes worn;
    // Item 8 is a star 3 sword, so it leads the star 5 item by being worn and not by its grade.
    wornRecord(worn.u16(1), 8, 1001, 77, 1);
    deliver(store(), 10605, worn);
    EXPECT_EQ(8u, uids(store()->m_pItemArray).front());
}

TEST_F(ItemStore, SubListsFollowTheItemTypes)
{
    bag({{1, 1001, 0, 0, 1},  {2, 1002, 0, 0, 1},  {3, 1003, 0, 0, 1},   {4, 1033, 0, 0, 1},  {5, 1036, 0, 0, 1},
         {6, 4001, 0, 0, 1},  {7, 2900, 0, 0, 1},  {8, 1800, 0, 0, 1},   {9, 3700, 0, 0, 1},  {10, 2001, 0, 0, 1},
         {11, 2101, 0, 0, 1}, {12, 21142, 0, 0, 4}, {13, 21142, 0, 0, 3}, {14, 20007, 0, 0, 1},
         {15, 2400, 0, 0, 1}, {16, 3800, 0, 0, 1}, {17, 9999, 0, 0, 1}});
    ItemManager* s = store();
    // The equipment types share one list in bag order: stars 5, 4 and 3, then the two of star 2 by
    // template id. Types 4 and 29 share the treasure list in the same way.
    EXPECT_EQ(std::vector<uint64_t>({3, 2, 1, 4, 5}), uids(s->m_pEquipArray));
    EXPECT_EQ(std::vector<uint64_t>({1}), uids(s->m_pEquipType1Array));
    EXPECT_EQ(std::vector<uint64_t>({2}), uids(s->m_pEquipType2Array));
    EXPECT_EQ(std::vector<uint64_t>({3}), uids(s->m_pEquipType3Array));
    EXPECT_EQ(std::vector<uint64_t>({4}), uids(s->m_pEquipType33Array));
    EXPECT_EQ(std::vector<uint64_t>({5}), uids(s->m_pEquipType36Array));
    EXPECT_EQ(0u, s->m_pEquipType34Array->count());
    EXPECT_EQ(std::vector<uint64_t>({6, 7}), uids(s->m_pTreasureArray));
    EXPECT_EQ(std::vector<uint64_t>({8}), uids(s->m_pType18Array));
    EXPECT_EQ(std::vector<uint64_t>({9}), uids(s->m_pFormulaArray));
    EXPECT_EQ(std::vector<uint64_t>({10}), uids(s->m_pGerPieceArray));
    EXPECT_EQ(std::vector<uint64_t>({11}), uids(s->m_pEquipPieceArray));
    // Bag order 15 (star 2) then 16; each of 24 and 38 goes to the front; the
    // universal pieces are in no list.
    EXPECT_EQ(std::vector<uint64_t>({16, 15, 14}), uids(s->m_pOtherArray));
    EXPECT_EQ(7u, s->getItemEntityCount(21142));
    EXPECT_EQ(0u, s->m_pSpareArray->count());

    // Sorting undoes the insertion at the front: template 2400 comes before 3800 at star 2, then
    // the star 1 coin.
    s->sortOtherArray();
    EXPECT_EQ(std::vector<uint64_t>({15, 16, 14}), uids(s->m_pOtherArray));

    // A bag reply of no items empties every list.
    deliver(s, 10602, Bytes().u16(0));
    EXPECT_EQ(0u, s->m_pItemArray->count());
    EXPECT_EQ(0u, s->m_pEquipArray->count());
    EXPECT_EQ(0u, s->m_pOtherArray->count());
}

TEST_F(ItemStore, PricesAndReinforcementCostsInSinglePrecision)
{
    bundle("xml/description/config.xml",
           "<config><table path=\"itemtype.xml\"/><table path=\"enhance_level_cost.xml\"/>"
           "<table path=\"enhance_star_ratio.xml\"/><table path=\"itematrribute.xml\"/></config>");
    table("description/itemtype.xml", "t", "<item id=\"2\" EnhanceCostRatio=\"110\"/>");
    table("description/enhance_level_cost.xml", "t", "<item id=\"7\" exp=\"33\"/>");
    table("description/enhance_star_ratio.xml", "t", "<item id=\"4\" EnhanceCostRatio=\"130\"/>");
    table("description/itematrribute.xml", "t", "<item id=\"13\" Name=\"Crit\"/><item id=\"3\" Name=\"Atk\"/>");
    bag({{1, 1001, 2, 3, 1}, {2, 1002, 7, 9, 1}, {3, 9999, 1, 1, 1}, {4, 1001, 0, 0, 1}});
    // The price is cost x (1 + level / 10) x (1 + rank / 10) with the fraction dropped: 100 x 1.2
    // x 1.3 = 156, and 333 x 1.7 x 1.9 = 1075.59 gives 1075. Item 3 has no template and 42 is not
    // in the bag, so both give 0.
    EXPECT_EQ(156u, store()->getItemCostByUID(1));
    EXPECT_EQ(1075u, store()->getItemCostByUID(2));
    EXPECT_EQ(0u, store()->getItemCostByUID(3));
    EXPECT_EQ(0u, store()->getItemCostByUID(42));
    EXPECT_EQ(47u, store()->getEnhanceItemCostByUID(2));  // 1.1 x (33 x 1.3)
    EXPECT_EQ(0u, store()->getEnhanceItemCostByUID(1));   // no entry for its level
    EXPECT_EQ(0u, store()->getEnhanceItemCostByUID(3));

    // Types 13 and 14 are shown as percentages: -250 / 100 = -2.5, cut toward zero to -2. Type 3
    // is shown plain and loses its fraction. Type 8 has no row in the attribute table, so its name
    // becomes error.
    EXPECT_EQ("Crit：-2%", store()->attrConvertToDes(13, -250.0f));
    EXPECT_EQ("Atk： 57 ", store()->attrConvertToDes(3, 57.9f));
    EXPECT_EQ("error： 1 ", store()->attrConvertToDes(8, 1.0f));
    EXPECT_EQ("-2%", store()->attrConvertToDesValue(14, -250.0f));

    EXPECT_EQ(3, store()->getItemQualityByUid(1));
    EXPECT_EQ(0, store()->getItemQualityByUid(3));
    EXPECT_EQ(0, store()->getItemQualityByUid(42));
}

TEST_F(ItemStore, NamesByRank)
{
    // Rank 10 equals the sword's RankMax and gets the prefix instead of a number, while rank 0
    // adds nothing. An item without a template and a uid not in the bag both give an empty name.
    bag({{1, 1001, 0, 10, 1}, {2, 1001, 0, 3, 1}, {3, 1001, 0, 0, 1}, {4, 9999, 0, 3, 1}});
    EXPECT_EQ("[完美]Sword", store()->realName(1));
    EXPECT_EQ("Sword +3", store()->realName(2));
    EXPECT_EQ("Sword", store()->realName(3));
    EXPECT_EQ("", store()->realName(4));
    EXPECT_EQ("", store()->realName(42));
    EXPECT_EQ("Sword", store()->realNameByTypeID(1001));
}

TEST_F(ItemStore, CompositionsCountUniversalPiecesOfTheTargetStar)
{
    struct Case {
        uint16_t pieces;
        uint16_t universal;
        unsigned int expected;
    };
    // Owl (star 4) pieces: ComposeNum 30, ComposeCommonMaxNum 10.
    const Case cases[] = {{45, 9, 1}, {55, 5, 2}, {55, 4, 1}, {29, 1, 1}, {20, 9, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        // The 30 pieces of 21143 belong to star 5 and would raise the counts if the star were
        // ignored.
        bag({{1, 2001, 0, 0, c.pieces}, {2, 21142, 0, 0, c.universal}, {3, 21143, 0, 0, 30}});
        EXPECT_EQ(c.expected, store()->getCanComposGerNum()) << c.pieces << " + " << c.universal;
    }
    // A piece that needs no pieces allows no composition.
    bag({{1, 2002, 0, 0, 50}});
    EXPECT_EQ(0u, store()->getCanComposGerNum());
    // Helm pieces (target star 4): universal equipment pieces 21145.
    bag({{1, 2101, 0, 0, 17}, {2, 21145, 0, 0, 3}, {3, 21142, 0, 0, 30}});
    // One helm takes 10 of the 17 pieces, and the 7 left need 3 universal ones. The 30 pieces of
    // 21142 are for generals and do not count here.
    EXPECT_EQ(2u, store()->getCanComposItemNum());
    bag({{1, 2101, 0, 0, 17}, {2, 21145, 0, 0, 2}});
    EXPECT_EQ(1u, store()->getCanComposItemNum());
}

TEST_F(ItemStore, RemovingTakesFromTheStackOrTheWholeStack)
{
    bag({{1, 1001, 0, 0, 5}, {2, 1002, 0, 0, 6}, {3, 1002, 0, 0, 2}});
    store()->removeItem(1, 5);
    EXPECT_EQ(nullptr, store()->getItemDataByUID(1));
    store()->removeItem(2, 5);
    EXPECT_EQ(1, store()->getItemDataByUID(2)->getItemNumber());
    // Removal by template starts with the first stack: item 2 is down to 1 and goes, while item 3
    // keeps its 2.
    store()->removeItemByTypeID(1002, 1);
    EXPECT_EQ(nullptr, store()->getItemDataByUID(2));
    EXPECT_EQ(2, store()->getItemDataByUID(3)->getItemNumber());
    EXPECT_EQ(std::vector<uint64_t>({3}), uids(store()->m_pEquipArray));
    // Clearing the marks first means the sale finds nothing to remove; the second mark below is
    // what lets item 3 go.
    store()->getItemDataByUID(3)->setReadyForSell(true);
    store()->clearItemForSell();
    store()->removeItemAfterSell();
    EXPECT_EQ(1u, store()->m_pItemArray->count());
    store()->getItemDataByUID(3)->setReadyForSell(true);
    store()->removeItemAfterSell();
    EXPECT_EQ(0u, store()->m_pEquipArray->count());
}

TEST_F(ItemStore, ExchangeCountAndLookUpsByList)
{
    bag({{1, 1001, 9, 0, 1}, {2, 1001, 10, 0, 1}, {3, 1001, 0, 1, 1}, {4, 1001, 0, 0, 3}, {5, 4001, 0, 0, 1}});
    // Level 10 or rank 1 rules an item out, while level 9 passes. Stack numbers are added up and
    // not entries, so items 1 and 4 give 1 + 3 = 4.
    EXPECT_EQ(4u, store()->getItemNumForExchangeByType(1001));
    EXPECT_NE(nullptr, store()->getEquipByUID(1));
    EXPECT_EQ(nullptr, store()->getEquipByUID(5));
    EXPECT_NE(nullptr, store()->getTreasureByUID(5));
    EXPECT_EQ(nullptr, store()->getTreasureByUID(1));
}

TEST_F(ItemStore, SmallTablesRewardsRanksAndUseRules)
{
    table("item/item_rank.xml", "r", "<rank star=\"3\" quality=\"2\" coin=\"6000000000\"/>");
    table("item/Item_UseTimes.xml", "u",
          "<times id=\"20001\" times=\"3\" type=\"1\"/><times id=\"20002\" times=\"5\" type=\"2\"/>"
          "<times id=\"20001\" times=\"4\" type=\"0\"/>");
    table("item/reward_daily.xml", "d",
          "<reward id=\"3\"><values type=\"1\" value=\"20007\" number=\"500\"/>"
          "<values value=\"42\" type=\"2\" number=\"9\"/></reward><reward/><reward other=\"1\" id=\"5\"/>");
    table("item/reward_level.xml", "l", "<reward Id=\"7\"/>");
    table("item/treasure_exp.xml", "e",
          "<level value=\"0\" exp=\"50\" exp5=\"5\"/><level value=\"1\" exp=\"120\" exp5=\"6\"/>"
          "<level value=\"10\" exp=\"9\" exp5=\"9\"/><level value=\"-1\" exp=\"9\"/>");
    table("item/treasure_rank.xml", "t",
          "<CRITIC><rank value=\"30\" level=\"2\"/><rank level=\"2\" value=\"99\"/></CRITIC>"
          "<OTHER><rank level=\"1\" value=\"1\"/></OTHER><REEL_REDUCE><rank level=\"0\" value=\"7\"/></REEL_REDUCE>");
    ItemManager* s = store();

    ASSERT_EQ(1u, s->getQualityCostArray()->count());
    auto* cost = static_cast<QD_ItemQualityCostTemplete*>(s->getQualityCostArray()->objectAtIndex(0));
    EXPECT_EQ(3, cost->getStar());
    EXPECT_EQ(2, cost->getQuality());
    EXPECT_EQ(6000000000ll, cost->getCoin());

    // Rules merge by item: a later row of type 0 keeps the earlier type.
    EXPECT_EQ(4, s->getUseItemLastTimesByTID(20001));
    EXPECT_EQ(1, s->getUseItemType(20001));
    // An unknown item gives -1 and not 0, because 0 is a real limit, as 20002 shows after the
    // reply below.
    EXPECT_EQ(-1, s->getUseItemLastTimesByTID(1));
    EXPECT_EQ(0, s->getUseItemType(1));
    std::vector<uint16_t> byType;
    s->getUseItemTidByType(2, byType);
    EXPECT_EQ(std::vector<uint16_t>({20002}), byType);
    // 10638 merges the day's limits; the type of a known rule stays.
    deliver(s, 10638, Bytes().u16(2).u16(20002).u8(0).u16(20009).u8(2));
    EXPECT_EQ(0, s->getUseItemLastTimesByTID(20002));
    EXPECT_EQ(2, s->getUseItemType(20002));
    EXPECT_EQ(2, s->getUseItemLastTimesByTID(20009));
    EXPECT_FALSE(s->setUseItemLastTimes(nullptr));

    ASSERT_EQ(2u, s->getDailyRewardArray()->count());
    auto* daily = static_cast<RewardTemplete*>(s->getDailyRewardArray()->objectAtIndex(0));
    EXPECT_EQ(3, daily->getID());
    ASSERT_EQ(2u, daily->getValueArray()->count());
    auto* coin = static_cast<RewardTempleteValue*>(daily->getValueArray()->objectAtIndex(0));
    EXPECT_EQ(1, coin->getType());
    EXPECT_EQ(20007, coin->getValueID());
    EXPECT_EQ(500u, coin->getNumber());
    // Type is expected before value. This row starts with value, so 42 is read, the late type ends
    // the row, and number stays 0.
    auto* stopped = static_cast<RewardTempleteValue*>(daily->getValueArray()->objectAtIndex(1));
    EXPECT_EQ(0, stopped->getType());
    EXPECT_EQ(42, stopped->getValueID());
    EXPECT_EQ(0u, stopped->getNumber());
    EXPECT_EQ(0, static_cast<RewardTemplete*>(s->getDailyRewardArray()->objectAtIndex(1))->getID());
    ASSERT_EQ(1u, s->getLevelRewardArray()->count());
    EXPECT_EQ(7, static_cast<RewardTemplete*>(s->getLevelRewardArray()->objectAtIndex(0))->getID());
    EXPECT_EQ(0u, s->getTitleRewardArray()->count());

    EXPECT_EQ(50, s->getExpByRank(0, 3));
    EXPECT_EQ(6, s->getExpByRank(1, 5));
    // Ranks run from 0 to 9, so the table's row for 10 is left out.
    EXPECT_EQ(0, s->getExpByRank(10, 3));
    // The result is the first rank whose experience is above the amount: 100 passes 50 but not
    // 120, which gives 1. With 10 against 5 and 6 no rank is above it, so the last one, 9, is
    // returned.
    EXPECT_EQ(1, s->getRankByExp(100, 3));
    EXPECT_EQ(9, s->getRankByExp(10, 5));
    EXPECT_EQ(30, s->getTresureOtherAttributeValue(4, 2));
    EXPECT_EQ(7, s->getTresureOtherAttributeValue(13, 0));
    EXPECT_EQ(0, s->getTresureOtherAttributeValue(4, 3));
    EXPECT_EQ(0, s->getTresureOtherAttributeValue(14, 0));
}

}  // namespace itemmanagertest
