// The guardian pet's cell on the own and a friend's base (name with rank,
// level, stars, bonus, the fusion cool-down counted down on the server
// clock) and the gene-fusion reminder its button opens in a friend's base.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cocoa/CCArray.h"

#include "HomeLandKit.h"
#include "home/JN_HomeSteadData.h"
#include "home/JN_HomeSteadFriendData.h"
#include "home/JN_LayerHomeLandMain.h"
#include "home/JN_LayerMatingRemind.h"
#include "home/JN_NodeHomeLandPet.h"
#include "label_nodes/CCLabelTTF.h"
#include "player/QD_GerManager.h"
#include "player/QD_RoleData.h"

namespace {

using hometest::Body;
using mainscenetest::deliver;
using testsupport::ByteVector;

// The tests build a base from an Information, deliver it as a server message, open the base window
// and read the pet's cell out of it. openOwn() and openFriend() differ in message and data object
// but share open(), and pet() then fetches the cell. An own guardian is found by its uid among the
// generals, so own() has to come before openOwn(); a friend's pet needs no such entry, as its
// details travel with the base. Countdown tests move serverNow() for the value and run frames for
// the redraw.
class HomeLandPet : public hometest::HomeLandTest {
protected:
    /// One owned general.
    static void own(uint64_t uid, uint16_t type, uint16_t rank, uint16_t level)
    {
        Body b;
        // Delivering the same uid again replaces the general's data, which the first test uses to
        // go from rank 13 to rank 7.
        b.u16(1).u64(uid).u16(type).u16(rank).u16(level).u32(100).u32(100).u64(0).u64(0);
        deliver(QD_GerManager::getInstance(), 10402, b.bytes);
    }
    JN_LayerHomeLandMain* openOwn(const hometest::Information& info)
    {
        Body b;
        hometest::stead(b, info, {{1}});
        deliver(homeland(), 20206, b.bytes);
        return open(homeland()->getSelfStead());
    }
    JN_LayerHomeLandMain* openFriend(uint32_t roleId, const hometest::Information& info)
    {
        Body b;
        // A friend's message carries the role id in front of the same base data. That id is later
        // expected in the fusion request.
        b.u32(roleId);
        hometest::stead(b, info, {{1}});
        deliver(homeland(), 20208, b.bytes);
        return open(homeland()->getFriendStead());
    }
    JN_LayerHomeLandMain* open(JN_HomeSteadData* stead)
    {
        auto* window = dynamic_cast<JN_LayerHomeLandMain*>(homeland()->createHomeStead(stead));
        // A window that could not be made is passed on as null and not added; pet() accepts that
        // null.
        if (window) scene->addChild(window);
        return window;
    }
    static JN_NodeHomeLandPet* pet(JN_LayerHomeLandMain* window)
    {
        // Null means either no window or no cell, so an assertion on it does not tell the two
        // apart.
        return window ? dynamic_cast<JN_NodeHomeLandPet*>(window->getMonster()) : nullptr;
    }
    // The marker keeps a missing label apart from one whose text is empty.
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
    static int starsShown(JN_NodeHomeLandPet* cell)
    {
        int shown = 0;
        // The && gives 0 or 1, which is added up; a star that is null counts as hidden.
        for (int i = 0; i < JN_NodeHomeLandPet::kStars; ++i) shown += cell->getStar(i) && cell->getStar(i)->isVisible();
        return shown;
    }
};

TEST_F(HomeLandPet, TheOwnGuardianShowsItsFormNameRankLevelStarsAndBonus)
{
    // Kind 10 is of star 4 (bonus 6 in the sample table); rank 13 is the
    // second form, +3.
    own(501, 10, 13, 40);
    hometest::Information info("Me", 2, 4);
    info.monsterUid = 501;
    info.matingAdd = 5;
    JN_LayerHomeLandMain* window = openOwn(info);
    JN_NodeHomeLandPet* cell = pet(window);
    ASSERT_NE(nullptr, cell);
    // Rank 13 reads as 13 - 10 = 3 on the second form, while rank 7 below keeps its own number on
    // the first.
    EXPECT_EQ("炽尾狐+3", text(cell->getNameLabel()));
    EXPECT_EQ("40", text(cell->getLevelLabel()));
    EXPECT_EQ(4, starsShown(cell));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(cell->getStar(i)->isVisible()) << "the first four";
    EXPECT_EQ("11%", text(cell->getBonusLabel())) << "mating bonus 5 + the star-4 bonus 6";
    EXPECT_TRUE(cell->getMatingStatus()->isVisible()) << "no cool-down";
    EXPECT_FALSE(cell->getTimeLabel()->isVisible());

    // A general of rank 7 keeps the first form's name.
    own(501, 10, 7, 40);
    // The open cell takes the new rank from the general here, without the window being opened
    // again.
    cell->onResetWnd();
    EXPECT_EQ("焰尾狐+7", text(cell->getNameLabel()));

    // No pet: no cell, and the choice button shows.
    hometest::Information none("Me", 2, 4);
    EXPECT_EQ(nullptr, pet(openOwn(none)));
}

TEST_F(HomeLandPet, TheFusionCoolDownCountsDownOnTheServerClockThenShowsTheFusionState)
{
    own(501, 12, 0, 10);
    // 65 seconds ahead of the server clock gives 1 min 5 s on the label.
    hometest::Information info("Me", 2, 4, hometest::serverNow() + 65);
    info.monsterUid = 501;
    JN_NodeHomeLandPet* cell = pet(openOwn(info));
    ASSERT_NE(nullptr, cell);
    frame();
    EXPECT_EQ("00时01分05秒", text(cell->getTimeLabel()));
    EXPECT_TRUE(cell->getTimeLabel()->isVisible());
    EXPECT_TRUE(cell->getCoolDownLabel()->isVisible());
    EXPECT_FALSE(cell->getMatingStatus()->isVisible());
    EXPECT_TRUE(cell->isCountingDown());

    // Both steps are needed: the clock changes the time left from 65 to 64 s, and the second of
    // frames makes the cell redraw it.
    hometest::serverNow() += 1;
    frames(1.0);
    EXPECT_EQ("00时01分04秒", text(cell->getTimeLabel())) << "once a second";
    // 1 + 64 = 65 s have passed, so the label reads zero. The change to the fusion state is
    // checked one second later, at 66 s.
    hometest::serverNow() += 64;
    frames(1.0);
    EXPECT_EQ("00时00分00秒", text(cell->getTimeLabel()));
    hometest::serverNow() += 1;
    frames(1.0);
    EXPECT_TRUE(cell->getMatingStatus()->isVisible()) << "the cool-down has run out";
    EXPECT_FALSE(cell->getTimeLabel()->isVisible());
    EXPECT_FALSE(cell->isCountingDown());
}

TEST_F(HomeLandPet, AFriendsPetOpensTheReminderWhoseConfirmSendsTheFusion)
{
    hometest::Information mine("Me", 2, 3);
    // This local hides the fixture's own() helper for the rest of the test. The player's base is
    // delivered first because the reminder shows its 3 fusions, not the friend's figures.
    Body own;
    hometest::stead(own, mine, {{1}});
    deliver(homeland(), 20206, own.bytes);
    // The friend's pet cools down for a minute: the reminder opens anyway.
    hometest::Information info("Pal", 0, 0, hometest::serverNow() + 60, 2, 11, 8801, 4, 22);
    JN_LayerHomeLandMain* window = openFriend(7001, info);
    JN_NodeHomeLandPet* cell = pet(window);
    ASSERT_NE(nullptr, cell) << "a friend's pet is shown by its type";
    EXPECT_EQ("泡泡鳍+4", text(cell->getNameLabel()));
    EXPECT_EQ("22", text(cell->getLevelLabel()));
    EXPECT_EQ("8%", text(cell->getBonusLabel())) << "2 + the star-4 bonus 6";

    JN_LayerMatingRemind* remind = nullptr;
    // A depth-first search of the node tree. It is a std::function because the lambda calls
    // itself, and it stops at the first reminder by testing the captured pointer.
    std::function<void(engine::CCNode*)> find = [&](engine::CCNode* node) {
        if (!node || remind) return;
        remind = dynamic_cast<JN_LayerMatingRemind*>(node);
        engine::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count() && !remind; ++i)
            find(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    };
    // In a friend's base this button opens the reminder, which is then searched for from the scene
    // down.
    cell->onChangeMonsterClicked(nullptr);
    find(scene);
    ASSERT_NE(nullptr, remind);
    EXPECT_EQ(3u, remind->getMatingTimes()) << "the player's own fusions";
    EXPECT_EQ("3", text(remind->getTimesLabel()));
    remind->onConformClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    ASSERT_EQ((std::vector<uint16_t>{20220}), sentIds(1));
    // The friend's role id with the high byte first: 7001 = 0x1b59, that is 0x1b x 256 + 0x59 =
    // 6912 + 89.
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x59}), sentBody(20220));
    // The search returns at once while this pointer is set, so it must be cleared or the old
    // reminder would count as found.
    remind = nullptr;
    frame();
    find(scene);
    EXPECT_EQ(nullptr, remind) << "confirming closes it";
}

TEST_F(HomeLandPet, AGuardianWithoutTemplateKeepsTheLayoutAndCountsNoStarBonus)
{
    hometest::Information info("Me", 2, 4);
    info.monsterUid = 999;  // not owned
    info.matingAdd = 3;
    JN_NodeHomeLandPet* cell = pet(openOwn(info));
    ASSERT_NE(nullptr, cell);
    // With no general behind uid 999 the name stays a single space and the level 0, and the bonus
    // is the mating part alone: 3 + 0 = 3%.
    EXPECT_EQ(" ", text(cell->getNameLabel()));
    EXPECT_EQ("0", text(cell->getLevelLabel()));
    EXPECT_EQ("3%", text(cell->getBonusLabel()));
    // Here the full row is expected, unlike the four stars of a star-4 pet, since there is no star
    // value to hide any by.
    EXPECT_EQ(JN_NodeHomeLandPet::kStars, starsShown(cell)) << "the stars stay as laid out";
    // Without information, or without a pet, no cell is made.
    auto* bare = new JN_NodeHomeLandPet();
    EXPECT_FALSE(bare->init(nullptr, true));
    // The object was made with new, so the test holds a reference of its own and gives it back
    // even though init() refused.
    bare->release();
}

}  // namespace
