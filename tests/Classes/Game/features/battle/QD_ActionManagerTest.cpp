/*
 * Checks how an action row changes a fighter and what it puts on screen: HP and SP bars, floating
 * numbers, stun, anger and death marks, effect files and the cut-in. start() builds a battle of
 * two fighters, play() hands one hand-made row to a fighter's startAction(), and the tests then
 * read the fighter, its bars and the children of the battle layer. Tests about timing let it pass
 * with frames(), given in seconds. CutIn swaps the action table first, so withChance() has to come
 * before start() and play().
 */
#include "features/battle/QD_ActionManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "BattleStage.h"
#include "model/battle/QD_Action.h"
#include "features/battle/QD_NodeDamage.h"
#include "cocoa/CCArray.h"
#include "menu_nodes/CCMenu.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "support/LogCapture.h"

namespace {

using battletest::BattleStage;
using fighttest::BodyWriter;

/// A battle with fighters at 1 (HP 30 of 100, SP 0) and -1 (HP 900 of 1000,
/// SP 99, a boss when asked), rows played by hand. The first side's general
/// kind is 1 (no template) unless asked.
class ActionPlayer : public BattleStage {
protected:
    // The fighters go through a byte buffer and the fight reader instead of being filled in
    // directly. In getActorByindexAndType the second argument picks the side: 1 gives the fighter
    // at position 1, 0 the one at -1.
    void start(const char* bossMarks = "000000", uint16_t myKind = 1)
    {
        BodyWriter body;
        body.u16(2).fighter(1, myKind, 1, 30, 100, 0, 1).fighter(2, 1, -1, 900, 1000, 99, 1).u16(0).u8(1);
        SerBuffer buffer = fighttest::bufferOf(body.bytes);
        QD_NetStructFight reader(1, 0, bossMarks, 0, 0, 0, 0);
        sc_fight* fight = reader.sc_fight_request(&buffer);
        fight->kind = 7;
        layer = pushFight(fight);
        mine = layer->getActorByindexAndType(0, 1);
        theirs = layer->getActorByindexAndType(0, 0);
    }
    /// Plays one row on the fighter at `position` (the row lives in the fixture).
    void play(int position, uint8_t id, int hp, int sp = 0, uint8_t flags = 0)
    {
        rows.emplace_back();
        p_action& row = rows.back();
        row = p_action{};
        row.position = static_cast<int8_t>(position);
        row.actionId = id;
        // The action is looked up at play time, so the row uses the table that is loaded at that
        // moment.
        row.action = QD_ActionData::getInstance()->getActionByID(id);
        // The target is the mirrored position: a row for the fighter at 1 aims at -1, and the
        // other way round.
        row.targets[0] = static_cast<int8_t>(-position);
        row.hpChange = hp;
        row.spChange = static_cast<int8_t>(sp);
        row.flags = flags;
        (position > 0 ? mine : theirs)->startAction(&row);
    }
    // Returns a snapshot in child order, so a caller can remove the numbers from the layer while
    // looping over the result.
    std::vector<QD_NodeDamage*> numbers() const
    {
        std::vector<QD_NodeDamage*> found;
        engine::CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* n = dynamic_cast<QD_NodeDamage*>(children->objectAtIndex(i))) found.push_back(n);
        return found;
    }
    // Counts direct children only; a mark nested deeper is not found. getChildren() may be null
    // for a node that never had a child, hence the check in the loop condition.
    int tagged(engine::CCNode* parent, int tag) const
    {
        int count = 0;
        engine::CCArray* children = parent->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (static_cast<engine::CCNode*>(children->objectAtIndex(i))->getTag() == tag) ++count;
        return count;
    }

    QD_SceneGame* layer = nullptr;
    QD_NodeShow* mine = nullptr;
    QD_NodeShow* theirs = nullptr;
    // Holds the rows played in a test. The 64 places reserved in SetUp() are a real limit: a 65th
    // row would move the storage and leave fighters pointing at freed rows.
    std::vector<p_action> rows = std::vector<p_action>();

    void SetUp() override
    {
        BattleStage::SetUp();
        rows.reserve(64);  // rows stay where the players point
    }
};

TEST_F(ActionPlayer, HpIsClampedAndTheBarFollows)
{
    start();
    // 30 - 50 would be -20, and 900 + 500 would be 1400; HP stops at 0 and at the maximum of 1000
    // instead.
    mine->changeBoold(-50);
    EXPECT_EQ(mine->getFighter()->hp, 0);
    EXPECT_FLOAT_EQ(mine->getHpBar()->getPercentage(), 0);
    theirs->changeBoold(500);
    EXPECT_EQ(theirs->getFighter()->hp, 1000);
    EXPECT_FLOAT_EQ(theirs->getHpBar()->getPercentage(), 100);
    // 1000 - 333 leaves 667, which is 66.7 percent; the bar drops the fraction and does not round
    // up to 67.
    theirs->changeBoold(-333);
    EXPECT_FLOAT_EQ(theirs->getHpBar()->getPercentage(), 66) << "truncated percentage";
}

TEST_F(ActionPlayer, SpBarsShowTheRemainderInTheColourOfTheirHundred)
{
    start();
    engine::ccColor3B row0;
    engine::ccColor3B row1;
    // SP 1 and 101 stand for the first and second hundred. A full hundred still belongs to the one
    // it completes, so 100 uses the colour of 1 and 200 the colour of 101, both with a full bar
    // rather than an empty one.
    ASSERT_TRUE(JN_BattleConfigData::getInstance()->getColorBySpiritValue(&row0, 1));
    ASSERT_TRUE(JN_BattleConfigData::getInstance()->getColorBySpiritValue(&row1, 101));
    struct Case {
        int sp;
        float percent;
        engine::ccColor3B colour;
    };
    for (const Case& c : {Case{100, 100, row0}, Case{101, 1, row1}, Case{150, 50, row1}, Case{50, 50, row0},
                          Case{200, 100, row1}}) {
        // changeSp() takes a difference, so the wanted total is reached by subtracting the SP the
        // previous case left behind.
        mine->changeSp(c.sp - mine->getFighter()->sp);
        EXPECT_FLOAT_EQ(mine->getSpBar()->getPercentage(), c.percent) << c.sp;
        const engine::ccColor3B tint = mine->getSpBar()->getSprite()->getColor();
        EXPECT_EQ(tint.g, c.colour.g) << c.sp;
        EXPECT_EQ(tint.r, c.colour.r) << c.sp;
    }
    mine->changeSp(-300);  // negative SP: the bar shows what it can, the tint stays
    // The last case left SP at 200, so 200 - 300 gives -100: unlike HP, SP is not held at zero.
    EXPECT_EQ(mine->getFighter()->sp, -100);
}

TEST_F(ActionPlayer, DamageNumbersByKind)
{
    start("100000");
    struct Case {
        int position;
        uint8_t id;
        int hp;
        uint8_t flags;
        int digits;  // sprites, sign included; 0 for no number
        engine::ccColor3B colour;
        float scale;
    };
    // Gains are green, losses red and critical hits yellow. The first row raises HP from 30 past
    // the maximum of 100, yet four sprites are expected: the number shows the row's own 120 with
    // its sign, not the 70 points really gained. The last row hits the fighter marked as boss,
    // whose numbers are half as large again.
    for (const Case& c : {Case{1, 3, 120, 0, 4, {0, 255, 0}, 1.0f}, Case{1, 3, -75, 0, 3, {255, 0, 0}, 1.0f},
                          Case{1, 3, -9, kFightFlagCrit, 2, {254, 251, 0}, 1.0f},
                          Case{1, kActionNoNumber, -40, 0, 0, {}, 1.0f},
                          Case{-1, 3, -5, 0, 2, {255, 0, 0}, 1.5f}}) {
        // Numbers stay on the layer until their animation ends, so the previous case's number has
        // to go before this one is counted.
        for (QD_NodeDamage* n : numbers()) n->removeFromParentAndCleanup(true);
        play(c.position, c.id, c.hp, 0, c.flags);
        const std::vector<QD_NodeDamage*> shown = numbers();
        if (c.digits == 0) {
            EXPECT_TRUE(shown.empty()) << "id 1 shows no number";
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.hp;
        engine::CCArray* sprites = shown[0]->getNumberNode()->getChildren();
        ASSERT_NE(sprites, nullptr);
        EXPECT_EQ(static_cast<int>(sprites->count()), c.digits) << c.hp;
        const engine::ccColor3B colour = static_cast<engine::CCSprite*>(sprites->objectAtIndex(0))->getColor();
        EXPECT_EQ(colour.r, c.colour.r) << c.hp;
        EXPECT_EQ(colour.g, c.colour.g) << c.hp;
        EXPECT_EQ(colour.b, c.colour.b) << c.hp;
        EXPECT_FLOAT_EQ(shown[0]->getScale(), c.scale) << c.hp;
        EXPECT_EQ(shown[0]->getZOrder(), 20);
    }
    frames(1.0);
    EXPECT_TRUE(numbers().empty()) << "numbers remove themselves";
}

TEST_F(ActionPlayer, ANumberRisesWhileItShowsSoTheNextOnTheSameFighterStandsBelowIt)
{
    // Each number floats up from where it was placed, plain and critical
    // alike: a fighter hit twice in a row shows the earlier number higher up,
    // not drawn over the later one.
    start();
    for (uint8_t flags : {uint8_t{0}, static_cast<uint8_t>(kFightFlagCrit)}) {
        for (QD_NodeDamage* n : numbers()) n->removeFromParentAndCleanup(true);
        play(-1, 3, -5, 0, flags);
        ASSERT_EQ(numbers().size(), 1u);
        engine::CCNode* digits = numbers()[0]->getNumberNode();
        // World coordinates catch the rise whichever node in the chain is the one that moves.
        const float startY = digits->convertToWorldSpace(engine::CCPoint(0, 0)).y;
        frames(0.4);
        // A number removes itself when it is done, so this check must come before digits is used
        // again; otherwise the pointer could refer to a freed node.
        ASSERT_EQ(numbers().size(), 1u);
        EXPECT_GE(digits->convertToWorldSpace(engine::CCPoint(0, 0)).y - startY, 24.f) << "flags " << int(flags);
    }
}

TEST_F(ActionPlayer, StunOnceUntilIdFiveAndAngerFromOneHundred)
{
    start();
    // The stun and anger marks hang on the fighter's parent, not on the fighter's own node.
    engine::CCNode* holder = theirs->getParent();
    play(-1, 3, -1, 0, kFightFlagStun);
    play(-1, 3, -1, 0, kFightFlagStun);
    EXPECT_EQ(tagged(holder, QD_ActionManager::kReelTag), 1) << "one stun even when repeated";
    play(-1, kActionEndStun, 0);
    EXPECT_EQ(tagged(holder, QD_ActionManager::kReelTag), 0);

    EXPECT_EQ(tagged(holder, QD_ActionManager::kAngryTag), 0) << "SP 99";
    play(-1, 3, 0, 1);  // 99 -> 100
    EXPECT_EQ(tagged(holder, QD_ActionManager::kAngryTag), 1);
    play(-1, 3, 0, -1);  // 100 -> 99
    EXPECT_EQ(tagged(holder, QD_ActionManager::kAngryTag), 0);
}

TEST_F(ActionPlayer, DeathLeavesAnEffectUntilRevival)
{
    start();
    // 900 - 2000 is clamped to 0. The flag marks the row as a killing one, and the tests below
    // look for the effect on the battle layer under the tag base minus one, which belongs to the
    // fighter at -1.
    play(-1, 3, -2000, 0, kFightFlagDeath);
    EXPECT_TRUE(theirs->getActionPlayer()->isDead());
    EXPECT_EQ(theirs->getFighter()->hp, 0);
    EXPECT_FLOAT_EQ(theirs->getHpBar()->getPercentage(), 0);
    EXPECT_FALSE(theirs->getMoreInfo()->isVisible());
    EXPECT_FALSE(theirs->getNodeSP()->isVisible());
    EXPECT_FALSE(theirs->getCardVisible()->isVisible());
    EXPECT_EQ(theirs->getAnimationName(), "death") << "the death timeline";
    EXPECT_EQ(numbers().size(), 1u) << "then the number";
    EXPECT_EQ(tagged(layer, QD_ActionManager::kDeathEffectTagBase - 1), 1);
    play(-1, 3, -5);
    EXPECT_EQ(theirs->getAnimationName(), "death") << "a dead fighter plays nothing";

    // Revival is the row a dead fighter does accept. Its 300 points count from 0, which also shows
    // that the -5 row before it changed nothing that lasted.
    play(-1, kActionRevive, 300);
    EXPECT_FALSE(theirs->getActionPlayer()->isDead());
    EXPECT_EQ(theirs->getFighter()->hp, 300);
    EXPECT_EQ(tagged(layer, QD_ActionManager::kDeathEffectTagBase - 1), 0);
    EXPECT_TRUE(theirs->getCardVisible()->isVisible()) << "the revive effect shows the card";
}

TEST_F(ActionPlayer, UnsafeOrMissingEffectNamesAreMissingAndFilesAreReadOnce)
{
    start();
    testsupport::LogCapture log;
    // Names that step up a directory, start at the root or are empty give null, the same result as
    // a file that does not exist.
    for (const char* name : {"ccbfiles/../xml/functions.xml", "/etc/passwd", "ccbfiles/a/../../x", ""})
        EXPECT_EQ(QD_ActionManager::readFileNode(name), nullptr) << name;
    EXPECT_TRUE(log.contains("refused"));
    // The counter is taken after the refused names, so the difference covers two reads: the failed
    // one for the missing file and the first one for efc_hit. The repeated call and both attacks
    // have to use the kept data.
    const int before = QD_ActionManager::fileReads();
    EXPECT_EQ(QD_ActionManager::readFileNode("ccbfiles/no_such_effect.ccbi"), nullptr);
    engine::extension::CCData* once = QD_ActionManager::readFileNode("ccbfiles/efc_hit.ccbi");
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(QD_ActionManager::readFileNode("ccbfiles/efc_hit.ccbi"), once);
    play(1, 2, -1);  // attack with efc_hit at the target
    play(1, 2, -1);
    EXPECT_EQ(QD_ActionManager::fileReads() - before, 2) << "the missing file and efc_hit, once each";
}

// Plays action 10 with a chosen chance of a cut-in, which is recognised on the battle layer by its
// z-order of 8.
class CutIn : public ActionPlayer {
protected:
    // Writes a table that holds action 10 alone, with the chance in ccbirate and an effect time of
    // 0.3 seconds. Both the file utilities and the loaded table are dropped, so the next
    // getInstance() reads the new file; without that the old actions would stay in use.
    void withChance(int chance)
    {
        writable.write("Res/xml/action/action.xml",
                       "<r><action actionID=\"10\" actionName=\"skill\" actionType=\"10\"><effect "
                       "effectName=\"efc_cutin.ccbi\" effectTime=\"0.3\" ccbirate=\"" + std::to_string(chance)
                           + "\"/></action></r>");
        engine::CCFileUtils::purgeFileUtils();
        QD_ActionData::destroyInstance();
    }
    int cutIns() const
    {
        int count = 0;
        engine::CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (static_cast<engine::CCNode*>(children->objectAtIndex(i))->getZOrder() == 8) ++count;
        return count;
    }
    /// The "mpcover" sprite of the cut-in on screen (the layout's second child).
    engine::CCSprite* cover() const
    {
        engine::CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* node = static_cast<engine::CCNode*>(children->objectAtIndex(i));
            // Nodes with fewer than two children are passed over, since index 1 would not exist in
            // them.
            if (node->getZOrder() != 8 || !node->getChildren() || node->getChildrenCount() < 2) continue;
            return dynamic_cast<engine::CCSprite*>(node->getChildren()->objectAtIndex(1));
        }
        return nullptr;
    }
};

TEST_F(CutIn, ChanceZeroNeverShows)
{
    withChance(0);
    start();
    // A chance is a matter of luck, so one row proves little; twenty without a cut-in make a wrong
    // roll likely to show. No frame runs in between, so all twenty numbers are still there to
    // count.
    for (int i = 0; i < 20; ++i) play(1, 10, -1);
    EXPECT_EQ(cutIns(), 0);
    EXPECT_EQ(numbers().size(), 20u) << "every row played at once";
}

TEST_F(CutIn, ChanceHundredPausesPlaybackForTheEffectTime)
{
    withChance(100);
    start();
    // Touch is switched on first, so that the test can see it go off during the cut-in and come
    // back afterwards.
    layer->setTouch(true);
    play(1, 10, -1);
    EXPECT_EQ(cutIns(), 1);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->getMenu()->isTouchEnabled());
    EXPECT_TRUE(numbers().empty()) << "the row waits for the cut-in";
    // 0.25 seconds is still inside the effect time of 0.3; the next 0.1 brings the total to 0.35,
    // past its end, and the waiting row then plays.
    frames(0.25);
    EXPECT_EQ(cutIns(), 1);
    frames(0.1);
    EXPECT_EQ(cutIns(), 0);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->getMenu()->isTouchEnabled());
    EXPECT_EQ(numbers().size(), 1u);
}

TEST_F(CutIn, CoverIsTheDimmedCardOfAFighterWithATemplate)
{
    withChance(100);
    start("000000", 10);  // kind 10: a card picture
    play(1, 10, -1);
    engine::CCSprite* dimmed = cover();
    ASSERT_NE(dimmed, nullptr);
    EXPECT_TRUE(dimmed->isVisible());
    EXPECT_TRUE(dimmed->isFlipY()) << "drawn through a render texture";
    const engine::CCSize window = director()->getWinSize();
    // The picture comes from a texture as wide as the window, not from the card's own image.
    EXPECT_FLOAT_EQ(dimmed->getTexture()->getContentSize().width, window.width);
}

TEST_F(CutIn, CoverStaysAsLaidOutWithoutACardPicture)
{
    withChance(100);
    start();  // kind 1: no template
    play(1, 10, -1);
    engine::CCSprite* laidOut = cover();
    ASSERT_NE(laidOut, nullptr);
    EXPECT_FALSE(laidOut->isFlipY());
    engine::CCSpriteFrame* card = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("card_face.png");
    ASSERT_NE(card, nullptr);
    // The frame from the layout is still displayed, so a fighter without a template leaves the
    // sprite untouched.
    EXPECT_TRUE(laidOut->isFrameDisplayed(card));
}

}  // namespace
