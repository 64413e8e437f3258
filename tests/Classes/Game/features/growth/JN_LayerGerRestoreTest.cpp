// The restore window over the sample layout: the before and after sides, the
// impossible cases, the request, every answer, the locked close while the
// success timeline plays and the returned generals' pop-up.

#include "features/growth/JN_LayerGerRestore.h"
#include "menu_nodes/CCMenuItem.h"

#include <gtest/gtest.h>

#include "GrowthFixture.h"
#include "ui/widgets/JN_GerView.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/widgets/QD_LayerRewardMore.h"

namespace {

using growthtest::Bytes;
using growthtest::GrowthTest;

// Two ways in: most tests open the restore window straight over the host with openOver, while
// openFromRankUp puts it on a rank-up window so that the opener's refresh and the pop can be
// watched too.
class Restore : public GrowthTest {
protected:
    // Matches pure red exactly, (255, 0, 0), so a label in another shade of red counts as not red.
    static bool isRed(engine::CCLabelTTF* label)
    {
        const engine::ccColor3B c = label->getColor();
        return c.r == 255 && c.g == 0 && c.b == 0;
    }
    /// A rank-up window for `uid` with the restore window pushed onto it.
    JN_LayerGerRestore* openFromRankUp(unsigned long long uid)
    {
        // Kept in the member because the caller gets the restore window alone, yet later has to
        // look at the opener's labels and sub layer.
        rankUp = openOver(QD_LayerGerEnhance::create(1, uid));
        rankUp->onGerRestoreClicked(nullptr, 0);
        // Gives null when the click pushed nothing or a layer of another type, so callers assert
        // on the result before using it.
        return dynamic_cast<JN_LayerGerRestore*>(rankUp->getSubLayer());
    }
    // Stays null in tests that do not go through openFromRankUp.
    QD_LayerGerEnhance* rankUp = nullptr;
};

TEST_F(Restore, TheAfterSideIsOneRankLowerAtTheSameLevel)
{
    // The row reads uid 1, kind 10, rank 3, level 12; the expectations below follow from these
    // four numbers.
    own({{1, 10, 3, 12}});
    JN_LayerGerRestore* window = openOver(JN_LayerGerRestore::create(1));
    ASSERT_NE(nullptr, window);
    EXPECT_STREQ("Sprout +3", window->getNameSrc()->getString());
    EXPECT_STREQ("Sprout +2", window->getNameDes()->getString());
    EXPECT_STREQ("等级:12", window->getLevelSrc()->getString());
    EXPECT_STREQ("等级:12", window->getLevelDes()->getString());
    // The expected value comes from the game's own formula with base 1000, level 12 and rank 3.
    // The test thus pins which numbers the window feeds in, not the formula: the after side must
    // pass rank 2 and keep level 12.
    EXPECT_EQ("攻击:" + std::to_string(QD_GerManager::calGerAttack(1000, 12, 3)), window->getAttackSrc()->getString());
    EXPECT_EQ("攻击:" + std::to_string(QD_GerManager::calGerAttack(1000, 12, 2)), window->getAttackDes()->getString());
    EXPECT_EQ("生命:" + std::to_string(QD_GerManager::calGerHP(2000, 12, 2)), window->getLifeDes()->getString());
    EXPECT_TRUE(window->getNodeCommit()->isVisible());
    EXPECT_EQ(1u, window->getReward()->getChildrenCount());
    EXPECT_EQ(1u, window->getGerCard()->getChildrenCount());
    EXPECT_FALSE(window->getNodeAni()->isVisible());
    EXPECT_TRUE(window->getStar(0)->isVisible());
    EXPECT_FALSE(window->getStar(1)->isVisible()) << "a 1-star general";
}

TEST_F(Restore, TheSidesCarryTheGamesNamesAndTheLineSaysWhatIsLostAndReturned)
{
    // Rank 10 opens the second form (Bloom); a restore takes it back to the
    // first form at +9. The names are those of the rest of the game.
    struct Case {
        // An int so that it can be streamed and compared plainly; own() takes 16 bits, hence the
        // casts below.
        int rank;
        const char* before;
        const char* after;
    };
    // The god step (to rank 10) ate no general: its undoing returns none.
    const Case cases[] = {{10, "Bloom", "Sprout +9"}, {11, "Bloom +1", "Bloom"}, {3, "Sprout +3", "Sprout +2"}};
    // The three ranks cover the edge between the forms from both sides, 10 to 9 and 11 to 10, and
    // a plain step inside the first form.
    for (const Case& c : cases) {
        own({{1, 10, static_cast<uint16_t>(c.rank), 12}});
        JN_LayerGerRestore* window = openOver(JN_LayerGerRestore::create(1));
        ASSERT_NE(nullptr, window);
        EXPECT_STREQ(c.before, window->getNameSrc()->getString()) << c.rank;
        EXPECT_STREQ(c.after, window->getNameDes()->getString()) << c.rank;
        // Ties the literal names above to the game's lookup, so a change of the sample tables
        // shows up here and not as a puzzling window failure.
        EXPECT_EQ(QD_GerManager::getInstance()->getGerRealName(10, static_cast<unsigned short>(c.rank)),
                  window->getNameSrc()->getString());
        const bool godStep = c.rank == 10;
        // For rank 11 this builds "Bloom +1" becoming "Bloom" with one level-1 Sprout returned:
        // the returned card carries the first form's name even when the general is in its second
        // form.
        EXPECT_EQ(std::string("退化后") + c.before + "变为" + c.after +
                          (godStep ? "；神化时的花费不返还。" : "，并返还一张1级Sprout；进化时的其余花费不返还。"),
                  window->getCostName()->getString());
        EXPECT_EQ(godStep ? 0u : 1u, window->getReward()->getChildrenCount()) << c.rank;
        EXPECT_FALSE(isRed(window->getCostName()));
        // Takes this case's window down with its host, so windows of earlier ranks do not pile up
        // beneath the next one.
        host->removeFromParentAndCleanup(true);
    }
}

/// The texts the confirm part shows, in child order.
std::vector<std::string> commitTexts(JN_LayerGerRestore* window)
{
    // Looks at direct children alone and skips hidden labels; a label nested deeper would not be
    // found. The node must have a child array, as it is dereferenced without a check.
    std::vector<std::string> out;
    for (engine::CCObject* child : *window->getNodeCommit()->getChildren())
        if (auto* label = dynamic_cast<engine::CCLabelTTF*>(child))
            if (label->isVisible()) out.push_back(label->getString());
    return out;
}

TEST_F(Restore, TheConfirmPartStatesTheDiamondPriceAndGoesWithIt)
{
    // The dev server charges 20 diamonds a step (restore_gold).
    own({{1, 10, 3, 12}, {2, 10, 0, 12}});
    // General 1 has rank 3 and can go down a step; general 2 has rank 0 and cannot, which makes it
    // the counterpart without a price.
    JN_LayerGerRestore* window = openOver(JN_LayerGerRestore::create(1));
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->getNodeCommit()->isVisible());
    // Comparing the whole list also fails on an extra visible label, not just on a wrong price.
    EXPECT_EQ(std::vector<std::string>{"退化花费：钻石 20"}, commitTexts(window));
    JN_LayerGerRestore* none = openOver(JN_LayerGerRestore::create(2));
    ASSERT_NE(nullptr, none);
    EXPECT_FALSE(none->getNodeCommit()->isVisible()) << "no price where no restore can be made";
}

TEST_F(Restore, ImpossibleRestoresHideTheConfirmPart)
{
    // Rank 0 is the bottom, so the after side below repeats the plain name without a suffix.
    own({{1, 10, 0, 12}});
    JN_LayerGerRestore* window = openOver(JN_LayerGerRestore::create(1));
    EXPECT_STREQ("已经退化到最小品阶，无法继续退化", window->getCostName()->getString());
    EXPECT_TRUE(isRed(window->getCostName()));
    EXPECT_FALSE(window->getNodeCommit()->isVisible());
    EXPECT_STREQ("Sprout", window->getNameDes()->getString());

    // An unowned uid still yields a window, one that explains itself and hides its stars and
    // confirm part. The special rank-up screen differs here: its create returns null.
    JN_LayerGerRestore* none = JN_LayerGerRestore::create(42);
    ASSERT_NE(nullptr, none);
    EXPECT_STREQ("当前你不拥有该精灵", none->getCostName()->getString());
    EXPECT_FALSE(none->getNodeCommit()->isVisible());
    for (int k = 0; k < JN_LayerGerRestore::kStars; ++k) EXPECT_FALSE(none->getStar(k)->isVisible());
}

TEST_F(Restore, RefusalsToastAndOtherResultsShowNothing)
{
    connect();
    own({{1, 10, 3, 12}});
    JN_LayerGerRestore* window = openOver(JN_LayerGerRestore::create(1));
    // Pairs the raw body of an answer with the toast it must raise; an empty toast means nothing
    // may be shown.
    struct Case {
        std::vector<uint8_t> body;
        std::string toast;
    };
    // Codes 1 to 4 have their own texts. Codes 5 and 255 stand for results without a text, and the
    // last body lacks even the result byte; all three must still end the waiting state.
    const Case cases[] = {{{1}, "卡牌不存在"}, {{2}, "经验卡牌不能退化"}, {{3}, "品阶为0，无法退化"},
                          {{4}, "钻石不足"},   {{5}, ""},                 {{255}, ""},
                          {{}, ""}};
    // The server's record grows over the loop, so each pass waits for one frame more than the last
    // and checks the newest.
    size_t sent = 0;
    for (const Case& c : cases) {
        window->onCommitClicked(nullptr, 0);
        ASSERT_TRUE(waiting());
        ++sent;
        const auto got = receivedFrames(sent);
        ASSERT_EQ(sent, got.size());
        EXPECT_EQ(10475, got.back().id);
        // The request is nothing but the general's uid as 64 bits.
        EXPECT_EQ(Bytes().u64(1).data, got.back().body);
        ASSERT_TRUE(server.push(10476, c.body));
        ASSERT_TRUE(pumpUntil([&] { return !waiting(); }));
        frame();
        EXPECT_EQ(c.toast, toastText());
        // Still closable and without a sub layer: a refusal must not start the success timeline.
        EXPECT_TRUE(window->getCanClose());
        EXPECT_EQ(nullptr, window->getSubLayer());
        // Without this a toast from one case would still be there for the next, and the cases
        // expecting no toast would fail.
        clearPopups();
    }
}

TEST_F(Restore, ClosingWaitsForTheTimelineThenTheReturnedGeneralsShow)
{
    connect();
    own({{1, 10, 3, 12}});
    JN_LayerGerRestore* window = openFromRankUp(1);
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, window->getButtonClose());
    EXPECT_TRUE(window->getButtonClose()->isEnabled());
    window->onCommitClicked(nullptr, 0);
    ASSERT_EQ(1u, receivedFrames(1).size());
    // Must come before the answer, because the answer carries no rank for general 1 and the opener
    // rereads the general when it arrives.
    ger(1)->setGerQuallity(2);  // as the server's push has it
    // Result 0 is success, then a count of 2 and two records of three 16-bit values, each ending
    // in the kind: 10, then 11.
    ASSERT_TRUE(server.push(10476, Bytes().u8(0).u16(2).u16(0).u16(1).u16(10).u16(0).u16(1).u16(11).data));
    // The close lock going on marks the start of the timeline, so the checks that follow run while
    // it plays.
    ASSERT_TRUE(pumpUntil([&] { return !window->getCanClose(); }));
    EXPECT_TRUE(window->getNodeAni()->isVisible());
    frame();
    EXPECT_EQ(QD_GerManager::getInstance()->getGerRealName(10, 2), rankUp->getLabel("m_pGerName1")->getString())
        << "the opener refreshed";
    ASSERT_EQ(2u, window->getReturned()->count());
    EXPECT_EQ(11, static_cast<JN_GerView*>(window->getReturned()->objectAtIndex(1))->getTypeID());
    window->onCloseClick(nullptr);
    EXPECT_EQ(rankUp, window->getParent()) << "closing is ignored while the timeline plays";
    EXPECT_FALSE(window->getButtonClose()->isEnabled()) << "and the close button shows it";

    // The lock lifts at the end of the timeline; by then the returned generals have moved to the
    // pop-up, which holds two rewards while the window's own list is empty.
    ASSERT_TRUE(pumpUntil([&] { return window->getCanClose(); }));
    auto* popup = dynamic_cast<QD_LayerRewardMore*>(window->getSubLayer());
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(2u, popup->getRewardValues()->count());
    EXPECT_EQ(0u, window->getReturned()->count());
    EXPECT_FALSE(window->getNodeAni()->isVisible());
    EXPECT_TRUE(window->getButtonClose()->isEnabled());
    // The same call that was ignored above now takes the window off its opener.
    window->onCloseClick(nullptr);
    EXPECT_EQ(nullptr, rankUp->getSubLayer());
}

TEST_F(Restore, ASuccessWithoutGeneralsShowsNoPopup)
{
    connect();
    own({{1, 10, 3, 12}});
    JN_LayerGerRestore* window = openOver(JN_LayerGerRestore::create(1));
    window->onCommitClicked(nullptr, 0);
    ASSERT_EQ(1u, receivedFrames(1).size());
    // Success with a count of 0: the timeline plays, but there is nothing to hand over.
    ASSERT_TRUE(server.push(10476, Bytes().u8(0).u16(0).data));
    // Waiting for the lock first matters: the window is closable before the answer too, so the
    // second wait alone would pass at once and prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return !window->getCanClose(); }));
    ASSERT_TRUE(pumpUntil([&] { return window->getCanClose(); }));
    EXPECT_EQ(nullptr, window->getSubLayer());
}

}  // namespace
