/*
 * Checks the row that shows one campaign dungeon, first on its own and then inside an opened
 * chapter window. The stand-alone tests build a dungeon record and a row from it, then compare
 * labels, stars, sweep group and enabled state with the record and the player's level. The window
 * tests click a row and follow the click through the popups to the messages sent. All of them
 * share the player, team and recharge singletons, so the values a test depends on are set before
 * the row is built or clicked.
 */
#include "features/campaign/QD_NodeDungeonUnit.h"

#include <gtest/gtest.h>

#include "CampaignWindowKit.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "model/player/GerData.h"
#include "features/shop/JN_RechargeSystem.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/QD_TeamData.h"

namespace {

using namespace campaignwindowtest;

class DungeonRow : public CampaignWindowTest {
protected:
    void SetUp() override
    {
        CampaignWindowTest::SetUp();
        QD_RoleData* role = QD_RoleData::getInstance();
        // The table test below crosses this limit: with three stars, level 9 still shows the stars
        // and level 10 shows the sweep group.
        role->setRoleSweepLimit(10);
        // The bound is inclusive: in the sweep test VIP 1 is refused and VIP 2 reaches the
        // confirmation.
        role->setRoleSweepVip(2);
        role->setVipLevel(3);
    }
    void TearDown() override
    {
        // Gives back the reference that `new` in rowFor left with the fixture. The pointers may
        // dangle afterwards, hence the clear.
        for (QD_DungeonData* d : dungeons) d->release();
        dungeons.clear();
        CampaignWindowTest::TearDown();
    }
    /// A dungeon (owned by the test) and its row shown on the scene.
    QD_NodeDungeonUnit* rowFor(uint8_t best, bool open, uint16_t left = 3, uint16_t max = 5)
    {
        // A new object starts with one reference and is not autoreleased, so the record stays
        // valid for the whole test, across frames.
        auto* d = new QD_DungeonData();
        dungeons.push_back(d);
        d->setID(1);
        d->name = "草丛小径";
        d->setBestScore(best);
        d->setIsCanTouch(open);
        d->setLeftTime(left);
        d->setMaxTimes(max);
        d->setCostEnergy(6);
        // The 0 gives a row with stars and sweeps; the encounter tests pass 1 and get a strength
        // bar instead.
        QD_NodeDungeonUnit* unit = QD_NodeDungeonUnit::create(d, 0, false);
        if (unit) scene->addChild(unit);
        return unit;
    }
    // Reads the stars from index 0 to 2, so two lit stars give "**." and a gap would show up as
    // "*.*".
    static std::string stars(QD_NodeDungeonUnit* unit)
    {
        std::string shown;
        for (int i = 0; i < 3; ++i) shown += unit->getStar(i)->isVisible() ? '*' : '.';
        return shown;
    }
    /// One general in the line-up.
    void lineUp()
    {
        auto* ger = new GerData();
        QD_TeamData::getInstance()->setPositionGer(0, ger);
        // Drops the creating reference once the general is placed; from here the test relies on
        // the team data to keep it alive.
        ger->release();
    }

    std::vector<QD_DungeonData*> dungeons;
};

TEST_F(DungeonRow, LabelsStarsSweepGroupBattleMarkAndAnchorsFollowTheDungeon)
{
    struct Case {
        uint8_t best;
        bool open;
        int level;
        const char* stars;
        // A false starGroup skips the star checks for that case; it does not assert that the group
        // is hidden.
        bool starGroup, sweep, warn, enabled, anchors;
    } cases[] = {
        {0, true, 5, "...", true, false, true, true, true},
        {1, true, 5, "*..", true, false, false, true, false},
        {2, false, 5, "**.", true, false, false, false, false},
        {3, true, 9, "***", true, false, false, true, false},
        {3, true, 10, "***", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        // The level has to be set before the row is built, because the row is checked straight
        // after creation.
        QD_RoleData::getInstance()->setLevel(c.level);
        QD_NodeDungeonUnit* unit = rowFor(c.best, c.open);
        ASSERT_NE(unit, nullptr);
        const std::string at = "best " + std::to_string(c.best) + " level " + std::to_string(c.level);
        EXPECT_EQ(unit->getLeftTimes()->getString(), std::string("3/5")) << at;
        EXPECT_EQ(unit->getCostEnergy()->getString(), std::string("6")) << at;
        EXPECT_EQ(unit->getLevelName()->getString(), std::string("草丛小径")) << at;
        EXPECT_EQ(unit->getSweepGroup()->isVisible(), c.sweep) << at;
        if (c.starGroup) {
            EXPECT_TRUE(unit->getStarGroup()->isVisible()) << at;
            EXPECT_EQ(stars(unit), c.stars) << at;
        }
        EXPECT_FALSE(unit->getHpBar()->isVisible()) << at;
        EXPECT_EQ(unit->getBattleWarn()->isVisible(), c.warn) << at;
        // The mark must also be empty when hidden: it has one child while shown and none
        // otherwise.
        EXPECT_EQ(unit->getBattleWarn()->getChildrenCount(), c.warn ? 1u : 0u) << at;
        EXPECT_EQ(unit->getMenuItemSprite()->isEnabled(), c.enabled) << at;
        EXPECT_EQ(unit->getTutorialAnchors()->count(), c.anchors ? 1u : 0u) << at;
        EXPECT_EQ(unit->getCellSize().width, 600) << at;
    }
}

TEST_F(DungeonRow, BattleWithAnEmptyLineUpOnlyShowsTheLineUpNotice)
{
    JN_LayerChapterWnd* window = [&] {
        progress({{1, 1, 1}});
        return openChapter(1, {}, 4);
    }();
    ASSERT_NE(window, nullptr);
    // The row at index 3 is the one for dungeon 1, as the window's current dungeon id shows after
    // the fight.
    QD_NodeDungeonUnit* unit = row(window, 3);
    ASSERT_NE(unit, nullptr);
    QD_RoleData::getInstance()->setEnergy(0);  // no plot
    unit->onBattleClick(nullptr);
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("不能战斗"), std::string("没有安排队伍")));
    clearPopups();
    lineUp();
    unit->onBattleClick(nullptr);
    const std::vector<uint16_t> ids = sent();
    // The ids are read once, after both clicks, so a message sent by the refused first click would
    // raise the count to 2.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 10206), 1);
    EXPECT_EQ(window->getCurrentDungeonId(), 1);
}

TEST_F(DungeonRow, SweepAsksForVipEnergyAndAttemptsBeforeConfirming)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setLevel(10);
    QD_NodeDungeonUnit* unit = rowFor(3, true);
    ASSERT_NE(unit, nullptr);

    role->setVipLevel(1);
    unit->onSweepClick(nullptr);
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("vip等级不足"),
                                         std::string("训练师扫荡功能需要VIP2级才可以使用，VIP等级不足可以进行充值")));
    clearPopups();

    role->setVipLevel(2);
    unit->onSweepClick(nullptr);
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("扫荡"), std::string("训练师是否要对当前关卡进行10次扫荡")));
    clearPopups();

    // With 0 attempts left the click ends in a toast, so the box count has to be 0 as well.
    QD_NodeDungeonUnit* spent = rowFor(3, true, 0);
    spent->onSweepClick(nullptr);
    EXPECT_EQ(toastText(), "此关卡已到达今日冒险上限");
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0);
    clearPopups();

    // Out of energy: the refill offer is asked first, then the purchase boxes.
    role->setEnergy(0);
    role->setEnergyBuyTimes(0);
    role->setRoleSweepVip(0);
    role->setVipLevel(15);
    // Precondition for the purchase offer: at VIP 15 some purchases are allowed, and none has been
    // used yet.
    ASSERT_GT(role->getNowBuyLimit(1), 0);
    unit->onSweepClick(nullptr);
    ASSERT_FALSE(JN_RechargeSystem::getInstance()->getAskedKinds().empty());
    EXPECT_EQ(JN_RechargeSystem::getInstance()->getAskedKinds().back(), 1);
    EXPECT_EQ(boxTexts().first, "购买体力");
    EXPECT_NE(boxTexts().second.find("您可以消耗"), std::string::npos) << boxTexts().second;
    clearPopups();
    role->setEnergyBuyTimes(999);  // none left at any VIP level
    // With the purchases used up, VIP 15 is still pointed to a higher VIP level, while 16 has none
    // to go to and gets the plain limit toast.
    for (int vip : {15, 16}) {
        role->setVipLevel(vip);
        unit->onSweepClick(nullptr);
        if (vip > 15) {
            EXPECT_EQ(toastText(), "您的体力不足了,今日的购买体力次数已经达到上限");
        } else {
            EXPECT_EQ(boxTexts().first, "购买体力");
            EXPECT_NE(boxTexts().second.find("充值成为更高级的VIP"), std::string::npos);
        }
        clearPopups();
    }
}

TEST_F(DungeonRow, TheSweepConfirmationReachesTheChapterWindow)
{
    QD_RoleData::getInstance()->setLevel(10);
    progress({{1, 4, 1}});
    JN_LayerChapterWnd* window = openChapter(1, {{1, 5, 3}}, 4);
    ASSERT_NE(window, nullptr);
    QD_NodeDungeonUnit* unit = row(window, 3);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->getSweepGroup()->isVisible());
    unit->onSweepClick(nullptr);
    ASSERT_NE(box(), nullptr);
    // Stands in for the player's tap on the confirm button; the sweep message goes out only after
    // it.
    box()->onConfirmClicked(nullptr, 0);
    const std::vector<uint16_t> ids = sent();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 10214), 1);
    EXPECT_EQ(sentBody(10214), (ByteVector{0, 1}));
}

}  // namespace
