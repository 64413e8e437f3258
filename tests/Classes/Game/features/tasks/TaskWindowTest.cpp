// The task window, its rows and the task entrance: tabs and badges, the row
// of each status, the operations and the replies they get.

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "TaskKit.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "cocoa/CCString.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "features/tasks/JN_LayerTaskMain.h"
#include "features/tasks/JN_NodeTaskEntry.h"
#include "features/tasks/JN_NodeTaskItem.h"

namespace {

using namespace tasktest;

// Drives the task window, its rows and the home's task entrance with server bodies and direct
// handler calls. A test usually fills the stored tasks with reply(), opens the window, and finds a
// row by its task id. Where a window or entrance must react to a message itself, the test hands it
// over with deliver() after reply(), so that the stored tasks are already up to date when it
// redraws. Results are read from buttons, labels, toasts and the waiting indicator, and from the
// requests the server received.
class TaskWindow : public TaskTest {
protected:
    JN_LayerTaskMain* open()
    {
        auto* window = dynamic_cast<JN_LayerTaskMain*>(tasks()->createFunctionDialog());
        if (window) scene->addChild(window);
        return window;
    }
    /// The row of a task id in the shown table, or null.
    static JN_NodeTaskItem* row(JN_LayerTaskMain* window, uint32_t id)
    {
        // Cells are tagged with their task id, and the row is the cell's first child. Null means
        // the task is not in the shown table. Ask again after a reload instead of keeping the
        // pointer, since the table may have built new rows.
        engine::CCNode* cell = window->getTable()->getContainer()->getChildByTag(static_cast<int>(id));
        if (!cell || cell->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<JN_NodeTaskItem*>(static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(0)));
    }
    static std::string title(JN_NodeTaskItem* item)
    {
        engine::CCString* text =
            item->getStatusButton()->getTitleForState(engine::extension::CCControlStateNormal);
        return text ? text->getCString() : "";
    }
    /// 20105 bodies the server received, in order.
    std::vector<ByteVector> operations()
    {
        sentSoFar();
        std::vector<ByteVector> out;
        // Filtered by message id, so other traffic on the connection does not disturb the
        // comparison of bodies.
        for (const auto& frame : server.received())
            if (frame.id == JN_TaskSystemInterface::kOperateRequest) out.push_back(frame.body);
        return out;
    }
};

TEST_F(TaskWindow, ItOpensOnTheDailyTabAndTheShownTabIsNotResetAgain)
{
    // The three lists are main, daily and achievement tasks, each entry being id, status and
    // value. The matching kinds are 1, 2 and 3, which is what getShowType() answers.
    reply(20104, infoBody({{11, 1, 0}}, {{21, 2, 3}, {22, 3, 0}}, {{31, 3, 0}}));
    JN_LayerTaskMain* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getShowType(), 2u);
    EXPECT_FALSE(window->getDailyTabButton()->isEnabled());
    EXPECT_TRUE(window->getAchievementTabButton()->isEnabled());
    EXPECT_TRUE(window->getMainTabButton() && window->getMainTabButton()->isEnabled());
    EXPECT_EQ(window->getTable()->getContainer()->getChildrenCount(), 2u);
    // Pressing the shown tab does nothing: a list changed meanwhile stays unshown.
    reply(20108, changeBody(2, {{23, 1, 0}}, {}));
    // The stored daily list now holds 21, 22 and 23, so a reload here would give three cells, not
    // two.
    window->onEverydayTaskClicked(nullptr);
    EXPECT_EQ(window->getTable()->getContainer()->getChildrenCount(), 2u);
    window->onAchievementClicked(nullptr);
    EXPECT_EQ(window->getShowType(), 3u);
    EXPECT_FALSE(window->getAchievementTabButton()->isEnabled());
    EXPECT_TRUE(window->getDailyTabButton()->isEnabled());
    window->onMainTaskClicked(nullptr);
    EXPECT_EQ(window->getShowType(), 1u);
    // Each tab shows it is chosen: the shown one alone is drawn disabled.
    ASSERT_NE(window->getMainTabButton(), nullptr);
    EXPECT_FALSE(window->getMainTabButton()->isEnabled()) << "the main tab is drawn as chosen";
    EXPECT_TRUE(window->getDailyTabButton()->isEnabled());
    EXPECT_TRUE(window->getAchievementTabButton()->isEnabled());
    EXPECT_NE(row(window, 11), nullptr);
}

TEST_F(TaskWindow, TheTabBadgesCountWhatIsReadyAndHideAtZero)
{
    // A badge counts status 3 alone: main task 11 has status 1, giving 0 and a hidden badge; 21
    // and 22 give 2; of the achievements 31 counts and 32, already handed in, does not, giving 1.
    reply(20104, infoBody({{11, 1, 0}}, {{21, 3, 0}, {22, 3, 0}}, {{31, 3, 0}, {32, 4, 0}}));
    JN_LayerTaskMain* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->getMainBadge()->isVisible());
    EXPECT_TRUE(window->getDailyBadge()->isVisible());
    EXPECT_STREQ(window->getDailyBadgeText()->getString(), "2");
    EXPECT_TRUE(window->getAchievementBadge()->isVisible());
    EXPECT_STREQ(window->getAchievementBadgeText()->getString(), "1");
    reply(20108, changeBody(2, {{21, 4, 0}, {22, 4, 0}}, {}));
    // This body lists no changes, so the window has to recount from the stored tasks, which the
    // line before brought up to date.
    mainscenetest::deliver(window, 20108, changeBody(2, {}, {}));
    EXPECT_TRUE(window->getDailyBadge()->isVisible()) << "not at once";
    frames(0.1);
    EXPECT_FALSE(window->getDailyBadge()->isVisible()) << "reset on the next tick after a push";
}

// Statuses 1 and 3 can be acted on, so their buttons are enabled. 0 and 255 lie outside 1 to 4 and
// must give the unknown text and a disabled button. Task 21 shows its progress in units of 万
// (10000): 150000 becomes 15万.
TEST_F(TaskWindow, EachStatusHasItsButtonAndProgressShowsForShowTypeTwo)
{
    struct Case {
        uint32_t id;
        uint8_t status;
        uint32_t value;
        const char* title;
        bool enabled;
        const char* progress;
        bool changePage;
    } cases[] = {
        {22, 1, 0, "可接受", true, "", false},
        {22, 2, 3, "未完成", false, "", false},      // show type 0: no progress text
        {22, 3, 0, "可提交", true, "", false},
        {22, 4, 0, "已完成", false, "", false},
        {22, 0, 0, "未知状态", false, "", false},
        {22, 255, 0, "未知状态", false, "", false},
        {21, 2, 150000, "", false, "15万/20万", true},  // show type 2, a change-page function
    };
    for (const Case& c : cases) {
        // Starts each case without the task, so the push adds it afresh and no status or value is
        // left from the case before.
        tasks()->deleteTaskByTaskId(c.id, 2);
        reply(20108, changeBody(2, {{c.id, c.status, c.value}}, {}));
        JN_LayerTaskMain* window = open();
        ASSERT_NE(window, nullptr);
        JN_NodeTaskItem* item = row(window, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(title(item), c.title) << int(c.status);
        EXPECT_EQ(item->getStatusButton()->isEnabled(), c.enabled) << int(c.status);
        EXPECT_STREQ(item->getProgressLabel()->getString(), c.progress) << int(c.status);
        EXPECT_EQ(item->getChangePageNode()->isVisible(), c.changePage) << int(c.status);
        EXPECT_EQ(item->getReadyMark()->isVisible(), c.status == 3) << int(c.status);
        EXPECT_STREQ(item->getTitleLabel()->getString(), c.id == 21 ? "日一" : "日二");
        // Without this the windows of earlier cases would pile up in the scene.
        window->removeFromParentAndCleanup(true);
        tasks()->deleteTaskByTaskId(c.id, 2);
    }
    reply(20108, changeBody(2, {{22, 2, 3}}, {}));
    // Task 22 is in progress as in the second case, where it showed no text; with showType 2 in
    // the table it now shows 3 of 10, so the table decides and not the status.
    writeTaskTable(R"(<task><task id="22" name="日二"><condition value="10" showType="2"/></task></task>)");
    JN_LayerTaskMain* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(row(window, 22)->getProgressLabel()->getString(), "3/10");
}

TEST_F(TaskWindow, AcceptAndHandInSendTheOperationUnderTheWaitingIndicatorAndOtherStatusesDoNothing)
{
    reply(20104, infoBody({}, {{21, 1, 0}, {22, 3, 0}, {23, 2, 0}, {24, 4, 0}}, {}));
    JN_LayerTaskMain* window = open();
    ASSERT_NE(window, nullptr);
    row(window, 21)->onStatusClicked(nullptr);
    EXPECT_TRUE(waiting());
    // Takes the waiting indicator away; left standing, it would satisfy the next waiting() check
    // and fail the later ones that expect none.
    clearPopups();
    row(window, 22)->onStatusClicked(nullptr);
    EXPECT_TRUE(waiting());
    clearPopups();
    for (uint32_t id : {23u, 24u}) {
        row(window, id)->onStatusClicked(nullptr);
        EXPECT_EQ(toastText(), "错误的操作") << id;
        EXPECT_FALSE(waiting());
        clearPopups();
    }
    // A body is one operation byte, 1 to accept or 2 to hand in, then the task id as four bytes,
    // highest first. Two bodies in total also prove that tasks 23 and 24 sent nothing.
    EXPECT_EQ(operations(), (std::vector<ByteVector>{{1, 0, 0, 0, 21}, {2, 0, 0, 0, 22}}));
}

TEST_F(TaskWindow, ARowWhoseTaskThePushRemovedActsOnNothing)
{
    reply(20104, infoBody({}, {{21, 1, 0}, {22, 3, 0}}, {}));
    JN_LayerTaskMain* window = open();
    ASSERT_NE(window, nullptr);
    JN_NodeTaskItem* item = row(window, 22);
    ASSERT_NE(item, nullptr);
    // Keeps the row alive through the calls below even if the table lets go of it; the release()
    // after them balances this.
    item->retain();
    // The push deletes the task before the window's next tick.
    reply(20108, changeBody(2, {}, {22}));
    // No frame runs between the push and these calls, so the row is still there while its task is
    // gone. Each handler has to cope with a lookup that finds nothing.
    item->onStatusClicked(nullptr);
    item->onChangePageClicked(nullptr);
    item->onResetWnd();
    item->release();
    EXPECT_FALSE(waiting());
    EXPECT_EQ(toastText(), "");
    EXPECT_TRUE(operations().empty());
}

TEST_F(TaskWindow, AHandInReplyToastsItsRewardsAndReloadsOnlyTheShownKind)
{
    reply(20104, infoBody({{11, 3, 0}}, {{21, 3, 0}}, {}));
    JN_LayerTaskMain* window = open();
    ASSERT_NE(window, nullptr);
    // A body holds the kind, task id, new status and a reward count, then a type byte and a 32-bit
    // value per reward. For types 6 and 7 the value packs an id in the upper 16 bits and an amount
    // in the lower: (12 << 16) | 1 is one of general 12. The last body announces three rewards but
    // carries one, which must still be shown.
    struct Case {
        ByteVector body;
        const char* text;
    } cases[] = {
        {Body().u8(2).u32(21).u8(4).u16(2).u8(1).u32(3000).u8(7).u32((12u << 16) | 1).bytes, "获得金币*3000 获得芽叶小獭*1 "},
        {Body().u8(2).u32(21).u8(4).u16(0).bytes, ""},
        {Body().u8(2).u32(21).u8(4).u16(3).u8(6).u32((20008u << 16) | 5).bytes, "获得钻石*5 "},  // cut short
    };
    for (const Case& c : cases) {
        window->onStatusClicked(2, 21);
        reply(20106, c.body);
        mainscenetest::deliver(window, 20106, c.body);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(toastText(), c.text);
        // A reply that pays nothing (an accepted task) shows no empty box.
        EXPECT_EQ(scene->getChildByTag(popup::kToastTag) != nullptr, *c.text != '\0') << c.text;
        // A toast left from this case would be found by the next one, which may expect none.
        clearPopups();
    }
    EXPECT_EQ(title(row(window, 21)), "已完成") << "the shown kind was reloaded";
    // A main task's reply leaves the daily table as drawn.
    const ByteVector main = Body().u8(1).u32(11).u8(4).u16(0).bytes;
    reply(20106, main);
    mainscenetest::deliver(window, 20106, main);
    // The reply is for kind 1 while the daily tab is shown; the stored main task must take status
    // 4 all the same.
    EXPECT_EQ(tasks()->getMainTaskDataById(11)->getStatus(), 4);
}

TEST_F(TaskWindow, RefusalsShowTheirTextAndUnknownCodesNothing)
{
    JN_LayerTaskMain* window = open();
    ASSERT_NE(window, nullptr);
    // Codes 1 to 5 have a text; 0 and 6 are the values just outside that range and must stay
    // silent.
    const std::pair<uint8_t, const char*> cases[] = {{1, "任务不存在"}, {2, "等级不足"}, {3, "参数错误"},
                                                     {4, "状态操作不正确"}, {5, "操作时发生不可预知的错误"},
                                                     {0, ""},           {6, ""}};
    for (const auto& [code, text] : cases) {
        mainscenetest::deliver(window, 20107, {code});
        EXPECT_EQ(toastText(), text) << int(code);
        clearPopups();
    }
    // An empty body has no code byte to read, and must end without a toast as well.
    mainscenetest::deliver(window, 20107, {});
    EXPECT_EQ(toastText(), "");
}

TEST_F(TaskWindow, TheEntranceCountsMainAndDailyTasksOnlyAndRefreshesOnTheReplies)
{
    auto* entry = dynamic_cast<JN_NodeTaskEntry*>(tasks()->createEntryDialog());
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    EXPECT_EQ(entry->getType(), 101);
    EXPECT_FALSE(entry->getNodeFlag2()->isVisible());
    const auto both = [&](uint16_t id, const ByteVector& body) {
        reply(id, body);
        mainscenetest::deliver(entry, id, body);
    };
    // Four tasks are ready, but 11 and 21 alone count, which gives 2.
    both(20104, infoBody({{11, 3, 0}}, {{21, 3, 0}}, {{31, 3, 0}, {32, 3, 0}}));
    EXPECT_TRUE(entry->getNodeFlag2()->isVisible());
    EXPECT_FALSE(entry->getNodeEvent()->isVisible());
    EXPECT_STREQ(entry->getTxtFlag2()->getString(), "2") << "achievements never light it";
    // The count stands on a badge drawn under it, which holds the whole number.
    engine::CCSprite* badge = nullptr;
    for (engine::CCObject* child : *entry->getNodeFlag2()->getChildren())
        if (!badge) badge = dynamic_cast<engine::CCSprite*>(child);
    ASSERT_NE(badge, nullptr);
    // Three digits make the text wider than the real count, to test the room on the badge. Both
    // boxes are in the flag node's coordinates, so they can be compared directly. Sideways the
    // badge must hold the whole text; in height it need only cover the text's middle line.
    entry->getTxtFlag2()->setString("122");
    const engine::CCRect disc = badge->boundingBox();
    const engine::CCRect text = entry->getTxtFlag2()->boundingBox();
    EXPECT_LE(disc.getMinX(), text.getMinX());
    EXPECT_GE(disc.getMaxX(), text.getMaxX());
    EXPECT_LE(disc.getMinY(), (text.getMinY() + text.getMaxY()) / 2);
    EXPECT_GE(disc.getMaxY(), (text.getMinY() + text.getMaxY()) / 2);
    // Children of equal z order are drawn in list order, so the badge needs the lower index to lie
    // under the number.
    EXPECT_LT(entry->getNodeFlag2()->getChildren()->indexOfObject(badge),
              entry->getNodeFlag2()->getChildren()->indexOfObject(entry->getTxtFlag2()));
    entry->getTxtFlag2()->setString("2");
    // Handing in task 11 leaves 21 as the one ready task. The push after it moves 21 to status 4,
    // the count falls to 0 and the flag goes out.
    both(20106, Body().u8(1).u32(11).u8(4).u16(0).bytes);
    EXPECT_STREQ(entry->getTxtFlag2()->getString(), "1");
    both(20108, changeBody(2, {{21, 4, 0}}, {}));
    EXPECT_FALSE(entry->getNodeFlag2()->isVisible());
}

TEST_F(TaskWindow, TheTasksOpenWithoutLevelGateOrTutorialStepAndTheEntranceEndsTheTutorialsStep)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_RoleData::getInstance()->setLevel(0);
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial is set to stand at step 3 before the window opens, so the two isPassed(3)
    // checks can tell which action ends the step: opening through goFunction() must not, clicking
    // the entrance must.
    tutorial->addTemplete(QD_TutorialTemplete::create(3, 1102));
    tutorial->setCurTypeID(3);
    tutorial->setIsOpen(true);
    JN_FunctionManager::getInstance()->goFunction(101, nullptr);
    frame();
    EXPECT_NE(dynamic_cast<JN_LayerTaskMain*>(openedWindow(main)), nullptr) << "no level gate";
    EXPECT_FALSE(tutorial->isPassed(3)) << "the interface gives the tutorial no step";
    // The new player's tutorial ends on the home's task entrance.
    auto* entry = dynamic_cast<JN_NodeTaskEntry*>(tasks()->createEntryDialog());
    ASSERT_NE(entry, nullptr);
    entry->onTaskEntranceClicked(nullptr);
    EXPECT_TRUE(tutorial->isPassed(3));
}

}  // namespace
