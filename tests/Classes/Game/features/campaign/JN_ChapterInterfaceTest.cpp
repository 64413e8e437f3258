// The chapter interface: a chapter opens only once reached, fetches its
// battle info (10203/10204) the first time and opens the chapter window in
// the main scene's content slot; its stars and completion.

#include <gtest/gtest.h>

#include "Classes/Game/model/campaign/CampaignKit.h"
#include "model/campaign/JN_BattleInfo.h"
#include "model/campaign/JN_ChapterData.h"
#include "features/campaign/JN_ChapterInterface.h"
#include "model/campaign/JN_ChapterPage.h"
#include "model/campaign/JN_DungeonInfo.h"
#include "features/campaign/JN_LayerChapterWnd.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_GlobelModalDlgMsgQueue.h"
#include "shell/main/QD_SceneMain.h"

namespace {

using campaigntest::battleInfoBody;
using campaigntest::progressBody;

// Drives a chapter's entry from click to open window against a fake server. A click on a reached
// chapter sends 10203 and shows the waiting indicator; the 10204 answer fills the interface's
// battle info and puts the chapter window in the main scene's content slot. Later clicks use the
// held info. Tests either let the server answer or deliver 10204 straight to the interface, which
// skips the click and the request. Setup reports progress for difficulty 1 alone, so the others
// count as not started.
class ChapterInterface : public campaigntest::CampaignTest {
protected:
    void SetUp() override
    {
        // The base setup comes first, since the main scene and the progress message rely on what
        // it prepares.
        CampaignTest::SetUp();
        main = runMainScene();
        ASSERT_NE(nullptr, main);
        // The furthest chapter of the normal difficulty is 2.
        mainscenetest::deliver(campaign(), 10202, progressBody({{1, 6, 2, 12}}, {}));
    }
    // Chapters 1 and 2 are on page 1 and chapter 3 on page 2. The right page matters: a wrong one
    // yields a new interface per call, so state set through one call would be missing in the next.
    // An unknown chapter gives null.
    static JN_ChapterInterface* chapter(int type, int id)
    {
        JN_ChapterInterface* found = nullptr;
        JN_AbsolvedConfigure::getInstance()->queryChapterInterface(type, id <= 2 ? 1 : 2, id, &found);
        return found;
    }
    // The cast gives null for an empty slot and for any other layer, so null means that the
    // chapter window is not showing.
    JN_LayerChapterWnd* chapterWindow() const { return dynamic_cast<JN_LayerChapterWnd*>(main->getSubLayer()); }
    /// Runs frames until the chapter window is in the content slot; false
    /// only when it never comes.
    bool waitForChapterWindow() { return framesUntil([&] { return chapterWindow() != nullptr; }); }

    QD_SceneMain* main = nullptr;
};

TEST_F(ChapterInterface, AChapterNotYetReachedDoesNothing)
{
    JN_ChapterInterface* third = chapter(1, 3);
    ASSERT_NE(nullptr, third);
    // Chapter 3 lies beyond the furthest reached chapter, 2, so the click must neither send a
    // request nor start a wait.
    third->onEntryClicked(nullptr);
    frame();
    EXPECT_FALSE(waiting());
    EXPECT_EQ(nullptr, chapterWindow());
    EXPECT_EQ(std::vector<uint16_t>{}, sentSoFar());
    EXPECT_EQ(0, third->complated());
    // Without any progress of its difficulty the chapter stays closed too.
    chapter(3, 1)->onEntryClicked(nullptr);
    EXPECT_EQ(std::vector<uint16_t>{}, sentSoFar());
}

TEST_F(ChapterInterface, TheFirstOpeningAsksForTheBattleInfoAndTheSecondOpensAtOnce)
{
    JN_ChapterInterface* second = chapter(1, 2);
    ASSERT_NE(nullptr, second);
    // The answer is registered before the click, so that it is ready when the request arrives.
    server.answer(10203, 10204, battleInfoBody(1, 2, 0, {{5, 4, 3}, {6, 5, 2}}, 3));
    second->onEntryClicked(nullptr);
    // No frame has run since the click, so the reply cannot have been handled yet: the indicator
    // is up and the slot has no chapter window.
    EXPECT_TRUE(waiting());
    EXPECT_EQ(nullptr, chapterWindow());
    ASSERT_EQ(std::vector<uint16_t>{10203}, sentIds(1));
    EXPECT_EQ((testsupport::ByteVector{1, 0, 2}), sentBody(10203));

    ASSERT_TRUE(waitForChapterWindow());
    EXPECT_FALSE(waiting());
    JN_BattleInfo* info = second->getBattleInfo();
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(1, info->getType());
    EXPECT_EQ(2, info->getChapterId());
    EXPECT_EQ(3, info->getTotalDungeon());
    EXPECT_EQ(2u, info->getDungeonInfoArray()->count());
    EXPECT_EQ(1, second->getChapterStar());
    EXPECT_EQ(0, second->complated());
    EXPECT_EQ(2, second->getChapterData()->getChapterId());
    EXPECT_EQ(1, second->getChapterPage()->getPageId());
    EXPECT_NE(nullptr, second->getChapterProgress());

    // Going home clears the chapter window from the slot; otherwise the check after the second
    // click would pass on the old window.
    main->goLayerHome();
    frame();
    EXPECT_EQ(nullptr, chapterWindow());
    second->onEntryClicked(nullptr);
    EXPECT_NE(nullptr, chapterWindow()) << "opened without a request";
    EXPECT_FALSE(waiting());
    // The list still holds the single request from the first opening, so the second click sent
    // nothing.
    EXPECT_EQ(std::vector<uint16_t>{10203}, sentSoFar());

    // A passed chapter is complete.
    JN_ChapterInterface* first = chapter(1, 1);
    // Chapter 1 is below the furthest chapter and counts as complete even though its battle info
    // was never fetched here.
    EXPECT_EQ(1, first->complated());
}

TEST_F(ChapterInterface, ABattleInfoOfAnotherDifficultyStillOpensTheWindow)
{
    JN_ChapterInterface* first = chapter(1, 1);
    // The request is for difficulty 1 but the answer says 2. The window opens all the same, with a
    // battle info left at its defaults: chapter 0, no dungeons, not perfect.
    server.answer(10203, 10204, battleInfoBody(2, 1, 1, {{1, 1, 3}}, 4));
    first->onEntryClicked(nullptr);
    ASSERT_TRUE(waitForChapterWindow());
    ASSERT_NE(nullptr, first->getBattleInfo());
    EXPECT_EQ(0, first->getBattleInfo()->getChapterId());
    EXPECT_EQ(0u, first->getBattleInfo()->getDungeonInfoArray()->count());
    EXPECT_EQ(0, first->getBattleInfo()->getPerfect());

    // A later one (delivered straight to the interface) leaves a held battle
    // info as it was too.
    mainscenetest::deliver(first, 10204, battleInfoBody(1, 1, 0, {{1, 4, 2}}, 4));
    ASSERT_EQ(1u, first->getBattleInfo()->getDungeonInfoArray()->count());
    // Difficulty 3 does not match, so the message is ignored as a whole: one dungeon remains and
    // the total stays 4, not 9.
    mainscenetest::deliver(first, 10204, battleInfoBody(3, 1, 1, {}, 9));
    EXPECT_EQ(1u, first->getBattleInfo()->getDungeonInfoArray()->count());
    EXPECT_EQ(4, first->getBattleInfo()->getTotalDungeon());
}

TEST_F(ChapterInterface, EnteringEmptiesTheModalQueueAndGoToChapterOpensTheNext)
{
    // One window waits in the modal queue, so the count of 0 after entering shows that entering
    // emptied it.
    JN_GlobelModalDlgMsgQueue::getInstance()->addMsgWnd(QD_LayerWindow::create());
    mainscenetest::deliver(chapter(1, 1), 10204, battleInfoBody(1, 1, 0, {}, 4));
    EXPECT_NE(nullptr, chapterWindow());
    EXPECT_EQ(0, JN_GlobelModalDlgMsgQueue::getInstance()->msgCount());

    main->goLayerHome();
    frame();
    // Chapter 2 has no battle info yet, so going to it succeeds by sending the request, just as a
    // click would.
    EXPECT_EQ(1, JN_AbsolvedConfigure::getInstance()->goChapter(1, 1, 2));
    EXPECT_EQ(std::vector<uint16_t>{10203}, sentIds(1));
    EXPECT_EQ((testsupport::ByteVector{1, 0, 2}), sentBody(10203));
    // Chapter 4 does not exist, so the call answers 0.
    EXPECT_EQ(0, JN_AbsolvedConfigure::getInstance()->goChapter(1, 1, 4));
}

TEST_F(ChapterInterface, TheWaitLastsFifteenSecondsAndALateBattleInfoStillOpensTheWindow)
{
    JN_ChapterInterface* second = chapter(1, 2);
    // No answer is registered, so nothing but the timeout can end the wait.
    second->onEntryClicked(nullptr);
    ASSERT_EQ(std::vector<uint16_t>{10203}, sentIds(1));
    frames(14.5, 0.25);
    EXPECT_TRUE(waiting()) << "still waiting after 14.5 s";
    // This brings the total to 15.5 s, just past the limit of 15.
    frames(1.0, 0.25);
    EXPECT_FALSE(waiting()) << "gone after 15 s";
    EXPECT_EQ(nullptr, chapterWindow());
    // The timeout removes the indicator but does not stop the interface from handling a later
    // 10204.
    ASSERT_TRUE(server.push(10204, battleInfoBody(1, 2, 0, {}, 3)));
    EXPECT_TRUE(waitForChapterWindow());
    EXPECT_NE(nullptr, second->getBattleInfo());
}

TEST_F(ChapterInterface, AWindowThatCannotBeBuiltToastsAndLeavesTheScreen)
{
    // A downloaded chapter layout that cannot be read.
    writable.write("Res/ccbfiles/gui_main_chapterlist.ccbi", "not a layout");
    // File lookups are cached, so without the purge the bundled layout could still be used instead
    // of the one just written.
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    QD_LayerWindow* before = main->getSubLayer();
    JN_ChapterInterface* first = chapter(1, 1);
    mainscenetest::deliver(first, 10204, battleInfoBody(1, 1, 0, {}, 4));
    EXPECT_EQ("尚未开启该章节", toastText());
    // The layer shown before the failure must stay in place, not give way to an empty slot.
    EXPECT_EQ(before, main->getSubLayer());
    // A direct call fails with 0 as well, although the battle info is now held.
    EXPECT_EQ(0, first->enterChapter());
}

}  // namespace
