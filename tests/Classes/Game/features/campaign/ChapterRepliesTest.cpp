// The chapter window's sweep, perfect-clear reward and next-chapter replies.

#include <gtest/gtest.h>

#include "CampaignWindowKit.h"
#include "model/campaign/JN_DungeonInfo.h"
#include "features/campaign/JN_NodeChapterReward.h"
#include "features/campaign/QD_LayerSweep.h"
#include "model/player/RewardTempleteValue.h"

namespace {

using namespace campaignwindowtest;

/// One sweep entry: coin, experience, one general's experience, one item and one general.
Body& sweepEntry(Body& body, uint32_t coin)
{
    // The bytes carry no field names, so order and widths must match what the 10215 handler reads.
    // Coin and experience come first, four bytes each.
    body.u32(coin).u32(40);
    // Each list opens with a two-byte count. The count here is 1, so exactly one record follows;
    // raising it without adding a record would make the reader run into the next field.
    body.u16(1).u8(0).u32(60).u8(0);
    body.u32(0);
    body.u16(1).u16(20007).u8(0).u8(0).u16(5);
    body.u16(1).u16(3).u16(10).u16(1023);
    return body;
}

// Opens a chapter window, triggers a request through the window's own handler and delivers the
// server's answer by hand, then checks the window, the chapter's data and the pop-ups left on the
// scene.
class ChapterReplies : public CampaignWindowTest {
protected:
    // Progress stands at dungeon 4 of chapter 1, and the chapter is opened with a total of 4
    // dungeons. A test may pass fewer records than that.
    JN_LayerChapterWnd* openWithRecords(const std::vector<Record>& records)
    {
        progress({{1, 4, 1}});
        return openChapter(1, records, 4);
    }
    QD_LayerSweep* sweepWindow()
    {
        // The sweep window is a direct child of the scene, not of the content slot. The first
        // match is returned, so a test that sweeps repeatedly has to remove the old window in
        // between.
        for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
            if (auto* found = dynamic_cast<QD_LayerSweep*>(scene->getChildren()->objectAtIndex(i))) return found;
        return nullptr;
    }
};

TEST_F(ChapterReplies, ASweepSendsTheDungeonAndLowersAttemptsByTheSweepsDoneFlooredAtZero)
{
    // Dungeon 2 goes from 5 to 5 - 2 = 3. Dungeon 1 has 3 left, so 10 sweeps floor it at 0, and
    // 255, the largest value the byte holds, must keep it at 0 without wrapping.
    JN_LayerChapterWnd* window = openWithRecords({{1, 3, 3}, {2, 5, 3}});
    ASSERT_NE(window, nullptr);
    struct Case {
        uint16_t dungeon;
        uint8_t sweeps;
        int left;
    } cases[] = {{2, 2, 3}, {1, 10, 0}, {1, 255, 0}};
    for (const Case& c : cases) {
        window->onSweepClicked(dungeon(window, c.dungeon));
        EXPECT_EQ(childrenTagged(popup::kBoxTag), 1) << "the waiting indicator";
        Body body;
        // Result 1 is success, then come the sweeps done and the number of entries. The entry
        // count stays at 2 in each case, which shows that attempts fall by the sweeps byte and not
        // by the entries listed.
        body.u8(1).u8(c.sweeps).u16(2);
        sweepEntry(body, 100);
        sweepEntry(body, 200);
        mainscenetest::deliver(window, 10215, body.bytes);
        EXPECT_EQ(dungeon(window, c.dungeon)->getLeftTime(), c.left) << c.dungeon;
        // Attempts are held both in the window's dungeon data and in its dungeon info, and the two
        // must agree after a sweep.
        EXPECT_EQ(window->getDungeonInfoById(c.dungeon)->getRestTimes(), c.left) << c.dungeon;
        QD_LayerSweep* sweep = sweepWindow();
        ASSERT_NE(sweep, nullptr);
        EXPECT_EQ(sweep->getZOrder(), JN_LayerChapterWnd::kSweepZOrder);
        EXPECT_EQ(sweep->getCount(), 2);
        sweep->removeFromParentAndCleanup(true);
    }
    sent();
    // The dungeon id travels as two bytes, high byte first: {0, 2} is dungeon 2, the request of
    // the first case.
    EXPECT_EQ(sentBody(10214), (ByteVector{0, 2}));
}

TEST_F(ChapterReplies, TheSweepWindowHoldsTheFingerFromTheChapterWindowUnderIt)
{
    JN_LayerChapterWnd* window = openWithRecords({{1, 5, 3}});
    ASSERT_NE(window, nullptr);
    window->onSweepClicked(dungeon(window, 1));
    Body body;
    body.u8(1).u8(1).u16(1);
    sweepEntry(body, 100);
    mainscenetest::deliver(window, 10215, body.bytes);
    QD_LayerSweep* sweep = sweepWindow();
    ASSERT_NE(sweep, nullptr);
    // Its row shown, its close offered.
    frames(2.0, 0.1);
    engine::CCNode* under = window->getParent();
    ASSERT_NE(under, nullptr);
    // Keeps the window alive if the tap does close it, so that reading its parent below reports a
    // failure instead of touching freed memory. The release at the end balances this.
    window->retain();
    // Where the chapter window's close lies under the sweep window.
    tap(590, 795);
    frame();
    EXPECT_EQ(window->getParent(), under) << "the chapter window under the sweep window took no tap";
    EXPECT_EQ(sweepWindow(), sweep);
    // Its own close, as laid out, closes it.
    tap(530, 900);
    frame();
    EXPECT_EQ(sweepWindow(), nullptr);
    EXPECT_EQ(window->getParent(), under);
    window->release();
}

TEST_F(ChapterReplies, ASweepReplyAnnouncingMoreEntriesThanItCarriesKeepsTheWholeOnes)
{
    JN_LayerChapterWnd* window = openWithRecords({{1, 5, 3}});
    ASSERT_NE(window, nullptr);
    window->onSweepClicked(dungeon(window, 1));
    Body body;
    // Three sweeps and three entries are announced, but one whole entry follows and the second
    // breaks off after promising four list records.
    body.u8(1).u8(3).u16(3);
    sweepEntry(body, 100);
    body.u32(7).u32(8).u16(4);  // the second entry stops inside its list
    mainscenetest::deliver(window, 10215, body.bytes);
    QD_LayerSweep* sweep = sweepWindow();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->getCount(), 1);
    // The attempts still fall by the three announced sweeps, 5 - 3 = 2, although a single entry
    // could be shown.
    EXPECT_EQ(dungeon(window, 1)->getLeftTime(), 2);
}

TEST_F(ChapterReplies, SweepRefusalsToastTheirReasonAndUnknownResultsDoNothing)
{
    JN_LayerChapterWnd* window = openWithRecords({{1, 5, 3}});
    ASSERT_NE(window, nullptr);
    // Results 2 to 7 each have their own text. 8 and 0 stand for unknown values, where an empty
    // string means that no toast appears.
    const std::pair<uint8_t, const char*> cases[] = {{2, "体力不足"},         {3, "冒险次数不足"}, {4, "该关卡没完成3星通过"},
                                                     {5, "该关卡未解锁"},     {6, "等级不足"},     {7, "vip等级不足"},
                                                     {8, ""},                 {0, ""}};
    for (const auto& [result, text] : cases) {
        // Removes the previous case's toast, which toastText() would otherwise read again.
        clearPopups();
        window->onSweepClicked(dungeon(window, 1));
        mainscenetest::deliver(window, 10215, {result});
        EXPECT_EQ(toastText(), text) << int(result);
        EXPECT_EQ(childrenTagged(popup::kBoxTag), 0) << "the waiting indicator went";
        EXPECT_EQ(sweepWindow(), nullptr);
        EXPECT_EQ(dungeon(window, 1)->getLeftTime(), 5);
    }
    window->onSweepClicked(dungeon(window, 1));
    // An empty body has not even a result byte, and must open no sweep window.
    mainscenetest::deliver(window, 10215, {});
    EXPECT_EQ(sweepWindow(), nullptr);
}

TEST_F(ChapterReplies, ThePerfectRewardRequestAndItsAnswers)
{
    JN_LayerChapterWnd* window = openWithRecords({{1, 5, 3}, {2, 5, 3}, {3, 5, 3}, {4, 5, 3}});
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getRewardNode(), nullptr);
    EXPECT_EQ(title(window->getRewardNode()->getButton()), "可领取");
    const std::pair<uint8_t, const char*> refusals[] = {{3, "未完美通关"}, {2, "不能再次领取"}, {9, ""}};
    for (const auto& [result, text] : refusals) {
        clearPopups();
        window->onGetRewardClicked();
        mainscenetest::deliver(window, 10209, {result});
        EXPECT_EQ(toastText(), text) << int(result);
        // A refusal leaves the button claimable, so the next pass can ask again.
        EXPECT_EQ(title(window->getRewardNode()->getButton()), "可领取");
    }
    sent();
    EXPECT_EQ(sentBody(10208), (ByteVector{0, 1}));

    // Granted: the rewards pop-up goes before what was queued and shows now.
    clearPopups();
    // Queued before the reward is granted, so the test can tell whether the rewards pop-up goes
    // ahead of it or waits behind.
    JN_GlobelModalDlgMsgQueue::getInstance()->addMsgWnd(
        QD_Message::sharedQD_Message()->createMessageBox1("后", "a", "确定", nullptr, nullptr));
    window->onGetRewardClicked();
    mainscenetest::deliver(window, 10209, {1});
    QD_LayerRewardMore* rewards = nullptr;
    for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<QD_LayerRewardMore*>(scene->getChildren()->objectAtIndex(i))) rewards = found;
    ASSERT_NE(rewards, nullptr);
    // The count is asserted before the loop indexes the array and casts its elements without a
    // check.
    ASSERT_EQ(rewards->getRewardValues()->count(), 3u);
    // Each tuple is type, value id and number, in the order the pop-up lists them.
    const std::tuple<int, int, int> expected[] = {{2, 10, 1}, {1, 1001, 2}, {1, 20007, 5000}};
    for (unsigned int i = 0; i < 3; ++i) {
        auto* value = static_cast<RewardTempleteValue*>(rewards->getRewardValues()->objectAtIndex(i));
        EXPECT_EQ(std::make_tuple(int(value->getType()), int(value->getValueID()), int(value->getNumber())),
                  expected[i])
            << i;
    }
    EXPECT_EQ(JN_GlobelModalDlgMsgQueue::getInstance()->msgCount(), 1) << "the earlier box waits behind it";
    // The grant has to reach the chapter's battle info, the window's own flag and the button
    // alike; otherwise one of them would still offer a reward already taken.
    EXPECT_EQ(chapter(1)->getBattleInfo()->getPerfect(), 1);
    EXPECT_TRUE(window->getPerfectRewarded());
    EXPECT_EQ(title(window->getRewardNode()->getButton()), "已领取");
    EXPECT_FALSE(window->getRewardNode()->getButton()->isEnabled());

    // Its confirm shows the next queued window.
    rewards->onCommitClicked(nullptr, 0);
    frame();
    EXPECT_EQ(boxTexts().first, "后");
}

TEST_F(ChapterReplies, ThePerfectRewardsPopUpClosesByATapOnItsConfirm)
{
    JN_LayerChapterWnd* window = openWithRecords({{1, 5, 3}, {2, 5, 3}, {3, 5, 3}, {4, 5, 3}});
    ASSERT_NE(window, nullptr);
    clearPopups();
    window->onGetRewardClicked();
    mainscenetest::deliver(window, 10209, {1});
    frame();
    QD_LayerRewardMore* rewards = nullptr;
    for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<QD_LayerRewardMore*>(scene->getChildren()->objectAtIndex(i))) rewards = found;
    ASSERT_NE(rewards, nullptr);
    // The tap takes the pop-up off the scene, which could free it; the extra reference lets its
    // parent be read afterwards.
    rewards->retain();
    // The player's finger on its confirm, as laid out.
    tap(320, 280);
    frame();
    EXPECT_EQ(rewards->getParent(), nullptr) << "the pop-up went";
    rewards->release();
}

TEST_F(ChapterReplies, NextChapterOpensTheFollowingChapterOrSaysTheModeIsCleared)
{
    // Chapter 3 has no chapter after it, so the next button answers with the toast instead of a
    // request. The totals passed for chapters 1 to 3, which are 4, 3 and 5, add up to the 12 used
    // here.
    progress({{1, 12, 3}});
    JN_LayerChapterWnd* window = openChapter(3, {}, 5);
    ASSERT_NE(window, nullptr);
    window->onNextClick();
    EXPECT_EQ(toastText(), "当前模式已完全通关，更多关卡将在后续陆续更新");

    // Clears the first half's toast, so that the empty text expected below speaks for the second
    // click alone.
    clearPopups();
    progress({{1, 5, 2}});
    window = openChapter(1, {}, 4);
    ASSERT_NE(window, nullptr);
    window->onNextClick();
    EXPECT_EQ(toastText(), "");
    // Chapter 2's battle info is asked for; its reply opens its window.
    mainscenetest::deliver(chapter(2), 10204, battleInfo(2, {}, 3));
    frame();
    auto* next = dynamic_cast<JN_LayerChapterWnd*>(openedWindow(main));
    ASSERT_NE(next, nullptr);
    // The cast alone would also accept chapter 1's window still in the slot; the chapter id proves
    // that it was replaced.
    EXPECT_EQ(next->getChapterInterface()->getChapterId(), 2);
}

}  // namespace
