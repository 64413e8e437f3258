// The growth windows' rules over tables of their own: the experience a food
// list gives and where it leads, the generals each list offers, the automatic
// level-up and rank-up food, the rank a food leads to and its coin cost.

#include "model/growth/GeneralGrowthRules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CCBReader/CCBAnimationManager.h"
#include "Classes/Game/features/growth/GrowthFixture.h"
#include "model/base/LayoutReading.h"
#include "features/growth/GrowthTimeline.h"

namespace {

using growthtest::GrowthTest;

class GrowthRules : public GrowthTest {
protected:
    engine::CCArray* array()
    {
        auto* a = engine::CCArray::create();
        return a;
    }
    // Keeps the order of the uids. Call it after own, since ger looks up generals that must
    // already be there.
    engine::CCArray* foodsOf(const std::vector<uint64_t>& list)
    {
        engine::CCArray* foods = array();
        for (uint64_t uid : list) foods->addObject(ger(uid));
        return foods;
    }
};

TEST_F(GrowthRules, FoodIsWorthItsStarsBasePlusHalfItsExperience)
{
    // A row holds uid, kind, rank, level and, where given, experience.
    own({{1, 10, 0, 1}, {2, 10, 0, 1, 30}, {3, 12, 0, 1, 101}, {4, 60, 0, 1, 1000}, {5, 20, 0, 1, 1}});
    // Food 2 gives 10 + 30 / 2 = 25 and food 3 gives 50 + 101 / 2 = 100.5; the sum of 125.5 is
    // truncated to 125.
    EXPECT_EQ(125u, generalgrowth::foodExperience(foodsOf({2, 3})));
    EXPECT_EQ(125u, generalgrowth::foodExperience(foodsOf({2, 3, 4}))) << "a star-6 food adds nothing";
    EXPECT_EQ(200u, generalgrowth::foodExperience(foodsOf({5}))) << "200 + 0.5 truncated";
    EXPECT_EQ(0u, generalgrowth::foodExperience(nullptr));
    engine::CCArray* nine = array();
    // The same general is added nine times. Repeats are counted, not merged, so nine would give
    // 225 without the limit.
    for (int i = 0; i < 9; ++i) nine->addObject(ger(2));
    EXPECT_EQ(8u * 25u, generalgrowth::foodExperience(nine)) << "only the first eight count";
}

TEST_F(GrowthRules, PreviewLevelStopsAtTheRoleLevel)
{
    // Level L ends at 50 L (L + 1): 100, 300, 600, ...
    struct Case {
        unsigned long long exp;
        int roleLevel, level;
    };
    // Reaching a threshold opens the next level: exactly 300, the end of level 2, already previews
    // level 3. The role level caps the result, so 99999 gives 20 or 5 depending on the role.
    const Case cases[] = {{0, 20, 1}, {125, 20, 2}, {300, 20, 3}, {99999, 20, 20}, {99999, 5, 5}, {5000, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.level, generalgrowth::previewLevel(c.exp, c.roleLevel)) << c.exp << " / " << c.roleLevel;
}

TEST_F(GrowthRules, LevelProgressIsClampedAndZeroWithoutASpan)
{
    // Level 2 runs from 100 to 300, so 150 is 50 of 200, or 25 percent.
    EXPECT_FLOAT_EQ(25.0f, generalgrowth::levelProgress(150, 2));
    EXPECT_FLOAT_EQ(0.0f, generalgrowth::levelProgress(100, 2));
    EXPECT_FLOAT_EQ(100.0f, generalgrowth::levelProgress(5000, 2)) << "clamped";
    EXPECT_FLOAT_EQ(0.0f, generalgrowth::levelProgress(50, 2)) << "below the level's start";
    EXPECT_FLOAT_EQ(0.0f, generalgrowth::levelProgress(50, 200)) << "a level the table does not hold";
    EXPECT_FLOAT_EQ(0.0f, generalgrowth::levelProgress(50, 0)) << "level 0 has no start";

    // The manager holds the experience table it has read. It is destroyed here so that the next
    // use reads the new one.
    QD_GerManager::destroyInstance();
    table("general_exp.xml", "exp",
          "<level value=\"0\" exp=\"0\"/><level value=\"1\" exp=\"100\"/><level value=\"2\" exp=\"100\"/>"
          "<level value=\"3\" exp=\"50\"/>");
    for (int level : {2, 3, 4}) {
        const float percent = generalgrowth::levelProgress(100, level);
        // Level 2 starts and ends at 100, so plain division would be 0 / 0 and give NaN. Level 3
        // has a span of -50, and level 4 has no row.
        EXPECT_FALSE(std::isnan(percent)) << level;
        EXPECT_FLOAT_EQ(0.0f, percent) << "equal, decreasing or missing thresholds, level " << level;
    }
}

TEST_F(GrowthRules, ListsOfferTheirGeneralsFromTheLastToTheFirst)
{
    own({{1, 10, 0, 1}, {2, 11, 0, 1}, {3, 12, 0, 1}, {4, 3, 0, 1}, {5, 20, 0, 1}, {6, 22, 0, 1}, {7, 60, 0, 1}});
    ger(5)->setIsHomelandGer(true);
    lineUp({6});
    engine::CCArray* out = array();
    generalgrowth::foodCandidates(1, out);
    EXPECT_EQ(without(reversed(order()), {1, 5, 6}), uids(out)) << "no trainee, Home Land or line-up general";
    // The same array is passed again, still holding the food list. The result must be the sale
    // list alone, so the call replaces what was there.
    generalgrowth::saleCandidates(out);
    // The trainee is no special case for a sale, so 1 is offered as well; just the line-up general
    // 6 is held back.
    EXPECT_EQ(without(reversed(order()), {6}), uids(out)) << "Home Land workers are offered for sale";
}

TEST_F(GrowthRules, AutoFillTakesSmallGeneralsUntilTheRoleLevelIsCovered)
{
    role()->setLevel(3);  // the target is the end of level 2: 300
    // 2 to 5 are worth 120 each; 6 is of star 3, 7 in the Home Land, 8 in the line-up.
    own({{1, 10, 0, 1}, {2, 11, 0, 1, 200}, {3, 11, 0, 1, 200}, {4, 11, 0, 1, 200}, {5, 11, 0, 1, 200},
         {6, 12, 0, 1}, {7, 11, 0, 1, 200}, {8, 11, 0, 1, 200}});
    ger(7)->setIsHomelandGer(true);
    lineUp({8});
    const std::vector<uint64_t> eligible = without(reversed(order()), {1, 6, 7, 8});
    engine::CCArray* foods = array();
    EXPECT_EQ(3, generalgrowth::autoFill(1, foods, 3));
    EXPECT_EQ(std::vector<uint64_t>(eligible.begin(), eligible.begin() + 3), uids(foods))
        << "120 + 120 + 120 covers 300: the covering food is taken, then the walk stops";
    // The target counts the trainee's own experience only: a second press
    // walks on past the chosen foods.
    EXPECT_EQ(1, generalgrowth::autoFill(1, foods, 3));
    // Four generals are eligible in all, so the second press adds the last one and ends for lack
    // of food, not because the target is met.
    EXPECT_EQ(std::vector<uint64_t>(eligible.begin(), eligible.begin() + 4), uids(foods));

    engine::CCArray* some = foodsOf({eligible[1]});
    // The chosen food's 120 does not lower the target either: if it did, 180 would remain and two
    // more foods would do, but three are taken.
    EXPECT_EQ(3, generalgrowth::autoFill(1, some, 3)) << "foods already chosen are skipped";
    EXPECT_EQ((std::vector<uint64_t>{eligible[1], eligible[0], eligible[2], eligible[3]}), uids(some));

    // The trainee now has the whole 300 that the target asks for.
    ger(1)->setGerExp(300);
    EXPECT_EQ(0, generalgrowth::autoFill(1, array(), 3)) << "remaining 0 takes nothing";
}

TEST_F(GrowthRules, AutoFillPrefersExperienceCardsAndNeverHoldsANinth)
{
    own({{1, 10, 0, 1}, {2, 11, 0, 1}, {3, 3, 0, 1}, {4, 3, 0, 1}, {5, 10, 0, 1}});
    engine::CCArray* foods = array();
    // Generals 3 and 4, of kind 3, are the experience cards. The ordinary 2 and 5 are passed over
    // even though two cards come nowhere near the target for role level 20.
    EXPECT_EQ(2, generalgrowth::autoFill(1, foods, 20));
    EXPECT_EQ(without(reversed(order()), {1, 2, 5}), uids(foods)) << "once a card is owned, cards only";

    std::vector<Ger> many{{1, 10, 0, 1}};
    for (uint64_t uid = 2; uid <= 12; ++uid) many.push_back({uid, 10, 0, 1});
    own(many);
    foods = foodsOf({2, 3, 4, 5, 6, 7});
    // Six foods are already chosen, so there is room for two of the remaining five. The return
    // value is the number added, not the size of the list.
    EXPECT_EQ(2, generalgrowth::autoFill(1, foods, 20));
    EXPECT_EQ(8u, foods->count());
    EXPECT_EQ(0, generalgrowth::autoFill(1, foods, 20));
    EXPECT_EQ(8u, foods->count());
    EXPECT_EQ(0, generalgrowth::autoFill(99, array(), 20)) << "no trainee";
}

TEST_F(GrowthRules, AutomaticRankUpFoodPrefersTheOwnKindThenTheLowest)
{
    // Trainee 1 of kind 30 (star 4). 6 and 7 would win but stand in the
    // line-up and the Home Land; 8 is of another star.
    own({{1, 30, 0, 10}, {2, 30, 2, 1}, {3, 41, 0, 1}, {4, 30, 1, 1}, {5, 22, 0, 1}, {6, 30, 0, 1}, {7, 30, 0, 1},
         {8, 12, 0, 1}});
    lineUp({6});
    ger(7)->setIsHomelandGer(true);
    // Generals 2 and 4 share the trainee's kind and so beat 5, although its kind 22 is lower.
    // Between them rank 1 wins over rank 2.
    GerData* food = generalgrowth::autoRankUpFood(1);
    ASSERT_NE(nullptr, food);
    EXPECT_EQ(4u, food->getGerID());

    // own replaces the whole roster, so no food of kind 30 is left and the choice falls to other
    // kinds of the same star.
    own({{1, 30, 0, 10}, {3, 41, 0, 5}, {5, 22, 0, 5}, {9, 41, 0, 2}});
    EXPECT_EQ(9u, generalgrowth::autoRankUpFood(1)->getGerID()) << "lowest level among other kinds";
    own({{1, 30, 0, 10}, {3, 41, 0, 5}, {5, 22, 0, 5}});
    // Both foods are at level 5, so kind 22 wins over kind 41.
    EXPECT_EQ(5u, generalgrowth::autoRankUpFood(1)->getGerID()) << "then the lowest kind";
    own({{1, 10, 0, 10}, {3, 3, 0, 1}});
    EXPECT_EQ(nullptr, generalgrowth::autoRankUpFood(1)) << "experience cards are never rank-up food";
    // No general has uid 42, so there is no trainee to feed.
    EXPECT_EQ(nullptr, generalgrowth::autoRankUpFood(42));
}

TEST_F(GrowthRules, RankAfterStaysInsideTheBand)
{
    struct Case {
        int rank, food, after;
    };
    // A food adds its own rank plus one: 3 + 2 + 1 = 6. The result stops at the end of the band,
    // so 7 + 5 + 1 = 13 becomes 9 and 15 + 6 + 1 = 22 becomes 19. Food -1 means none and still
    // adds one: 4 goes to 5, where the food sum would leave it at 4.
    const Case cases[] = {{7, 5, 9}, {15, 6, 19}, {0, 0, 1}, {3, 2, 6}, {9, -1, 9}, {19, -1, 19},
                          {20, -1, 20}, {4, -1, 5}, {10, 0, 11}};
    for (const Case& c : cases) EXPECT_EQ(c.after, generalgrowth::rankAfter(c.rank, c.food)) << c.rank << "+" << c.food;
}

TEST_F(GrowthRules, RankUpCostIsNeverNegative)
{
    // Rows: (4, 2) 1000, (4, 1) 400, (4, 4) 3000, (4, 3) 1200, (4, 0) 100.
    struct Case {
        int star, rank, foodStar, foodRank, newRank;
        long long cost;
    };
    // A is the row of the current rank, B that of the food and C that of the new rank; the cost is
    // C - (A + B), never below 0. A food without a row is not the same as no food: from rank 3 to
    // 4 the first costs the full 3000, while food rank -1 still subtracts A and costs 1800.
    const Case cases[] = {
        {4, 2, 4, 1, 4, 1600},   // 3000 - (1000 + 400)
        {4, 2, 4, 2, 3, 0},      // 1200 below 2000: floored
        {4, 2, 4, 1, 9, 0},      // no row for the new rank
        {4, 3, 5, 0, 4, 3000},   // no row for the food: C alone
        {4, 3, 4, -1, 4, 1800},  // without food: C - A
        {4, 4, 4, -1, 3, 0},     // without food, C below A: floored
        {4, 7, 4, -1, 3, 1200},  // without food, no row for the rank: C alone
        {3, 0, 3, -1, 1, 0},     // no row at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cost, generalgrowth::rankUpCost(c.star, c.rank, c.foodStar, c.foodRank, c.newRank))
            << c.star << "/" << c.rank << " food " << c.foodStar << "/" << c.foodRank << " to " << c.newRank;
}

}  // namespace

namespace {

/// Counts the completions a timeline reports.
class Completion : public engine::CCObject {
public:
    void done() { ++calls; }
    int calls = 0;
};

using GrowthTimelines = growthtest::GrowthTest;

TEST_F(GrowthTimelines, ATimelineTheLayoutLacksStillEndsOnTheNextFrame)
{
    engine::CCNode* runner = engine::CCNode::create();
    // Actions advance only on a node in the running scene, so the runner must be added before
    // frames are stepped.
    scene->addChild(runner);
    Completion completion;
    generalgrowth::playTimeline(nullptr, "restore", runner, &completion,
                                static_cast<engine::CallFuncSelector>(&Completion::done));
    EXPECT_EQ(0, completion.calls) << "not at once";
    frame();
    frame();
    // The count is still 1 after two frames, so the completion fires once and does not repeat.
    EXPECT_EQ(1, completion.calls) << "a layout without timelines";

    engine::extension::CCBAnimationManager* timelines = nullptr;
    engine::CCNode* root = readLayout("ccbfiles/gui_enhance_gerlist.ccbi", nullptr, &timelines);
    ASSERT_NE(nullptr, root);
    ASSERT_NE(nullptr, timelines);
    // This time there is a real manager, but it has no "rankup" timeline. The completion must come
    // all the same, or a window waiting for it would never go on.
    generalgrowth::playTimeline(timelines, "rankup", runner, &completion,
                                static_cast<engine::CallFuncSelector>(&Completion::done));
    frame();
    frame();
    EXPECT_EQ(2, completion.calls) << "a layout without that timeline";
    // readLayout hands over a reference to the manager, which the test gives back here.
    timelines->release();
    // The cleanup stops any action left on the runner, so nothing can call the stack-held
    // completion after the test returns.
    runner->removeFromParentAndCleanup(true);
}

}  // namespace
