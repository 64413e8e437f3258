// The equipment compare view's rules over the compiled sample tables: the
// head row's place, destiny activity and colours, the slot and bonus texts.

#include "model/player/EqCompareRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/QD_DataTeamCompare.h"

namespace {

// The row shifts left by one head width when six heads are shown and the index is 2, 4 or 5; at
// index 0 or 1 it stays at 0. With five heads or fewer it does not move, even for the last head,
// as 5/4 shows.
TEST(EqCompareHeads, HeadRowPlaceForTheSelectedIndex)
{
    struct Case {
        int heads, index;
        float x;
    };
    const float w = 100;
    for (const Case& c : std::vector<Case>{
             {3, 2, 0}, {3, 0, 0}, {6, 4, -100}, {6, 0, 0}, {6, 1, 0}, {6, 5, -100}, {1, 0, 0}, {5, 4, 0}, {6, 2, -100}})
        EXPECT_FLOAT_EQ(c.x, eqcompare::headPositionX(c.heads, c.index, w)) << c.heads << "/" << c.index;
}

// Without an item the slot text falls back to the name of the slot, so null is a valid argument.
// Bonuses are in hundredths of a percent and shown with one decimal: 1250 / 100 gives 12.5.
TEST(EqCompareTexts, SlotAndBonusTexts)
{
    EXPECT_EQ("武器", eqcompare::itemSlotText(nullptr, 0));
    EXPECT_EQ("图腾", eqcompare::itemSlotText(nullptr, 5));
    EXPECT_EQ("(+12.5%)", eqcompare::bonusText(1250));
    EXPECT_EQ("(+0.0%)", eqcompare::bonusText(0));
}

// Holds one line-up, one lieutenant list and one destiny that the test changes step by step. The
// objects are reference counted and created with new, so the fixture owns a reference to each and
// gives it back in TearDown.
class EqCompareDestinies : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        playertest::releaseStores();
        lieutenants = new engine::CCArray();
        destiny = new QD_DestinyData();
    }
    void TearDown() override
    {
        // The raw pointers in positions own their objects. A test fills only some of them, hence
        // the null checks, and anything it puts there is released here, so the test must not
        // release it as well.
        for (TeamDataStruct& p : positions) {
            if (p.ger) p.ger->release();
            for (ItemData* item : p.items)
                if (item) item->release();
        }
        lieutenants->release();
        destiny->release();
        playertest::releaseStores();
        GameWindowTest::TearDown();
    }
    // Use each position once per test: a second call would overwrite the pointer and lose the
    // earlier GerData.
    void place(int p, uint16_t type)
    {
        positions[p].ger = new GerData();
        positions[p].ger->setGerTypeID(type);
    }
    void lieutenant(uint16_t type)
    {
        auto* l = new Lieu_ViewData();
        l->setGerType(type);
        lieutenants->addObject(l);
        // The array keeps its own reference, so giving up the one from new leaves the array as the
        // sole owner.
        l->release();
    }
    // Overwrites the type and all four needs of the shared destiny, so nothing from an earlier
    // call remains.
    void needs(int type, int a, int b, int c, int d)
    {
        destiny->setDestinyType(type);
        destiny->setDestinyNeed1(a);
        destiny->setDestinyNeed2(b);
        destiny->setDestinyNeed3(c);
        destiny->setDestinyNeed4(d);
    }
    static bool same(engine::ccColor3B a, engine::ccColor3B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

    TeamDataStruct positions[eqcompare::kPositions];
    engine::CCArray* lieutenants = nullptr;
    QD_DestinyData* destiny = nullptr;
};

// Yellow means the needs are met by the line-up or the equipment, blue that lieutenants are
// required to meet them, and grey that they are not met. The steps build on each other, so their
// order matters.
TEST_F(EqCompareDestinies, ColoursFollowLineUpLieutenantsAndEquipment)
{
    const engine::ccColor3B yellow{255, 255, 0}, blue{67, 248, 255}, grey{200, 200, 200};
    place(0, 10);
    // Needs 11 and 12 (and two ids no template has): lieutenants only -> blue.
    needs(1, 11, 12, 9999, 0);
    lieutenant(11);
    lieutenant(12);
    EXPECT_TRUE(same(blue, eqcompare::destinyColour(destiny, positions, 0, lieutenants)));
    // Without a lieutenant list the same needs are unmet. Null is accepted and counts as having no
    // lieutenants.
    EXPECT_TRUE(same(grey, eqcompare::destinyColour(destiny, positions, 0, nullptr)));
    // Both in the line-up -> yellow.
    place(1, 11);
    place(2, 12);
    EXPECT_TRUE(same(yellow, eqcompare::destinyColour(destiny, positions, 0, nullptr)));
    // An item destiny looks at the selected position's slots.
    needs(2, 1001, 0, 0, 0);
    // Position 0 has no item yet, and lieutenants do not help with an item destiny.
    EXPECT_TRUE(same(grey, eqcompare::destinyColour(destiny, positions, 0, lieutenants)));
    auto* sword = new ItemData();
    sword->setItemID(1001);
    sword->setItemRank(10);
    positions[0].items[0] = sword;
    EXPECT_TRUE(same(yellow, eqcompare::destinyColour(destiny, positions, 0, lieutenants)));
    // Position 1 has no sword, so an item worn at position 0 does not count for it.
    EXPECT_TRUE(same(grey, eqcompare::destinyColour(destiny, positions, 1, lieutenants)));
    EXPECT_EQ("[完美] 火焰之剑", eqcompare::itemSlotText(sword, 0));
    // The prefix appears at rank 10 and is gone at rank 9; the item name itself does not change.
    sword->setItemRank(9);
    EXPECT_EQ("火焰之剑", eqcompare::itemSlotText(sword, 0));
    // A null destiny and a position index of 6 both answer false.
    EXPECT_FALSE(eqcompare::IsUnLockDestiny(nullptr, positions, 0));
    EXPECT_FALSE(eqcompare::IsUnLockDestiny(destiny, positions, 6));
}

}  // namespace
