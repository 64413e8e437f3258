// The daily login reward: its window, the rows of the coming days, collecting
// and the entrance's badge.

#include <gtest/gtest.h>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "TaskKit.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/RewardTemplete.h"
#include "features/tasks/JN_AchievementInterface.h"
#include "features/tasks/JN_DailyEntry.h"
#include "features/tasks/JN_DailyInterface.h"
#include "features/tasks/QD_LayerDailyReward.h"
#include "features/tasks/QD_LayerDailyRewardUnit.h"

namespace {

using namespace tasktest;

// Checks the daily login reward from the item store's day list to the window, its 29 rows of
// coming days and the entrance's badge. The store supplies both the reward table and today's
// entry, so a test that needs its own table writes it first, then feeds the day, then opens the
// window. Collecting is a request with 11005 and a reply with 11006, which goes to the store
// before the window or the entrance, as these show what the store holds.
class DailyReward : public TaskTest {
protected:
    /// The item store's day list: the login reward's entry (kind 2) after one of kind 1.
    static void days(uint8_t value, uint8_t isGet)
    {
        // Two entries of three bytes each: kind, day value, collected mark. The kind 1 entry comes
        // first so that reading the first entry instead of looking for kind 2 would give the wrong
        // day.
        mainscenetest::deliver(ItemManager::getInstance(), 11002,
                               Body().u16(2).u8(1).u8(3).u8(1).u8(2).u8(value).u8(isGet).bytes);
    }
    /// A reward table of `n` rows, ids 1..n, each one item 20007 of number id.
    void rewardRows(int n)
    {
        // Because the number equals the id, a row can be told by its amount: row 4 gives 4 of the
        // item. With n of 0 the table is well formed but has no rows.
        std::string xml = "<rewards>\n";
        for (int i = 1; i <= n; ++i)
            xml += "<reward id=\"" + std::to_string(i) + "\"><values type=\"1\" value=\"20007\" number=\"" +
                   std::to_string(i) + "\"/></reward>\n";
        writable.write("Res/xml/item/reward_daily.xml", xml + "</rewards>\n");
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        // The next use of the store makes a new one that reads this table. The day list goes with
        // the old store, so call days() after this, not before.
        ItemManager::destroyInstance();
    }
    QD_LayerDailyReward* open()
    {
        QD_LayerDailyReward* window = QD_LayerDailyReward::create();
        if (window) scene->addChild(window);
        return window;
    }
    /// The unit of table row i (cells fill from the top).
    static QD_LayerDailyRewardUnit* unit(QD_LayerDailyReward* window, unsigned int i)
    {
        // Asks the window for the cell directly instead of searching the visible ones, so row 28
        // can be checked without scrolling.
        engine::extension::CCTableViewCell* cell = window->tableCellAtIndex(window->getTable(), i);
        return cell->getChildrenCount() == 1
                   ? dynamic_cast<QD_LayerDailyRewardUnit*>(static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(0)))
                   : nullptr;
    }
    /// The reward row id a table row shows; 0 for none.
    static int shownRow(QD_LayerDailyReward* window, unsigned int i)
    {
        // Table ids start at 1, so 0 cannot be mistaken for a row.
        QD_LayerDailyRewardUnit* u = unit(window, i);
        return u && u->getRow() ? u->getRow()->getID() : 0;
    }
};

TEST_F(DailyReward, TwentyNineRowsLabelledFromTomorrowWithTheirRewards)
{
    days(1, 0);
    QD_LayerDailyReward* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->numberOfCellsInTableView(window->getTable()), 29u);
    // On day 1 the first row is day 2, shown as the word for tomorrow. From there row i is
    // labelled i + 2, so row 28 reads 30.
    const std::pair<unsigned int, const char*> labels[] = {{0, "明日"}, {1, "3日"}, {2, "4日"}, {28, "30日"}};
    for (const auto& [i, text] : labels) {
        QD_LayerDailyRewardUnit* u = unit(window, i);
        ASSERT_NE(u, nullptr) << i;
        EXPECT_STREQ(u->getDayLabel()->getString(), text) << i;
    }
    // Row 2 of the sample table: one general, the other slots hidden.
    QD_LayerDailyRewardUnit* second = unit(window, 0);
    // Day 1 as a zero-based index already points at the row after today's: index 1 is the row with
    // id 2.
    EXPECT_EQ(second->getRow()->getID(), 2);
    EXPECT_TRUE(second->getDesc(0)->isVisible());
    EXPECT_STREQ(second->getDesc(0)->getString(), "芽叶小獭:1");
    EXPECT_FALSE(second->getIcon(1)->isVisible());
    EXPECT_FALSE(second->getDesc(2)->isVisible());
    // Today's panel: row 1's coins and potions.
    EXPECT_STREQ(window->getItemDesc(0)->getString(), "金币:5000");
    EXPECT_STREQ(window->getItemDesc(1)->getString(), "体力药水:2");
    EXPECT_FALSE(window->getItemIcon(2)->isVisible());
}

TEST_F(DailyReward, TodaysEntryDecidesTheCollectButton)
{
    struct Case {
        uint8_t isGet;
        bool get;
        bool already;
        // Mark 0 can be collected and 1 has been collected. Mark 2 still shows the collect side,
        // but with its button disabled.
        bool enabled;
    } cases[] = {{0, true, false, true}, {1, false, true, false}, {2, true, false, false}};
    for (const Case& c : cases) {
        days(5, c.isGet);
        QD_LayerDailyReward* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getValue(), 5);
        EXPECT_EQ(window->getNodeGet()->isVisible(), c.get) << int(c.isGet);
        EXPECT_EQ(window->getNodeGetAlready()->isVisible(), c.already) << int(c.isGet);
        EXPECT_EQ(window->getGetButton()->isEnabled(), c.enabled) << int(c.isGet);
        // Each case gets a window of its own, built after its day list arrived, so no state is
        // left over from the case before.
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(DailyReward, CollectingSendsKindTwoAndASuccessShowsTodaysRewardsOnce)
{
    days(1, 0);
    QD_LayerDailyReward* window = open();
    ASSERT_NE(window, nullptr);
    window->onCommitClicked(nullptr);
    sentSoFar();
    // The body is the kind alone; the day is not sent.
    EXPECT_EQ(sentBody(11005), (ByteVector{2}));
    // Result 1 for success, then kind 2, day 1 and the collected mark 1.
    const ByteVector done = Body().u8(1).u8(2).u8(1).u8(1).bytes;
    mainscenetest::deliver(ItemManager::getInstance(), 11006, done);
    mainscenetest::deliver(window, 11006, done);
    auto* rewards = dynamic_cast<QD_LayerRewardMore*>(window->getSubLayer());
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->getRewardValues()->count(), 2u) << "row 1's values";
    // The reward window is there at once, while the button and the collected mark are checked
    // after a few frames.
    frames(0.1);
    EXPECT_TRUE(window->getNodeGetAlready()->isVisible());
    EXPECT_FALSE(window->getGetButton()->isEnabled());
    // A refusal changes nothing but completes an open tutorial step; the
    // collected day shows no second pop-up.
    rewards->removeFromParentAndCleanup(true);
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    tutorial->addTemplete(QD_TutorialTemplete::create(4, 1300));
    tutorial->setCurTypeID(4);
    tutorial->setIsOpen(true);
    // The result 2 is a refusal. It still finishes the open tutorial step, so a player whose
    // reward cannot be collected is not held in it.
    mainscenetest::deliver(window, 11006, {2});
    EXPECT_TRUE(tutorial->isPassed(4));
    // The same success a second time: the day already counts as collected, so the rewards are not
    // shown again.
    mainscenetest::deliver(window, 11006, done);
    EXPECT_EQ(dynamic_cast<QD_LayerRewardMore*>(window->getSubLayer()), nullptr);
}

TEST_F(DailyReward, LongListsRunAgainFromTheThirtyFirstRowAndShortOnesWrap)
{
    struct Case {
        int rows;
        uint8_t day;
    } cases[] = {{37, 20}, {12, 5}, {30, 3}, {31, 255}, {5, 0}};
    // The cases include a day far past the end of the table (255 with 31 rows) and day 0, and the
    // index must stay within the table for both.
    for (const Case& c : cases) {
        for (unsigned int i = 0; i < 29; ++i) {
            const int index = QD_LayerDailyReward::rowIndexFor(c.day, i, c.rows);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, c.rows) << c.rows << " " << i;
            // Up to 30 rows the index simply wraps: with 12 rows and day 5, row 7 gives (5 + 7) %
            // 12 = 0. Longer tables follow another rule, whose exact order is checked below.
            if (c.rows <= 30) {
                EXPECT_EQ(index, static_cast<int>((c.day + i) % c.rows)) << c.rows << " " << i;
            }
        }
    }
    // 37 rows from day 20: rows 20..36, then 30..36, then again from 30.
    std::vector<int> shown;
    // Rows 0 to 16 run to the end of the table at index 36. Row 17 goes back to 30 rather than 0,
    // and the last seven repeat: row 24 is 30 again and row 28 is 34.
    for (unsigned int i = 0; i < 29; ++i) shown.push_back(QD_LayerDailyReward::rowIndexFor(20, i, 37));
    EXPECT_EQ(shown, (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
                                       30, 31, 32, 33, 34, 35, 36, 30, 31, 32, 33, 34}));
    // An empty table has no valid index, and a remainder by zero must not be reached.
    EXPECT_EQ(QD_LayerDailyReward::rowIndexFor(3, 0, 0), -1);

    rewardRows(12);
    days(5, 0);
    QD_LayerDailyReward* window = open();
    ASSERT_NE(window, nullptr);
    // The ids are one above the indexes: row 0 shows 6, row 6 shows the last one, 12, row 7 starts
    // over at 1 and row 28 shows 33 % 12 + 1 = 10.
    for (unsigned int i : {0u, 6u, 7u, 28u}) EXPECT_EQ(shownRow(window, i), static_cast<int>((5 + i) % 12) + 1) << i;
}

TEST_F(DailyReward, WithoutRewardRowsThePanelAndEveryRowStayEmpty)
{
    rewardRows(0);
    days(4, 0);
    QD_LayerDailyReward* window = open();
    ASSERT_NE(window, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(window->getItemIcon(k)->isVisible()) << k;
    // The number of rows does not depend on the table: all 29 units exist, each without a reward
    // row.
    for (unsigned int i = 0; i < 29; ++i) {
        QD_LayerDailyRewardUnit* u = unit(window, i);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->getRow(), nullptr);
        EXPECT_FALSE(u->getDesc(0)->isVisible());
    }
}

TEST_F(DailyReward, TheEntryAcceptsOnlyItsInterfaceAndShowsOneWhileTodayWaits)
{
    JN_DailyEntry entry;
    EXPECT_FALSE(entry.setDataSource(tasks()));
    EXPECT_FALSE(entry.setDataSource(JN_FunctionManager::getInstance()->queryFunctionByType<JN_AchievementInterface>(114)));
    days(3, 0);
    auto* daily = JN_FunctionManager::getInstance()->queryFunctionByType<JN_DailyInterface>(113);
    auto* shown = dynamic_cast<JN_DailyEntry*>(daily->createEntryDialog());
    ASSERT_NE(shown, nullptr);
    scene->addChild(shown);
    EXPECT_EQ(shown->getType(), 113);
    EXPECT_TRUE(shown->getNodeFlag2()->isVisible());
    EXPECT_STREQ(shown->getTxtFlag2()->getString(), "1");
    // The third byte is the day and matches the 3 fed above.
    const ByteVector done = Body().u8(1).u8(2).u8(3).u8(1).bytes;
    mainscenetest::deliver(ItemManager::getInstance(), 11006, done);
    mainscenetest::deliver(shown, 11006, done);
    // The badge is read after a few frames rather than straight after the reply.
    frames(0.1);
    EXPECT_FALSE(shown->getNodeFlag2()->isVisible());
}

}  // namespace
