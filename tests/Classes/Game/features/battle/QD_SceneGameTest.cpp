/*
 * Runs whole battles frame by frame and checks what the scene does with a decoded fight: entry,
 * order and spacing of rows, HP and SP, skipping, speed-up, boss damage, layout and the hand-over
 * to a result layer. A test pushes a layer with a written or worked fight and steps frames until a
 * named event stands in the trace; the events run enter, ready, lead-in rows, start, other rows,
 * over, result and delay-over. Rows go on the wire last first, so bodies here read backwards.
 * Tests that wait on events in more than one battle clear the trace in between.
 */
#include "features/battle/QD_SceneGame.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "BattleStage.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "model/battle/QD_Action.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "support/LogCapture.h"
#include "cocoa/CCAffineTransform.h"
#include "support/NodeBoxes.h"
#include "textures/CCTexture2D.h"

namespace {

using battletest::BattleStage;
using fighttest::BodyWriter;

class BattleScene : public BattleStage {
protected:
    std::string toastText()
    {
        // The toast hangs on the running scene, not on the battle layer, and is found by its tag.
        // With no toast up, or a node of another type under the tag, the text is empty.
        engine::CCScene* running = director()->getRunningScene();
        auto* toast = dynamic_cast<QD_MessageBox4*>(running->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    /// A fight from a body written by the test, kind 7.
    static sc_fight* fightOf(const BodyWriter& body, const char* bossMarks = nullptr, uint32_t kind = 7)
    {
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        QD_NetStructFight reader(1, 0, bossMarks, 0, 0, 0, 0);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        if (fight) fight->kind = kind;
        return fight;
    }
};

TEST_F(BattleScene, TheWorkedRecordEntersPlaysInOrderAndEndsWithTheRightState)
{
    QD_SceneGame* layer = pushFight(workedFight(7));
    ASSERT_NE(layer, nullptr);
    // The first argument is the position less one; the second is the side, 1 for the first and 0
    // for the other. Holders take the signed position instead, so (0, 0) is the fighter under
    // getHolder(-1).
    QD_NodeShow* mine = layer->getActorByindexAndType(0, 1);
    QD_NodeShow* theirs = layer->getActorByindexAndType(0, 0);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine->getParent(), layer->getHolder(1));
    EXPECT_EQ(theirs->getParent(), layer->getHolder(-1));
    EXPECT_FALSE(layer->getHolder(1)->isVisible()) << "hidden until its entry";
    EXPECT_EQ(audio.music.back(), "sounds/music_battle.wav loop");

    ASSERT_TRUE(runUntil("ready"));
    EXPECT_TRUE(layer->getHolder(1)->isVisible());
    EXPECT_TRUE(layer->getHolder(-1)->isVisible());
    EXPECT_NE(layer->getHolder(-1)->getChildByTag(QD_ActionManager::kAngryTag), nullptr) << "SP 100 enters angry";
    EXPECT_EQ(layer->getHolder(1)->getChildByTag(QD_ActionManager::kAngryTag), nullptr);

    ASSERT_TRUE(runUntil("over"));
    std::vector<std::string> rows;
    // Cutting a line from " row " onwards drops what stands before it and leaves position and
    // action id, so the check covers order and content and does not depend on timing.
    for (const std::string& line : trace)
        if (line.find(" row ") != std::string::npos) rows.push_back(line.substr(line.find(" row ")));
    EXPECT_EQ(rows, (std::vector<std::string>{" row 1 2", " row -1 3", " row -1 3"}));
    EXPECT_EQ(theirs->getFighter()->hp, 0);
    EXPECT_TRUE(theirs->getActionPlayer()->isDead());
    EXPECT_FLOAT_EQ(theirs->getHpBar()->getPercentage(), 0);
    EXPECT_FALSE(theirs->getCardVisible()->isVisible());
    EXPECT_EQ(mine->getFighter()->sp, 75);
    EXPECT_EQ(mine->getFighter()->hp, 500);

    ASSERT_TRUE(runUntil("result"));
    EXPECT_EQ(audio.music.back(), "sounds/battle_won.wav once");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    ASSERT_TRUE(runUntil("delay-over"));
    EXPECT_TRUE(layer->getIsDelayOver());
    EXPECT_EQ(frameOf("delay-over") - frameOf("result"), 120) << "2.0 s at 60 frames per second";
}

TEST_F(BattleScene, TheSameSeedPlaysTheSameWayEveryTime)
{
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        // The random seed, the clock, the trace and the frame counter all go back to their start
        // before each run. A leftover in one of them could shift the second trace and look like a
        // difference in play.
        std::srand(11);
        resetClock();
        trace.clear();
        frameNumber = 0;
        QD_SceneGame* layer = pushFight(workedFight(7));
        ASSERT_TRUE(runUntil("delay-over"));
        QD_NodeShow* theirs = layer->getActorByindexAndType(0, 0);
        trace.push_back("hp " + std::to_string(theirs->getFighter()->hp));
        if (run == 0) first = trace;
        director()->popScene();
        frame();
    }
    EXPECT_EQ(trace, first);
}

TEST_F(BattleScene, SpeedUpHalvesThePausesAndTheScaleComesBack)
{
    // Six attacks: five pauses of 0.9 s between rows of type 2.
    auto sixAttacks = [] {
        // Loop index 5 is written last and plays first, so position 1 opens and the two sides
        // alternate. Each row takes 10 HP from its own actor, three rows a side, which leaves both
        // at 970 of 1000 and keeps a death from changing the timing.
        BodyWriter body;
        body.u16(2).fighter(1, 1, 1, 1000, 1000, 0, 1).fighter(2, 1, -1, 1000, 1000, 0, 1).u16(6);
        for (int i = 0; i < 6; ++i) body.action(i % 2 ? 1 : -1, 2, 1, {static_cast<int8_t>(i % 2 ? -1 : 1)}, 0, -10, 0);
        body.u8(1);
        return fightOf(body);
    };
    pushFight(sixAttacks());
    ASSERT_TRUE(runUntil("over"));
    const int normal = frameOf("over") - frameOf("start");
    director()->popScene();
    frame();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "restored on exit";

    // Both the VIP level and the stored switch have to be in place before the layer is pushed,
    // because the doubled scale is expected straight away.
    QD_RoleData::getInstance()->setVipLevel(2);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("speedup5", true);
    trace.clear();
    frameNumber = 0;
    QD_SceneGame* layer = pushFight(sixAttacks());
    EXPECT_FLOAT_EQ(timeScale(), 2.0f);
    auto* selected = static_cast<engine::CCSprite*>(layer->getSpeedUpItem()->getSelectedImage());
    auto* normalImage = static_cast<engine::CCSprite*>(layer->getSpeedUpItem()->getNormalImage());
    EXPECT_TRUE(normalImage->getTextureRect().equals(selected->getTextureRect()))
        << "the button shows its selected frame";
    ASSERT_TRUE(runUntil("over"));
    const int fast = frameOf("over") - frameOf("start");
    // Five pauses of 0.9 s are 270 frames at 60 a second, so a normal run must take longer than
    // that. The fast run may miss half of it by 5 percent of the normal length, which leaves room
    // for pauses that end on whole frames.
    EXPECT_GT(normal, 270);
    EXPECT_NEAR(fast, normal / 2.0, normal * 0.05) << "normal " << normal << ", fast " << fast;
    ASSERT_TRUE(runUntil("result"));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "back to 1.0 at the end";
}

TEST_F(BattleScene, SpeedUpNeedsVipTwo)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("speedup5", true);
    QD_RoleData::getInstance()->setVipLevel(1);
    QD_SceneGame* layer = pushFight(workedFight(7));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "a stored switch does nothing below VIP 2";
    // The refused click shows the toast and leaves the stored switch alone; that is why the first
    // click at VIP 2 turns it off rather than on.
    layer->onSpeedUpClick(nullptr);
    EXPECT_EQ(toastText(), "主人，充值成为VIP2就可以加速战斗哦~~~");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    QD_RoleData::getInstance()->setVipLevel(2);
    layer->onSpeedUpClick(nullptr);  // stored true -> now off
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    layer->onSpeedUpClick(nullptr);
    EXPECT_FLOAT_EQ(timeScale(), 2.0f);
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("speedup5"));
    director()->popScene();
    frame();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(BattleScene, SkipRulesAndASkipAppliesEveryRemainingRowOnce)
{
    // Each case meets one refusal. Kind 1 with no earlier score is refused even at level 30 and
    // VIP 5. Kind 7 is not stopped by a score of 0 but fails at level 14 with VIP 1, and kind 1
    // with a best score of 2 gets past the first rule and fails on the second.
    struct Case {
        uint32_t kind;
        int bestScore;
        int level;
        int vip;
        const char* toast;
    };
    for (const Case& c : {Case{1, 0, 30, 5, "训练师，当前战况不明，不能跳过战斗。"},
                          Case{7, 0, 14, 1, "训练师15级或VIP2级以上才可以跳过战斗！"},
                          Case{1, 2, 14, 1, "训练师15级或VIP2级以上才可以跳过战斗！"}}) {
        QD_RoleData::getInstance()->setLevel(c.level);
        QD_RoleData::getInstance()->setVipLevel(c.vip);
        p_reward* reward = nullptr;
        sc_fight* fight = workedFight(c.kind, &reward);
        reward->bestScoreBefore = c.bestScore;
        QD_SceneGame* layer = push(QD_SceneGame::scene(fight, reward, 7, nullptr, false));
        layer->onMainMenuClick(nullptr);
        EXPECT_FALSE(layer->isOver()) << c.kind << " " << c.level;
        EXPECT_EQ(toastText(), c.toast);
        director()->popScene();
        frame();
    }

    // VIP is still 1 from the last case, so level 15 on its own is what allows this skip.
    QD_RoleData::getInstance()->setLevel(15);
    trace.clear();
    QD_SceneGame* layer = pushFight(workedFight(7));
    // The skip lands while the fighters are still entering, so no row has been played and the skip
    // has to apply all of them at once. The states are checked straight after the click, with no
    // frame in between.
    runUntil("enter");
    layer->onMainMenuClick(nullptr);
    ASSERT_TRUE(layer->isOver());
    QD_NodeShow* theirs = layer->getActorByindexAndType(0, 0);
    QD_NodeShow* mine = layer->getActorByindexAndType(0, 1);
    EXPECT_EQ(theirs->getFighter()->hp, 0) << "HP kept at 0";
    EXPECT_TRUE(theirs->getActionPlayer()->isDead());
    EXPECT_EQ(mine->getFighter()->sp, 75);
    EXPECT_EQ(layer->getHolder(-1)->getChildByTag(QD_ActionManager::kAngryTag), nullptr);
    EXPECT_EQ(layer->getHolder(-1)->getChildByTag(QD_ActionManager::kReelTag), nullptr);
    ASSERT_TRUE(runUntil("result"));
    EXPECT_NEAR(frameOf("result") - frameOf("over"), 60, 1) << "1.0 s after the end";
}

TEST_F(BattleScene, AReviveRowHandedOverOnSkipHealsOnce)
{
    BodyWriter body;
    body.u16(2).fighter(1, 1, 1, 100, 100, 0, 1).fighter(2, 1, -1, 100, 100, 0, 1);
    // Wire order is the reverse of play: death, then revival +30.
    body.u16(2).action(-1, 9, 0, {}, 0, 30, 0).action(-1, 3, 0, {}, 0, -100, kFightFlagDeath).u8(1);
    QD_RoleData::getInstance()->setLevel(30);
    QD_SceneGame* layer = pushFight(fightOf(body));
    layer->onMainMenuClick(nullptr);
    // Applied once, the revival takes the HP from 100 to 0 to 30; counted twice it would end at
    // 60.
    QD_NodeShow* theirs = layer->getActorByindexAndType(0, 0);
    EXPECT_EQ(theirs->getFighter()->hp, 30);
    EXPECT_FALSE(theirs->getActionPlayer()->isDead());
}

TEST_F(BattleScene, BossMarksBossHoldersAndBossDamage)
{
    BodyWriter body;
    body.u16(3).fighter(1, 1, 1, 100, 100, 0, 1).fighter(2, 1, -1, 500, 500, 0, 1).fighter(3, 1, -2, 300, 300, 0, 1);
    body.u16(2).action(-2, 3, 0, {}, 0, -200, 0).action(-1, 3, 0, {}, 0, -600, kFightFlagDeath).u8(1);
    QD_RoleData::getInstance()->setLevel(30);
    // The marks are read by place: the leading 1 makes position -1 a boss, which stands in a boss
    // holder at scale 1.2, while position -2 keeps its ordinary holder.
    QD_SceneGame* layer = push(QD_SceneGame::scene(fightOf(body, "100000", 4), 1, 2));
    EXPECT_EQ(audio.music.back(), "sounds/music_boss.wav loop");
    QD_NodeShow* boss = layer->getActorByindexAndType(0, 0);
    EXPECT_EQ(boss->getParent(), layer->getBossHolder(1));
    EXPECT_TRUE(boss->getBoss());
    EXPECT_FLOAT_EQ(boss->getScale(), 1.2f);
    EXPECT_EQ(layer->getActorByindexAndType(1, 0)->getParent(), layer->getHolder(-2));
    layer->onMainMenuClick(nullptr);
    // The damage counts HP really lost, and not just by the marked enemy. The 600 against an HP of
    // 500 counts as 500, and the 200 on position -2 brings it to 700.
    EXPECT_EQ(layer->getBossDamage(), 700);
}

/// The size of the game's card quality frames (one size for every star),
/// from the generated art's description.
engine::CCSize gameCardFrameSize()
{
    std::ifstream in(std::string(CLIENT_SOURCE_RESOURCES) + "/images/widgets.json");
    Json::Value art;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!Json::parseFromStream(builder, in, &art, &errors)) return {};
    for (const Json::Value& sheet : art["sheets"])
        for (const Json::Value& frame : sheet["frames"])
            if (frame["name"].asString() == "card_frame_0.png")
                return engine::CCSize(frame["size"][0].asFloat(), frame["size"][1].asFloat());
    return {};
}

// Six enemies, once as ordinary fighters and once all marked as bosses (drawn
// larger): every card's frame stands inside the enemy side's ground.
TEST_F(BattleScene, EveryEnemyCardStandsInsideTheEnemyGround)
{
    const engine::CCSize frame = gameCardFrameSize();
    ASSERT_GT(frame.height, 100.f);
    for (const char* marks : {"000000", "111111"}) {
        SCOPED_TRACE(marks);
        BodyWriter body;
        body.u16(7).fighter(1, 1, 1, 100, 100, 0, 1);
        for (int p = 1; p <= 6; ++p) body.fighter(10 + p, 1, static_cast<int8_t>(-p), 100, 100, 0, 1);
        body.u16(0).u8(1);
        QD_SceneGame* layer = push(QD_SceneGame::scene(fightOf(body, marks, 4), 1, 2));
        ASSERT_NE(layer, nullptr);
        // The enemy ground: the upper of the field's two framed grounds.
        engine::CCNode* ground = testsupport::findNode(layer, [](engine::CCNode* n) {
            return dynamic_cast<engine::extension::CCScale9Sprite*>(n) && testsupport::worldBox(n).getMinY() > 400;
        });
        ASSERT_NE(ground, nullptr);
        const engine::CCRect zone = testsupport::worldBox(ground);
        for (int i = 0; i < 6; ++i) {
            QD_NodeShow* card = layer->getActorByindexAndType(i, 0);
            ASSERT_NE(card, nullptr) << i;
            // The card as the game draws it: its quality frame in the
            // game's art, centred where the star frame stands.
            engine::CCSprite* star = card->getStarFrame();
            // The star frame's position is in its parent's space, so the rectangle is built there
            // from the art's size and then taken to the world. The parent's transform carries the
            // larger scale of a boss card; the size of the sprite loaded in the test is not used.
            const engine::CCPoint at = star->getPosition();
            const engine::CCRect drawn = engine::CCRectApplyAffineTransform(
                engine::CCRect(at.x - frame.width / 2, at.y - frame.height / 2, frame.width, frame.height),
                star->getParent()->nodeToWorldTransform());
            EXPECT_GE(testsupport::marginInside(drawn, zone), 4.f) << "enemy " << i + 1;
        }
    }
}

// 加速 and 跳过 stand below the player's ground, clear of its frame.
TEST_F(BattleScene, SpeedUpAndSkipStandClearOfThePlayersGround)
{
    BodyWriter body;
    body.u16(2).fighter(1, 1, 1, 100, 100, 0, 1).fighter(2, 1, -1, 100, 100, 0, 1).u16(0).u8(1);
    QD_SceneGame* layer = push(QD_SceneGame::scene(fightOf(body, "000000", 4), 1, 2));
    ASSERT_NE(layer, nullptr);
    engine::CCNode* ground = testsupport::findNode(layer, [](engine::CCNode* n) {
        return dynamic_cast<engine::extension::CCScale9Sprite*>(n) && testsupport::worldBox(n).getMinY() < 400;
    });
    ASSERT_NE(ground, nullptr);
    const float floor = testsupport::worldBox(ground).getMinY();
    engine::CCNode* skip = testsupport::findNode(layer->getJumpNode(), [](engine::CCNode* n) {
        return dynamic_cast<engine::CCMenuItem*>(n) != nullptr;
    });
    ASSERT_NE(skip, nullptr);
    for (engine::CCNode* button : {static_cast<engine::CCNode*>(layer->getSpeedUpItem()), skip})
        EXPECT_GE(testsupport::gapBelow(testsupport::worldBox(button), testsupport::worldBox(ground)), 8.f)
                << "a button's top at " << testsupport::worldBox(button).getMaxY() << ", the ground from " << floor;
}

TEST_F(BattleScene, BossFightsOfTheLargestHpKeepHpAndDamageInRange)
{
    // Six enemies of HP 0x7FFFFFFF under a uint32 maximum: their sum passes
    // the int32 range, and a heal past 0x7FFFFFFF must not wrap negative.
    constexpr int32_t kMax = INT32_MAX;
    struct Row {
        int8_t position;
        int32_t hp;
        uint8_t flags;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;  // in play order
        std::vector<int32_t> hpAfter;
        int damage;
    };
    const Row kill1{-1, INT32_MIN, kFightFlagDeath};
    // Six HP of 2147483647 add up to 12884901882, far past int32, so the total damage is expected
    // to stop at INT32_MAX. A killing blow of INT32_MIN counts as the 2147483647 HP the fighter
    // had. The heal leaves HP where it was and adds no damage.
    const std::vector<Case> cases = {
        {"one killed", {kill1}, {0, kMax, kMax, kMax, kMax, kMax}, kMax},
        {"a heal past the HP", {{-2, kMax, 0}}, {kMax, kMax, kMax, kMax, kMax, kMax}, 0},
        {"all six killed",
         {kill1, {-2, INT32_MIN, kFightFlagDeath}, {-3, INT32_MIN, kFightFlagDeath}, {-4, INT32_MIN, kFightFlagDeath},
          {-5, INT32_MIN, kFightFlagDeath}, {-6, INT32_MIN, kFightFlagDeath}},
         {0, 0, 0, 0, 0, 0},
         kMax},
    };
    QD_RoleData::getInstance()->setLevel(30);
    for (const Case& c : cases) {
        for (bool skipped : {false, true}) {
            BodyWriter body;
            body.u16(7).fighter(1, 1, 1, 100, 100, 0, 1);
            // The maximum of 0xFFFFFFFF is above what an int32 HP can hold, so the heal has to be
            // limited by the type's range and not by the fighter's maximum.
            for (int p = 1; p <= 6; ++p) body.fighter(1 + p, 1, static_cast<int8_t>(-p), 0x7FFFFFFF, 0xFFFFFFFF, 0, 1);
            body.u16(static_cast<uint16_t>(c.rows.size()));
            for (auto row = c.rows.rbegin(); row != c.rows.rend(); ++row)
                body.action(row->position, 3, 1, {1}, 0, row->hp, row->flags);
            body.u8(1);
            trace.clear();
            QD_SceneGame* layer = push(QD_SceneGame::scene(fightOf(body, "111111", 4), 1, 2));
            ASSERT_NE(layer, nullptr);
            if (skipped) layer->onMainMenuClick(nullptr);
            ASSERT_TRUE(runUntil("over")) << c.name;
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(layer->getActorByindexAndType(i, 0)->getFighter()->hp, c.hpAfter[static_cast<size_t>(i)])
                    << c.name << (skipped ? " skipped" : " played") << ", enemy " << i + 1;
            EXPECT_EQ(layer->getBossDamage(), c.damage) << c.name << (skipped ? " skipped" : " played");
            director()->popScene();
            frame();
        }
    }
}

TEST_F(BattleScene, ResultLayersByKindAndKindsWithoutOneEmptyTheLayer)
{
    int made = 0;
    engine::CCNode* result = nullptr;
    QD_SceneGame::registerResultLayer(7, [&](QD_SceneGame*) {
        ++made;
        result = engine::CCNode::create();
        return result;
    });
    QD_RoleData::getInstance()->setLevel(30);
    for (uint32_t kind : {7u, 0u, 11u}) {
        trace.clear();
        // A fresh capture in each pass keeps the message of kind 0 from satisfying the check for
        // kind 11, and it has to exist before the battle runs to its result.
        testsupport::LogCapture log;
        QD_SceneGame* layer = pushFight(workedFight(kind));
        layer->onMainMenuClick(nullptr);
        ASSERT_TRUE(runUntil("result")) << kind;
        if (kind == 7) {
            EXPECT_EQ(made, 1);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->getParent(), layer);
            EXPECT_EQ(result->getZOrder(), 20);
        } else {
            EXPECT_EQ(layer->getChildrenCount(), 0u) << kind;
            EXPECT_TRUE(log.contains("without a result layer")) << kind;
        }
        director()->popScene();
        frame();
    }
}

TEST_F(BattleScene, AFightWithoutActionsEndsOneSecondAfterReady)
{
    BodyWriter body;
    body.u16(1).fighter(1, 1, 1, 100, 100, 0, 1).u16(0).u8(1);
    pushFight(fightOf(body));
    ASSERT_TRUE(runUntil("result"));
    // The end is expected 30 frames after ready, for the 0.5 s timeline, and the result 60 frames
    // later, for the 1.0 s wait. With no rows at all, playback must still reach its end by itself.
    EXPECT_NEAR(frameOf("over"), frameOf("ready") + 30, 1) << "the 0.5 s ready timeline";
    EXPECT_NEAR(frameOf("result") - frameOf("over"), 60, 1);
}

TEST_F(BattleScene, HostileRowsAndFightersNeverStallPlayback)
{
    BodyWriter body;
    // Places run from 1 to 6 on either side, so 0, 7 and -128 cannot be used; -128 also has no
    // positive counterpart in an int8. Of the two fighters at position 1 the first one stays,
    // which the id check below relies on.
    body.u16(6)
        .fighter(1, 1, 1, 100, 0, static_cast<uint32_t>(-30), 1)  // max HP 0, negative SP
        .fighter(2, 1, 1, 100, 100, 0, 1)                        // duplicate position
        .fighter(3, 1, 0, 100, 100, 0, 1)
        .fighter(4, 1, 7, 100, 100, 0, 1)
        .fighter(5, 1, -128, 100, 100, 0, 1)
        .fighter(6, 1, -3, 100, 100, 0, 1);
    // From the bottom up this is the play order: lead-in 200 comes first and the row without a
    // fighter at 4 last. Eight targets are more than a side has places, and here they all name one
    // fighter.
    body.u16(6)
        .action(4, 2, 1, {-3}, 0, -5, 0)    // no fighter at 4
        .action(-3, 250, 0, {}, 5, -20, 0)  // unknown id
        .action(1, 2, 8, {-3, -3, -3, -3, -3, -3, -3, -3}, 0, 0, 0)
        .action(0, 3, 0, {}, 0, 0, 0)
        .action(-6, 3, 0, {}, 0, 0, 0)
        .action(-3, 200, 0, {}, 0, 0, 0)  // lead-in (id above 100)
        .u8(0);
    testsupport::LogCapture log;
    QD_SceneGame* layer = pushFight(fightOf(body));
    EXPECT_TRUE(log.contains("cannot be placed"));
    EXPECT_TRUE(log.contains("second fighter at position 1"));
    EXPECT_EQ(layer->getActorByindexAndType(0, 1)->getFighter()->id, 1u);
    EXPECT_FLOAT_EQ(layer->getActorByindexAndType(0, 1)->getHpBar()->getPercentage(), 0) << "max HP 0";
    ASSERT_TRUE(runUntil("delay-over", 1200));
    EXPECT_EQ(layer->getActorByindexAndType(2, 0)->getFighter()->hp, 80) << "the unknown id's HP applies";
    EXPECT_EQ(layer->getActorByindexAndType(2, 0)->getFighter()->sp, 5);
}

TEST_F(BattleScene, TheBackgroundTakesAFrameOrAnImageFile)
{
    p_reward* reward = nullptr;
    sc_fight* fight = workedFight(1, &reward);
    QD_SceneGame* layer = push(QD_SceneGame::scene(fight, reward, 7, "images/battle/battle.png", false));
    EXPECT_NE(layer->getBackgroundSprite()->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(layer->getBackgroundSprite()->getContentSize().width,
                    layer->getBackgroundSprite()->getTexture()->getContentSize().width);
    // A name is accepted either as an image file or as a frame in the cache. One that is neither
    // leaves the last background, so the width stays at the 80 of the frame set here.
    layer->setBackground("speed_on.png");
    EXPECT_FLOAT_EQ(layer->getBackgroundSprite()->getContentSize().width, 80) << "a frame of the battle sheet";
    layer->setBackground("no_such_thing.png");
    EXPECT_FLOAT_EQ(layer->getBackgroundSprite()->getContentSize().width, 80) << "nothing changes";
}

}  // namespace

namespace {

class BattlePauses : public battletest::BattleStage {};

TEST_F(BattlePauses, LeadInRowsPlayBeforeStartAndTypesOutsideTheTableArePauseZero)
{
    // One pair lies inside the table with 0.5 s. The other three carry an index of 20, -1 or 1000
    // and a pause of 9 s, which would stand out at once if such a row were stored and read back.
    writable.write("Res/xml/actiontime.xml",
                   "<t><actiontime actionType1=\"2\" actionType2=\"2\" time=\"0.5\"/>"
                   "<actiontime actionType1=\"20\" actionType2=\"2\" time=\"9\"/>"
                   "<actiontime actionType1=\"-1\" actionType2=\"2\" time=\"9\"/>"
                   "<actiontime actionType1=\"2\" actionType2=\"1000\" time=\"9\"/></t>");
    writable.write("Res/xml/action/action.xml",
                   "<r><action actionID=\"0\" actionName=\"idle\" actionType=\"0\"/>"
                   "<action actionID=\"101\" actionName=\"skill\" actionType=\"2\"/>"
                   "<action actionID=\"2\" actionName=\"attack\" actionType=\"2\"/>"
                   "<action actionID=\"3\" actionName=\"hurt\" actionType=\"1000\"/>"
                   "<action actionID=\"4\" actionName=\"hurt\" actionType=\"-1\"/></r>");
    engine::CCFileUtils::purgeFileUtils();
    // The action data keeps what it has read, so it is destroyed after the files are written and
    // before the scene asks for it.
    QD_ActionData::destroyInstance();
    fighttest::BodyWriter body;
    body.u16(2).fighter(1, 1, 1, 100, 100, 0, 1).fighter(2, 1, -1, 100, 100, 0, 1);
    // Play order: lead-ins 0 and 101, then 2, 2, 3 (type 1000), 4 (type -1), 2.
    body.u16(7)
        .action(1, 2, 0, {}, 0, 0, 0)
        .action(1, 4, 0, {}, 0, 0, 0)
        .action(1, 3, 0, {}, 0, 0, 0)
        .action(1, 2, 0, {}, 0, 0, 0)
        .action(1, 2, 0, {}, 0, 0, 0)
        .action(-1, 101, 0, {}, 0, 0, 0)
        .action(1, 0, 0, {}, 0, 0, 0)
        .u8(1);
    SerBuffer buffer = fighttest::bufferOf(body.bytes);
    QD_NetStructFight reader;
    sc_fight* fight = reader.sc_fight_request(&buffer);
    ASSERT_NE(fight, nullptr);
    fight->kind = 7;
    QD_SceneGame* layer = pushFight(fight);
    EXPECT_FLOAT_EQ(layer->pauseBetween(2, 2), 0.5f);
    EXPECT_FLOAT_EQ(layer->pauseBetween(20, 2), 0.0f);
    EXPECT_FLOAT_EQ(layer->pauseBetween(-1, 2), 0.0f);
    EXPECT_FLOAT_EQ(layer->pauseBetween(2, 1000), 0.0f);
    ASSERT_TRUE(runUntil("over"));
    std::vector<std::string> order;
    for (const std::string& line : trace) {
        const std::size_t space = line.find(' ');
        // A line loses its first word, which varies with timing, and the fighters' entries are
        // left out, so what remains is the order of ready, start, over and the rows between them.
        if (line.find(" enter") == std::string::npos) order.push_back(line.substr(space + 1));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ready", "row 1 0", "row -1 101", "start", "row 1 2", "row 1 2",
                                               "row 1 3", "row 1 4", "row 1 2", "over"}));
    // 0.5 s between the two attacks (30 frames and the one that passes it),
    // then no pause before the row of type 1000 beyond the frames that step it.
    EXPECT_NEAR(frameOf("row 1 3") - frameOf("row 1 2"), 33, 1);
    // Types 1000 and -1 follow each other here with no pause, one to three frames apart; the 0.5 s
    // pause of a known pair would take 30 frames or more.
    EXPECT_NEAR(frameOf("row 1 4") - frameOf("row 1 3"), 2, 1);
}

}  // namespace

namespace {

class RandomFights : public battletest::BattleStage {};

/// Seeded random fights with any positions, ids, target counts and flags:
/// each must reach the end of playback within a frame budget.
TEST_F(RandomFights, EveryDecodableFightEndsWithinItsBudget)
{
    // A fixed start value gives the same sequence of draws in each run. The state wraps at 32
    // bits, which is defined for unsigned values, and the shift drops the low bits, whose period
    // is short in a generator of this form. The bound must not be 0.
    uint32_t state = 12345u;
    auto next = [&state](uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    const uint8_t ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 101, 200, 250};
    for (int fightNumber = 0; fightNumber < 4; ++fightNumber) {
        fighttest::BodyWriter body;
        const int fighters = 1 + static_cast<int>(next(10));
        body.u16(static_cast<uint16_t>(fighters));
        // Positions run from -8 to 8, so 0, 7 and 8 turn up as well as real places. About a third
        // of the fighters get a maximum HP of 0, and an SP draw below 100 wraps to a large
        // unsigned value that stands for a negative one, as 30 gives -70.
        for (int i = 0; i < fighters; ++i)
            body.fighter(i, static_cast<uint16_t>(next(3000)), static_cast<int8_t>(static_cast<int>(next(17)) - 8),
                         next(2000), next(3) == 0 ? 0 : 1 + next(2000), next(400) - 100,
                         static_cast<int8_t>(next(256)));
        const int rows = static_cast<int>(next(25));
        body.u16(static_cast<uint16_t>(rows));
        for (int i = 0; i < rows; ++i) {
            // Up to eight targets are drawn, some of them at no place, but the count written
            // equals the list's length, so the body still decodes.
            std::vector<int8_t> targets(next(9));
            for (int8_t& t : targets) t = static_cast<int8_t>(static_cast<int>(next(17)) - 8);
            body.action(static_cast<int8_t>(static_cast<int>(next(17)) - 8), ids[next(sizeof ids)],
                        static_cast<uint16_t>(targets.size()), targets, static_cast<int8_t>(next(256)),
                        static_cast<int32_t>(next(4000)) - 2000, static_cast<uint8_t>(next(256)));
        }
        body.u8(static_cast<uint8_t>(next(3)));
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        QD_NetStructFight reader(1, 0, next(2) ? "101010" : nullptr, 0, 0, 0, 0);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        ASSERT_NE(fight, nullptr) << fightNumber;
        fight->kind = 7;
        trace.clear();
        frameNumber = 0;
        pushFight(fight);
        // The budget is 3600 frames, one minute at 60 a second; an endless wait shows up as a
        // failure naming the fight.
        EXPECT_TRUE(runUntil("result", 60 * 60)) << "fight " << fightNumber << " stalled";
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        director()->popScene();
        frame();
    }
}

TEST_F(RandomFights, ATapDuringPlaySwapsDetailsAndIndicators)
{
    QD_SceneGame* layer = pushFight(workedFight(7));
    ASSERT_TRUE(runUntil("start"));
    QD_NodeShow* mine = layer->getActorByindexAndType(0, 1);
    EXPECT_FALSE(mine->isDetailShow()) << "details hidden from the start";
    EXPECT_TRUE(layer->isTouchEnabled());
    tap(10, 10);
    EXPECT_TRUE(mine->isDetailShow());
    tap(10, 10);
    EXPECT_FALSE(mine->isDetailShow());
}

}  // namespace

namespace {

// A layer that plays two records one after the other, as a chained match
// does: it owns both and clears the base's current record before the base's
// destructor runs.
class TwoRecordLayer : public QD_SceneGame {
public:
    static TwoRecordLayer* create(sc_fight* first, sc_fight* second)
    {
        auto* layer = new TwoRecordLayer();
        // The second record is handed over before init, so that a failed init, which ends in the
        // destructor through release, still frees it.
        layer->m_pSecond = second;
        if (!layer->init(first)) {
            layer->release();
            return nullptr;
        }
        layer->m_pFirst = first;
        layer->autorelease();
        return layer;
    }
    ~TwoRecordLayer() override
    {
        // By now m_pFight may point at one of the two records freed below. The base's destructor
        // runs after this body and must not find a record that is already gone.
        m_pFight = nullptr;
        releaseFightData(m_pFirst);
        releaseFightData(m_pSecond);
    }
    void delayOver() override
    {
        // The first end starts the second record: the record is set, then its fighters are loaded,
        // then the entry tick is scheduled every 0.2 s. The second end is merely counted, which
        // stops the chain.
        ++m_nEnded;
        if (m_nEnded == 1) {
            startFurtherRecord(m_pSecond);
            loadArmy();
            schedule(static_cast<engine::ScheduleSelector>(&TwoRecordLayer::tickInEnter), 0.2f);
        }
    }
    int ended() const { return m_nEnded; }
    sc_fight* second() const { return m_pSecond; }

private:
    sc_fight* m_pFirst = nullptr;
    sc_fight* m_pSecond = nullptr;
    int m_nEnded = 0;
};

TEST_F(BattleScene, AFurtherRecordOnTheSameLayerPlaysFromItsFirstRowWithItsOwnFighters)
{
    // The second record: one fighter each at positions 2 and -3, two rows.
    BodyWriter body;
    // The new fighters avoid position 1, which the first record uses, so a fighter left over from
    // it would be seen there.
    body.u16(2).fighter(1, 1, 2, 800, 800, 0, 1).fighter(2, 1, -3, 300, 300, 0, 1).u16(2);
    body.action(2, 2, 1, {-3}, 0, -100, 0).action(-3, 2, 1, {2}, 0, -50, 0).u8(0);
    sc_fight* second = fightOf(body);
    ASSERT_NE(second, nullptr);
    auto* layer = TwoRecordLayer::create(workedFight(7), second);
    ASSERT_NE(layer, nullptr);
    engine::CCScene* battle = engine::CCScene::create();
    battle->addChild(layer);
    push(battle);

    ASSERT_TRUE(runUntil("over"));
    // From over it takes 1.0 s to the result and 2.0 s more to the end of the delay, 180 frames in
    // all, so 200 are enough. The loop stops in the very frame of the change, so the checks below
    // see the new record before its play begins.
    for (int i = 0; i < 200 && layer->ended() == 0; ++i) frame();
    ASSERT_EQ(1, layer->ended());
    EXPECT_EQ(second, layer->getFight());
    EXPECT_FALSE(layer->isOver()) << "the finished flag is cleared for the new record";
    EXPECT_FALSE(layer->getIsDelayOver());
    EXPECT_EQ(second->actions, layer->getCurrentAction()) << "playback starts at the record's first row";
    EXPECT_EQ(nullptr, layer->getActorByindexAndType(0, 1)) << "the first record's fighters are gone";
    ASSERT_NE(nullptr, layer->getActorByindexAndType(1, 1));
    ASSERT_NE(nullptr, layer->getActorByindexAndType(2, 0));
    EXPECT_FALSE(layer->isTouchEnabled());

    // The first record's "over" is still in the trace and would end the next wait at once.
    trace.clear();
    ASSERT_TRUE(runUntil("over"));
    std::vector<std::string> rows;
    for (const std::string& line : trace)
        if (line.find(" row ") != std::string::npos) rows.push_back(line.substr(line.find(" row ")));
    EXPECT_EQ(rows, (std::vector<std::string>{" row -3 2", " row 2 2"}))
            << "every row of the second record once, in play order (the last on the wire first)";
    EXPECT_TRUE(seen("enter")) << "the new fighters enter again";
}

}  // namespace
