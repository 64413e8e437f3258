// The special rank-up screen over the sample layout and the growth tables:
// the god and saint parts, the cost slots against the purse and the bag, the
// rank bar, the step's request and what follows its success.

#include "features/growth/QD_LayerGerEnhanceSpecial.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GrowthFixture.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemManager.h"
#include "sprite_nodes/CCSprite.h"

namespace {

using growthtest::Bytes;
using growthtest::GrowthTest;

// Tests fill purse, bag and generals first and open the screen afterwards, since the cost slots
// are drawn from what is held at that time.
class SpecialStep : public GrowthTest {
protected:
    /// Kind 20 (star 5) costs 5000 coin, 30 diamonds and 2 of item 21001 at
    /// rank 9 and 10 reputation at rank 19.
    void bag(uint16_t pieces)
    {
        // The list is a count of 1 followed by a single record, whose last value is the number of
        // pieces held.
        Bytes items;
        items.u16(1);
        playertest::itemRecord(items, 77, 21001, 0, 0, pieces);
        deliver(ItemManager::getInstance(), 10602, items);
    }
    // Compares all three channels exactly, so the two slot colours cannot be mistaken for each
    // other.
    static bool colour(engine::CCLabelTTF* label, int r, int g, int b)
    {
        const engine::ccColor3B c = label->getColor();
        return c.r == r && c.g == g && c.b == b;
    }
};

TEST_F(SpecialStep, TheGodPartShowsTheNextFormAndTheCostAgainstThePurse)
{
    // With the bag below, the purse gives one slot of each sort: 6000 of 5000 coin is more than
    // enough, 10 of 30 diamonds is short, and 2 of 2 pieces is exactly enough.
    role()->setCoin(6000);
    role()->setGold(10);
    bag(2);
    own({{1, 20, 9, 30}});
    QD_LayerGerEnhanceSpecial* screen = openOver(QD_LayerGerEnhanceSpecial::create(1));
    ASSERT_NE(nullptr, screen);
    // Rank 9 is the last of band 1, so the step leads into band 2.
    EXPECT_EQ(1, screen->getCurrentBand());
    EXPECT_EQ(2, screen->getTargetBand());
    EXPECT_TRUE(screen->getNodeGod()->isVisible());
    EXPECT_FALSE(screen->getNodeSaint()->isVisible());
    EXPECT_FALSE(screen->getNodeRank()->isVisible());
    EXPECT_STREQ("Ember", screen->getGerName()->getString());
    EXPECT_STREQ("Blaze", screen->getGerNextName()->getString());
    EXPECT_EQ(1u, screen->getNewCard()->getChildrenCount());
    EXPECT_STREQ("等级:30->30", screen->getTextLevel()->getString());
    for (int k = 0; k < QD_LayerGerEnhanceSpecial::kStars; ++k) EXPECT_EQ(k < 5, screen->getStar(k)->isVisible()) << k;

    struct Slot {
        long long have, need;
    };
    const Slot slots[] = {{6000, 5000}, {10, 30}, {2, 2}};
    for (int k = 0; k < 3; ++k) {
        const std::string label = screen->getCostName(k)->getString();
        const std::string tail = "* " + std::to_string(slots[k].have) + "/" + std::to_string(slots[k].need);
        // Only the end of the label is compared, as the item's name stands before it. The min
        // keeps the start from wrapping below zero when the label is shorter than the tail, where
        // substr would throw; the comparison then simply fails.
        EXPECT_EQ(tail, label.substr(label.size() - std::min(label.size(), tail.size()))) << k;
        // Strictly less: holding 2 of 2 pieces leaves the slot uncovered and green.
        const bool shortOf = slots[k].have < slots[k].need;
        EXPECT_EQ(shortOf, screen->getCover(k)->isVisible()) << k;
        EXPECT_TRUE(shortOf ? colour(screen->getCostName(k), 195, 200, 206) : colour(screen->getCostName(k), 0, 246, 142))
            << k;
        EXPECT_NE(nullptr, screen->getCostIcon(k)->getChildByTag(QD_LayerGerEnhanceSpecial::kIconTag)) << k;
    }
    EXPECT_FALSE(screen->getCover(3)->isVisible()) << "a row of three items leaves the fourth slot empty";
    EXPECT_EQ(nullptr, screen->getCostIcon(3)->getChildByTag(QD_LayerGerEnhanceSpecial::kIconTag));

    // One short slot out of three is enough to turn the click into a toast.
    screen->onGodClicked(nullptr, 0);
    EXPECT_EQ("材料不足。", toastText());
}

TEST_F(SpecialStep, TheStepSendsFoodZeroAndTheBandsFollowTheNewRank)
{
    connect();
    role()->setReputation(50);
    // Rank 19 is the last of band 2 and asks for 10 reputation; 50 are held, so the click goes
    // through to the server.
    own({{1, 20, 19, 30}});
    QD_LayerGerEnhanceSpecial* screen = openOver(QD_LayerGerEnhanceSpecial::create(1));
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(std::vector<std::string>{"sounds/voice_guide.wav"}, audio.played) << "voice 20 in band 2";
    EXPECT_TRUE(screen->getNodeSaint()->isVisible());
    // The bar counts ranks within the band: 19 - 10 = 9 steps of 10 points make 90.
    EXPECT_EQ(90, static_cast<int>(screen->getExpBar()->getTextureRect().size.width)) << "rank 19: a full bar";
    screen->onSaintClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10424, got[0].id);
    // The uid of the general, then 0 in the place of the food, since this step eats no general.
    EXPECT_EQ(Bytes().u64(1).u64(0).data, got[0].body);

    // The general's new record: uid 1, rank 20, level 30. It is pushed ahead of the answer so that
    // the screen finds rank 20 when it redraws.
    Bytes update = Bytes().u64(1).u16(20).u16(30).u32(0).u32(0).u64(0).u64(0);
    ASSERT_TRUE(server.push(10405, update.data));
    ASSERT_TRUE(server.push(10425, Bytes().u8(1).u64(1).u64(0).data));
    // Waits for the effect to appear before waiting for it to go; it is hidden beforehand, so the
    // second wait alone would pass too early.
    ASSERT_TRUE(pumpUntil([&] { return screen->getNodeEff()->isVisible(); }));
    ASSERT_TRUE(pumpUntil([&] { return !screen->getNodeEff()->isVisible(); })) << "the timeline ends";
    EXPECT_EQ(3, screen->getCurrentBand());
    // Rank 20 is the top, so the target band stays at 3 with the current one and there are no
    // costs left to show.
    EXPECT_EQ(3, screen->getTargetBand());
    EXPECT_TRUE(screen->getNodeRankMaxTip()->isVisible());
    for (int k = 0; k < QD_LayerGerEnhanceSpecial::kSlots; ++k) EXPECT_FALSE(screen->getCostSlot(k)->isVisible()) << k;
}

TEST_F(SpecialStep, AfterTheGodStepTheCostSlotsNoLongerShowThePurseBeforeIt)
{
    connect();
    role()->setCoin(6000);
    role()->setGold(40);
    bag(2);
    own({{1, 20, 9, 30}});
    QD_LayerGerEnhanceSpecial* screen = openOver(QD_LayerGerEnhanceSpecial::create(1));
    ASSERT_NE(nullptr, screen);
    // Makes sure slot 0 had a text to begin with; otherwise the empty texts expected at the end
    // would prove nothing.
    ASSERT_STRNE("", screen->getCostName(0)->getString());
    screen->onGodClicked(nullptr, 0);
    ASSERT_EQ(1u, receivedFrames(1).size()) << "the step's request";
    // The server takes the price and raises the general to rank 10, where no
    // step is due: nothing of the purse before the step may stay on screen.
    role()->setCoin(1000);
    // Purse and rank both change before the answer: 40 - 30 = 10 diamonds and 6000 - 5000 = 1000
    // coin remain.
    role()->setGold(10);
    ASSERT_TRUE(server.push(10405, Bytes().u64(1).u16(10).u16(30).u32(0).u32(0).u64(0).u64(0).data));
    ASSERT_TRUE(server.push(10425, Bytes().u8(1).u64(1).u64(0).data));
    ASSERT_TRUE(pumpUntil([&] { return screen->getNodeEff()->isVisible(); }));
    ASSERT_TRUE(pumpUntil([&] { return !screen->getNodeEff()->isVisible(); })) << "the timeline ends";
    // Rank 10 opens band 2, whose next step is due at rank 19, so the plain rank part shows
    // instead of a cost.
    EXPECT_EQ(2, screen->getCurrentBand());
    EXPECT_TRUE(screen->getNodeRank()->isVisible());
    for (int k = 0; k < QD_LayerGerEnhanceSpecial::kSlots; ++k) {
        EXPECT_STREQ("", screen->getCostName(k)->getString()) << k;
        EXPECT_EQ(nullptr, screen->getCostIcon(k)->getChildByTag(QD_LayerGerEnhanceSpecial::kIconTag)) << k;
        EXPECT_FALSE(screen->getCover(k)->isVisible()) << k;
    }
}

TEST_F(SpecialStep, TheStepsFlashKeepsTheScreenChangingUntilTheNewFormIsShown)
{
    // A screen that looks the same for a quarter of a second (15 frames)
    // counts as settled; until the step's timeline has ended and the new form
    // is shown, it must not.
    connect();
    role()->setReputation(50);
    own({{1, 20, 19, 30}});
    QD_LayerGerEnhanceSpecial* screen = openOver(QD_LayerGerEnhanceSpecial::create(1));
    ASSERT_NE(nullptr, screen);
    screen->onSaintClicked(nullptr, 0);
    ASSERT_EQ(1u, receivedFrames(1).size()) << "the step's request";
    ASSERT_TRUE(server.push(10405, Bytes().u64(1).u16(20).u16(30).u32(0).u32(0).u64(0).u64(0).data));
    ASSERT_TRUE(server.push(10425, Bytes().u8(1).u64(1).u64(0).data));
    engine::CCNode* effect = screen->getNodeEff();
    ASSERT_TRUE(pumpUntil([&] { return effect->isVisible(); }));
    // Writes the visibility of the effect's children as a string in child order, such as "010";
    // two equal strings count as an unchanged look. Movement or fading is not seen by it.
    auto look = [&] {
        std::string out;
        for (engine::CCObject* child : *effect->getChildren())
            out += static_cast<engine::CCNode*>(child)->isVisible() ? '1' : '0';
        return out;
    };
    std::string last = look();
    int same = 0, longest = 0, frames = 0;
    // The limit of 120 frames keeps a timeline that does not end from hanging the test; the check
    // after the loop then reports it.
    while (effect->isVisible() && frames < 120) {
        frame();
        ++frames;
        const std::string now = look();
        // Counts frames equal to the one before and starts again at 0 on a change: looks A, A, A,
        // B give 1, 2, 0, and longest stays 2.
        same = now == last ? same + 1 : 0;
        longest = std::max(longest, same);
        last = now;
    }
    EXPECT_FALSE(effect->isVisible()) << "the timeline ends";
    // 13 unchanged comparisons in a row span 14 equal frames, one below the 15 that count as
    // settled.
    EXPECT_LT(longest, 14) << "the flash holds still too long before the new form shows";
    EXPECT_EQ(3, screen->getCurrentBand());
}

TEST_F(SpecialStep, TheRankBarStepsByANinthOfItsWidth)
{
    // Rank 13 is three ranks into its band, so the bar shows 3 * 10 = 30 points.
    own({{1, 20, 13, 30}, {2, 20, 0, 1}});
    QD_LayerGerEnhanceSpecial* screen = openOver(QD_LayerGerEnhanceSpecial::create(1));
    EXPECT_EQ(10, screen->getBarStep());
    EXPECT_EQ(30, static_cast<int>(screen->getExpBar()->getTextureRect().size.width));
    EXPECT_TRUE(screen->getNodeRank()->isVisible());
    EXPECT_EQ(nullptr, QD_LayerGerEnhanceSpecial::create(99)) << "a general not owned is refused";

    // The click takes the screen off its parent; without this extra reference it could be
    // destroyed before getParent is read.
    screen->retain();
    screen->onRankClicked(nullptr, 0);
    EXPECT_EQ(nullptr, screen->getParent()) << "the rank-up window takes its place";
    QD_LayerGerEnhance* window = nullptr;
    // The rank-up window joins the scene directly, so it is looked for by type among the scene's
    // children.
    for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
        if (auto* found =
                dynamic_cast<QD_LayerGerEnhance*>(static_cast<engine::CCNode*>(scene->getChildren()->objectAtIndex(i))))
            window = found;
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(1u, window->getGerUID());
    screen->release();
}

TEST_F(SpecialStep, AKindWithoutACostRowCanStillBeSent)
{
    connect();
    own({{1, 12, 9, 30}});  // kind 12 names no god cost
    QD_LayerGerEnhanceSpecial* screen = openOver(QD_LayerGerEnhanceSpecial::create(1));
    // With no cost row nothing can be short, so no slot is covered and the click is not stopped on
    // the client.
    for (int k = 0; k < QD_LayerGerEnhanceSpecial::kSlots; ++k) EXPECT_FALSE(screen->getCover(k)->isVisible());
    screen->onGodClicked(nullptr, 0);
    EXPECT_EQ(1u, receivedFrames(1).size()) << "the server decides";
}

}  // namespace
