// The task table of "xml/task.xml": rows, conditions, rewards and the reward
// strip the task rows show.

#include <gtest/gtest.h>

#include "TaskKit.h"
#include "cocoa/CCArray.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "sprite_nodes/CCSprite.h"
#include "support/LogCapture.h"
#include "model/tasks/JN_TaskCondition.h"
#include "model/tasks/JN_TaskData.h"
#include "model/tasks/JN_TaskReward.h"
#include "features/tasks/detail/TaskTexts.h"

namespace {

using namespace tasktest;

// Checks how XML text becomes task rows and how the reward strip and reward sprite use such a row.
// A test with its own XML gives it to writeTaskTable() first and then asks row(), which looks the
// id up in the JN_TaskConfigure singleton. The strip tests pass the row on to the tasktext
// functions and take the built nodes apart with labels(). The missing file test also moves the
// shared resource roots, so it has to put them back before it ends.
class TaskTable : public TaskTest {
protected:
    static JN_TaskData* row(unsigned int id) { return JN_TaskConfigure::getInstance()->getTaskDataById(id); }
    /// The labels of a reward strip in order.
    static std::vector<engine::CCLabelTTF*> labels(engine::CCNode* strip)
    {
        std::vector<engine::CCLabelTTF*> out;
        for (unsigned int i = 0; i < strip->getChildrenCount(); ++i) {
            auto* text = static_cast<engine::CCNode*>(strip->getChildren()->objectAtIndex(i));
            // Each child of the strip is a holder whose first child is the label. The casts are
            // unchecked, so a strip of another shape would be undefined behaviour here, not a
            // failed expectation.
            out.push_back(static_cast<engine::CCLabelTTF*>(text->getChildren()->objectAtIndex(0)));
        }
        return out;
    }
};

TEST_F(TaskTable, RowsAreReadWithTheirConditionAndRewardsAndTheFirstRowOfAnIdServes)
{
    writeTaskTable(R"(<task>
  <task id="7" type="3" name="甲" description="甲描述" changePage="303" Icon="images/tasks/task_icon_fight.png">
    <condition type="4" target="9" value="-5" showType="2"/>
    <rewards><reward typeid="20007" value="500" rewardType="0"/><reward typeid="12" value="1" rewardType="1"/></rewards>
  </task>
  <task id="7" type="1" name="乙"/>
  <task id="8" type="1" name="丙" description="" changePage="0"><condition type="1" target="1" value="4"/></task>
</task>)");
    JN_TaskData* first = row(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "甲") << "the first row of an id serves";
    EXPECT_EQ(first->getType(), 3);
    EXPECT_EQ(first->getDescription(), "甲描述");
    EXPECT_EQ(first->getChangePageID(), 303);
    EXPECT_EQ(first->getIcon(), "images/tasks/task_icon_fight.png");
    EXPECT_EQ(first->getTaskCondition()->getType(), 4);
    EXPECT_EQ(first->getTaskCondition()->getTarget(), 9);
    EXPECT_EQ(first->getTaskCondition()->getValue(), -5) << "sign-extended";
    EXPECT_EQ(first->getTaskCondition()->getShowType(), 2);
    ASSERT_EQ(first->getTaskRewardArray()->count(), 2u);
    auto* general = static_cast<JN_TaskReward*>(first->getTaskRewardArray()->objectAtIndex(1));
    EXPECT_EQ(general->getTypeID(), 12);
    EXPECT_EQ(general->getValue(), 1);
    EXPECT_EQ(general->getRewardType(), 1);
    // The ids 7, 7 and 8 make three: the second row of id 7 stays in the array although a lookup
    // of 7 answers with the first.
    EXPECT_EQ(JN_TaskConfigure::getInstance()->getTaskArray()->count(), 3u);

    JN_TaskData* plain = row(8);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTaskCondition()->getShowType(), 0) << "no showType: no progress text";
    EXPECT_EQ(plain->getTaskRewardArray()->count(), 0u);
    EXPECT_EQ(row(9), nullptr);
}

TEST_F(TaskTable, BadRowsReadAsZerosAndARowWithoutConditionLendsItsOwnAttributes)
{
    // The first row has no condition element, so its own value, showType and type are read in its
    // place. The value of row 12 is beyond 32 bits; the test leaves open what it reads as, and
    // asks that the row is still found and that showType "x" gives 0.
    writeTaskTable(R"(<task>
  <task id="abc" name="无号" value="77" showType="2" type="5"/>
  <task id="12" name="大数"><condition value="99999999999" showType="x"/><rewards/></task>
</task>)");
    JN_TaskData* noId = row(0);
    ASSERT_NE(noId, nullptr) << "a non-numeric id reads as 0";
    EXPECT_EQ(noId->getTaskCondition()->getValue(), 77) << "the row's own attribute";
    EXPECT_EQ(noId->getTaskCondition()->getShowType(), 2);
    EXPECT_EQ(noId->getTaskCondition()->getType(), 5);
    JN_TaskData* big = row(12);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getTaskCondition()->getShowType(), 0);
    EXPECT_EQ(big->getTaskRewardArray()->count(), 0u);
}

TEST_F(TaskTable, AMissingFileLogsAndEveryLookupAnswersNull)
{
    testsupport::TempDir empty;
    // Both roots point at an empty directory, so no lookup can find the file. The file utilities
    // and the table are then dropped, as either could still hold what was loaded before.
    engine::CCFileUtilsLinux::setResourceRoots(empty.path(), empty.path());
    engine::CCFileUtils::purgeFileUtils();
    JN_TaskConfigure::destoryInstance();
    // Capture has to start before the lookup, because the first getInstance() after the reset is
    // what loads the table and logs.
    testsupport::LogCapture log;
    EXPECT_EQ(row(11), nullptr);
    EXPECT_TRUE(log.contains("[Error]:load xml/task.xml failed"));
    EXPECT_EQ(JN_TaskConfigure::getInstance()->getTaskArray()->count(), 0u);
    // The roots would otherwise still name the temporary directory in the tests that follow. The
    // checks above are EXPECTs, which carry on after a failure, so this restore is reached.
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable.path());
    engine::CCFileUtils::purgeFileUtils();
}

TEST_F(TaskTable, TheRewardStripSetsOneLabelPerRewardSideBySideAndNamesAGeneralAfterTheGeneral)
{
    engine::CCNode* strip = tasktext::rewardStrip(*row(11));
    EXPECT_EQ(strip->getAnchorPoint().x, 0);
    EXPECT_EQ(strip->getAnchorPoint().y, 0);
    const std::vector<engine::CCLabelTTF*> texts = labels(strip);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_STREQ(texts[0]->getString(), "金币+500");
    EXPECT_STREQ(texts[1]->getString(), "钻石+20");
    // Carries the right edge of the previous label: its holder's x plus the label's own width.
    // Starting at 0 also keeps the first text from lying left of the strip's origin.
    float x = 0;
    for (engine::CCLabelTTF* label : texts) {
        EXPECT_EQ(label->getFontSize(), 22);
        EXPECT_EQ(label->getAnchorPoint().x, 0);
        EXPECT_EQ(label->getAnchorPoint().y, 0);
        EXPECT_GE(label->getParent()->getPositionX(), x) << "no text runs into the one before";
        x = label->getParent()->getPositionX() + label->getContentSize().width;
    }
    // Side by side, with a gap at least a character wide between the two.
    EXPECT_GE(texts[1]->getParent()->getPositionX(),
              texts[0]->getParent()->getPositionX() + texts[0]->getContentSize().width + 22 / 2);

    const std::vector<engine::CCLabelTTF*> general = labels(tasktext::rewardStrip(*row(22)));
    ASSERT_EQ(general.size(), 1u);
    EXPECT_STREQ(general[0]->getString(), "芽叶小獭+1") << "a general reward carries the general's name";
}

TEST_F(TaskTable, ARowWithoutRewardsGivesAnEmptyStripAndLeavesTheRewardSpriteAlone)
{
    writeTaskTable(R"(<task><task id="5" name="空"/></task>)");
    engine::CCSprite* sprite = engine::CCSprite::create();
    // 0.3 differs from a new sprite's scale of 1, so a call that reset or refitted the sprite
    // would show.
    sprite->setScale(0.3f);
    tasktext::showRewardIcons(*row(5), sprite);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.3f);
    EXPECT_EQ(tasktext::rewardStrip(*row(5))->getChildrenCount(), 0u);
}

}  // namespace
