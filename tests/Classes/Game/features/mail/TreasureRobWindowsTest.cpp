// The treasure-robbing windows through the main scene's PVP hub: the rob tab
// with its treasure slots, counters and report page; the target panel with
// its rows; the rob fight's result layer. The server clock is the
// heartbeat's, set by the fake server's 10014.

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "RobKit.h"
#include "features/mail/QD_MailList.h"
#include "features/publisher/QD_LayerRewardOne.h"

namespace {

using robtest::Body;
using robtest::ByteVector;
using robtest::deliver;
using robtest::kNow;
using robtest::Target;

// Fixture for the rob windows reached through the hub. A test opens the tab, triggers a request by
// calling the window's own click handler, hands the reply to the receiving object with deliver(),
// runs a frame and then looks up what is shown. The lookups return null instead of failing, so a
// caller asserts on the pointer before using it.
class RobWindows : public robtest::RobTest {
protected:
    /// The window that took the tab's place in the hub, or null.
    template <typename T>
    T* coveringTab() const
    {
        // The cast gives null for a sub layer of another type as well as for none, so a non-null
        // result proves both that a window is there and that it is the expected one.
        return hub ? dynamic_cast<T*>(hub->getSubLayer()) : nullptr;
    }
    /// Sends the rob tab's target request for the second treasure and
    /// answers it with `list`; the panel that opens.
    QD_TreasureRobEnemyPanel* askTargets(QD_TreasureRobTable* tab, const std::vector<Target>& list)
    {
        // Slot index 1 holds compose id 2 in the sample table, which is why the request checked
        // elsewhere carries u16(2). The callers set a rob count above zero first, since a short
        // treasure without one leads to the purchase box.
        tab->onControlButtonClicked(slotAt(tab, 1));
        const ByteVector reply = robtest::targetsByCompose(list);
        // The same bytes go to rob() first and to the tab second, so the target list has been
        // taken in before the tab reacts and opens the panel. Delivering to the tab alone is what
        // the refusal test does.
        deliver(rob(), 10921, reply);
        deliver(tab, 10921, reply);
        frame();
        return coveringTab<QD_TreasureRobEnemyPanel>();
    }
    static QD_TreasureRobEnemySubItem* rowAt(QD_TreasureRobEnemyPanel* panel, unsigned int i)
    {
        // The table hands out a cell only while its row is laid out in view, so a row scrolled
        // away gives null here. The row item sits inside the cell as the child whose tag is the
        // row index.
        engine::extension::CCTableViewCell* cell = panel->getTable()->cellAtIndex(i);
        return cell ? dynamic_cast<QD_TreasureRobEnemySubItem*>(cell->getChildByTag(static_cast<int>(i))) : nullptr;
    }
    /// A won or lost rob fight played to its result layer.
    QD_TreasureRobResult* playRob(uint8_t won, uint16_t taken)
    {
        // The fight reply goes to rob(), which starts the battle scene. Without a battle after the
        // frame there is no layer to search, and the helper returns null.
        deliver(rob(), 10916, robtest::robFight(won, taken));
        frame();
        QD_SceneGame* layer = battle();
        if (!layer) return nullptr;
        // Ends the fight by calling its end handler directly instead of playing the rounds out.
        layer->onMainOver(nullptr);
        // Steps of 0.1 let the closing animations run, at most 200 of them, or 20 seconds of game
        // time. The loop stops at the first frame with a result layer; if none ever appears the
        // final lookup returns null.
        for (int i = 0; i < 200 && !find<QD_TreasureRobResult>(layer); ++i) frame(0.1);
        return find<QD_TreasureRobResult>(layer);
    }
};

TEST_F(RobWindows, TheHubsTypeSeventeenShowsEveryTreasureWithItsPiecesAndAttributes)
{
    ownOneCompleteAndOneShort();
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(QD_TreasureRobTable::kComposePage, tab->getSubPage());
    EXPECT_EQ(tab, QD_TreasureRobTable::getCurrentInstance());

    QD_NodeTreasureUint* complete = slotAt(tab, 0);
    ASSERT_NE(nullptr, complete);
    EXPECT_EQ("星辰宝盘", text(complete->getNameLabel()));
    EXPECT_EQ("5/5", text(complete->getProgressLabel()));
    EXPECT_EQ("合成", text(complete->getStatusLabel()));
    EXPECT_TRUE(complete->getIsCollectedComplate());
    // Attack (type 1) is left out; kind 13 is a percentage of hundredths.
    EXPECT_EQ("物理伤害加成:350 命中:1.50% ", text(complete->getAttributeLabel()));

    QD_NodeTreasureUint* shortOne = slotAt(tab, 1);
    ASSERT_NE(nullptr, shortOne);
    EXPECT_EQ("4/5", text(shortOne->getProgressLabel()));
    EXPECT_EQ("夺宝", text(shortOne->getStatusLabel()));
    EXPECT_NE(nullptr, slotAt(tab, 3));
    EXPECT_EQ(nullptr, slotAt(tab, 4)) << "four sample treasures";

    // Entering the type again replaces the tab; the arena's tab gives way too.
    hub->enterLayer(QD_LayerPVP::kArena);
    hub->enterLayer(QD_LayerPVP::kTreasureRob);
    // The hub is asked again rather than compared with the old pointer, because the first tab gave
    // way to the arena and may no longer exist.
    EXPECT_NE(nullptr, dynamic_cast<QD_TreasureRobTable*>(hub->getSubLayer()));
}

TEST_F(RobWindows, EightTreasuresFillEveryPlaceAndANinthLeavesThePageEmpty)
{
    composeTable(entries(8));
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    for (int i = 0; i < 8; ++i) EXPECT_NE(nullptr, slotAt(tab, i)) << i;

    // The manager is dropped before the new table is written, so the next use builds it from the
    // nine entries and not from the eight already loaded.
    QD_TreasureScrambleManager::destroyInstance();
    composeTable(entries(9));
    auto* nine = QD_TreasureRobTable::create();
    ASSERT_NE(nullptr, nine);
    // Nine entries exceed the eight places, and the page then places none at all instead of the
    // first eight.
    EXPECT_EQ(0u, nine->getContainer()->getChildrenCount());

    // An id wider than the slot's takes its place index and is not placed.
    QD_TreasureScrambleManager::destroyInstance();
    // Both large ids are above 65535, the most 16 bits can hold; cut to that width, 70000 would
    // become 4464 and 70001 would become 4465, ids that no entry has.
    composeTable(R"(<Compose Composeid="1" GenerateItemId="4101"/><Compose Composeid="70000" GenerateItemId="4102"/>
<Compose Composeid="70001" GenerateItemId="4103"/>)");
    auto* wide = QD_TreasureRobTable::create();
    ASSERT_NE(nullptr, wide);
    EXPECT_NE(nullptr, slotAt(wide, 0));
    EXPECT_EQ(nullptr, slotAt(wide, 1));
    EXPECT_EQ(nullptr, slotAt(wide, 2));
}

TEST_F(RobWindows, ASlotComposesRobsOrOffersRobCount)
{
    ownOneCompleteAndOneShort();
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setPlunderTimes(0);
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);

    // Complete: composed at once, even with no rob count left.
    slotAt(tab, 0)->onRobTreasureClicked(nullptr);
    // The compose request is a single byte holding the compose id, here 1 for the first slot.
    EXPECT_EQ(std::vector<ByteVector>{Body().u8(1).bytes}, sentBodies(10907));
    EXPECT_TRUE(waiting());
    // Clears what the compose request put up, so that boxTexts() below reads the purchase box
    // alone.
    QD_Message::sharedQD_Message()->removeALLMessage();

    // Short, no rob count: the purchase box with the day's numbers.
    role->setVipLevel(3);
    // The two numbers end up in the box text: buy times 0 gives the first purchase of the day (0 +
    // 1), and recovery times 5 is the amount offered.
    role->setPlunderBuyTimes(0);
    role->setPlunderRecoveryTimes(5);
    slotAt(tab, 1)->onRobTreasureClicked(nullptr);
    EXPECT_TRUE(sentBodies(10920).empty());
    const auto box = boxTexts();
    EXPECT_EQ("购买夺宝次数", box.first);
    EXPECT_NE(std::string::npos, box.second.find("购买 5 次夺宝次数?\n这是今日的第1次购买")) << box.second;
    QD_Message::sharedQD_Message()->removeALLMessage();

    // Short, with rob count: the target request under the indicator.
    role->setPlunderTimes(3);
    slotAt(tab, 1)->onRobTreasureClicked(nullptr);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(std::vector<ByteVector>{Body().u16(2).bytes}, sentBodies(10920));
    // The tab remembers the id and the slot it asked for.
    EXPECT_EQ(2, tab->getAskedComposeId());
    EXPECT_EQ(slotAt(tab, 1), tab->getKeptSlot());
}

TEST_F(RobWindows, ACompleteTreasureWhoseIdDoesNotFitTheRequestIsNotComposed)
{
    // The ids sit on either side of what one byte can hold: 255 fits, while 256 has a low byte of
    // 0. Both entries need the same five pieces, so owning one set completes both and only the id
    // can make the difference.
    composeTable(R"(<Compose Composeid="255" GenerateItemId="4101" Material1="4201" Material2="4202" Material3="4203"
 Material4="4204" Material5="4205"/>
<Compose Composeid="256" GenerateItemId="4101" Material1="4201" Material2="4202" Material3="4203"
 Material4="4204" Material5="4205"/>)");
    own({4201, 4202, 4203, 4204, 4205});
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    ASSERT_TRUE(slotAt(tab, 1)->getIsCollectedComplate());
    // The id that must not be sent goes first, because sent bodies add up: after the request for
    // 255 the list could no longer be checked for being empty.
    slotAt(tab, 1)->onRobTreasureClicked(nullptr);
    EXPECT_TRUE(sentBodies(10907).empty()) << "its low byte would compose treasure 0";
    slotAt(tab, 0)->onRobTreasureClicked(nullptr);
    EXPECT_EQ(std::vector<ByteVector>{Body().u8(255).bytes}, sentBodies(10907));
}

TEST_F(RobWindows, CountersCountdownAndTheReportPage)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setPlunderTimes(3);
    role->setPlunderTimesMax(10);
    // 3725 seconds are 62 * 60 + 5, so the label reads 62:05, with no hours split off.
    role->setNextPlundercvTime(kNow + 3725);
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ("3/10", text(tab->getRobCountLabel()));
    EXPECT_EQ("下一点恢复：62:05", text(tab->getRecoveryLabel())) << "minutes past the hour";
    role->setPlunderTimes(10);
    // The new count reaches the label through this message; the role data was set beforehand
    // because the label reads both numbers from there.
    deliver(tab, 10117, Body().u8(10).bytes);
    EXPECT_EQ("10/10", text(tab->getRobCountLabel()));
    // The countdown is redrawn as time passes, so a second has to go by. With the count at its
    // maximum it shows zero even though the next recovery time still lies ahead.
    frames(1.0);
    EXPECT_EQ("下一点恢复：00:00", text(tab->getRecoveryLabel()));

    deliver(QD_MailData::getInstance(), QD_MailData::kUnreadPush, Body().u8(kmMailsTreasureReports).u16(150).bytes);
    // Marks the tab for a redraw, which the following frame carries out. 150 unread reports are
    // shown as 99, the cap of the badge.
    tab->dirty();
    frame();
    EXPECT_TRUE(tab->getUnreadBadge()->isVisible());
    EXPECT_EQ("99", text(tab->getUnreadLabel()));

    ASSERT_NE(nullptr, tab->getRobTab());
    EXPECT_FALSE(tab->getRobTab()->isEnabled()) << "the chosen rob tab takes no tap";
    tab->OnClickMail(nullptr);
    // The second tap happens while the report page is already open. It must leave a single mail
    // list in the container, although it sends a second request.
    tab->OnClickMail(nullptr);
    EXPECT_EQ(QD_TreasureRobTable::kReportPage, tab->getSubPage());
    frame();
    EXPECT_TRUE(tab->getRobTab()->isEnabled()) << "on the report page the rob tab leads back";
    ASSERT_EQ(1u, tab->getContainer()->getChildrenCount());
    EXPECT_NE(nullptr, dynamic_cast<QD_MailList*>(tab->getContainer()->getChildren()->objectAtIndex(0)));
    EXPECT_EQ(2u, sentBodies(11501).size()) << "the report page asks each time while reports are unread";
    deliver(QD_MailData::getInstance(), QD_MailData::kUnreadPush, Body().u8(kmMailsTreasureReports).u16(0).bytes);
    tab->dirty();
    frame();
    EXPECT_FALSE(tab->getUnreadBadge()->isVisible());
    tab->OnClickRob(nullptr);
    EXPECT_NE(nullptr, slotAt(tab, 0));
}

TEST_F(RobWindows, ACollectedTreasureShowsItsRewardInTheTabsPlace)
{
    ownOneCompleteAndOneShort();
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    tab->onControlButtonClicked(slotAt(tab, 0));
    deliver(tab, 10911, Body().u8(1).u8(1).bytes);
    frame();
    auto* reward = coveringTab<QD_LayerRewardOne>();
    ASSERT_NE(nullptr, reward);
    EXPECT_EQ(robtest::kFirstTreasure, reward->getTypeID());
    EXPECT_EQ(10005, reward->getShareType());
}

TEST_F(RobWindows, TheTargetPanelListsSixPlayersMarksFriendsAndRobsOnATap)
{
    own({robtest::kSecondPiece});
    QD_RoleData::getInstance()->setPlunderTimes(4);
    QD_RoleData::getInstance()->setPlunderTimesMax(10);
    // Role 2 is on both lists and role 3 is an enemy only, so row 1 tests which mark wins and row
    // 2 tests the plain enemy mark.
    QD_FriendManager::getInstance()->addListedRole(QD_FriendManager::kFriendList, 2);
    QD_FriendManager::getInstance()->addListedRole(QD_FriendManager::kEnemyList, 2);
    QD_FriendManager::getInstance()->addListedRole(QD_FriendManager::kEnemyList, 3);
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    std::vector<Target> seven;
    // Ids run from 1 to 7, so row i shows player i + 1. The seventh target is one more than the
    // panel lists.
    for (uint32_t id = 1; id <= 7; ++id) seven.push_back({id, "Player" + std::to_string(id), 4207});
    // This is above 4294967295, so a power cut to 32 bits would show a different number.
    seven[0].power = 5000000000ull;
    QD_TreasureRobEnemyPanel* panel = askTargets(tab, seven);
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(6u, panel->getRowCount());
    EXPECT_FALSE(panel->getNoBody()->isVisible());
    EXPECT_EQ("4/10", text(panel->getRobCountLabel()));

    QD_TreasureRobEnemySubItem* first = rowAt(panel, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("Player1", text(first->getNameLabel()));
    EXPECT_EQ("Lv.33", text(first->getLevelLabel()));
    EXPECT_EQ("5000000000", text(first->getPowerLabel())) << "the whole power";
    EXPECT_EQ("月影法典碎片2", text(first->getItemLabel()));
    EXPECT_FALSE(first->getFriendMark()->isVisible());
    QD_TreasureRobEnemySubItem* both = rowAt(panel, 1);
    EXPECT_TRUE(both->getFriendMark()->isVisible());
    EXPECT_FALSE(both->getEnemyMark()->isVisible()) << "a friend is not shown as an enemy";
    EXPECT_TRUE(rowAt(panel, 2)->getEnemyMark()->isVisible());

    // Row 2 is player 3, and the request names the target's id and the piece to take. rob() keeps
    // the piece, the name and the fight-again flag, which the result layer and the panel's line
    // draw on later.
    rowAt(panel, 2)->onClickItem(nullptr);
    EXPECT_EQ(std::vector<ByteVector>{Body().u32(3).u16(4207).bytes}, sentBodies(10915));
    EXPECT_EQ(4207, rob()->getCurrentRobMaterial());
    EXPECT_EQ("Player3", rob()->getFightRoleName());
    EXPECT_FALSE(rob()->getIsFightAgain());

    // The robbed piece is named on the panel's next refresh; a refresh asks
    // for the same treasure again.
    panel->onResetWnd();
    EXPECT_EQ("上次争夺：月影法典碎片2", text(panel->getRobbedLine()));
    panel->onClickRefresh(nullptr);
    EXPECT_EQ(2u, sentBodies(10920).size());
    EXPECT_EQ(Body().u16(2).bytes, sentBodies(10920).back());

    // The fight's reply closes the panel, success or not.
    deliver(panel, 10916, Body().u32(0).u8(3).bytes);
    frame();
    // The same tab pointer is the sub layer again: the panel only covered the tab, which stayed
    // alive underneath.
    EXPECT_EQ(tab, hub->getSubLayer());
}

TEST_F(RobWindows, AnEmptyListShowsNobodyAndARefusalOpensNoPanel)
{
    QD_RoleData::getInstance()->setPlunderTimes(4);
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    // An empty list is still a successful answer, so the panel opens and says that nobody was
    // found.
    QD_TreasureRobEnemyPanel* panel = askTargets(tab, {});
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(0u, panel->getRowCount());
    EXPECT_TRUE(panel->getNoBody()->isVisible());
    EXPECT_EQ("选择一位训练师夺取碎片", text(panel->getRobbedLine())) << "no piece robbed yet";
    panel->onClickback(nullptr);
    frame();
    EXPECT_EQ(tab, hub->getSubLayer());

    tab->onControlButtonClicked(slotAt(tab, 1));
    // The body is a lone status byte with no list behind it. The tab turns it into a toast and
    // stays where it is.
    deliver(tab, 10921, Body().u8(3).bytes);
    frame();
    EXPECT_EQ(tab, hub->getSubLayer());
    EXPECT_EQ("你点太快了，稍等几秒再点", toastText());
}

TEST_F(RobWindows, AWonRobTakingAPieceShowsItAndTheRewardAndBackLeavesOnce)
{
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    // The request is made directly on rob() here, without tapping a row, so the target's name has
    // to be set separately for the result line to show it.
    rob()->cs_plunder_fight(5, robtest::kSecondPiece);
    rob()->fightRoleName("Cedar");
    QD_TreasureRobResult* result = playRob(1, 1);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ("win", result->getPlayedTimeline());
    EXPECT_EQ("你战胜了Cedar", text(result->getResultLine()));
    EXPECT_EQ("成功夺得碎片！", text(result->getTakenLine()));
    EXPECT_EQ("月影法典碎片1", text(result->getGoodsLabel()));
    EXPECT_EQ("20", text(result->getReputeLabel()));
    EXPECT_FALSE(result->getFightButton()->isEnabled());
    auto* reward = dynamic_cast<QD_LayerRewardOne*>(result->getSubLayer());
    ASSERT_NE(nullptr, reward);
    EXPECT_EQ(robtest::kSecondPiece, reward->getTypeID());
    EXPECT_EQ(10008, reward->getShareType());

    result->onClickBack(nullptr, 0);
    // The second tap must do nothing. Had it popped another scene, the main scene would be gone as
    // well and backHome() would fail.
    result->onClickBack(nullptr, 0);
    ASSERT_TRUE(backHome()) << "one scene popped";
    EXPECT_EQ(scene, running());
}

TEST_F(RobWindows, ALostRobOffersToFightAgainWhichReplacesTheBattle)
{
    // No tab is opened in this test, so the main scene is started by hand; the battle needs it
    // underneath to return to.
    ASSERT_NE(nullptr, runMainScene());
    rob()->cs_plunder_fight(5, robtest::kSecondPiece);
    rob()->fightRoleName("Cedar");
    QD_TreasureRobResult* result = playRob(0, 0);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ("lose", result->getPlayedTimeline());
    EXPECT_EQ("你败给了Cedar", text(result->getResultLine()));
    EXPECT_EQ("没有夺得碎片", text(result->getTakenLine()));
    EXPECT_EQ("16", text(result->getReputeLabel()));
    EXPECT_TRUE(result->getFightButton()->isEnabled());

    result->onClickCompare(nullptr, 0);
    // The compare request starts with the id of the player fought, 5, taken from the request that
    // began the fight.
    EXPECT_EQ(Body().u32(5).u16(0).bytes, sentBodies(10419).back());
    QD_Message::sharedQD_Message()->removeALLMessage();

    // Kept only to compare addresses once the second fight has started.
    engine::CCScene* first = running();
    result->onClickFight(nullptr, 0);
    EXPECT_TRUE(rob()->getIsFightAgain());
    EXPECT_EQ(Body().u32(5).u16(robtest::kSecondPiece).bytes, sentBodies(10915).back());
    deliver(rob(), 10916, robtest::robFight(1, 0));
    frame();
    frame();
    EXPECT_NE(first, running()) << "the new fight replaced the battle";
    ASSERT_NE(nullptr, battle());
    // A single pop tells replacing from pushing: if the new battle had been pushed on top of the
    // old one, the old battle would be running now instead of the main scene.
    director()->popScene();
    EXPECT_TRUE(backHome()) << "the main scene is right below";
}

}  // namespace
