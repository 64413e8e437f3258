/*
 * Checks the nodes that show a raid's outcome: last report, damage ranking, lucky players and
 * floating damage. The report and ranking tests give the manager a message first and create the
 * node afterwards, because the node fills its labels from what the manager holds. The results are
 * read back from texts, visibility, colours and positions. The last test runs the whole chain: a
 * reply replaces the raid window by the report, and the report's back button leads to the raid
 * again.
 */
#include "features/raid/QD_NodeHuLaoPreReport.h"

#include <gtest/gtest.h>

#include "GUI/CCScrollView/CCScrollView.h"
#include "RaidWindowFixture.h"
#include "features/raid/QD_NodeHuLaoReport.h"
#include "features/raid/QD_NodeHulaoDamage.h"
#include "features/raid/QD_NodeLuckyPlayer.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "support/NodeBoxes.h"

namespace {

using raidtest::Bytes;
using Rows = std::vector<std::pair<std::string, uint64_t>>;

class RaidReportNodes : public raidtest::RaidWindowTest {
protected:
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
    /// The lucky rows of a report node's scroll view, top down.
    static std::vector<QD_NodeLuckyPlayer*> luckyRows(QD_NodeHuLaoPreReport* node)
    {
        std::vector<QD_NodeLuckyPlayer*> rows;
        engine::CCArray* children = node->getWinScroll()->getContainer()->getChildren();
        // In cocos2d getChildren is null until a node gets its first child, hence the check in the
        // loop condition. The cast passes over other nodes, and the rows keep the order of the
        // child array.
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (auto* row = dynamic_cast<QD_NodeLuckyPlayer*>(children->objectAtIndex(i))) rows.push_back(row);
        return rows;
    }
};

TEST_F(RaidReportNodes, TheLastReportListsElevenRowsWithTheirShareAndItsTime)
{
    Rows rows;
    // Twelve rows go in, worth 12000 down to 1000, one more than is listed. With 48000 as the
    // raid's HP, p0 has 12000 / 48000 = 25.00 % and p10, with 1000 * (12 - 10) = 2000, has 4.17 %.
    for (int i = 0; i < 12; ++i) rows.emplace_back("p" + std::to_string(i), 1000u * (12 - i));
    bosstest::deliver(manager(), 11213, lastReport(rows, {}, 48000));
    QD_NodeHuLaoPreReport* node = QD_NodeHuLaoPreReport::create(0);
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    EXPECT_EQ(text(node->getBossLevel()), "玲珑塔塔主 等级 42");
    EXPECT_EQ(text(node->getLevelTime()), "耗时:10分10秒");
    EXPECT_TRUE(node->getNodeWin()->isVisible());
    EXPECT_FALSE(node->getNodeLose()->isVisible());
    EXPECT_EQ(text(node->getUserName(0)), "p0");
    EXPECT_EQ(text(node->getAttack(0)), "总伤害:12000 (25.00%)");
    EXPECT_EQ(text(node->getUserName(10)), "p10") << "the eleventh row";
    EXPECT_EQ(text(node->getAttack(10)), "总伤害:2000 (4.17%)");

    // Fewer rows leave the rest blank; a report without HP shows 0.00 %.
    bosstest::deliver(manager(), 12413, lastReport({{"solo", 5}}, {}, 0));
    // The argument picks the raid: 0 showed the tower's report from 11213, 2 shows the lab's from
    // 12413. With an HP of 0 there is nothing to divide the 5 by, so the share needs a case of its
    // own.
    QD_NodeHuLaoPreReport* labNode = QD_NodeHuLaoPreReport::create(2);
    ASSERT_NE(labNode, nullptr);
    EXPECT_EQ(text(labNode->getBossLevel()), "南蛮巨兽 等级 42");
    EXPECT_EQ(text(labNode->getAttack(0)), "总伤害:5 (0.00%)");
    EXPECT_EQ(text(labNode->getUserName(1)), " ");
    EXPECT_EQ(text(labNode->getAttack(1)), " ");
}

TEST_F(RaidReportNodes, TwoLuckyNamesGrowTheContentByOneRowAndAreListedTopDown)
{
    bosstest::deliver(manager(), 11213, lastReport({{"gale", 10}}, {"pike"}));
    QD_NodeHuLaoPreReport* one = QD_NodeHuLaoPreReport::create(0);
    ASSERT_NE(one, nullptr);
    const float oneHeight = one->getWinScroll()->getContentSize().height;
    bosstest::deliver(manager(), 11213, lastReport({{"gale", 10}}, {"pike", "ivy"}));
    QD_NodeHuLaoPreReport* two = QD_NodeHuLaoPreReport::create(0);
    ASSERT_NE(two, nullptr);
    scene->addChild(two);
    frames(0.1);  // each row shows its name on its refresh
    const std::vector<QD_NodeLuckyPlayer*> rows = luckyRows(two);
    ASSERT_EQ(rows.size(), 2u);
    // The y axis grows upwards, so the first row has the larger y and h is the height of one row.
    // The second name needs h more at the bottom, which lifts the info root by as much.
    const float h = rows[0]->getPositionY() - rows[1]->getPositionY();
    EXPECT_GT(h, 0) << "top down";
    EXPECT_FLOAT_EQ(two->getWinScroll()->getContentSize().height, oneHeight + h);
    EXPECT_FLOAT_EQ(two->getInfoRoot()->getPositionY(), h);
    EXPECT_EQ(text(rows[0]->getNameLabel()), "pike");
    EXPECT_EQ(text(rows[1]->getNameLabel()), "ivy");
}

TEST_F(RaidReportNodes, AShortRankingClosesUpOnTheLuckyPlayersInOneColumn)
{
    Rows eleven;
    for (int i = 0; i < 11; ++i) eleven.emplace_back("p" + std::to_string(i), 1000u * (12 - i));
    bosstest::deliver(manager(), 11213, lastReport(eleven, {"pike"}, 48000));
    QD_NodeHuLaoPreReport* full = QD_NodeHuLaoPreReport::create(0);
    ASSERT_NE(full, nullptr);
    bosstest::deliver(manager(), 11213, lastReport({{"gale", 9100000}, {"ivy", 900}, {"oak", 5}}, {"pike"}, 48000));
    QD_NodeHuLaoPreReport* three = QD_NodeHuLaoPreReport::create(0);
    ASSERT_NE(three, nullptr);
    scene->addChild(full);
    scene->addChild(three);

    const float pitch = full->getUserName(0)->getPositionY() - full->getUserName(1)->getPositionY();
    ASSERT_GT(pitch, 0);
    EXPECT_FLOAT_EQ(three->getUserName(2)->getPositionY(), full->getUserName(10)->getPositionY())
        << "the last row stands where the eleventh does, right above the lucky players";
    // Eleven rows less three leaves eight unused, so the content is shorter by eight pitches.
    EXPECT_FLOAT_EQ(three->getWinScroll()->getContentSize().height,
                    full->getWinScroll()->getContentSize().height - 8 * pitch);
    for (int i = 0; i < QD_NodeHuLaoPreReport::kRows; ++i) {
        EXPECT_EQ(three->getUserName(i)->isVisible(), i < 3) << i;
        EXPECT_EQ(three->getAttack(i)->isVisible(), i < 3) << i;
        EXPECT_TRUE(full->getAttack(i)->isVisible()) << i;
    }

    // Names and amounts of any length start on one line each.
    const float nameX = testsupport::worldBox(three->getUserName(0)).getMinX();
    const float attackX = testsupport::worldBox(three->getAttack(0)).getMinX();
    // Left edges of the drawn boxes are compared, not positions, so the check holds whatever the
    // anchors. Amounts as different as 9100000 and 5 would give a centred column away.
    for (int i = 1; i < 3; ++i) {
        EXPECT_FLOAT_EQ(testsupport::worldBox(three->getUserName(i)).getMinX(), nameX) << i;
        EXPECT_FLOAT_EQ(testsupport::worldBox(three->getAttack(i)).getMinX(), attackX) << i;
    }
    EXPECT_GT(attackX, testsupport::worldBox(three->getUserName(0)).getMaxX());
}

TEST_F(RaidReportNodes, AReportWithoutRankingShowsTheNoRankingCase)
{
    bosstest::deliver(manager(), 11214, Bytes().u16(3).u32(75).u32(0));
    QD_NodeHuLaoPreReport* node = QD_NodeHuLaoPreReport::create(0);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->getNodeWin()->isVisible());
    EXPECT_TRUE(node->getNodeLose()->isVisible());
    // The message's 75 seconds are one minute and 15 seconds, with two digits for each part.
    EXPECT_EQ(text(node->getLevelTime()), "耗时:01分15秒");
}

TEST_F(RaidReportNodes, TheRankingShowsTenEntriesAndColoursThePlayersOwnRow)
{
    role()->setName("Ivo");
    Bytes ranking;
    ranking.u16(11);
    // Entry 3 carries the player's name set above, and the amounts run from 100 down to 90. The
    // first share is 100 of the full 1000 HP, so 10.00 %; against the 500 left it would be 20.00
    // %.
    for (int i = 0; i < 11; ++i) bosstest::text(ranking, i == 3 ? "Ivo" : "p" + std::to_string(i)).u64(100 - i);
    describe(tower(), true, 1000, 500);
    bosstest::deliver(manager(), 11218, ranking);
    QD_NodeHuLaoReport* node = QD_NodeHuLaoReport::create();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(text(node->getUserName(0)), "p0");
    EXPECT_EQ(text(node->getAttack(0)), "总伤害:100 (10.00%)");
    EXPECT_EQ(text(node->getUserName(9)), "p9");
    for (int i = 0; i < QD_NodeHuLaoReport::kRows; ++i) {
        const engine::ccColor3B c = node->getRowSprite(i)->getColor();
        const bool green = c.r == 0 && c.g == 255 && c.b == 0;
        EXPECT_EQ(green, i == 3) << i;
    }
    bosstest::deliver(manager(), 11218, Bytes().u16(0));
    // The same node is refilled here, so the old names must be blanked and not just left
    // unwritten.
    node->onResetWnd();
    EXPECT_EQ(text(node->getUserName(0)), " ");
    EXPECT_EQ(text(node->getAttack(0)), " ");
}

TEST_F(RaidReportNodes, AFloatingDamageOfZeroIsTheMinusAndTheZeroInRed)
{
    QD_NodeHulaoDamage* hit = QD_NodeHulaoDamage::create(0, "");
    ASSERT_NE(hit, nullptr);
    scene->addChild(hit);
    // Zero still needs one digit. A loop that takes digits off while the number is above zero
    // would leave the minus alone.
    ASSERT_EQ(hit->getNumber()->getChildrenCount(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        auto* glyph = static_cast<engine::CCSprite*>(hit->getNumber()->getChildren()->objectAtIndex(i));
        const engine::ccColor3B c = glyph->getColor();
        EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 0) << i;
    }
    EXPECT_EQ(text(hit->getNameLabel()), " ");
}

TEST_F(RaidReportNodes, TheWindowGivesWayToTheLastReportWhoseBackBringsTheRaidWindow)
{
    JN_FunctionManager::getInstance();
    describe(tower(), true, 1000, 500);
    auto* holder = QD_LayerWindow::create();
    scene->addChild(holder);
    QD_NodeHuLao* window = QD_NodeHuLao::create();
    ASSERT_NE(window, nullptr);
    holder->addChild(window);
    reply(window, 11213, lastReport({{"gale", 10}}, {}));
    // The report has taken the window's place by the end of this frame. The test goes on through
    // the holder and leaves the window pointer alone, as the window may be gone.
    frame();
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* report = dynamic_cast<QD_NodeHuLaoPreReport*>(holder->getChildren()->objectAtIndex(0));
    ASSERT_NE(report, nullptr);
    report->onBackClick(nullptr);
    ASSERT_TRUE(waitForId(11201, 2));
}

}  // namespace
