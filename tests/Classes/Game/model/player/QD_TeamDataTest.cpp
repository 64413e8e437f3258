/*
 * Exercises the line-up store through its singleton: who stands in it, which worn items its
 * positions and lieutenants take, and which destinies their partners unlock. The equipment tests
 * first deliver a list of worn items to the item store, because equipping goes by uid and looks at
 * the slot recorded for that item. The destiny tests build on the same fixture and add general and
 * box tables, so that known and unknown kinds can be told apart. Lookups outside the valid
 * positions are expected to answer null or false.
 */
#include "model/player/QD_TeamData.h"

#include <gtest/gtest.h>

#include "ItemStoreFixture.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/QD_DestinyData.h"
#include "support/LogCapture.h"
#include "model/player/LiBoxTemlete.h"
#include "model/player/LieutenantData.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::wornRecord;

class LineUp : public playertest::ItemStoreTest {
protected:
    QD_TeamData* team() { return QD_TeamData::getInstance(); }

    // The general goes to the autorelease pool, so callers release nothing. Two calls with one uid
    // give two distinct objects, which is how the membership test shows that a general is matched
    // by uid and not by pointer.
    GerData* general(uint64_t uid, uint64_t power = 0)
    {
        auto* ger = new GerData();
        ger->setGerID(uid);
        ger->setGerFightPower(power);
        ger->autorelease();
        return ger;
    }

    /// Worn items: uid = 10 + slot, equipment 1001 (type 1) except uid 15,
    /// a treasure (4001) in slot 5.
    void wornItems()
    {
        Bytes worn;
        // The count must equal the records that follow: seven from the loop and the treasure.
        worn.u16(8);
        for (uint8_t slot : {1, 2, 3, 4, 6, 7, 0}) wornRecord(worn, 10u + slot, 1001, 1, slot);
        wornRecord(worn, 15, 4001, 1, 5);
        deliver(store(), 10605, worn);
    }
};

TEST_F(LineUp, MembershipPositionsAndFightPower)
{
    team()->setPositionGer(0, general(1, 100));
    team()->setPositionGer(5, general(2, 50));
    // The lieutenant's power is far above the others, so it would stand out if it were added. The
    // expected total is 150, that is 100 + 50 from the two line-up positions.
    team()->getLieutenant(3)->setGer(general(3, 1000));
    EXPECT_TRUE(team()->checkInTeam(general(1)));
    EXPECT_TRUE(team()->checkInTeam(general(3)));
    EXPECT_FALSE(team()->checkInTeam(general(4)));
    EXPECT_FALSE(team()->checkInTeam(nullptr));
    EXPECT_EQ(0, team()->getGerPosByGerID(1));
    EXPECT_EQ(5, team()->getGerPosByGerID(2));
    // A general found among the lieutenants answers 6, one past the last line-up position,
    // although this one is lieutenant 3.
    EXPECT_EQ(6, team()->getGerPosByGerID(3));
    EXPECT_EQ(150u, team()->getFightPower());
    EXPECT_EQ(nullptr, team()->getTeamData(6));
    EXPECT_EQ(nullptr, team()->getLieutenant(-1));
}

TEST_F(LineUp, EquipSlotsFollowTheItemPosition)
{
    wornItems();
    struct Case {
        uint8_t position;
        uint64_t uid;
        bool accepted;
        int slot;  // stored slot index, -1 for none
    };
    // The stored index is the item's own slot minus one: uid 13 lies in slot 3 and lands in
    // items[2]. The last two rows fail for the position (6 is past the end) and for a uid the
    // store does not hold.
    const Case cases[] = {
        {0, 11, true, 0},   {0, 13, true, 2},  {0, 14, true, 3},  // 4-6 from the equipment list
        {0, 15, false, -1},                                      // slot 5 but a treasure
        {0, 17, true, -1},                                       // 7-11 accepted, not stored
        {0, 10, false, -1},                                      // slot 0
        {6, 11, false, -1}, {0, 404, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.accepted, team()->equipUpByItemUID(c.position, c.uid)) << c.uid;
        if (c.slot >= 0) {
            EXPECT_EQ(store()->getItemDataByUID(c.uid), team()->getTeamData(0)->items[c.slot]);
        }
    }
    // Uid 17 was accepted above, yet nothing from index 6 on may hold an item.
    for (int i = 6; i < TeamDataStruct::kItemSlots; ++i) EXPECT_EQ(nullptr, team()->getTeamData(0)->items[i]);

    EXPECT_TRUE(team()->equipDownByItemUID(0, 11));
    EXPECT_EQ(nullptr, team()->getTeamData(0)->items[0]);
    // Taking off needs a stored item, so uid 17 fails here even though putting it on answered
    // true.
    EXPECT_FALSE(team()->equipDownByItemUID(0, 17));
    EXPECT_FALSE(team()->equipDownByItemUID(6, 13));
    EXPECT_FALSE(team()->equipDownByItemUID(0, 404));

    // A lieutenant follows the item's slot too: uid 12 lies in slot 2 and becomes the second
    // equip. Uid 14 in slot 4 is refused, and so is lieutenant 6.
    EXPECT_TRUE(team()->equipUpLiByItemUID(2, 12));
    EXPECT_EQ(store()->getItemDataByUID(12), team()->getLieutenant(2)->getEquip2());
    EXPECT_FALSE(team()->equipUpLiByItemUID(2, 14));
    EXPECT_FALSE(team()->equipUpLiByItemUID(6, 11));
    // Despite its name this takes the item itself and not a uid, hence the null case below. An
    // item the lieutenant does not wear is refused as well.
    EXPECT_TRUE(team()->equipDownLiByItemUID(2, store()->getItemDataByUID(12)));
    EXPECT_EQ(nullptr, team()->getLieutenant(2)->getEquip2());
    EXPECT_FALSE(team()->equipDownLiByItemUID(2, nullptr));
    EXPECT_FALSE(team()->equipDownLiByItemUID(2, store()->getItemDataByUID(14)));
}

class Destinies : public LineUp {
protected:
    void SetUp() override
    {
        LineUp::SetUp();
        // Only kinds 10 to 13 exist. The destiny cases rely on 14 and 99 being absent.
        table("general.xml", "generals",
              "<general gertypeid=\"10\"/><general gertypeid=\"11\"/><general gertypeid=\"12\"/>"
              "<general gertypeid=\"13\"/>");
        // The second libox repeats id 5 with value 99, and the test expects the first one's 12. Id
        // 6 sits on an element of another name, so looking it up must fail.
        table("item/LiBoxTemlete.xml", "boxes",
              "<libox liid=\"5\" type=\"1\" name=\"Partner\" icon=\"i\" star=\"3\" value=\"12\"/>"
              "<libox liid=\"5\" value=\"99\"/><other liid=\"6\"/>");
    }

    GerData* typed(uint64_t uid, uint16_t type)
    {
        GerData* ger = general(uid);
        ger->setGerTypeID(type);
        return ger;
    }

    // A need of 0 asks for nothing, so a destiny can name fewer than four partners. The tests use
    // type 1 for needs that are generals and type 2 for needs that are items.
    QD_DestinyData* destiny(int type, int need1, int need2, int need3 = 0, int need4 = 0)
    {
        auto* data = new QD_DestinyData();
        data->setDestinyType(type);
        data->setDestinyNeed1(need1);
        data->setDestinyNeed2(need2);
        data->setDestinyNeed3(need3);
        data->setDestinyNeed4(need4);
        data->autorelease();
        return data;
    }
};

TEST_F(Destinies, BoxTemplatesAndActiveLieutenants)
{
    LiBoxTemlete* box = team()->getLiBoxTemleteByID(5);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Partner", box->getName());
    EXPECT_EQ(12, box->getValue());
    EXPECT_EQ(3, box->getStar());
    testsupport::LogCapture log;
    EXPECT_EQ(nullptr, team()->getLiBoxTemleteByID(6));
    EXPECT_TRUE(log.contains("not find libox 6"));

    // Being active takes both a general and a special box whose value equals the general's kind.
    // Box 5 has value 12, so kind 12 activates it, and swapping in kind 11 ends that at once.
    LieutenantData* lieutenant = team()->getLieutenant(0);
    EXPECT_FALSE(lieutenant->isActive());
    lieutenant->setGer(typed(1, 12));
    EXPECT_FALSE(lieutenant->isActive());
    lieutenant->setSpecialID(5);
    EXPECT_TRUE(lieutenant->isActive());
    lieutenant->setGer(typed(2, 11));
    EXPECT_FALSE(lieutenant->isActive());
}

TEST_F(Destinies, GeneralDestiniesNeedEveryPartnerInOnePlace)
{
    team()->setPositionGer(0, typed(1, 10));
    team()->setPositionGer(1, typed(2, 11));
    team()->getLieutenant(0)->setGer(typed(3, 12));
    team()->getLieutenant(0)->setSpecialID(5);
    team()->getLieutenant(1)->setGer(typed(4, 13));  // not active: no special box
    TeamDataStruct* first = team()->getTeamData(0);
    LieutenantData* active = team()->getLieutenant(0);
    LieutenantData* idle = team()->getLieutenant(1);

    struct Case {
        QD_DestinyData* destiny;
        int position, activeLieutenant, idleLieutenant;
    };
    // The answer is 0 for locked, 1 for unlocked through the line-up and 2 for unlocked through
    // the lieutenants. With needs 10 and 12 the line-up has only 10 and the lieutenants only 12,
    // so neither place is complete and all three answers are 0.
    const Case cases[] = {
        {destiny(1, 10, 11), 1, 1, 0},        // both in the line-up: the active lieutenant shares it
        {destiny(1, 10, 99), 1, 1, 0},        // 99 has no template: found
        {destiny(1, 10, 12), 0, 0, 0},        // split between line-up and lieutenants
        {destiny(1, 12, 0), 2, 2, 2},         // among the active lieutenants
        {destiny(1, 13, 0), 0, 2, 2},         // an idle lieutenant counts only for lieutenants
        {destiny(1, 14, 0), 1, 2, 2},         // 14 has no template either
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.position, team()->IsUnLockDestiny(c.destiny, first)) << c.destiny->getDestinyNeed1();
        EXPECT_EQ(c.activeLieutenant, team()->IsUnLockDestiny(c.destiny, active)) << c.destiny->getDestinyNeed1();
        EXPECT_EQ(c.idleLieutenant, team()->IsUnLockDestiny(c.destiny, idle)) << c.destiny->getDestinyNeed1();
    }
    EXPECT_EQ(0, team()->IsUnLockDestiny(nullptr, first));
    // The casts choose the overload; a bare nullptr would fit both pointer types and not compile.
    EXPECT_EQ(0, team()->IsUnLockDestiny(destiny(1, 10, 11), static_cast<TeamDataStruct*>(nullptr)));
    EXPECT_EQ(0, team()->IsUnLockDestiny(destiny(1, 10, 11), static_cast<LieutenantData*>(nullptr)));
}

TEST_F(Destinies, ItemDestiniesNeedTheItemsWornThere)
{
    wornItems();
    ASSERT_TRUE(team()->equipUpByItemUID(0, 11));
    ASSERT_TRUE(team()->equipUpLiByItemUID(0, 12));
    // Position 0 wears one 1001, uid 11. A need for 1002 therefore stays unmet, while 7777 does
    // not hold the destiny back. Position 1 and lieutenant 1 wear nothing, so what others wear
    // does not help them.
    EXPECT_EQ(1, team()->IsUnLockDestiny(destiny(2, 1001, 0), team()->getTeamData(0)));
    EXPECT_EQ(0, team()->IsUnLockDestiny(destiny(2, 1001, 1002), team()->getTeamData(0)));
    EXPECT_EQ(1, team()->IsUnLockDestiny(destiny(2, 1001, 7777), team()->getTeamData(0)));
    EXPECT_EQ(0, team()->IsUnLockDestiny(destiny(2, 1001, 0), team()->getTeamData(1)));
    EXPECT_EQ(1, team()->IsUnLockDestiny(destiny(2, 1001, 0), team()->getLieutenant(0)));
    EXPECT_EQ(0, team()->IsUnLockDestiny(destiny(2, 1001, 0), team()->getLieutenant(1)));
}

}  // namespace
