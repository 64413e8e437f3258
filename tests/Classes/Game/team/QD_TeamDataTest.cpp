/*
 * Places generals in the line-up's positions and lieutenant slots, then moves worn items on and
 * off them. The fixture delivers item records to the item store, and the line-up finds them there
 * by uid, so wornItems() has to run before an equip call. An item's own slot decides its place:
 * slot n of a position is stored at index n - 1. Positions and lieutenants outside the range
 * answer null or false.
 */
#include "team/QD_TeamData.h"

#include <gtest/gtest.h>

#include "../player/ItemStoreFixture.h"
#include "player/GerData.h"
#include "player/ItemData.h"
#include "team/LieutenantData.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::wornRecord;

class LineUp : public playertest::ItemStoreTest {
protected:
    QD_TeamData* team() { return QD_TeamData::getInstance(); }

    // Each call makes a new object, so general(1) twice gives two pointers with one uid. The
    // membership checks rely on that: they pass only if generals are compared by uid.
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
        worn.u16(8);
        // Seven records here and the treasure below make up the 8 announced in front.
        for (uint8_t slot : {1, 2, 3, 4, 6, 7, 0}) wornRecord(worn, 10u + slot, 1001, 1, slot);
        wornRecord(worn, 15, 4001, 1, 5);
        deliver(store(), 10605, worn);
    }
};

TEST_F(LineUp, MembershipPositionsAndFightPower)
{
    team()->setPositionGer(0, general(1, 100));
    team()->setPositionGer(5, general(2, 50));
    team()->getLieutenant(3)->setGer(general(3, 1000));
    EXPECT_TRUE(team()->checkInTeam(general(1)));
    EXPECT_TRUE(team()->checkInTeam(general(3)));
    EXPECT_FALSE(team()->checkInTeam(general(4)));
    EXPECT_FALSE(team()->checkInTeam(nullptr));
    EXPECT_EQ(0, team()->getGerPosByGerID(1));
    EXPECT_EQ(5, team()->getGerPosByGerID(2));
    EXPECT_EQ(6, team()->getGerPosByGerID(3));
    // 100 + 50 from the two positions; the lieutenant's 1000 is left out, though he counts as a
    // member and reports position 6.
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
    // Uid 17 was accepted above, yet it must leave nothing in the later slots.
    for (int i = 6; i < TeamDataStruct::kItemSlots; ++i) EXPECT_EQ(nullptr, team()->getTeamData(0)->items[i]);

    EXPECT_TRUE(team()->equipDownByItemUID(0, 11));
    EXPECT_EQ(nullptr, team()->getTeamData(0)->items[0]);
    // Accepted earlier but never stored, so there is nothing to take off.
    EXPECT_FALSE(team()->equipDownByItemUID(0, 17));
    EXPECT_FALSE(team()->equipDownByItemUID(6, 13));
    EXPECT_FALSE(team()->equipDownByItemUID(0, 404));

    EXPECT_TRUE(team()->equipUpLiByItemUID(2, 12));
    EXPECT_EQ(store()->getItemDataByUID(12), team()->getLieutenant(2)->getEquip2());
    // Slot 4 fits a position but not a lieutenant.
    EXPECT_FALSE(team()->equipUpLiByItemUID(2, 14));
    EXPECT_FALSE(team()->equipUpLiByItemUID(6, 11));
    EXPECT_TRUE(team()->equipDownLiByItemUID(2, store()->getItemDataByUID(12)));
    EXPECT_EQ(nullptr, team()->getLieutenant(2)->getEquip2());
    EXPECT_FALSE(team()->equipDownLiByItemUID(2, nullptr));
    EXPECT_FALSE(team()->equipDownLiByItemUID(2, store()->getItemDataByUID(14)));
}

}  // namespace
