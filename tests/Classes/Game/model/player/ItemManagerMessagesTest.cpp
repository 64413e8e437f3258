/*
 * Builds reply bodies by hand, sends them to the item store with deliver under their message ids,
 * and checks what each reply leaves behind. Tests usually load the bag with 10602 or worn items
 * with 10605 first, because replies such as 10614 and 10619 name items by uid alone. Results are
 * read back from the store's lists and ItemData fields, and for worn equipment also from the
 * shared QD_TeamData line-up. The last test only checks that the sub-lists agree with the bag.
 */
#include "model/player/ItemManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "ItemStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/DailyRewardValue.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/LieutenantData.h"

namespace {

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

class ItemReplies : public playertest::ItemStoreTest {
protected:
    ItemData* item(uint64_t uid) { return store()->getItemDataByUID(uid); }

    GerData* general(uint64_t uid)
    {
        auto* ger = new GerData();
        ger->setGerID(uid);
        ger->autorelease();
        return ger;
    }
};

TEST_F(ItemReplies, BagReplyReplacesEverythingIncludingWornItems)
{
    Bytes worn;
    wornRecord(worn.u16(1), 50, 1001, 7, 1);
    deliver(store(), 10605, worn);
    Bytes bag;
    // After the uid come template id, level, rank, number, the value getItemRankOverTim returns,
    // and exp. Item 1 has star 4 and rank 2, so its 402 sorts ahead of item 2 with star 3 and rank
    // 0, 300.
    itemRecord(itemRecord(bag.u16(2), 1, 1002, 3, 2, 1, 99, 5), 2, 1001);
    deliver(store(), 10602, bag);
    EXPECT_EQ(std::vector<uint64_t>({1, 2}), uids(store()->m_pItemArray));
    ItemData* helm = item(1);
    EXPECT_EQ(3, helm->getItemLevel());
    EXPECT_EQ(2, helm->getItemRank());
    EXPECT_EQ(99u, helm->getItemRankOverTim());
    EXPECT_EQ(5, helm->getExp());
    EXPECT_EQ(0u, helm->getItemGerID());

    // Sent again because the bag reply dropped item 50. A worn record brings wearer and position,
    // and the number reads 0.
    deliver(store(), 10605, worn);
    EXPECT_EQ(7u, item(50)->getItemGerID());
    EXPECT_EQ(1, item(50)->getItemPos());
    EXPECT_EQ(0, item(50)->getItemNumber());
    deliver(store(), 10602, Bytes().u16(0));
    EXPECT_EQ(0u, store()->m_pItemArray->count());
    EXPECT_EQ(0u, store()->m_pEquipArray->count());
}

TEST_F(ItemReplies, PushesChangeCountsDeleteAndRank)
{
    Bytes bag;
    itemRecord(itemRecord(itemRecord(bag.u16(3), 1, 1001), 2, 1002, 0, 0, 4), 3, 1003);
    deliver(store(), 10602, bag);
    EXPECT_EQ(std::vector<uint64_t>({3, 2, 1}), uids(store()->m_pItemArray));

    // Uid 404 is not in the bag: its entry is passed over and the one before it still applies.
    deliver(store(), 10614, Bytes().u16(2).u64(2).u16(9).u64(404).u16(1));
    EXPECT_EQ(9, item(2)->getItemNumber());

    // 10624 changes the rank in place: no re-sort.
    deliver(store(), 10624, Bytes().u64(1).u8(250).u32(1234));
    EXPECT_EQ(250, item(1)->getItemRank());
    EXPECT_EQ(1234u, item(1)->getItemRankOverTim());
    // At rank 250 item 1 is worth 3 x 100 + 250 = 550, more than item 3's 500, so a sort would
    // have moved it to the front. The old order shows that none took place.
    EXPECT_EQ(std::vector<uint64_t>({3, 2, 1}), uids(store()->m_pItemArray));
    // A rank push cut short re-sorts instead.
    deliver(store(), 10624, Bytes().u64(1).u8(250));
    EXPECT_EQ(std::vector<uint64_t>({1, 3, 2}), uids(store()->m_pItemArray));

    deliver(store(), 10619, Bytes().u16(2).u64(3).u64(404));
    EXPECT_EQ(std::vector<uint64_t>({1, 2}), uids(store()->m_pItemArray));
    EXPECT_EQ(std::vector<uint64_t>({1, 2}), uids(store()->m_pEquipArray));

    Bytes added;
    itemRecord(added.u16(1), 4, 4001);
    deliver(store(), 10613, added);
    EXPECT_EQ(std::vector<uint64_t>({4}), uids(store()->m_pTreasureArray));
}

TEST_F(ItemReplies, UnequipClearsTheMatchingWornItem)
{
    Bytes worn;
    wornRecord(wornRecord(worn.u16(2), 1, 1001, 7, 1), 2, 1002, 7, 2);
    deliver(store(), 10605, worn);
    // The body is result, general uid, slot. General 7 wears both items, so the slot alone picks
    // item 2.
    deliver(store(), 10610, Bytes().u8(1).u64(7).u8(2));
    EXPECT_EQ(0u, item(2)->getItemGerID());
    EXPECT_EQ(0, item(2)->getItemPos());
    EXPECT_EQ(7u, item(1)->getItemGerID());
    // Neither of these replies may change anything: general 8 wears no item, and result 0 is not a
    // success.
    deliver(store(), 10610, Bytes().u8(1).u64(8).u8(1));
    deliver(store(), 10610, Bytes().u8(0).u64(7).u8(1));
    EXPECT_EQ(7u, item(1)->getItemGerID());
}

TEST_F(ItemReplies, EquipMovesTheItemBetweenWearersInTheLineUp)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    team->setPositionGer(0, general(100));
    team->setPositionGer(3, general(200));
    team->getLieutenant(2)->setGer(general(300));
    Bytes worn;
    wornRecord(wornRecord(worn.u16(2), 1, 1001, 100, 1), 2, 1002, 200, 1);
    deliver(store(), 10605, worn);
    // The worn reply has to come first, since these calls look the items up by uid. They put the
    // items into the line-up slots, which the equip reply must then keep in step with the wearer
    // stored in each item.
    ASSERT_TRUE(team->equipUpByItemUID(0, 1));
    ASSERT_TRUE(team->equipUpByItemUID(3, 2));

    // Item 1 moves from general 100 to general 200's slot 1, whose item 2 comes off.
    deliver(store(), 10612, Bytes().u8(1).u64(200).u8(1).u64(1));
    EXPECT_EQ(200u, item(1)->getItemGerID());
    EXPECT_EQ(1, item(1)->getItemPos());
    EXPECT_EQ(0u, item(2)->getItemGerID());
    EXPECT_EQ(0, item(2)->getItemPos());
    // Slots count from 1 in the message and from 0 in the line-up, so slot 1 is items[0].
    // Comparing pointers shows that the line-up holds the store's own ItemData and not a copy.
    EXPECT_EQ(nullptr, team->getTeamData(0)->items[0]);
    EXPECT_EQ(item(1), team->getTeamData(3)->items[0]);

    // To a lieutenant: taken off position 3 and put into the lieutenant's slot.
    deliver(store(), 10612, Bytes().u8(1).u64(300).u8(1).u64(1));
    EXPECT_EQ(300u, item(1)->getItemGerID());
    EXPECT_EQ(nullptr, team->getTeamData(3)->items[0]);
    EXPECT_EQ(item(1), team->getLieutenant(2)->getEquip1());

    // A failure changes nothing.
    deliver(store(), 10612, Bytes().u8(2).u64(100).u8(1).u64(1));
    EXPECT_EQ(300u, item(1)->getItemGerID());
}

TEST_F(ItemReplies, ReinforcementFillsTheLevelsGained)
{
    Bytes bag;
    itemRecord(bag.u16(1), 1, 1001, 10);
    deliver(store(), 10602, bag);
    // The reply carries absolute levels, while the list holds the steps between them: from 10, the
    // levels 12, 13 and 15 give 2, 1 and 2. The item ends at the last level.
    deliver(store(), 10623, Bytes().u8(1).u64(1).u16(3).u16(12).u16(13).u16(15));
    EXPECT_EQ(std::vector<uint16_t>({2, 1, 2}), store()->getEnhanceLevelList());
    EXPECT_EQ(15, item(1)->getItemLevel());
    EXPECT_EQ(1u, store()->getLastEnhanceItemUID());

    // 10621 carries a single level. The step is worked out before narrowing, 300 - 15 = 285, while
    // the item keeps the low 8 bits, 300 - 256 = 44.
    deliver(store(), 10621, Bytes().u8(1).u64(1).u16(300));
    EXPECT_EQ(std::vector<uint16_t>({285}), store()->getEnhanceLevelList());
    EXPECT_EQ(static_cast<uint8_t>(300), item(1)->getItemLevel());

    // Not in the bag: the list is filled, no item changes.
    deliver(store(), 10623, Bytes().u8(1).u64(9).u16(2).u16(3).u16(4));
    // With no item there is no starting level, so the levels are listed as sent: 3 and 4, not 3
    // and 1.
    EXPECT_EQ(std::vector<uint16_t>({3, 4}), store()->getEnhanceLevelList());
    deliver(store(), 10623, Bytes().u8(1).u64(1).u16(0));
    EXPECT_TRUE(store()->getEnhanceLevelList().empty());
    EXPECT_EQ(static_cast<uint8_t>(300), item(1)->getItemLevel());
}

TEST_F(ItemReplies, RankUpTakesTheMaterialOffAndOutOfTheBag)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    team->setPositionGer(1, general(100));
    Bytes worn;
    wornRecord(worn.u16(1), 2, 1001, 100, 2);
    deliver(store(), 10605, worn);
    Bytes bag;
    itemRecord(bag.u16(1), 1, 1001);
    // This uses 10613 and not 10602, because a bag reply would drop the worn item 2 that serves as
    // the material.
    deliver(store(), 10613, bag);
    ASSERT_TRUE(team->equipUpByItemUID(1, 2));
    // The body is result, target uid, material uid, new level, new rank. Item 2 is worn in slot 2
    // of general 100, so it has to leave items[1] as well as the bag, or the slot would keep
    // pointing to a removed item.
    deliver(store(), 10626, Bytes().u8(1).u64(1).u64(2).u8(4).u8(5));
    EXPECT_EQ(4, item(1)->getItemLevel());
    EXPECT_EQ(5, item(1)->getItemRank());
    EXPECT_EQ(nullptr, item(2));
    EXPECT_EQ(nullptr, team->getTeamData(1)->items[1]);
}

TEST_F(ItemReplies, RecordsCutShortAreAppliedNotAtAll)
{
    Bytes bag;
    itemRecord(bag.u16(3), 1, 1001, 2, 3, 4);
    itemRecord(bag, 2, 1002, 5, 6, 7);
    // The count says 3, but the last record lacks 3 bytes. Records are taken one at a time, so the
    // whole ones before the cut stay.
    itemRecord(bag, 3, 1003).cut(3);
    deliver(store(), 10602, bag);
    EXPECT_EQ(std::vector<uint64_t>({2, 1}), uids(store()->m_pItemArray)) << "the cut third item is not added";
    Bytes worn;
    wornRecord(worn.u16(1), 4, 1001, 100, 2).cut(1);
    deliver(store(), 10605, worn);
    Bytes added;
    itemRecord(added.u16(1), 5, 1001).cut(1);
    deliver(store(), 10613, added);
    EXPECT_EQ(std::vector<uint64_t>({2, 1}), uids(store()->m_pItemArray));

    // A rank-up reply without its new rank keeps both items as they were.
    deliver(store(), 10626, Bytes().u8(1).u64(1).u64(2).u8(9));
    EXPECT_EQ(2, item(1)->getItemLevel());
    EXPECT_EQ(3, item(1)->getItemRank());
    EXPECT_NE(nullptr, item(2)) << "the material stays";
}

TEST_F(ItemReplies, RefinementRemovesThePendingMaterials)
{
    Bytes bag;
    itemRecord(itemRecord(itemRecord(bag.u16(3), 1, 4001), 2, 2900), 3, 1001);
    deliver(store(), 10602, bag);
    engine::CCArray* materials = engine::CCArray::create(item(2), item(3));
    // The 10634 reply names only the refined item, so the materials to remove are those handed
    // over with this request. The call therefore has to come before the reply.
    store()->cs_item_eat(1, materials);
    deliver(store(), 10634, Bytes().u8(1).u64(1).u8(3).u16(77));
    EXPECT_EQ(3, item(1)->getItemRank());
    EXPECT_EQ(77, item(1)->getExp());
    EXPECT_EQ(std::vector<uint64_t>({1}), uids(store()->m_pItemArray));
}

TEST_F(ItemReplies, PieceCompositionTakesUniversalPiecesOfTheStar)
{
    // The reply names only the piece type, so the store works out what was used. With 25 pieces 5
    // are lacking, and 21142 drops from 10 to 5; with 45, 30 go and 15 stay. The other two
    // universal stacks would show a wrong choice of star.
    struct Case {
        uint16_t pieces;
        uint16_t left21141, left21142, left21143, leftPieces;
    };
    // Owl pieces (star 3, type 20), ComposeNum 30: star + 1 = 4 takes 21142.
    const Case cases[] = {{25, 10, 5, 10, 0}, {30, 10, 10, 10, 0}, {45, 10, 10, 10, 15}};
    for (const Case& c : cases) {
        Bytes bag;
        itemRecord(bag.u16(4), 1, 2001, 0, 0, c.pieces);
        itemRecord(bag, 2, 21141, 0, 0, 10);
        itemRecord(bag, 3, 21142, 0, 0, 10);
        itemRecord(bag, 4, 21143, 0, 0, 10);
        deliver(store(), 10602, bag);
        deliver(store(), 10632, Bytes().u8(1).u16(2001));
        EXPECT_EQ(c.left21141, store()->getItemEntityCount(21141)) << c.pieces;
        EXPECT_EQ(c.left21142, store()->getItemEntityCount(21142)) << c.pieces;
        EXPECT_EQ(c.left21143, store()->getItemEntityCount(21143)) << c.pieces;
        EXPECT_EQ(c.leftPieces, store()->getItemEntityCount(2001)) << c.pieces;
    }
    // A piece needing 0 pieces is handled without dividing: the stack stays less 0.
    Bytes odd;
    itemRecord(odd.u16(1), 1, 2002, 0, 0, 5);
    deliver(store(), 10602, odd);
    deliver(store(), 10632, Bytes().u8(1).u16(2002));
    EXPECT_EQ(5u, store()->getItemEntityCount(2002));
}

TEST_F(ItemReplies, DailyStatesAreReplacedAndClaimed)
{
    deliver(store(), 11002, Bytes().u16(2).u8(1).u8(5).u8(0).u8(2).u8(6).u8(0));
    ASSERT_EQ(2u, store()->m_pDailyStateArray->count());
    deliver(store(), 11006, Bytes().u8(1).u8(1).u8(5).u8(1));
    ASSERT_EQ(2u, store()->m_pDailyStateArray->count());
    // The claimed state of type 1 comes back as the last entry, so it is looked for at index 1 and
    // not at 0.
    auto* moved = static_cast<DailyRewardValue*>(store()->m_pDailyStateArray->objectAtIndex(1));
    EXPECT_EQ(1, moved->getType());
    EXPECT_EQ(1, moved->getIsGet());
    deliver(store(), 11006, Bytes().u8(2).u8(3).u8(5).u8(1));
    EXPECT_EQ(2u, store()->m_pDailyStateArray->count());
    // The old states go even when the new ones cannot be read: three are announced, one byte
    // follows, and the list ends up empty.
    deliver(store(), 11002, Bytes().u16(3).u8(1));
    EXPECT_EQ(0u, store()->m_pDailyStateArray->count());
}

TEST_F(ItemReplies, ArbitraryBodiesNeverBreakTheBag)
{
    // Every handler with every prefix of a busy body: no crash, no read past
    // the end (the sanitizers watch), and the sub-lists always match the bag.
    Bytes seed;
    seed.u16(3);
    itemRecord(seed, 1, 1001, 1, 1, 3);
    itemRecord(seed, 2, 2001, 0, 0, 40);
    seed.u8(1).u64(1).u64(2).u16(0xFFFF).u8(7).u8(1);
    for (int id : ItemManager::kItemReplyIds) {
        for (std::size_t size = 0; size <= seed.data.size(); size += 3) {
            Bytes body;
            body.data.assign(seed.data.begin(), seed.data.begin() + static_cast<long>(size));
            deliver(store(), static_cast<uint16_t>(id), body);
            unsigned int listed = 0;
            // The lists for single equipment types are left out, since their items are in
            // m_pEquipArray too and would count twice. The sum may stay below the bag's count,
            // because items such as universal pieces belong to no list.
            for (engine::CCArray* list :
                 {store()->m_pEquipArray, store()->m_pTreasureArray, store()->m_pType18Array, store()->m_pOtherArray,
                  store()->m_pEquipPieceArray, store()->m_pGerPieceArray, store()->m_pFormulaArray}) {
                for (engine::CCObject* object : *list) {
                    EXPECT_TRUE(store()->m_pItemArray->containsObject(object)) << id << " " << size;
                    ++listed;
                }
            }
            EXPECT_LE(listed, store()->m_pItemArray->count());
        }
    }
}

}  // namespace
