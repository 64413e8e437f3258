// The shared store queries: use filters over the equipment and the owned
// generals, the material checks of compositions, the line-up equipment test
// and the mail reward conversion.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Game/model/player/ItemStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/mail/sMailReward.h"
#include "model/player/RewardTempleteValue.h"
#include "model/compose/JN_ComposeMgr.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::gerRecord;
using playertest::itemRecord;
using playertest::wornRecord;
using Uids = std::vector<uint64_t>;

// The tests share one pattern: SetUp writes small tables of its own, ownGenerals and ownItems push
// binary replies into the stores through deliver, and the NSGameHelper queries are then checked
// against known uids. Tables come first because the kinds, stars and formulas used by the replies
// and queries are defined there. The line-up is separate state in QD_TeamData, so the helpers fill
// it by hand after the replies have created the records.
class StoreHelpers : public playertest::ItemStoreTest {
protected:
    void SetUp() override
    {
        ItemStoreTest::SetUp();
        // Kind 3 has the higher star on purpose: a star limit of 5 admits both kinds, so a missing
        // general 3 can only be due to its being an experience card.
        table("general.xml", "generals",
              "<general gertypeid=\"3\" gername=\"Exp\" gestar=\"5\"/>\n"
              "<general gertypeid=\"40\" gername=\"Owl\" gestar=\"4\"/>\n");
        // A material id listed twice means two separate records are needed. Formula 7 is checked
        // against the items and formula 8 against the generals.
        table("item/combine.xml", "Composes",
              "<compose id=\"7\" type=\"2\" material=\"1002,1002\" target=\"1003\"/>"
              "<compose id=\"8\" type=\"1\" material=\"40,40\" target=\"3\"/>");
        table("item/RandomCombine.xml", "RandomCombine", "");
    }
    void TearDown() override
    {
        JN_ComposeMgr::destroyInstance();
        ItemStoreTest::TearDown();
    }

    /// Generals: 1 and 2 of kind 40 (2 in line-up position 0), 3 an
    /// experience card, 4 of kind 40 in the Home Land.
    void ownGenerals()
    {
        // The leading u16 is the record count and must match the number of gerRecord calls that
        // follow.
        Bytes body;
        body.u16(4);
        gerRecord(body, 1, 40, 0, 1, 1, 1);
        gerRecord(body, 2, 40, 0, 1, 1, 1);
        gerRecord(body, 3, 3, 0, 1, 1, 1);
        gerRecord(body, 4, 40, 0, 1, 1, 1);
        deliver(QD_GerManager::getInstance(), 10402, body);
        // The replies must be in before this point, since getGerDataByUID(2) needs the delivered
        // record.
        QD_GerManager::getInstance()->setGerInHomeLand(4, true);
        QD_TeamData::getInstance()->setPositionGer(0, QD_GerManager::getInstance()->getGerDataByUID(2));
        // Sorting comes after the line-up is set, and the tests rely on the result: general 2 in
        // the line-up is listed before the free general 1.
        QD_GerManager::getInstance()->sortGerDataArray();
    }
    /// Bag: 11 a free sword (1001), 12 a helm (1002), 13 a sword worn by
    /// general 2 in slot 1.
    void ownItems()
    {
        Bytes bag;
        // itemRecord returns the same buffer, so the inner call appends item 11 and the outer one
        // item 12 behind a count of 2.
        itemRecord(itemRecord(bag.u16(2), 11, 1001), 12, 1002);
        deliver(store(), 10602, bag);
        Bytes worn;
        wornRecord(worn.u16(1), 13, 1001, 2, 1);
        deliver(store(), 10605, worn);
        // The worn reply goes to the item store only; this call makes line-up position 0 hold item
        // 13 as well.
        QD_TeamData::getInstance()->equipUpByItemUID(0, 13);
    }
};

TEST_F(StoreHelpers, UseFilterOverGeneralsSkipsExperienceCardsAndHomeLand)
{
    ownGenerals();
    struct Case {
        int filter;
        Uids expected;
    };
    // Filter -1 takes everything, 1 only what is in use, 2 only what is free. Values outside
    // these, here 0 and 3, match nothing. General 4 is in the Home Land and so appears under no
    // filter.
    for (const Case& c : {Case{-1, {2, 1}}, Case{1, {2}}, Case{2, {1}}, Case{0, {}}, Case{3, {}}}) {
        Uids byType, byStar, all;
        // The return value says whether the query found anything, so it must agree with the
        // expected list being non-empty.
        EXPECT_EQ(!c.expected.empty(), NSGameHelper::getMonstersFromGerManagerByTid(byType, 40, c.filter));
        EXPECT_EQ(c.expected, byType) << "filter " << c.filter;
        NSGameHelper::getMonstersFromGerManagerByStar(byStar, 4, c.filter);
        EXPECT_EQ(c.expected, byStar) << "filter " << c.filter;
        NSGameHelper::getAllMonstersUidFromGerManager(all, 5, c.filter);
        EXPECT_EQ(c.expected, all) << "filter " << c.filter;
    }
    // The query without a filter gives the same list as filter -1.
    Uids valid;
    EXPECT_TRUE(NSGameHelper::getAllValideMonstersUidFromGerManager(valid));
    EXPECT_EQ((Uids{2, 1}), valid);
    Uids none;
    EXPECT_FALSE(NSGameHelper::getMonstersFromGerManagerByTid(none, 3, -1)) << "experience cards never count";
    // Kind 40 has star 4, so a limit of 3 leaves no general at all.
    EXPECT_FALSE(NSGameHelper::getAllMonstersUidFromGerManager(none, 3, -1));

    // The explicit uint64_t marks the argument as a uid. A uid that nobody owns, such as 99, is
    // answered with false.
    EXPECT_TRUE(NSGameHelper::checkIsExperienceCard(uint64_t{3}));
    EXPECT_FALSE(NSGameHelper::checkIsExperienceCard(uint64_t{1}));
    EXPECT_FALSE(NSGameHelper::checkIsExperienceCard(uint64_t{99}));
}

TEST_F(StoreHelpers, UseFilterOverEquipment)
{
    ownItems();
    struct Case {
        int filter;
        Uids swords;
    };
    // The worn sword 13 comes before the free sword 11, and an unknown filter such as 7 gives an
    // empty list.
    for (const Case& c : {Case{-1, {13, 11}}, Case{1, {13}}, Case{2, {11}}, Case{7, {}}}) {
        Uids byId, upToStar;
        EXPECT_EQ(!c.swords.empty(), NSGameHelper::getEquipItemsFromItemManagerByTid(byId, 1001, c.filter));
        EXPECT_EQ(c.swords, byId) << "filter " << c.filter;
        // The limit of 3 keeps helm 12 out of this list; the star 4 query below finds it.
        NSGameHelper::getAllEquipItemsFromItemManager(upToStar, 3, c.filter);
        EXPECT_EQ(c.swords, upToStar) << "filter " << c.filter;
    }
    Uids helms;
    EXPECT_TRUE(NSGameHelper::getEquipItemsFromItemManagerByStar(helms, 4, -1));
    EXPECT_EQ((Uids{12}), helms);
}

TEST_F(StoreHelpers, LineUpEquipment)
{
    ownGenerals();
    ownItems();
    // General 2 wears sword 13 of kind 1001, while the only helm lies in the bag.
    EXPECT_TRUE(NSGameHelper::gerHasEquipThisItem(2, 1001));
    EXPECT_FALSE(NSGameHelper::gerHasEquipThisItem(2, 1002));
    EXPECT_FALSE(NSGameHelper::gerHasEquipThisItem(1, 1001)) << "not in the line-up";
}

TEST_F(StoreHelpers, MaterialChecksCountEachRecordOnce)
{
    // One stack of five helms is one record: the formula needs two.
    Bytes one;
    // The last argument is the stack size, so this is a single record holding five helms.
    itemRecord(one.u16(1), 21, 1002, 0, 0, 5);
    deliver(store(), 10602, one);
    EXPECT_FALSE(NSGameHelper::getItemMaterialComplateStatus(7));
    Bytes two;
    itemRecord(itemRecord(two.u16(2), 21, 1002), 22, 1002);
    deliver(store(), 10602, two);
    EXPECT_TRUE(NSGameHelper::getItemMaterialComplateStatus(7));
    // A worn helm is not a material.
    Bytes worn;
    wornRecord(worn.u16(1), 22, 1002, 2, 2);
    // The first bag is delivered again so that helm 22 is known only from the worn reply. That
    // leaves one free helm record, 21, where formula 7 needs two.
    deliver(store(), 10602, one);
    deliver(store(), 10605, worn);
    EXPECT_FALSE(NSGameHelper::getItemMaterialComplateStatus(7));
    EXPECT_FALSE(NSGameHelper::getItemMaterialComplateStatus(99)) << "no formula";

    // Generals 1 and 4 are free (the Home Land one counts), 2 stands in the line-up.
    ownGenerals();
    EXPECT_TRUE(NSGameHelper::getGerMaterialComplateStatus(8));
    // Without general 4 only general 1 is left as material, one short of the two that formula 8
    // lists.
    QD_GerManager::getInstance()->removeGerByUID(4);
    EXPECT_FALSE(NSGameHelper::getGerMaterialComplateStatus(8));
}

TEST_F(StoreHelpers, MailRewardBecomesItemsThenGenerals)
{
    sMailReward reward;
    reward.items = {{20007, 500}, {1001, 1}};
    reward.generals = {{40, 2}};
    auto* array = engine::CCArray::create();
    ASSERT_TRUE(NSGameHelper::mailRewardConvert2ValueTemplateArray(&reward, array));
    ASSERT_EQ(3u, array->count());
    struct Expected {
        uint8_t type;
        uint16_t id;
        uint32_t number;
    };
    // Items have type 1 and generals type 2. The items come out by rising id, so 1001 precedes
    // 20007 although the reward names them the other way round.
    const Expected expected[] = {{1, 1001, 1}, {1, 20007, 500}, {2, 40, 2}};
    for (unsigned int i = 0; i < 3; ++i) {
        auto* value = static_cast<RewardTempleteValue*>(array->objectAtIndex(i));
        EXPECT_EQ(expected[i].type, value->getType()) << i;
        EXPECT_EQ(expected[i].id, value->getValueID()) << i;
        EXPECT_EQ(expected[i].number, value->getNumber()) << i;
    }
    // An empty reward, a null reward and a null array are all refused with false, and the array
    // keeps its three earlier entries.
    sMailReward empty;
    EXPECT_FALSE(NSGameHelper::mailRewardConvert2ValueTemplateArray(&empty, array));
    EXPECT_FALSE(NSGameHelper::mailRewardConvert2ValueTemplateArray(nullptr, array));
    EXPECT_FALSE(NSGameHelper::mailRewardConvert2ValueTemplateArray(&reward, nullptr));
    EXPECT_EQ(3u, array->count());
}

}  // namespace
