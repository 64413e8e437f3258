// The achievement feature: its interface, window, rows, toast and entrance.

#include <gtest/gtest.h>

#include "TaskKit.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystem.h"
#include "features/tasks/JN_AchievementComplate.h"
#include "features/tasks/JN_AchievementEntry.h"
#include "features/tasks/JN_AchievementInterface.h"
#include "features/tasks/JN_DailyInterface.h"
#include "features/tasks/JN_LayerAchievementItem.h"
#include "features/tasks/JN_LayerAchievementWnd.h"
#include "sprite_nodes/CCSprite.h"
#include "support/NodeBoxes.h"

namespace {

using namespace tasktest;

// Follows achievements from the server's reply to the screen: records fed to the task interface
// come out as a choice of tab, rows, a badge count and toasts. A typical test feeds the lists with
// 20104, opens the window or the entrance, then sends a change and looks again. Status 2 stands
// for an achievement still in progress, 3 for one that can be handed in and 4 for one handed in.
// The records live in the task interface (101), while the achievement interface (114) makes the
// window and the entrance, so the tests feed records before building either.
class Achievements : public TaskTest {
protected:
    static JN_AchievementInterface* feature()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_AchievementInterface>(114);
    }
    // The scene holds the window after this. A null from the interface is passed on for the test
    // to assert, and a second call adds another window without removing the first.
    JN_LayerAchievementWnd* open()
    {
        auto* window = dynamic_cast<JN_LayerAchievementWnd*>(feature()->createFunctionDialog());
        if (window) scene->addChild(window);
        return window;
    }
    // Cells carry the achievement's id as their tag, so null means that the id is not on the
    // current tab, or that its cell is empty or holds something else. Look the row up again after
    // a tab switch or a reload rather than keeping the pointer.
    static JN_LayerAchievementItem* row(JN_LayerAchievementWnd* window, uint32_t id)
    {
        engine::CCNode* cell = window->getTable()->getContainer()->getChildByTag(static_cast<int>(id));
        if (!cell || cell->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<JN_LayerAchievementItem*>(
            static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(0)));
    }
};

TEST_F(Achievements, TheWindowOpensOnTheDoneTabWhenOneWaitsAndCountsThem)
{
    // Only 32 has status 3, so the count is 1, although the done tab lists both 32 and 33. The
    // waiting one is what makes the window open on that tab.
    reply(20104, infoBody({}, {}, {{31, 2, 4}, {32, 3, 5}, {33, 4, 0}}));
    JN_LayerAchievementWnd* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getMode(), JN_LayerAchievementWnd::kDone);
    EXPECT_TRUE(window->getOpenTabButton()->isEnabled());
    // The tab being shown is the disabled one, so it cannot be pressed again, and its selected
    // look marks it as current.
    EXPECT_FALSE(window->getDoneTabButton()->isEnabled());
    EXPECT_TRUE(window->getDoneTabButton()->isSelected());
    EXPECT_TRUE(window->getCountNode()->isVisible());
    EXPECT_STREQ(window->getCountLabel()->getString(), "1");
    EXPECT_NE(row(window, 32), nullptr);
    EXPECT_NE(row(window, 33), nullptr);
    EXPECT_EQ(row(window, 31), nullptr);
    window->onUnComplateClicked(nullptr);
    EXPECT_EQ(window->getMode(), JN_LayerAchievementWnd::kOpen);
    EXPECT_FALSE(window->getOpenTabButton()->isEnabled());
    EXPECT_TRUE(window->getOpenTabButton()->isSelected());
    EXPECT_NE(row(window, 31), nullptr);

    // Handing in 32 leaves statuses 2, 4 and 4. The done tab would still have two rows, but with
    // nothing at status 3 a new window starts on the open tab.
    reply(20108, changeBody(3, {{32, 4, 5}}, {}));
    JN_LayerAchievementWnd* none = open();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getMode(), JN_LayerAchievementWnd::kOpen) << "nothing waits";
    EXPECT_FALSE(none->getCountNode()->isVisible());
}

TEST_F(Achievements, ARowShowsItsStatusSparklesProgressAndFirstReward)
{
    reply(20104, infoBody({}, {}, {{31, 3, 10}, {32, 3, 2}, {33, 4, 0}}));
    JN_LayerAchievementWnd* window = open();
    ASSERT_NE(window, nullptr);
    JN_LayerAchievementItem* ready = row(window, 31);
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(ready->getStatusButton()->isEnabled());
    EXPECT_TRUE(ready->getEffectNode()->isVisible());
    // Its sparkles play, and none flies past the row's ground.
    engine::CCNode* ground = testsupport::findNode(ready, [](engine::CCNode* node) {
        // The row has several sprites; the width of at least 500 picks out its background.
        return dynamic_cast<engine::CCSprite*>(node) && node->getContentSize().width >= 500;
    });
    ASSERT_NE(ground, nullptr);
    for (int i = 0; i < JN_LayerAchievementItem::kParticleCount; ++i) {
        ASSERT_NE(ready->getParticles(i), nullptr) << i;
        EXPECT_TRUE(ready->getParticles(i)->isActive()) << i;
        // Measured in world space from the farthest reach of the particles, not from where they
        // happen to be in this frame, so the result does not depend on timing.
        EXPECT_GE(testsupport::marginInside(testsupport::particleReach(ready->getParticles(i)),
                                            testsupport::worldBox(ground)),
                  2)
                << i;
    }
    EXPECT_TRUE(ready->getComplateNode()->isVisible());
    EXPECT_FALSE(ready->getCommitNode()->isVisible());
    // The first number is the record's value and the second the condition's value in the task
    // table, both 10 for achievement 31.
    EXPECT_STREQ(ready->getProgressLabel()->getString(), "10/10");
    EXPECT_STREQ(ready->getRewardLabel()->getString(), "20钻石");
    // Show type 1 still shows the progress while it can be handed in.
    EXPECT_STREQ(row(window, 32)->getProgressLabel()->getString(), "2/5");
    EXPECT_STREQ(row(window, 32)->getRewardLabel()->getString(), "1芽叶小獭") << "a general reward";
    JN_LayerAchievementItem* finished = row(window, 33);
    ASSERT_NE(finished, nullptr);
    // Status 4 keeps the completed mark and adds the handed-in one, while the button and the
    // sparkles are switched off.
    EXPECT_FALSE(finished->getStatusButton()->isEnabled());
    EXPECT_TRUE(finished->getComplateNode()->isVisible());
    EXPECT_TRUE(finished->getCommitNode()->isVisible());
    EXPECT_FALSE(finished->getEffectNode()->isVisible());
}

TEST_F(Achievements, HandingInSendsTheOperationAndTheReplyReloadsAndToastsTheRewards)
{
    reply(20104, infoBody({}, {}, {{31, 3, 10}}));
    JN_LayerAchievementWnd* window = open();
    ASSERT_NE(window, nullptr);
    row(window, 31)->onStatusClicked(nullptr);
    EXPECT_TRUE(waiting());
    sentSoFar();
    // A byte 2, then the id 31 as four bytes with the high byte first.
    EXPECT_EQ(sentBody(20105), (ByteVector{2, 0, 0, 0, 31}));
    // Kind 3, id 31, new status 4, then one reward: type 2 with the amount 20, which the toast
    // names as diamonds.
    const ByteVector body = Body().u8(3).u32(31).u8(4).u16(1).u8(2).u32(20).bytes;
    // The interface gets the reply before the window does, so the record already has status 4 when
    // the window reloads its rows.
    reply(20106, body);
    mainscenetest::deliver(window, 20106, body);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(toastText(), "获得钻石*20 ");
    EXPECT_TRUE(row(window, 31)->getCommitNode()->isVisible());
    // The old toast is found by the same tag, so it has to go before the next text is read.
    clearPopups();
    // A refusal carries just a code; 4 gives the text about a wrong status.
    mainscenetest::deliver(window, 20107, {4});
    EXPECT_EQ(toastText(), "状态操作不正确");
}

TEST_F(Achievements, TheCloseButtonGoesHomeAndTheWindowNeedsTheTaskInterface)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_RoleData::getInstance()->setLevel(6);
    JN_FunctionManager::getInstance()->goFunction(114, nullptr);
    frame();
    auto* window = dynamic_cast<JN_LayerAchievementWnd*>(openedWindow(main));
    ASSERT_NE(window, nullptr) << "114 opens through the default opening at the role's level";
    window->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(openedWindow(main), nullptr);

    // Without the task interface there are no records to list, so the dialog is refused with null
    // instead of opening empty.
    JN_FunctionManager::getInstance()->safeRelease(101);
    EXPECT_EQ(feature()->createFunctionDialog(), nullptr);
}

TEST_F(Achievements, TheEntranceAcceptsOnlyItsInterfaceAndCountsReadyAchievements)
{
    // Both refused sources are real interfaces of other features, so the entrance must check the
    // type and not merely for null.
    JN_AchievementEntry entry;
    EXPECT_FALSE(entry.setDataSource(tasks()));
    EXPECT_FALSE(entry.setDataSource(JN_FunctionManager::getInstance()->queryFunctionByType<JN_DailyInterface>(113)));
    // Main task 11 is ready too but must not count here: 31 and 32 have status 3, 33 has status 2,
    // which makes 2.
    reply(20104, infoBody({{11, 3, 0}}, {}, {{31, 3, 0}, {32, 3, 0}, {33, 2, 0}}));
    auto* shown = dynamic_cast<JN_AchievementEntry*>(feature()->createEntryDialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getType(), 114);
    EXPECT_TRUE(shown->getNodeFlag2()->isVisible());
    EXPECT_FALSE(shown->getNodeEvent()->isVisible());
    EXPECT_STREQ(shown->getTxtFlag2()->getString(), "2");
    reply(20108, changeBody(3, {{31, 4, 0}, {32, 4, 0}}, {}));
    // The push went to the interface alone, so the entrance is told to read the count again.
    shown->onResetWnd();
    EXPECT_FALSE(shown->getNodeFlag2()->isVisible());
}

TEST_F(Achievements, TheToastShowsItsTaskAndRemovesItselfWhenItsTimelineEnds)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    reply(20104, infoBody({}, {}, {{32, 2, 0}}));
    reply(20108, changeBody(3, {{32, 3, 5}}, {}));
    // A toast comes up about 2 seconds after the push and plays for about 1 second, so at 2.1 it
    // has just appeared.
    frames(2.1);
    JN_AchievementComplate* toast = nullptr;
    for (unsigned int i = 0; i < main->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<JN_AchievementComplate*>(main->getChildren()->objectAtIndex(i))) toast = found;
    ASSERT_NE(toast, nullptr);
    EXPECT_STREQ(toast->getTitleLabel()->getString(), "成二");
    EXPECT_STREQ(toast->getDescriptionLabel()->getString(), "成就二");
    EXPECT_STREQ(toast->getProgressLabel()->getString(), "") << "show type 1";
    EXPECT_STREQ(toast->getRewardLabel()->getString(), "1芽叶小獭");
    EXPECT_EQ(JN_AchievementComplate::create(nullptr), nullptr);
    // Taking itself off the scene drops the parent's hold, and the pointer is still read after
    // that.
    toast->retain();
    frames(1.1);
    EXPECT_EQ(toast->getParent(), nullptr);
    toast->release();
}

TEST_F(Achievements, AToastTakenOffTheStageAndBackStillEndsAndRemovesItself)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    reply(20104, infoBody({}, {}, {{32, 2, 0}}));
    reply(20108, changeBody(3, {{32, 3, 5}}, {}));
    frames(2.1);
    JN_AchievementComplate* toast = nullptr;
    for (unsigned int i = 0; i < main->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<JN_AchievementComplate*>(main->getChildren()->objectAtIndex(i))) toast = found;
    ASSERT_NE(toast, nullptr);
    toast->retain();
    // The main scene leaves the stage mid-timeline (another scene shown over
    // it, its actions kept or stopped) and comes back.
    for (bool cleanup : {false, true}) {
        // The toast from the push serves the first pass. It has removed itself by the end, so the
        // second pass makes a new one from the same record.
        SCOPED_TRACE(cleanup ? "actions stopped" : "actions kept");
        if (!toast->getParent()) {
            JN_AchievementComplate* again = JN_AchievementComplate::create(toast->getRecord());
            ASSERT_NE(again, nullptr);
            // The old toast is let go only after its record has been used for the new one. The
            // test holds one retain at a time, given back after the loop.
            toast->release();
            toast = again;
            toast->retain();
            main->addChild(toast);
        }
        frames(0.3);
        // The parent's hold goes with the removal, so the scene is kept alive until it is back on
        // the stage. The parent is also read beforehand, because afterwards there is none.
        main->retain();
        engine::CCNode* stage = main->getParent();
        main->removeFromParentAndCleanup(cleanup);
        frames(0.2);
        stage->addChild(main);
        main->release();
        // Longer than the whole timeline of about 1 second, so the toast must be gone whether it
        // went on from where it stopped or started again.
        frames(1.6);
        EXPECT_EQ(toast->getParent(), nullptr);
    }
    toast->release();
}

}  // namespace
