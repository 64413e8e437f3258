/*
 * Plays a recorded fight to its result and checks the window that then opens over the battle:
 * which fighters get a tile, who is marked dead, which side has won, how it is laid out and where
 * its two buttons lead. The fixture writes a fight body, has QD_NetStructFight decode it, pushes
 * the battle scene and skips to the end; windowOf and tiles then find the window and its tiles in
 * the node tree. The first side's final HP decides the outcome. The badge and template tests need
 * no battle and call QD_NodeReplayGerUnite directly.
 */
#include "features/battle/QD_LayerResultRepLay.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "BattleStage.h"
#include "DataFilesFixture.h"
#include "features/battle/QD_NodeReplayGerUnite.h"
#include "cocoa/CCArray.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "model/base/NSGameHelper.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "support/FramePixels.h"
#include "support/LayoutFrame.h"
#include "support/GameTestSeams.h"
#include "support/NodeBoxes.h"

namespace {

using battletest::BattleStage;
using fighttest::BodyWriter;

class ReplayResult : public BattleStage {
protected:
    /// A kind-7 replay with first-side fighters at 2 and 5 and second-side
    /// ones at 1, 3 and 6, skipped to its result.
    QD_SceneGame* endedReplay(int firstSideHp, uint8_t replayType = 255)
    {
        installGameTestSeams();
        BodyWriter body;
        // The arguments run id, kind, position, HP, maximum HP, SP and rank. A positive position
        // is on the first side and a negative one on the second, so -3 is the second side's third
        // place.
        body.u16(5)
            .fighter(1, 11, 2, 100, 100, 0, 4)
            .fighter(2, 12, 5, 100, 100, 0, 10)
            .fighter(3, 13, -1, 100, 100, 0, 1)
            .fighter(4, 14, -3, 100, 100, 0, 5)
            .fighter(5, 15, -6, 100, 100, 0, 0);
        // HP changes are deltas on a start of 100: a parameter of 40 writes -60 and leaves 40, and
        // 0 writes -100 and leaves 0. Position -3 loses its full 100 in both cases, so the second
        // side has one dead fighter beside two living ones. The closing byte is kept in step with
        // the first side's survival.
        body.u16(3)
            .action(5, 3, 0, {}, 0, firstSideHp - 100, 0)
            .action(2, 3, 0, {}, 0, firstSideHp - 100, 0)
            .action(-3, 3, 0, {}, 0, -100, 0)
            .u8(firstSideHp > 0 ? 1 : 0);
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        QD_NetStructFight reader(1, 0, nullptr, 0, 0, 0, 0);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        fight->kind = 7;
        // Level 30 clears the skip rule (level 15 or VIP 2). Below it the click would be answered
        // with a toast and the fight would go on playing.
        QD_RoleData::getInstance()->setLevel(30);
        QD_SceneGame* layer = push(QD_SceneGame::scene(fight, "Attacker", "Defender", 77ULL, 3, replayType));
        layer->onMainMenuClick(nullptr);
        runUntil("result");
        return layer;
    }
    static QD_LayerResultRepLay* windowOf(QD_SceneGame* layer)
    {
        // getChildren is null on a node that never had a child, so the loop condition tests it
        // first. Direct children are searched, and null comes back when no window was opened.
        engine::CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* w = dynamic_cast<QD_LayerResultRepLay*>(children->objectAtIndex(i))) return w;
        return nullptr;
    }
    static std::vector<QD_NodeReplayGerUnite*> tiles(engine::CCNode* column)
    {
        std::vector<QD_NodeReplayGerUnite*> found;
        engine::CCArray* children = column->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* t = dynamic_cast<QD_NodeReplayGerUnite*>(children->objectAtIndex(i))) found.push_back(t);
        return found;
    }
};

TEST_F(ReplayResult, TilesPerSideNamesAndOutcome)
{
    QD_SceneGame* layer = endedReplay(40);
    QD_LayerResultRepLay* window = windowOf(layer);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getZOrder(), 20);
    EXPECT_FALSE(layer->isTouchEnabled());

    // The expected heights fit evenly spaced slots a third of the column high, with slot p centred
    // at height * (1 - (p - 0.5) / 3): position 2 gives 0.5 of the height and position 5 gives
    // -0.5. Later positions therefore run below the column's own box.
    const engine::CCSize column = window->getMyColumn()->getContentSize();
    const std::vector<QD_NodeReplayGerUnite*> mine = tiles(window->getMyColumn());
    ASSERT_EQ(mine.size(), 2u) << "positions 2 and 5, gaps skipped";
    EXPECT_FLOAT_EQ(mine[0]->getPosition().x, column.width / 2);
    EXPECT_FLOAT_EQ(mine[0]->getPosition().y, 0.5f * column.height);
    EXPECT_FLOAT_EQ(mine[1]->getPosition().y, -0.5f * column.height);
    EXPECT_FALSE(mine[0]->getDeadMark()->isVisible());
    const std::vector<QD_NodeReplayGerUnite*> theirs = tiles(window->getEnemyColumn());
    ASSERT_EQ(theirs.size(), 3u);
    EXPECT_FALSE(theirs[0]->getDeadMark()->isVisible());
    EXPECT_TRUE(theirs[1]->getDeadMark()->isVisible()) << "HP 0 at the end";
    EXPECT_TRUE(window->getSuccessNode()->isVisible());
    EXPECT_FALSE(window->getFailedNode()->isVisible());
    // The scene was given "Attacker" first and "Defender" second, yet the first side's column
    // carries the second name: the two cross over on their way to the window.
    EXPECT_STREQ(window->getMyName()->getString(), "Defender");
    EXPECT_STREQ(window->getEnemyName()->getString(), "Attacker");
    // Badges: rank 4 -> 3, rank 10 -> 1; ranks 1 and 0 hidden, rank 5 -> 2.
    EXPECT_TRUE(mine[0]->getEliteSprite()->isVisible());
    EXPECT_FALSE(theirs[0]->getEliteSprite()->isVisible());
    EXPECT_TRUE(theirs[1]->getEliteSprite()->isVisible());
    EXPECT_FALSE(theirs[2]->getEliteSprite()->isVisible());
    EXPECT_FALSE(mine[0]->getLevelLabel()->isVisible());
}

TEST_F(ReplayResult, EveryFirstSideFighterDeadShowsFailed)
{
    QD_LayerResultRepLay* window = windowOf(endedReplay(0));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->getSuccessNode()->isVisible());
    EXPECT_TRUE(window->getFailedNode()->isVisible());
}

/// The window drawn: its title, both players' names with "VS" between them,
/// and over each name's column whether that side won or lost, so a replay
/// of two other players says whose win it was.
TEST_F(ReplayResult, EachSideIsMarkedWonOrLostUnderItsName)
{
    using testsupport::Rgba8;
    using testsupport::layoutframe::Box;
    using testsupport::layoutframe::hasInk;
    const Rgba8 panel{0x10, 0x18, 0x28, 0xff};
    const Rgba8 won{0xe0, 0xc0, 0x40, 0xff};
    const Rgba8 lost{0x70, 0x70, 0x80, 0xff};
    // The channel differences are summed and alpha is left out. The won and lost fills differ by
    // 112 + 80 + 64 = 256, so a tolerance of 12 absorbs small drawing differences without letting
    // one pass for the other.
    auto near = [](Rgba8 a, Rgba8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12; };
    for (const int firstSideHp : {40, 0}) {
        QD_LayerResultRepLay* window = windowOf(endedReplay(firstSideHp));
        ASSERT_NE(window, nullptr);
        frames(0.5);
        testsupport::Frame actual;
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, firstSideHp > 0 ? ".replay-won.png" : ".replay-lost.png");
        // Layout heights count up from the bottom and the frame's rows count down from the top, so
        // a layout y of 800 reads row kFrameHeight - 800.
        auto at = [&](int x, int y) { return actual.at(x, testsupport::layoutframe::kFrameHeight - y); };
        for (const Box& b : {Box{320, 900, 130, 34}, Box{320, 850, 40, 30}, Box{170, 850, 110, 30}, Box{470, 850, 110, 30}})
            EXPECT_TRUE(hasInk(actual, b, panel)) << "text at " << b.cx << "," << b.cy;
        // The badges (160 x 48 at 800): their fill beside the word on them.
        const bool firstWon = firstSideHp > 0;
        // The badge is 160 wide and centred on x 170, so it covers 90 to 250; x 100 lies inside
        // its left end and outside the word's box, which runs from 140 to 200. The second badge,
        // centred on 470, is sampled the same way at 400.
        EXPECT_TRUE(near(at(100, 800), firstWon ? won : lost)) << "the first side's badge, hp " << firstSideHp;
        EXPECT_TRUE(near(at(400, 800), firstWon ? lost : won)) << "the second side's badge, hp " << firstSideHp;
        // Ink is measured against the badge's own fill. Against the panel colour the fill itself
        // would count as ink, and a badge without its word would pass.
        EXPECT_TRUE(hasInk(actual, Box{170, 800, 60, 30}, firstWon ? won : lost));
        EXPECT_TRUE(hasInk(actual, Box{470, 800, 60, 30}, firstWon ? lost : won));
        director()->popScene();
        frame();
        trace.clear();
    }
}

/// Each tile stands inside its slot with its name on a line of its own under
/// the head ring, and the buttons stand clear of the last slot.
TEST_F(ReplayResult, NamesHaveTheirOwnLineInsideTheSlotsAndTheButtonsClearThem)
{
    using testsupport::worldBox;
    QD_LayerResultRepLay* window = windowOf(endedReplay(40));
    ASSERT_NE(window, nullptr);
    std::vector<engine::CCRect> slots;
    std::vector<engine::CCNode*> buttons;
    // Returning false for every node keeps findNode from stopping, so it walks the whole tree and
    // serves as a collector.
    testsupport::findNode(window, [&](engine::CCNode* node) {
        // The slots' grounds; a button's own ground is wider.
        if (dynamic_cast<engine::extension::CCScale9Sprite*>(node) && node->getContentSize().width < 150)
            slots.push_back(worldBox(node));
        if (dynamic_cast<engine::extension::CCControlButton*>(node)) buttons.push_back(node);
        return false;
    });
    ASSERT_EQ(slots.size(), 12u);
    ASSERT_EQ(buttons.size(), 2u);
    std::vector<QD_NodeReplayGerUnite*> all = tiles(window->getMyColumn());
    for (QD_NodeReplayGerUnite* tile : tiles(window->getEnemyColumn())) all.push_back(tile);
    ASSERT_EQ(all.size(), 5u);
    for (QD_NodeReplayGerUnite* tile : all) {
        const engine::CCRect ring = worldBox(tile->getQualitySprite());
        const engine::CCRect name = worldBox(tile->getNameLabel());
        // The slot is picked by the ring's centre. A ring or name that sticks out still finds its
        // slot and then fails on the margins below, with the tile's name in the message.
        const auto slot = std::find_if(slots.begin(), slots.end(), [&](const engine::CCRect& box) {
            return box.containsPoint(engine::CCPoint(ring.origin.x + ring.size.width / 2, ring.origin.y + ring.size.height / 2));
        });
        ASSERT_NE(slot, slots.end()) << tile->getNameLabel()->getString();
        EXPECT_GE(testsupport::marginInside(ring, *slot), 2) << tile->getNameLabel()->getString();
        EXPECT_GE(testsupport::marginInside(name, *slot), 4) << tile->getNameLabel()->getString();
        EXPECT_GE(testsupport::gapBelow(name, ring), 2) << tile->getNameLabel()->getString();
    }
    const float lowestSlot = std::min_element(slots.begin(), slots.end(), [](const auto& a, const auto& b) {
                                 return a.getMinY() < b.getMinY();
                             })->getMinY();
    for (engine::CCNode* button : buttons) EXPECT_GE(lowestSlot - worldBox(button).getMaxY(), 16);
}

TEST_F(ReplayResult, BadgeNumbersByRank)
{
    // The cases sit on the edges of the bands: 0 and 1 give no badge, 2 to 4 give 3, 5 to 9 give
    // 2, and 10 upwards gives 1.
    struct Case {
        int rank;
        int badge;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 3}, Case{4, 3}, Case{5, 2}, Case{9, 2}, Case{10, 1},
                          Case{255, 1}})
        EXPECT_EQ(QD_NodeReplayGerUnite::eliteBadge(c.rank), c.badge) << c.rank;
}

TEST_F(ReplayResult, BackLeavesOnceAndReplayAsksTheFeatureAgain)
{
    QD_SceneGame* layer = endedReplay(40);
    QD_LayerResultRepLay* window = windowOf(layer);
    ASSERT_NE(window, nullptr);
    engine::CCScene* battle = director()->getRunningScene();
    // The second click comes before a frame has run, so the change of scene is still pending; a
    // second pop would take the scene below off the stack as well.
    window->onBackClicked(nullptr, 0);
    window->onBackClicked(nullptr, 0);
    frame();
    EXPECT_EQ(director()->getRunningScene(), scene) << "popped once, back on the scene below";
    EXPECT_EQ(audio.music.back(), "sounds/music_game.wav loop");
    (void)battle;

    trace.clear();
    // Replay type 4 (the cross-server championship's) pops the battle even
    // without the championship's store; the store's own tests follow the
    // request it sends.
    window = windowOf(endedReplay(40, 4));
    ASSERT_NE(window, nullptr);
    window->onReplayClicked(nullptr, 0);
    frame();
    EXPECT_EQ(director()->getRunningScene(), scene);
}

TEST_F(ReplayResult, TilesTakeFaceFrameAndNameFromTheTemplate)
{
    // The card-star table is read only in its scrambled form.
    writable.write("Res/xml/car_change.xb",
                   datafiles::scrambled(R"(<Property><item star="4" cardFrame="a" headFrameColor="1,2,3" MonsterHeadFrame="ico_camp_3.png"
                      ItemHeadFrame="ico_camp_2.png"/></Property>)"));
    engine::CCFileUtils::purgeFileUtils();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("pic_1.plist");
    engine::CCSprite* star4 = engine::CCSprite::create();
    NSGameHelper::setQualityColor(star4, 4);
    // Rank carries form and plus together: the tens choose the form and the units the plus. Rank 4
    // is form 1 with +4, rank 10 is form 2 with no suffix, and rank 23 is form 3 with +3.
    struct Case {
        uint16_t type;
        uint16_t rank;
        const char* face;  // null: as laid out
        const char* name;
    };
    // Kind 11 is star 4; kind 17 has no template.
    for (const Case& c : {Case{11, 4, "head_11_1.png", "泡泡鳍 +4"}, Case{11, 10, "head_11_2.png", "浪鳍兽"},
                          Case{11, 23, "head_11_3.png", "潮鳍王 +3"}, Case{17, 4, nullptr, " "}}) {
        QD_NodeReplayGerUnite* tile = QD_NodeReplayGerUnite::create(c.type, c.rank, 0, false);
        ASSERT_NE(tile, nullptr);
        EXPECT_STREQ(tile->getNameLabel()->getString(), c.name) << c.type << "/" << c.rank;
        engine::CCSpriteFrame* head = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ico_camp_3.png");
        ASSERT_NE(head, nullptr);
        if (c.face) {
            EXPECT_EQ(tile->getFaceSprite()->getTexture(), engine::CCTextureCache::sharedTextureCache()->addImage(c.face))
                << c.face;
            EXPECT_TRUE(tile->getQualitySprite()->isFrameDisplayed(head)) << "star 4's monster head frame";
            EXPECT_EQ(tile->getNameLabel()->getColor().b, star4->getColor().b);
            EXPECT_EQ(tile->getNameLabel()->getColor().g, star4->getColor().g);
        } else {
            EXPECT_FALSE(tile->getQualitySprite()->isFrameDisplayed(head));
        }
        tile->cleanup();  // a rank effect's timeline runs on its nodes
    }
}

}  // namespace
