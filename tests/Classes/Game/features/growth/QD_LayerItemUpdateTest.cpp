// The equipment reinforce window over the sample layout: the cost and its
// coin check, the trainer-level refusal, the two requests, the name, level
// and attributes, and the level steps of a reply played to their end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EquipGrowthFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/growth/QD_LayerItemUpdate.h"
#include "particle_nodes/CCParticleSystem.h"
#include "sprite_nodes/CCSprite.h"
#include "CCBDocument.h"
#include "CCBJson.h"
#include "support/TempDirs.h"

namespace {

using equipgrowthtest::Bytes;
using testsupport::TempDir;

// Three items drive the tests: 0x501, a level 10 sword worn by 0x101; 0x502, the same template at
// level 11 in the bag; and 0x503, whose id 9999 has no template. Tests change coins, trainer level
// or items and then step frames by hand, because the window refreshes on a frame after the change.
class Reinforce : public equipgrowthtest::GrowthTest {
protected:
    /// Level 10 costs 1000 and level 11 68587 before the ratios; swords are
    /// type 1 (150 %) and star 3 (120 %).
    void SetUp() override
    {
        GrowthTest::SetUp();
        std::string levels;
        // Both ratios multiply the row: 1000 x 1.5 x 1.2 = 1800 for level 10, and 68587 x 1.8 =
        // 123456.6, cut to 123456, for level 11. The rows end at level 59.
        for (int level = 0; level < 60; ++level)
            levels += "<item id=\"" + std::to_string(level) + "\" exp=\"" +
                      std::to_string(level == 11 ? 68587 : 1000) + "\"/>";
        table("description/enhance_level_cost.xml", "enhance_level_cost", levels + "\n");
        table("description/itemtype.xml", "itemtype", "<item id=\"1\" EnhanceCostRatio=\"150\"/>\n");
        table("description/enhance_star_ratio.xml", "enhance_star_ratio", "<item id=\"3\" EnhanceCostRatio=\"120\"/>\n");
        own({{0x101, 10, 0, 1}});
        bag({{0x502, 1001, 11}, {0x503, 9999, 4}});
        worn({{0x501, 1001, 0x101, 1, 10}});
    }
    // Runs one frame after adding the window to the scene, so the labels and buttons are filled
    // before a test reads them. A null window is reported with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    QD_LayerItemUpdate* open(uint64_t uid)
    {
        QD_LayerItemUpdate* window = QD_LayerItemUpdate::create(uid);
        EXPECT_NE(nullptr, window);
        if (window) scene->addChild(window);
        frame();
        return window;
    }
    // Not the negation of disabled(): with one button on and the other off both helpers return
    // false, so a mixed state fails whichever of them a test expects.
    static bool enabled(QD_LayerItemUpdate* w)
    {
        return w->getEnhanceButton()->isEnabled() && w->getAutoButton()->isEnabled();
    }
    static bool disabled(QD_LayerItemUpdate* w)
    {
        return !w->getEnhanceButton()->isEnabled() && !w->getAutoButton()->isEnabled();
    }
    // Returns the 1-based number of the single visible mark, 0 when none shows and -1 when several
    // do, so two marks left on together cannot pass for a valid step.
    static int shownMark(QD_LayerItemUpdate* w)
    {
        int shown = 0;
        for (int i = 0; i < QD_LayerItemUpdate::kMarks; ++i)
            if (visible(w->getMark(i))) shown = shown ? -1 : i + 1;
        return shown;
    }
    /// (mark, level text) at each step start, until the chain ends.
    std::vector<std::pair<int, std::string>> playToEnd(QD_LayerItemUpdate* w, float dt = 1.0f / 60)
    {
        std::vector<std::pair<int, std::string>> steps;
        int lastStep = 0;
        // The i == 0 case runs one frame even if nothing is animating yet. The cap of 5000 frames
        // turns a chain that does not end into a failed expectation below instead of a hang.
        for (int i = 0; i < 5000 && (w->isAnimating() || i == 0); ++i) {
            frame(dt);
            if (w->isAnimating() && w->getStepIndex() != lastStep) {
                frame(1.0f / 60);  // the refresh follows on the next tick
                steps.emplace_back(shownMark(w), text(w->getLevelLabel()));
                // Read after the extra frame, so a step has to outlast that frame to get its own
                // entry; one that began during it would count as already seen.
                lastStep = w->getStepIndex();
                EXPECT_TRUE(disabled(w)) << "no second request while a step plays";
            }
        }
        EXPECT_FALSE(w->isAnimating()) << "the chain ends";
        return steps;
    }
    // The body is a result byte of 1, the item's uid, a 16-bit count and that many 16-bit levels,
    // each the level reached and not the gain. The manager gets it before the window, so the model
    // has taken the reply when the window starts its steps.
    static void autoReply(uint64_t uid, std::vector<uint16_t> levels, QD_LayerItemUpdate* w)
    {
        Bytes body;
        body.u8(1).u64(uid).u16(levels.size());
        for (uint16_t level : levels) body.u16(level);
        equipgrowthtest::deliver(ItemManager::getInstance(), 10623, body);
        equipgrowthtest::deliver(w, 10623, body);
    }
};

TEST_F(Reinforce, CostFollowsTheTablesAndAShortageDisablesBothButtons)
{
    role()->setCoin(2000);
    QD_LayerItemUpdate* window = open(0x501);
    EXPECT_EQ("1800", text(window->getCostLabel()));
    EXPECT_FALSE(isRed(window->getCostLabel()));
    EXPECT_TRUE(enabled(window));
    // One coin below the cost of 1800 tests the boundary. The window is marked dirty by hand so
    // that the next frame repeats the coin check.
    role()->setCoin(1799);
    window->dirty();
    frame();
    EXPECT_TRUE(isRed(window->getCostLabel()));
    EXPECT_TRUE(disabled(window));
    role()->setCoin(200000);
    EXPECT_EQ("12万", text(open(0x502)->getCostLabel())) << "123456 coins";
}

TEST_F(Reinforce, ButtonsSendTheItemAndItsWearerBelowTheTrainerLevel)
{
    connect();
    QD_LayerItemUpdate* window = open(0x501);
    window->onClickEnhance(nullptr, 0);
    window->onClickAutoEnhance(nullptr, 0);
    auto single = requests(10620);
    auto automatic = requests(10622);
    ASSERT_EQ(1u, single.size());
    ASSERT_EQ(1u, automatic.size());
    // The whole frame, big-endian: a length of 0x15 = 21 that counts itself, a zero byte, the id
    // 10620 as 0x297C, then the item 0x501 and its wearer 0x101 in eight bytes each (2 + 1 + 2 + 8
    // + 8 = 21).
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x15, 0x00, 0x29, 0x7C, 0, 0, 0, 0, 0, 0, 0x05, 0x01, 0, 0, 0, 0, 0, 0, 0x01,
                                    0x01}),
              testsupport::FakeGameServer::frame(10620, single[0].body));
    EXPECT_EQ(Bytes().u64(0x501).u64(0x101).data, automatic[0].body);
    open(0x502)->onClickEnhance(nullptr, 0);
    EXPECT_EQ(Bytes().u64(0x502).u64(0).data, requests(10620, 2).back().body) << "an unworn item sends 0";

    // The sword is at level 10 as well, so the refusal already starts when both levels are equal.
    role()->setLevel(10);
    clearPopups();
    QD_LayerItemUpdate* top = open(0x501);
    top->onClickEnhance(nullptr, 0);
    EXPECT_EQ("装备的等级已经达到当前训练师等级。", toastText());
    clearPopups();
    top->onClickAutoEnhance(nullptr, 0);
    EXPECT_EQ("装备的等级已经达到当前训练师等级。", toastText());
    EXPECT_EQ(std::string::npos, text(top->getAttributeText(0)).find("->")) << "nothing to grow at the trainer level";
    frame();
    // These are totals for the whole test: the clicks on 0x501 and 0x502 above and one automatic
    // request. Neither refused click added to them.
    EXPECT_EQ(2u, requestCount(10620));
    EXPECT_EQ(1u, requestCount(10622));
}

TEST_F(Reinforce, NameLevelAndAttributesAndAnItemThatIsGone)
{
    QD_LayerItemUpdate* window = open(0x501);
    EXPECT_EQ("Sword", text(window->getNameLabel()));
    EXPECT_EQ("10", text(window->getLevelLabel()));
    EXPECT_TRUE(visible(window->getAttributeText(0)));
    EXPECT_NE(std::string::npos, text(window->getAttributeText(0)).find("->"));
    EXPECT_FALSE(visible(window->getAttributeText(1))) << "one attribute, one line";
    EXPECT_EQ("未知装备", text(open(0x503)->getNameLabel())) << "no template: description 17";

    // The item goes while its window stays open. The next refresh has to cope with a uid that
    // finds nothing: level 0, no attribute line, both buttons off.
    items()->removeItemByUID(0x501);
    window->dirty();
    frame();
    EXPECT_EQ("0", text(window->getLevelLabel()));
    EXPECT_FALSE(visible(window->getAttributeText(0)));
    EXPECT_TRUE(disabled(window));
}

TEST_F(Reinforce, AnAutomaticReplyPlaysOneStepPerLevelAndGivesTheButtonsBack)
{
    QD_LayerItemUpdate* window = open(0x501);
    autoReply(0x501, {12, 13, 15}, window);
    const auto steps = playToEnd(window);
    // Each mark is the gain over the level before it, not over the start: 10 to 12 is 2, 12 to 13
    // is 1, 13 to 15 is 2.
    const std::vector<std::pair<int, std::string>> expected = {{2, "12"}, {1, "13"}, {2, "15"}};
    EXPECT_EQ(expected, steps);
    EXPECT_EQ(0, shownMark(window)) << "the marks hide at the end";
    EXPECT_EQ("15", text(window->getLevelLabel()));
    EXPECT_TRUE(enabled(window));
    EXPECT_TRUE(items()->getEnhanceLevelList().empty());
    EXPECT_EQ((std::vector<std::string>(3, "sounds/enhance_step.wav")), audio.effects);
}

TEST_F(Reinforce, SingleGainsShowTheirClampedMarkAndAFailureOnlyRefreshes)
{
    QD_LayerItemUpdate* window = open(0x501);
    Bytes three;
    // The single reply carries the new level without a count. From level 10 to 13 is a gain of 3,
    // hence mark 3.
    three.u8(1).u64(0x501).u16(13);
    equipgrowthtest::deliver(ItemManager::getInstance(), 10621, three);
    equipgrowthtest::deliver(window, 10621, three);
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{3, "13"}}), playToEnd(window));
    // Gains are clamped to the marks 1 to 5: a gain of 0 still shows mark 1, and 7 or 500 show
    // mark 5.
    for (const auto& [gain, mark] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {4, 4}, {5, 5}, {7, 5}, {500, 5}})
        EXPECT_EQ(mark, QD_LayerItemUpdate::markForGain(gain)) << gain;

    // A failure is the result byte alone, so neither receiver may read a uid or level after it.
    // The one sound counted below belongs to the successful reply above.
    Bytes failed;
    failed.u8(2);
    equipgrowthtest::deliver(ItemManager::getInstance(), 10621, failed);
    equipgrowthtest::deliver(window, 10621, failed);
    EXPECT_FALSE(window->isAnimating());
    frame();
    EXPECT_TRUE(enabled(window));
    EXPECT_EQ(1u, audio.effects.size());
}

TEST_F(Reinforce, ABurstThatNeverEndsDoesNotHoldTheChain)
{
    QD_LayerItemUpdate* window = open(0x501);
    // A duration of -1 makes a particle system emit without end, so a chain that waited for the
    // burst to finish would stay on its first step.
    window->getPreAnim()->setDuration(-1);
    autoReply(0x501, {11, 12}, window);
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "11"}, {1, "12"}}), playToEnd(window));
    // A reply of no steps, and one of many, end as well.
    autoReply(0x501, {}, window);
    EXPECT_FALSE(window->isAnimating());
    role()->setLevel(200);
    std::vector<uint16_t> many(40);
    // The levels run from 12 to 12 + 39 = 51, below the trainer level of 200. The first equals the
    // level already reached, a gain of 0, and still has to play as a step.
    for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<uint16_t>(12 + i);
    autoReply(0x501, many, window);
    EXPECT_EQ(40u, playToEnd(window, 0.6f).size());
    EXPECT_TRUE(enabled(window));
}

TEST_F(Reinforce, ClosingDuringTheStepsStopsTheChain)
{
    QD_LayerItemUpdate* window = open(0x501);
    role()->setLevel(255);
    std::vector<uint16_t> many(500);
    // The levels climb from 11 to 210 and then start again. The 500 steps are far more than the
    // thirty frames below are meant to play, so the window closes in mid-chain.
    for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<uint16_t>(11 + i % 200);
    autoReply(0x501, many, window);
    for (int i = 0; i < 30; ++i) frame(0.6f);
    const int played = window->getStepIndex();
    EXPECT_GT(played, 0);
    // Holds the window past its removal from the scene, so that its step index can still be read;
    // the release at the end balances it.
    window->retain();
    window->onClickBack(nullptr);
    window->removeFromParentAndCleanup(true);
    for (int i = 0; i < 10; ++i) frame(0.6f);
    EXPECT_EQ(played, window->getStepIndex()) << "no step starts once the window is gone";
    window->release();
}

/// A reinforce layout without the burst and without "EnhanceAnimation": the
/// buttons, the level and the marks only.
void bareLayout(const TempDir& writable)
{
    // Two marks, n1 and n2, are enough for the test below, whose levels 11 and 13 give gains of 1
    // and 2.
    const char* json = R"({ "root": { "class": "CCLayer", "children": [
        { "class": "CCLabelTTF", "member": "level", "properties": [ { "name": "string", "type": "Text", "value": "" } ] },
        { "class": "CCControlButton", "member": "Enhance", "properties": [
            { "name": "ccControl", "type": "BlockCCControl", "value": { "selector": "onUpdateClick", "target": "owner", "events": 32 } } ] },
        { "class": "CCControlButton", "member": "AutoEnhance", "properties": [
            { "name": "ccControl", "type": "BlockCCControl", "value": { "selector": "onAutoUpdateClick", "target": "owner", "events": 32 } } ] },
        { "class": "CCNode", "member": "n1" }, { "class": "CCNode", "member": "n2" } ] } })";
    ccb::Document document;
    std::string error;
    ASSERT_TRUE(ccb::compileJson(json, document, &error)) << error;
    const std::vector<uint8_t> bytes = ccb::encode(document);
    // Stored under the window's own layout name, so it has to be written before the window is
    // created.
    writable.write(std::string("Res/") + QD_LayerItemUpdate::kLayout, std::string(bytes.begin(), bytes.end()));
}

TEST_F(Reinforce, ALayoutWithoutTheBurstAndTheTimelineStillEndsTheChain)
{
    bareLayout(writable);
    QD_LayerItemUpdate* window = open(0x501);
    ASSERT_EQ(nullptr, window->getPreAnim());
    autoReply(0x501, {11, 13}, window);
    EXPECT_TRUE(window->isAnimating());
    EXPECT_TRUE(disabled(window));
    // The two steps have nothing to wait for, so twenty frames are ample; the cap keeps a stuck
    // chain from looping forever.
    for (int i = 0; i < 20 && window->isAnimating(); ++i) frame(1.0f / 60);
    EXPECT_FALSE(window->isAnimating()) << "each step completes on the next frame";
    frame();
    EXPECT_TRUE(enabled(window)) << "the refresh after the last step gives the buttons back";
    EXPECT_EQ("13", text(window->getLevelLabel()));
    EXPECT_EQ(2u, audio.effects.size()) << "one sound per step";
}

}  // namespace
