// The task interface: its request at loading, the lists of 20104, the
// changes of 20106 and 20108, the counts, and the chain of achievement
// toasts over the main scene.

#include <gtest/gtest.h>

#include <algorithm>

#include "TaskKit.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_GlobelAchievementMsgQueue.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "support/LogCapture.h"
#include "features/tasks/JN_AchievementComplate.h"

namespace {

using namespace tasktest;

// Checks how the task interface keeps its three lists (1 main, 2 daily, 3 achievements) and how it
// queues a toast for an achievement reaching status 3. Reply 20104 replaces and sorts the lists,
// push 20108 changes one of them in place and 20106 sets a single status; cut or unknown data must
// leave them as they were. The toast tests push first and then let frames pass, since a toast
// comes from a timer and needs the main scene with no window over its page.
class TaskInterface : public TaskTest {
protected:
    /// The toasts shown in `main`, in child order.
    static std::vector<JN_AchievementComplate*> shownToasts(engine::CCNode* main)
    {
        // A null scene gives an empty list. The pointers are not retained, so use them before more
        // frames run, as a toast removes itself.
        std::vector<JN_AchievementComplate*> out;
        for (unsigned int i = 0; main && i < main->getChildrenCount(); ++i)
            if (auto* toast = dynamic_cast<JN_AchievementComplate*>(main->getChildren()->objectAtIndex(i)))
                out.push_back(toast);
        return out;
    }
    static unsigned int shownId(engine::CCNode* main)
    {
        // Gives 0 for no toast and also for more than one, so two overlapping toasts never pass
        // for a shown one.
        std::vector<JN_AchievementComplate*> toasts = shownToasts(main);
        return toasts.size() == 1 ? toasts[0]->getRecord()->getTaskId() : 0;
    }
};

TEST_F(TaskInterface, TheLoadingBarrierAsksForTheTasksWithAnEmptyRequest)
{
    JN_FunctionManager::getInstance()->onLoadingScene();
    const std::vector<uint16_t> ids = sentSoFar();
    // Counted among whatever else the loading sends; a second request would fail as well.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), JN_TaskSystemInterface::kInfoRequest), 1);
    EXPECT_TRUE(sentBody(JN_TaskSystemInterface::kInfoRequest).empty());
}

TEST_F(TaskInterface, TheThreeListsAreReadAndSortedReadyTasksLastLargerIdsFirst)
{
    // Among the main tasks 5 and 8 have status 3 and go last, the larger first. Status 4 does not
    // count as ready, so 7 stays in front with 9, which gives 9, 7, 8, 5.
    reply(20104, infoBody({{5, 3, 0}, {9, 1, 0}, {7, 4, 0}, {8, 3, 0}}, {{3, 2, 7}, {4, 3, 1}}, {{1, 3, 10}}));
    EXPECT_EQ(ids(tasks(), 1), (std::vector<uint32_t>{9, 7, 8, 5}));
    EXPECT_EQ(ids(tasks(), 2), (std::vector<uint32_t>{3, 4}));
    EXPECT_EQ(ids(tasks(), 3), (std::vector<uint32_t>{1}));
    EXPECT_EQ(tasks()->getDailyTaskDataById(3)->getValue(), 7u);
    EXPECT_EQ(tasks()->getTaskServerData(4, 2)->getStatus(), 3);
    // Id 4 is in the daily list, so asking for it as a main task finds nothing; kind 4 names no
    // list.
    EXPECT_EQ(tasks()->getTaskServerData(4, 1), nullptr);
    EXPECT_EQ(tasks()->getTaskServerData(4, 4), nullptr);
}

TEST_F(TaskInterface, CountsLeaveAchievementsOutOfTheTotalAndIndexLookupsStopAtTheEnd)
{
    reply(20104, infoBody({{1, 3, 0}, {2, 3, 0}, {3, 2, 0}}, {{4, 3, 0}, {5, 1, 0}},
                          {{6, 3, 0}, {7, 3, 0}, {8, 3, 0}, {9, 3, 0}, {10, 4, 0}}));
    EXPECT_EQ(tasks()->getMainTaskComplateCount(), 2);
    EXPECT_EQ(tasks()->getDailyTaskComplateCount(), 1);
    EXPECT_EQ(tasks()->getAchievementCompleteCount(), 4);
    // Two main tasks and one daily task make 3; the four ready achievements have their own count.
    EXPECT_EQ(tasks()->getComplateTaskCount(), 3);
    // Three main tasks have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(tasks()->getTaskServerDataByIndex(1, 3), nullptr);
    EXPECT_EQ(tasks()->getTaskServerDataByIndex(4, 0), nullptr);
    EXPECT_EQ(tasks()->getTaskServerDataByIndex(0, 0), nullptr);
    EXPECT_EQ(tasks()->getTaskCountByType(4), 0u);

    engine::CCArray* open = engine::CCArray::create();
    // Mode 2 collects the four achievements with status 3 and the one with status 4. Modes 0 and 3
    // are refused and leave the array untouched.
    EXPECT_TRUE(tasks()->getAchievementArray(open, 2));
    EXPECT_EQ(open->count(), 5u);
    engine::CCArray* none = engine::CCArray::create();
    for (int mode : {0, 3}) {
        EXPECT_FALSE(tasks()->getAchievementArray(none, mode)) << mode;
        EXPECT_EQ(none->count(), 0u) << mode;
    }
    EXPECT_FALSE(tasks()->getAchievementArray(nullptr, 1));
}

TEST_F(TaskInterface, AListsReplyCutShortChangesNothingAndSaysWhereItEnded)
{
    reply(20104, infoBody({{1, 1, 0}}, {}, {}));
    const ByteVector whole = infoBody({{2, 1, 0}, {3, 1, 0}}, {{4, 2, 5}}, {{5, 3, 0}});
    // The cuts fall before any byte, inside the first count, one byte before the end of the first
    // record (2 + 9 = 11) and one byte before the end of the whole reply.
    for (size_t cut : {size_t(0), size_t(1), size_t(10), whole.size() - 1}) {
        // A new capture for each cut, so a message from an earlier one cannot satisfy the check.
        testsupport::LogCapture log;
        reply(20104, ByteVector(whole.begin(), whole.begin() + cut));
        EXPECT_EQ(ids(tasks(), 1), (std::vector<uint32_t>{1})) << cut;
        // At the last cut the main and daily lists were complete, yet nothing is taken over: a
        // reply counts as a whole or not at all.
        EXPECT_EQ(tasks()->getTaskCountByType(2) + tasks()->getTaskCountByType(3), 0u) << cut;
        EXPECT_TRUE(log.contains("task reply 20104 cut short")) << cut;
    }
}

TEST_F(TaskInterface, APushUpdatesKnownIdsInPlaceAppendsNewOnesAndDeletesListedIds)
{
    reply(20104, infoBody({}, {{9, 1, 0}, {7, 2, 1}, {5, 2, 2}}, {}));
    // Changes 7, adds 12 and deletes 5; the unknown id 99 is passed over. Task 7 becomes ready but
    // keeps its place, as a push does not sort.
    reply(20108, changeBody(2, {{7, 3, 10}, {12, 1, 0}}, {5, 99}));
    EXPECT_EQ(ids(tasks(), 2), (std::vector<uint32_t>{9, 7, 12})) << "appended at the end, unsorted";
    EXPECT_EQ(tasks()->getDailyTaskDataById(7)->getStatus(), 3);
    EXPECT_EQ(tasks()->getDailyTaskDataById(7)->getValue(), 10u);

    // Kinds that name no list, and a push cut short, change nothing.
    reply(20108, changeBody(0, {{1, 1, 0}}, {9}));
    reply(20108, changeBody(4, {{1, 1, 0}}, {9}));
    const ByteVector cut = changeBody(2, {{20, 1, 0}}, {9});
    // Only the last byte of the deleted id is missing. The record of task 20 before it is whole
    // and must still not be added.
    reply(20108, ByteVector(cut.begin(), cut.end() - 1));
    EXPECT_EQ(ids(tasks(), 2), (std::vector<uint32_t>{9, 7, 12}));
    EXPECT_EQ(tasks()->getTaskCountByType(1), 0u);
}

TEST_F(TaskInterface, AnOperationReplySetsTheStatusOfAKnownTaskOnly)
{
    reply(20104, infoBody({{1, 1, 0}}, {{2, 3, 0}}, {}));
    // Kind, id, status and a count of no rewards. This one fits daily task 2; the next names id 2
    // in the main list, where there is none.
    reply(20106, Body().u8(2).u32(2).u8(4).u16(0).bytes);
    reply(20106, Body().u8(1).u32(2).u8(4).u16(0).bytes);
    reply(20106, Body().u8(1).u32(1).bytes);  // cut before the status
    EXPECT_EQ(tasks()->getDailyTaskDataById(2)->getStatus(), 4);
    EXPECT_EQ(tasks()->getMainTaskDataById(1)->getStatus(), 1);
    reply(20107, {1});
    EXPECT_EQ(tasks()->getMainTaskDataById(1)->getStatus(), 1);
}

TEST_F(TaskInterface, ThreeAchievementsDoneByOnePushPlayOneAfterAnotherThenTheChainStops)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    reply(20104, infoBody({}, {}, {{31, 2, 0}, {32, 2, 0}, {33, 2, 0}}));
    reply(20108, changeBody(3, {{31, 3, 10}, {32, 3, 5}, {33, 3, 1}}, {}));
    EXPECT_EQ(tasks()->getAchievementQueue()->msgCount(), 3);
    // When each toast comes up, stepping 1/30 s at a time: each time is
    // found within a step, well inside the tolerance of the checks below.
    std::vector<std::pair<unsigned int, double>> shown;
    const double step = 1.0 / 30;
    undrawn([&] {
        // About 2 seconds until the first toast and three toasts of about 1 second each end near
        // 5, so 5.5 also covers the time after the last.
        for (double t = step; t < 5.5; t += step) {
            frame(step);
            const unsigned int id = shownId(main);
            // A toast is noted when its id first differs from the last one noted. Frames without a
            // toast give 0 and are skipped, so a gap adds no entry.
            if (id != 0 && (shown.empty() || shown.back().first != id)) shown.emplace_back(id, t);
        }
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].first, 31u);
    EXPECT_NEAR(shown[0].second, 2.0, 0.1) << "about 2 seconds after the push";
    // Each next one follows the end of the previous one's timeline (about 1 s).
    EXPECT_EQ(shown[1].first, 32u);
    EXPECT_NEAR(shown[1].second - shown[0].second, 1.0, 0.1);
    EXPECT_EQ(shown[2].first, 33u);
    EXPECT_NEAR(shown[2].second - shown[1].second, 1.0, 0.1);
    EXPECT_TRUE(shownToasts(main).empty()) << "each removed itself";
    // After the last toast the chain must be fully at rest, with no timer left running over an
    // empty queue.
    EXPECT_TRUE(tasks()->isToastIdle());
    EXPECT_FALSE(tasks()->isToastTimerArmed());
    EXPECT_EQ(tasks()->getAchievementQueue()->msgCount(), 0);
}

TEST_F(TaskInterface, AToastWhoseTurnComesWithoutTheMainSceneWaitsForItsNextEntry)
{
    reply(20104, infoBody({}, {}, {{31, 2, 0}}));
    reply(20108, changeBody(3, {{31, 3, 10}}, {}));
    // The achievement already has status 3 here; the interface does not compare with the old
    // status.
    reply(20108, changeBody(3, {{31, 3, 10}}, {}));
    EXPECT_EQ(tasks()->getAchievementQueue()->msgCount(), 2) << "each push of status 3 queues a toast";
    // The first toast's turn comes at about 2 seconds. With no main scene to show it in, it stays
    // in the queue.
    frames(2.2, 0.1);
    EXPECT_FALSE(tasks()->isToastIdle());
    EXPECT_EQ(tasks()->getAchievementQueue()->msgCount(), 2);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    // Entering the scene brings up the waiting toast without another 2 seconds, and it leaves the
    // queue as it is shown.
    EXPECT_EQ(shownId(main), 31u);
    EXPECT_EQ(tasks()->getAchievementQueue()->msgCount(), 1);
}

TEST_F(TaskInterface, AToastWaitsForTheWindowOpenOverThePageToClose)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    // A page in the slot showing a panel of its own (a window without a
    // shield: the toast may pass over it), and a reward window the panel
    // opened over itself, which holds the touches below it.
    QD_LayerWindow* page = QD_LayerWindow::create();
    main->replaceSubLayer(page);
    QD_LayerWindow* panel = QD_LayerWindow::create();
    page->pushLayer(panel, false);
    EXPECT_FALSE(JN_GlobelAchievementMsgQueue::windowOverPage()) << "a page's own panel";
    QD_LayerWindow* reward = QD_LayerWindow::create();
    // This layer is what makes the difference: the panel was pushed in the same way but has none,
    // and did not count as a window over the page.
    reward->addChild(NSGameHelper::createDisableTouchLayer());
    panel->pushLayer(reward, false);
    ASSERT_TRUE(JN_GlobelAchievementMsgQueue::windowOverPage());
    reply(20104, infoBody({}, {}, {{31, 2, 0}}));
    reply(20108, changeBody(3, {{31, 3, 10}}, {}));
    // Well past the usual 2 seconds, so the toast is being held back and not merely late.
    frames(4.5, 0.1);
    EXPECT_TRUE(shownToasts(main).empty()) << "nothing over the reward window";
    EXPECT_EQ(tasks()->getAchievementQueue()->msgCount(), 1);
    EXPECT_TRUE(tasks()->isToastTimerArmed()) << "tried again later";
    // Once the window has gone, the toast comes at the next try.
    reward->popLayer(false);
    EXPECT_FALSE(JN_GlobelAchievementMsgQueue::windowOverPage());
    frames(2.2, 0.1);
    EXPECT_EQ(shownId(main), 31u);
    EXPECT_EQ(tasks()->getAchievementQueue()->msgCount(), 0);

    // A message box over the scene (a reward's) holds the next one as well.
    QD_Message::sharedQD_Message()->showMessage("赐福", "获得金币x2000", "确定");
    EXPECT_TRUE(JN_GlobelAchievementMsgQueue::windowOverPage());
    QD_Message::sharedQD_Message()->removeALLMessage();
    // The box is checked as gone after a frame, not straight after the removal call.
    frame();
    EXPECT_FALSE(JN_GlobelAchievementMsgQueue::windowOverPage());
}

TEST_F(TaskInterface, AToastKeepsItsAchievementAfterThePushDeletesIt)
{
    reply(20104, infoBody({}, {}, {{31, 2, 0}}));
    reply(20108, changeBody(3, {{31, 3, 7}}, {}));
    // The deletion arrives while the toast is still queued, so the queue has to keep the record
    // itself and not look it up by id later.
    reply(20108, changeBody(3, {}, {31}));
    EXPECT_EQ(tasks()->getTaskCountByType(3), 0u);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    frames(2.2, 0.1);
    std::vector<JN_AchievementComplate*> shown = shownToasts(main);
    ASSERT_EQ(shown.size(), 1u);
    // Value 7 came with the push that finished the achievement, so the toast shows that record and
    // not the older one with 0.
    EXPECT_EQ(shown[0]->getRecord()->getValue(), 7u);
    EXPECT_STREQ(shown[0]->getTitleLabel()->getString(), "成一");
    EXPECT_STREQ(shown[0]->getDescriptionLabel()->getString(), "成就一");
    EXPECT_STREQ(shown[0]->getProgressLabel()->getString(), "7/10") << "show type 2";
    EXPECT_STREQ(shown[0]->getRewardLabel()->getString(), "20钻石");
}

}  // namespace
