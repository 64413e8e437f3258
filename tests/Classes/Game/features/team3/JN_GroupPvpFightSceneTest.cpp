// The chained 3v3 battle on the headless stage: the order of fights and who
// attacks, the round announcements and pauses, the beaten heads, the end of
// the chain with its music and result window, empty teams and short or
// missing fight lists, skipping, the head rows' tap, the speed-up look,
// playing the match again from the result window, and the screenshot of a
// fight with both head rows shown.

#include "features/team3/JN_GroupPvpFightScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/features/battle/BattleStage.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "cocoa/CCArray.h"
#include "ui/frame/ModalDimming.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "model/team3/JN_3v3GainResult.h"
#include "model/team3/JN_3v3MatchMember2.h"
#include "features/team3/JN_3v3MatchTeamMemberUnit.h"
#include "features/team3/JN_3v3RoleIconUnit.h"
#include "features/team3/JN_Layer3v3MatchResult.h"
#include "features/team3/JN_Node3v3BattleHeadNode.h"
#include "features/team3/JN_NodeRoundAnimation.h"

namespace {

using fighttest::BodyWriter;

/// One recorded fight start: its number, who attacks, the two names shown.
struct Start {
    int round;
    bool bottomAttacks;
    std::string top;
    std::string bottom;
    bool operator==(const Start& o) const
    {
        return round == o.round && bottomAttacks == o.bottomAttacks && top == o.top && bottom == o.bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Start& s)
{
    return out << "{" << s.round << "," << s.bottomAttacks << "," << s.top << "," << s.bottom << "}";
}

class GroupFightTest : public battletest::BattleStage {
protected:
    void SetUp() override
    {
        BattleStage::SetUp();
        // The head rows and the result window take their cells from the registry's 3v3 interface.
        JN_FunctionManager::getInstance();
    }
    /// A fight of one fighter a side and one attack, with `result`.
    static sc_fight* fight(int result)
    {
        BodyWriter body;
        body.u16(2).fighter(1, 1, 1, 500, 500, 0, 1).fighter(2, 1, -1, 400, 400, 0, 1).u16(1);
        body.action(1, 2, 1, {-1}, 0, -100, 0).u8(static_cast<uint8_t>(result));
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        QD_NetStructFight reader(1, 0, nullptr, 0, 0, 0, 0);
        return reader.sc_fight_request(&buffer);
    }
    /// An autoreleased team of `size` members named `prefix` 1.., the first `dead` beaten.
    static engine::CCArray* team(const std::string& prefix, int size, int dead = 0)
    {
        engine::CCArray* list = engine::CCArray::create();
        for (int i = 0; i < size; ++i) {
            auto* m = new JN_3v3MatchMember2();
            m->setRoleName(prefix + std::to_string(i + 1));
            m->setRoleID(static_cast<uint32_t>(1000 + i));
            m->setFightPower(100);
            m->setIsDead(i < dead);
            list->addObject(m);
            m->release();
        }
        return list;
    }
    /// An outcome read from bytes: won, coin 300, exp 12, points 5, ranks.
    static JN_3v3GainResult* outcome(int won, uint32_t oldRank, uint32_t newRank)
    {
        BodyWriter body;
        body.u8(static_cast<uint8_t>(won)).u32(300).u32(12).u32(5).u32(oldRank).u32(newRank).u8(0).u8(0);
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        auto* result = new JN_3v3GainResult();
        result->read(&buffer);
        result->autorelease();
        return result;
    }
    JN_GroupPvpFightScene* play(const std::vector<int>& results, engine::CCArray* top, engine::CCArray* bottom,
                                JN_3v3GainResult* gain)
    {
        std::vector<sc_fight*> fights;
        for (int r : results) fights.push_back(fight(r));
        engine::CCScene* built = JN_GroupPvpFightScene::scene(fights, gain, top, bottom);
        EXPECT_TRUE(fights.empty()) << "the scene takes the records";
        if (!built) return nullptr;
        auto* layer = dynamic_cast<JN_GroupPvpFightScene*>(push(built));
        layer->setPhaseObserver([this, layer](const char* phase, const p_action*) {
            trace.push_back(std::to_string(frameNumber) + " " + phase);
            if (std::string(phase) == "enter" && (starts.empty() || starts.back().round != layer->getRoundNumber()))
                starts.push_back({layer->getRoundNumber(), layer->getBottomAttacks(),
                                  layer->getTopMember() ? layer->getTopMember()->getRoleName() : "",
                                  layer->getBottomMember() ? layer->getBottomMember()->getRoleName() : ""});
        });
        return layer;
    }
    /// The round announcement on the layer, or null.
    static JN_NodeRoundAnimation* roundNode(engine::CCNode* layer)
    {
        engine::CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* round = dynamic_cast<JN_NodeRoundAnimation*>(static_cast<engine::CCNode*>(children->objectAtIndex(i))))
                return round;
        return nullptr;
    }
    static JN_Layer3v3MatchResult* resultWindow(engine::CCNode* layer)
    {
        engine::CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* window = dynamic_cast<JN_Layer3v3MatchResult*>(static_cast<engine::CCNode*>(children->objectAtIndex(i))))
                return window;
        return nullptr;
    }
    /// Whether the head icon at `position` of `row` shows as beaten.
    static bool beaten(JN_Node3v3BattleHeadNode* row, int position)
    {
        auto* icon = dynamic_cast<JN_3v3RoleIconUnit*>(row->getHolder(position)->getChildByTag(1));
        return icon && icon->getDeadNode()->isVisible();
    }
    static bool cellDead(JN_Layer3v3MatchResult* window, bool own, int i)
    {
        engine::CCNode* holder = own ? window->getSelfHolder(i) : window->getOtherHolder(i);
        auto* cell = dynamic_cast<JN_3v3MatchTeamMemberUnit*>(holder->getChildByTag(1));
        return cell && cell->getDeadNode()->isVisible() && !cell->getSurvivalNode()->isVisible();
    }
    /// Long frames: these tests follow the chain, not what is drawn.
    bool runTo(const std::string& phase) { return runUntil(phase, 4000, 1.0 / 20); }
    /// Steps long frames until the layer shows its result window (a chain
    /// with nothing to play shows it while the scene is built).
    bool runToResult(JN_GroupPvpFightScene* layer)
    {
        return undrawn([&] {
            for (int i = 0; i < 4000 && !resultWindow(layer); ++i) {
                ++frameNumber;
                frame(1.0 / 20);
            }
            return resultWindow(layer) != nullptr;
        });
    }
    int count(const std::string& phase) const
    {
        int n = 0;
        for (const std::string& line : trace) n += line.find(" " + phase) != std::string::npos;
        return n;
    }

    std::vector<Start> starts;
};

TEST_F(GroupFightTest, TheFirstOwnMemberWinningEveryFightEndsAfterFightThreeWithTheOpposingTeamBeaten)
{
    JN_GroupPvpFightScene* layer = play({1, 0, 0}, team("Foe", 3), team("Own", 3), outcome(1, 9, 4));
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ("sounds/music_boss.wav loop", audio.music.front()) << "entry 8, looping";
    JN_NodeRoundAnimation* round = roundNode(layer);
    ASSERT_NE(nullptr, round);
    ASSERT_NE(nullptr, round->getAnimationManager()->getRunningSequence());
    EXPECT_STREQ("fight1", round->getAnimationManager()->getRunningSequence()->getName());
    EXPECT_FALSE(layer->getUpTeamNode()->isVisible()) << "the head rows start hidden";

    ASSERT_TRUE(runToResult(layer));
    EXPECT_EQ((std::vector<Start>{{1, true, "Foe1", "Own1"}, {2, false, "Foe2", "Own1"}, {3, false, "Foe3", "Own1"}}),
              starts);
    EXPECT_EQ(3, count("over"));
    EXPECT_EQ(3, layer->getTopIndex());
    EXPECT_EQ(0, layer->getBottomIndex());
    EXPECT_EQ("sounds/battle_won.wav once", audio.music.back());
    JN_Layer3v3MatchResult* window = resultWindow(layer);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(20, window->getZOrder());
    EXPECT_NE(nullptr, ModalDimming::findDimming(window)) << "the battle and its buttons lie dimmed under the result";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cellDead(window, true, i)) << "own " << i;
        EXPECT_TRUE(cellDead(window, false, i)) << "other " << i;
        EXPECT_TRUE(beaten(layer->getTopRow(), i));
        EXPECT_FALSE(beaten(layer->getBottomRow(), i));
    }
    EXPECT_EQ(nullptr, dynamic_cast<JN_Layer3v3MatchReportResult*>(window));
    ASSERT_TRUE(runTo("delay-over"));
    EXPECT_TRUE(layer->getIsDelayOver());
}

TEST_F(GroupFightTest, ALostFirstFightSendsTheNextOwnMemberAndTheBeatenHeadsAreMarkedAfterEachFight)
{
    // Own 1 loses as the attacker; own 2 beats foe 1; foe 2 attacks and loses, as does foe 3.
    JN_GroupPvpFightScene* layer = play({0, 1, 0, 0}, team("Foe", 3), team("Own", 3), outcome(1, 9, 9));
    ASSERT_NE(nullptr, layer);
    ASSERT_TRUE(runTo("over"));
    for (int i = 0; i < 200 && layer->getRoundNumber() == 1; ++i) frame(1.0 / 20);
    EXPECT_EQ(1, layer->getBottomIndex());
    EXPECT_TRUE(layer->getBottomAttacks()) << "the side that lost attacks again";
    EXPECT_TRUE(beaten(layer->getBottomRow(), 0));
    EXPECT_FALSE(beaten(layer->getBottomRow(), 1));
    EXPECT_FALSE(beaten(layer->getTopRow(), 0));

    ASSERT_TRUE(runToResult(layer));
    EXPECT_EQ((std::vector<Start>{{1, true, "Foe1", "Own1"},
                                  {2, true, "Foe1", "Own2"},
                                  {3, false, "Foe2", "Own2"},
                                  {4, false, "Foe3", "Own2"}}),
              starts);
    EXPECT_EQ(3, layer->getTopIndex());
    EXPECT_EQ(1, layer->getBottomIndex());
}

TEST_F(GroupFightTest, EmptyTeamsMissingFightsAndShortListsGoToTheResultWithoutPlayingPastThem)
{
    const struct {
        const char* name;
        std::vector<int> results;
        int top, bottom;
        int fightsPlayed;
    } cases[] = {
            {"empty own team", {1, 1, 1}, 3, 0, 0},
            {"empty opposing team", {1, 1, 1}, 0, 3, 0},
            {"no fights", {}, 3, 3, 0},
            {"fewer fights than the teams allow", {0, 0}, 3, 3, 2},
            {"more fights than the teams allow", {1, 0, 0, 0, 0, 0, 0}, 3, 3, 3},
            {"teams of one", {0}, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        starts.clear();
        frameNumber = 0;
        JN_GroupPvpFightScene* layer = play(c.results, team("Foe", c.top), team("Own", c.bottom), nullptr);
        ASSERT_NE(nullptr, layer);
        ASSERT_TRUE(runToResult(layer));
        EXPECT_EQ(c.fightsPlayed, count("over"));
        JN_Layer3v3MatchResult* window = resultWindow(layer);
        ASSERT_NE(nullptr, window);
        EXPECT_NE(nullptr, dynamic_cast<JN_Layer3v3MatchReportResult*>(window)) << "a replay's window";
        EXPECT_NE(nullptr, ModalDimming::findDimming(window)) << "the replayed battle lies dimmed under it";
        director()->popScene();
        frame();
    }
}

TEST_F(GroupFightTest, ASkipFinishesTheFightAndTheChainGoesOnWhileASkipOfAFinishedFightIsIgnored)
{
    QD_RoleData::getInstance()->setLevel(1);  // no level or VIP condition
    JN_GroupPvpFightScene* layer = play({1, 0}, team("Foe", 2), team("Own", 2), outcome(1, 2, 1));
    ASSERT_NE(nullptr, layer);
    ASSERT_TRUE(runTo("enter"));
    layer->onMainMenuClick(nullptr);
    EXPECT_TRUE(seen("skip"));
    EXPECT_TRUE(layer->isOver());
    const int skips = count("skip");
    layer->onMainMenuClick(nullptr);
    EXPECT_EQ(skips, count("skip")) << "ignored while the fight is finished";
    ASSERT_TRUE(runToResult(layer));
    EXPECT_EQ(2, count("over"));
    EXPECT_EQ(2, layer->getTopIndex());
}

TEST_F(GroupFightTest, TheSkipShowsWhileAFightPlaysAndNotDuringTheNextRoundsAnnouncement)
{
    QD_RoleData::getInstance()->setLevel(20);
    JN_GroupPvpFightScene* layer = play({1, 0}, team("Foe", 2), team("Own", 2), outcome(1, 2, 1));
    ASSERT_NE(nullptr, layer);
    ASSERT_NE(nullptr, layer->getJumpNode());
    ASSERT_TRUE(runTo("start"));
    EXPECT_TRUE(layer->getJumpNode()->isVisible()) << "the first fight plays";
    // The second round's announcement: no fight to skip, no skip shown.
    const bool announced = undrawn([&] {
        for (int i = 0; i < 4000; ++i) {
            // The first fight is over, the next round's announcement shows,
            // and the second fight has not started.
            if (seen("over") && roundNode(layer) && count("start") == 1) return true;
            ++frameNumber;
            frame(1.0 / 20);
        }
        return false;
    });
    std::string phases;
    for (const std::string& line : trace) phases += line + "; ";
    ASSERT_TRUE(announced) << phases;
    EXPECT_FALSE(layer->getJumpNode()->isVisible()) << "shown during the announcement, a tap would do nothing";
    const bool started = undrawn([&] {
        for (int i = 0; i < 4000 && count("start") < 2; ++i) {
            ++frameNumber;
            frame(1.0 / 20);
        }
        return count("start") == 2;
    });
    ASSERT_TRUE(started);
    EXPECT_TRUE(layer->getJumpNode()->isVisible()) << "the second fight plays";
    const int skips = count("skip");
    layer->onMainMenuClick(nullptr);
    EXPECT_EQ(skips + 1, count("skip")) << "and its skip ends it";
}

TEST_F(GroupFightTest, AScenePushedOverTheFightAndPoppedAgainLeavesItToPlayOnToItsResult)
{
    // The round's heads open the opponent's team comparison, a scene pushed
    // over the fight, at any moment of it; closing it brings the fight back.
    for (const char* at : {"", "enter", "ready", "start"}) {
        SCOPED_TRACE(std::string("pushed at ") + (*at ? at : "the round's announcement"));
        trace.clear();
        starts.clear();
        frameNumber = 0;
        JN_GroupPvpFightScene* layer = play({1, 0, 0}, team("Foe", 3), team("Own", 3), outcome(1, 9, 4));
        ASSERT_NE(nullptr, layer);
        if (*at) {
            ASSERT_TRUE(runTo(at));
        }
        director()->pushScene(engine::CCScene::create());
        frame(1.0 / 20);
        frame(2.0);
        director()->popScene();
        frame(1.0 / 20);
        ASSERT_TRUE(runToResult(layer));
        EXPECT_EQ(3, count("over"));
        EXPECT_EQ(nullptr, roundNode(layer)) << "no round's announcement stays over the result";
        director()->popScene();
        frame();
    }
}

TEST_F(GroupFightTest, ATapOnTheFieldHidesBothHeadRowsAndTheNextShowsThem)
{
    JN_GroupPvpFightScene* layer = play({1, 0, 0}, team("Foe", 3), team("Own", 3), outcome(1, 2, 1));
    ASSERT_NE(nullptr, layer);
    ASSERT_TRUE(runUntil("start", 4000, 1.0 / 20));
    EXPECT_FALSE(layer->getDownTeamNode()->isVisible());
    tap(320, 480);
    EXPECT_TRUE(layer->getDownTeamNode()->isVisible());
    EXPECT_TRUE(layer->getUpTeamNode()->isVisible());
    tap(320, 480);
    EXPECT_FALSE(layer->getDownTeamNode()->isVisible());
    EXPECT_FALSE(layer->getUpTeamNode()->isVisible());
}

TEST_F(GroupFightTest, EachHeadRowCoversItsOwnRowOnlySoNeitherLiesOverTheOther)
{
    // The rows are windows of the battle made one after the other: each
    // covers its ground (600 x 150 round its holder), so the later one is
    // never taken for a window left over the earlier one.
    JN_GroupPvpFightScene* layer = play({1, 0, 0}, team("Foe", 3), team("Own", 3), outcome(1, 2, 1));
    ASSERT_NE(nullptr, layer);
    ASSERT_TRUE(runUntil("start", 4000, 1.0 / 20));
    tap(320, 480);
    struct Row {
        const char* what;
        JN_Node3v3BattleHeadNode* row;
        float middleY;
    };
    std::vector<engine::CCRect> boxes;
    for (const Row& r : {Row{"the opposing row", layer->getTopRow(), 820}, Row{"the own row", layer->getBottomRow(), 160}}) {
        ASSERT_NE(nullptr, r.row) << r.what;
        const engine::CCSize size = r.row->getContentSize();
        const engine::CCRect box =
                engine::CCRectApplyAffineTransform(engine::CCRect(0, 0, size.width, size.height), r.row->nodeToWorldTransform());
        EXPECT_FLOAT_EQ(20, box.getMinX()) << r.what;
        EXPECT_FLOAT_EQ(620, box.getMaxX()) << r.what;
        EXPECT_FLOAT_EQ(r.middleY - 75, box.getMinY()) << r.what;
        EXPECT_FLOAT_EQ(r.middleY + 75, box.getMaxY()) << r.what;
        boxes.push_back(box);
    }
    EXPECT_FALSE(boxes[0].intersectsRect(boxes[1]));
}

TEST_F(GroupFightTest, TheSpeedUpButtonShowsItsSelectedFrameOnlyWithTheStoredChoiceAndVipTwo)
{
    const struct {
        bool stored;
        int vip;
        bool selected;
    } cases[] = {{true, 2, true}, {true, 1, false}, {false, 2, false}};
    for (const auto& c : cases) {
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("speedup5", c.stored);
        QD_RoleData::getInstance()->setVipLevel(static_cast<uint8_t>(c.vip));
        JN_GroupPvpFightScene* layer = play({1}, team("Foe", 1), team("Own", 1), nullptr);
        ASSERT_NE(nullptr, layer);
        engine::CCMenuItemImage* item = layer->getSpeedUpItem();
        auto* normal = dynamic_cast<engine::CCSprite*>(item->getNormalImage());
        auto* wanted = dynamic_cast<engine::CCSprite*>(c.selected ? item->getSelectedImage() : item->getDisabledImage());
        ASSERT_NE(nullptr, normal);
        EXPECT_TRUE(normal->isFrameDisplayed(wanted->displayFrame())) << c.stored << " " << c.vip;
        director()->popScene();
        frame();
    }
}

TEST_F(GroupFightTest, TheResultWindowShowsTheRewardsAndItsReplayPlaysTheSameFightsAgain)
{
    JN_GroupPvpFightScene* layer = play({1, 0, 0}, team("Foe", 3), team("Own", 3), outcome(0, 9, 4));
    ASSERT_NE(nullptr, layer);
    ASSERT_TRUE(runToResult(layer));
    JN_Layer3v3MatchResult* window = resultWindow(layer);
    ASSERT_NE(nullptr, window);
    EXPECT_STREQ("lose", window->getAnimationManager()->getRunningSequence()->getName());
    EXPECT_STREQ("经验x12", window->getExpLabel()->getString());
    EXPECT_STREQ("金币x300", window->getCoinLabel()->getString());
    EXPECT_STREQ("积分x5", window->getScoreLabel()->getString());
    EXPECT_TRUE(window->getRankChangeNode()->isVisible());
    EXPECT_FALSE(window->getRankNoChangeNode()->isVisible());
    EXPECT_STREQ("4", window->getRankLabel()->getString());
    EXPECT_STREQ("300", window->getSelfPowerLabel()->getString());

    trace.clear();
    starts.clear();
    window->onReplayClicked(nullptr, 0);
    frame();
    EXPECT_EQ(nullptr, resultWindow(layer)) << "the window leaves";
    EXPECT_EQ(1, layer->getRoundNumber());
    EXPECT_EQ(0, layer->getTopIndex());
    ASSERT_TRUE(runToResult(layer));
    EXPECT_EQ(3u, starts.size()) << "the same three fights, with no request";
    EXPECT_EQ(3u, layer->getFightCount());

    JN_Layer3v3MatchResult* again = resultWindow(layer);
    ASSERT_NE(nullptr, again);
    again->onBackClicked(nullptr, 0);
    frame();
    EXPECT_EQ(scene, director()->getRunningScene());
    EXPECT_EQ("sounds/music_game.wav loop", audio.music.back());
}

TEST_F(GroupFightTest, TheReportWindowDecidesTheSidesFromTheMembersAndShowsNoReward)
{
    const struct {
        int ownDead;
        bool ownWon;
    } cases[] = {{2, true}, {3, false}};
    for (const auto& c : cases) {
        JN_Layer3v3MatchReportResult* window =
                JN_Layer3v3MatchReportResult::create(team("Own", 3, c.ownDead), team("Foe", 3), nullptr);
        ASSERT_NE(nullptr, window);
        scene->addChild(window);
        EXPECT_EQ(c.ownWon, window->getWin1()->isVisible());
        EXPECT_EQ(c.ownWon, window->getLose2()->isVisible());
        EXPECT_EQ(!c.ownWon, window->getWin2()->isVisible());
        EXPECT_EQ(!c.ownWon, window->getLose1()->isVisible());
        EXPECT_EQ(nullptr, window->getAnimationManager()->getRunningSequence());
    }
    JN_Layer3v3MatchResult* kept = JN_Layer3v3MatchResult::create(team("Own", 3), team("Foe", 3), outcome(1, 7, 7));
    ASSERT_NE(nullptr, kept);
    scene->addChild(kept);
    EXPECT_TRUE(kept->getRankNoChangeNode()->isVisible());
    EXPECT_FALSE(kept->getRankChangeNode()->isVisible());
    kept->setDeadIndex(1, -1);
    EXPECT_TRUE(cellDead(kept, true, 0));
    EXPECT_TRUE(cellDead(kept, true, 1));
    EXPECT_FALSE(cellDead(kept, true, 2));
    EXPECT_FALSE(cellDead(kept, false, 0));
}


// The first fight once it has started and a tap has shown both head rows,
// compared with a frame painted from the layout's rectangles and the
// generated art's colours: the field, each side's ground and caption, the
// opposing row at the top and the own row at the bottom. The heads, the row titles, the two fighters and the
// battle's own buttons and labels are masked and checked for being drawn.
TEST_F(GroupFightTest, TheScreenshotOfTheFirstFightWithBothHeadRowsShown)
{
    using namespace testsupport::layoutframe;
    const testsupport::Rgba8 kField{0x28, 0x38, 0x4c, 0xff};
    const testsupport::Rgba8 kOwnRow{0x1f, 0x3a, 0x2e, 0xc0};
    const testsupport::Rgba8 kOtherRow{0x3a, 0x1f, 0x24, 0xc0};
    const testsupport::Rgba8 kMask{255, 0, 255, 255};
    JN_GroupPvpFightScene* layer = play({1, 0, 0}, team("Foe", 3), team("Own", 3), nullptr);
    ASSERT_NE(nullptr, layer);
    ASSERT_TRUE(runTo("start"));
    tap(320, 480);
    ASSERT_TRUE(layer->getUpTeamNode()->isVisible());
    ASSERT_TRUE(layer->getDownTeamNode()->isVisible());
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".3v3-battle.png");

    // Each side stands on its own ground as on any battle field (600 x 366,
    // blue round (320, 263) under the own side, red round (320, 645) under
    // the opposing one), captioned 我方 and 对方 in the field's right margin.
    const testsupport::Rgba8 kOwnGround = overTexture(kField, {0x3a, 0x7a, 0xd8, 0x38});
    const testsupport::Rgba8 kOtherGround = overTexture(kField, {0xd8, 0x50, 0x3a, 0x38});
    const Box grounds[] = {{320, 263, 600, 366}, {320, 645, 600, 366}};
    const Box captions[] = {{591, 263, 44, 24}, {591, 645, 44, 24}};
    EXPECT_TRUE(hasInk(actual, captions[0], kOwnGround)) << "the own side says it is the player's";
    EXPECT_TRUE(hasInk(actual, captions[1], kOtherGround)) << "the opposing side says it is the other team's";
    // The rows: 600 x 150 at (320, 820) and (320, 160), clear of the skip and
    // speed-up buttons; heads at x 210, 330 and 450 (their order badges
    // reaching past the frame's right), their titles at x 70. The opposing
    // row lies over its side's ground up to 829, over the field above.
    const Box rows[] = {{320, 820, 600, 150}, {320, 160, 600, 150}};
    std::vector<Box> inked(std::begin(captions), std::end(captions));
    for (int y : {820, 160}) {
        for (int x : {210, 330, 450}) inked.push_back({x + 4, y + 5, 114, 140});
        inked.push_back({70, y, 60, 30});
    }
    // The fighters at positions 1 and -1 (cards at 0.75 round (160, 349) and
    // (160, 559)), with their bars and name plates.
    inked.push_back({160, 349, 150, 190});
    inked.push_back({160, 559, 150, 190});
    // The fighters' names, the skip and speed-up buttons and the detail mark.
    for (const Box& b : {Box{120, 40, 200, 40}, Box{120, 920, 200, 40}, Box{460, 46, 100, 66}, Box{560, 46, 100, 66},
                         Box{600, 918, 70, 40}})
        inked.push_back(b);
    // The dungeon level label (empty here).
    const std::vector<Box> masked = {{520, 920, 200, 40}};

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kField);
    paint(expected, grounds[0], 0, kOwnGround);
    paint(expected, grounds[1], 0, kOtherGround);
    paint(expected, Box{320, 787, 600, 84}, 0, overTexture(kOtherGround, kOtherRow));
    paint(expected, Box{320, 862, 600, 66}, 0, overTexture(kField, kOtherRow));
    paint(expected, rows[1], 0, overTexture(kOwnGround, kOwnRow));
    for (const Box& area : inked) EXPECT_TRUE(hasInk(actual, area, kField)) << area.cx << "," << area.cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& box : grounds) maskEdges(*f, box, 12, kMask);
        for (const Box& row : rows) maskEdges(*f, row, 12, kMask);
        for (const Box& area : inked) paint(*f, area, 0, kMask);
        for (const Box& area : masked) paint(*f, area, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
