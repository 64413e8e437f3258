/*
 * Drives the tower and lab raid windows against a test server and checks what they show and what
 * they send. A test first puts raid state into the manager with describe(), then opens a window
 * that reads it, and later pushes reach both through reply(). Outgoing requests are checked by
 * message id on the server side, while labels, node visibility, boxes and toasts are read straight
 * from the scene. Time has two sources: the server clock, which a test sets by hand, and frames,
 * which run the timers. A countdown therefore moves on only when the clock is changed and frames
 * follow.
 */
#include "features/raid/QD_NodeHuLao.h"

#include <gtest/gtest.h>

#include <vector>

#include "CCDirector.h"
#include "RaidWindowFixture.h"
#include "features/raid/JN_LLTowerInterface.h"
#include "features/raid/JN_ResearchInstituteInterface.h"
#include "features/raid/QD_NodeHulaoDamage.h"
#include "features/campaign/JN_LayerWorld.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "ui/nav/JN_FunctionManager.h"
#include "shell/main/QD_SceneMain.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "menu_nodes/CCMenuItem.h"
#include "ui/widgets/JN_LayerFunctionRule.h"

namespace {

using raidtest::Bytes;
using M = boss_detail::RaidWindow;

// Adds nothing to the shared fixture but the suite name. Each test starts with the server clock at
// kNow and a connected client.
class RaidWindows : public raidtest::RaidWindowTest {};

TEST_F(RaidWindows, BeforeTheOpeningItCountsDownAndAsksAgainOnceAtZero)
{
    // With open false no 11203 is delivered, so the current HP argument goes nowhere and the label
    // shows maximum over maximum. The maximum is larger than 32 bits can hold, so a narrowed value
    // would show up in the text.
    describe(tower(), false, 5000000000ull, 0);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    M& raid = window->raid();
    EXPECT_TRUE(visible(raid, M::kNotAcive));
    EXPECT_FALSE(visible(raid, M::kNodeActive));
    EXPECT_FALSE(visible(raid, M::kNodeNowReport));
    EXPECT_EQ(text(raid, M::kBossBlood), "5000000000/5000000000");
    EXPECT_FLOAT_EQ(raid.getBloodTimer()->getPercentage(), 100);
    // The start lies 3725 seconds after kNow: 3600 + 120 + 5, hence 01:02:05.
    EXPECT_EQ(text(raid, M::kTimeStart), "01:02:05");
    EXPECT_EQ(text(raid, M::kChapterTile), tower()->getEventName());
    // The request made on opening has to arrive first, so that the second 11201 further down can
    // only come from the countdown.
    ASSERT_TRUE(waitForId(11201));

    // The clock jumps to the exact start time; the frames after it give the window's timer a
    // chance to notice.
    raidtest::serverNow() = kNow + 3725;
    frames(1.1);
    EXPECT_EQ(text(raid, M::kTimeStart), "00:00:00");
    ASSERT_TRUE(waitForId(11201, 2));
    // Two more seconds of frames would bring further requests if the timer still ran at zero.
    frames(2.2);
    EXPECT_EQ(countOf(11201), 2u) << "the countdown stops at zero";
}

TEST_F(RaidWindows, AnOpenRaidShowsDamageRankBonusAndTheBarOfItsHp)
{
    // 250 damage out of a maximum of 1000 gives the 25.00% below; the +15% is the 15 that
    // describe() puts into 11202.
    describe(tower(), true, 1000, 600, 0, 250, 7);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    M& raid = window->raid();
    EXPECT_FALSE(visible(raid, M::kNotAcive));
    EXPECT_TRUE(visible(raid, M::kNodeActive));
    EXPECT_TRUE(visible(raid, M::kNodeLife));
    EXPECT_FALSE(visible(raid, M::kNodeDie));
    EXPECT_EQ(text(raid, M::kNowTotalDamage), "累计伤害:250 (25.00%)");
    EXPECT_EQ(text(raid, M::kNowRank), "当前排名:7");
    EXPECT_EQ(text(raid, M::kBuffNum), "+15%");
    EXPECT_EQ(text(raid, M::kBossBlood), "600/1000");
    reply(window, 11227, Bytes().u16(3));
    EXPECT_EQ(text(raid, M::kNowRank), "当前排名:3");

    // The cases sit on the edges between the four bar pictures. A value exactly on an edge belongs
    // to the lower bar: 760 of 1000 still uses the first, 750 the second, 500 the third, 250 the
    // fourth.
    struct Case {
        uint64_t hp;
        M::Member bar;
    } cases[] = {{760, M::kBloodBar}, {750, M::kBloodBar1}, {500, M::kBloodBar2}, {251, M::kBloodBar2},
                 {250, M::kBloodBar3}, {0, M::kBloodBar3}};
    for (const Case& c : cases) {
        reply(window, 11220, Bytes().u64(c.hp));
        EXPECT_EQ(raid.getBloodTimer()->getSprite(), raid.member(c.bar)) << c.hp;
        // The maximum is 1000, so the percentage is hp / 10, for example 76 for 760.
        EXPECT_FLOAT_EQ(raid.getBloodTimer()->getPercentage(), c.hp / 10.0f);
    }
    // A raid without an HP maximum shows an empty bar.
    describe(tower(), true, 0, 0);
    // describe() reaches only the manager, so the open window has to be told to read the record
    // again. With a maximum of 0 the damage share has no divisor and must come out as 0.00%.
    window->onResetWnd();
    EXPECT_EQ(text(raid, M::kBossBlood), "0/0");
    EXPECT_EQ(text(raid, M::kNowTotalDamage), "累计伤害:0 (0.00%)");
}

TEST_F(RaidWindows, TheAutoFightAreaShowsFromVipThree)
{
    describe(tower(), true, 1000, 600);
    // 2 and 3 are the two sides of the threshold. The level is set before each window is built,
    // and the window is removed at the end of the pass so that the next one starts alone.
    for (int vip : {2, 3}) {
        role()->setVipLevel(static_cast<uint8_t>(vip));
        QD_NodeHuLao* window = openTower();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(visible(window->raid(), M::kAutoVip), vip >= 3) << vip;
        // The offline help's handler does nothing: its tag takes no finger.
        auto* offlineHelp = dynamic_cast<engine::CCMenuItem*>(window->raid().member(M::kAutoOffLineBt));
        ASSERT_NE(offlineHelp, nullptr);
        EXPECT_FALSE(offlineHelp->isEnabled());
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(RaidWindows, AutoFightGoesOutAtOnceOrWhenTheReviveCountdownEndsAndIsKept)
{
    // The switch is stored in the user defaults and read when a window is built, so a value left
    // by an earlier run would turn the first click into switching off.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("autohulao", false);
    describe(tower(), true, 1000, 600, 0);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    // The player is alive here (revive time 0), so switching on sends 11231 at once. The second
    // click only clears the stored switch.
    window->onAutoBattleClick(nullptr);
    EXPECT_TRUE(window->raid().isAutoFight());
    ASSERT_TRUE(waitForId(11231));
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("autohulao"));
    window->onAutoBattleClick(nullptr);
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("autohulao"));

    // Waiting to revive: nothing until the countdown reaches 0.
    describe(tower(), true, 1000, 600, static_cast<int>(kNow + 5));
    window->onResetWnd();
    EXPECT_TRUE(visible(window->raid(), M::kNodeDie));
    EXPECT_EQ(text(window->raid(), M::kAutoRellifeTime), "00:00:05");
    window->onAutoBattleClick(nullptr);
    // Frames pass but the server clock stays at kNow, so five seconds still remain and the count
    // of 11231 must stay at 1.
    frames(1.1);
    EXPECT_EQ(countOf(11231), 1u);
    // The clock reaches the revive time. The next timer step sends the held-back fight, brings
    // back the living player's area and clears the revive time in the record.
    raidtest::serverNow() = kNow + 5;
    frames(1.1);
    ASSERT_TRUE(waitForId(11231, 2));
    EXPECT_TRUE(visible(window->raid(), M::kNodeLife));
    EXPECT_EQ(tower()->getRebornTime(), 0);

    // A new window reads the switch back.
    window->removeFromParentAndCleanup(true);
    // The click made while waiting left the switch on, and that is the value the new window has to
    // find.
    QD_NodeHuLao* again = openTower();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->raid().isAutoFight());
}

TEST_F(RaidWindows, FightRefusalsShowTheirBoxesAndARevivedPlayerMayFight)
{
    // The player is 30 seconds from reviving, so the revival reply at the end has a waiting state
    // to clear.
    describe(tower(), true, 1000, 600, static_cast<int>(kNow + 30));
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    // Result byte of 11232 with the box it must raise. 6 stands for the values without a text of
    // their own, which fall back to the unknown error.
    struct Case {
        uint8_t result;
        const char* title;
        const char* text;
    } cases[] = {{2, "失败", "等待复活中"},
                 {3, "决斗失败", "玲珑塔的塔主已经被击败了。"},
                 {4, "决斗失败", "训练师，攻打玲珑塔的战斗已经结束了。"},
                 {5, "失败", "你当前处于离线参与中"},
                 {6, "失败", "未知错误"}};
    for (const Case& c : cases) {
        // The box of the previous case has to go first, or boxTexts() could read the old one.
        clearPopups();
        reply(window, 11232, Bytes().u8(c.result));
        EXPECT_EQ(boxTexts(), std::make_pair(std::string(c.title), std::string(c.text))) << int(c.result);
    }
    clearPopups();
    // Result 2 of 11242 gives just a toast; result 1 revives the player, which also sets the
    // record's revive time back to 0.
    reply(window, 11242, Bytes().u8(2));
    EXPECT_EQ(toastText(), "资源不足");
    reply(window, 11242, Bytes().u8(1));
    EXPECT_TRUE(visible(window->raid(), M::kNodeLife));
    EXPECT_FALSE(visible(window->raid(), M::kNodeDie));
    EXPECT_EQ(tower()->getRebornTime(), 0);
}

TEST_F(RaidWindows, EveryAnswerToARevivalTakesAwayItsWaitingIndicator)
{
    // 1 revived, 2 short of diamonds, 3 the boss beaten already, other: refused.
    for (const uint8_t result : {1, 2, 3, 9}) {
        // Described anew on each pass, because result 1 clears the revive time and the next window
        // would otherwise open with a living player.
        describe(tower(), true, 1000, 600, static_cast<int>(kNow + 30));
        QD_NodeHuLao* window = openTower();
        ASSERT_NE(window, nullptr);
        clearPopups();
        window->onRelifeClick(nullptr);
        // The click puts the indicator into the scene under the pop-up box tag. Finding it here
        // proves that the later null check sees a removal and not an indicator that was missing
        // from the start.
        ASSERT_NE(scene->getChildByTag(popup::kBoxTag), nullptr) << "waiting for the answer";
        reply(window, 11242, Bytes().u8(result));
        EXPECT_EQ(scene->getChildByTag(popup::kBoxTag), nullptr) << "the indicator went with the answer " << int(result);
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(RaidWindows, HitsOfOtherPlayersFloatInTheZoneAndAZoneWithoutSizePutsThemAtZero)
{
    describe(tower(), true, 1000, 600);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    engine::CCNode* zone = window->raid().member(M::kDamageZone);
    ASSERT_NE(zone, nullptr);
    Bytes hits;
    // The body is a count followed by a name and a 64-bit damage for each hit. The first hit does
    // 0 damage and must still get its node.
    hits.u16(2);
    bosstest::text(hits, "Nerra").u64(0);
    bosstest::text(hits, "Tobin").u64(1234);
    // A fixed seed makes the std::rand sequence, and with it the test, repeatable.
    std::srand(7);
    reply(window, 11221, hits);
    ASSERT_EQ(zone->getChildrenCount(), 2u);
    // Positions lie in a half-open range: 0 is allowed, the full width or height is not.
    for (unsigned i = 0; i < 2; ++i) {
        const engine::CCPoint p = static_cast<engine::CCNode*>(zone->getChildren()->objectAtIndex(i))->getPosition();
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, zone->getContentSize().width);
        EXPECT_GE(p.y, 0);
        EXPECT_LT(p.y, zone->getContentSize().height);
    }
    // A zone without size leaves no range to pick a position from, so the hit has to land at 0, 0
    // instead of failing on a zero range.
    zone->setContentSize(engine::CCSize(0, 0));
    reply(window, 11221, hits);
    const engine::CCPoint last = static_cast<engine::CCNode*>(zone->getChildren()->lastObject())->getPosition();
    EXPECT_EQ(last.x, 0);
    EXPECT_EQ(last.y, 0);
    // The hits leave when their timeline ends.
    frames(1.5);
    EXPECT_EQ(zone->getChildrenCount(), 0u);
}

namespace {

/// A node's rectangle on the screen; for a hit, its plate's.
engine::CCRect screenBox(engine::CCNode* node, const engine::CCRect& local)
{
    // Both corners go through the node's transform, so any scaling above the node is part of the
    // result. Taking the size from their difference needs a node that is neither rotated nor
    // mirrored.
    const engine::CCPoint a = node->convertToWorldSpace(local.origin);
    const engine::CCPoint b = node->convertToWorldSpace(
            engine::CCPoint(local.getMaxX(), local.getMaxY()));
    return engine::CCRect(a.x, a.y, b.x - a.x, b.y - a.y);
}

}  // namespace

TEST_F(RaidWindows, FloatingHitsNeverCoverEachOtherNorTheBossTitle)
{
    describe(tower(), true, 1000, 600);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    frame();
    engine::CCNode* zone = window->raid().member(M::kDamageZone);
    engine::CCNode* boss = window->raid().member(M::kNodeBoss);
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(boss, nullptr);
    // The boss picture carries its title across its middle third.
    engine::CCNode* picture = boss;
    // The member may be a plain container without a size, so the search goes down through first
    // children to the first node with a width. It ends at a leaf at the latest, and the width
    // check below catches a leaf without one.
    while (picture->getChildrenCount() != 0 && picture->getContentSize().width <= 0)
        picture = static_cast<engine::CCNode*>(picture->getChildren()->objectAtIndex(0));
    const engine::CCRect whole = screenBox(picture, engine::CCRect(0, 0, picture->getContentSize().width,
                                                                    picture->getContentSize().height));
    ASSERT_GT(whole.size.width, 0);
    // For a picture 300 high whose lower edge is at 0, the title strip runs from 100 to 200 over
    // the full width.
    const engine::CCRect title(whole.origin.x, whole.origin.y + whole.size.height / 3, whole.size.width,
                               whole.size.height / 3);
    // Broadcasts of two, five and nine hits, as fast as they come, with long names.
    for (unsigned seed : {1u, 7u, 42u}) {
        std::srand(seed);
        // No frame runs between the three broadcasts, so hits of an earlier one may still be in
        // the zone when the next arrives. The check takes in whatever the zone holds, up to 2 + 5
        // + 9 = 16 hits.
        for (uint16_t count : {2, 5, 9}) {
            Bytes hits;
            hits.u16(count);
            // Short and long names alternate, so plates are tested with differing text lengths.
            for (uint16_t i = 0; i < count; ++i) bosstest::text(hits, i % 2 ? "林溪" : "晓汀与苏禾").u64(2800 + i);
            reply(window, 11221, hits);
            engine::CCArray* shown = zone->getChildren();
            ASSERT_NE(shown, nullptr);
            std::vector<engine::CCRect> boxes;
            for (unsigned i = 0; i < shown->count(); ++i) {
                auto* hit = dynamic_cast<QD_NodeHulaoDamage*>(shown->objectAtIndex(i));
                ASSERT_NE(hit, nullptr);
                boxes.push_back(screenBox(hit, hit->plateBox()));
                EXPECT_FALSE(boxes.back().intersectsRect(title)) << seed << " " << count << " " << i;
            }
            // Starting j after i compares each pair once and never a box with itself; 7 boxes make
            // 21 pairs.
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(boxes[i].intersectsRect(boxes[j])) << seed << " " << count << " " << i << "/" << j;
        }
        // Lets the timelines of these hits end, so the next seed starts with an empty zone.
        frames(1.5);
    }
}

TEST_F(RaidWindows, TheStopShowsTheSummaryOnTheNextFrameAndAsksForTheState)
{
    describe(tower(), true, 1000, 600);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    // Waits for the opening request, so that the second 11201 below is known to be the stop's.
    ASSERT_TRUE(waitForId(11201));
    clearPopups();
    // The body holds the beaten flag, the total damage, the gold and then the badges; the box
    // lists badges before gold, so 40 and 1500 appear in the opposite order.
    reply(window, 11225, Bytes().u8(1).u64(98765).u32(1500).u32(40));
    // The reply handler itself must not build the box; it appears only after the two frames below.
    EXPECT_EQ(box(), nullptr);
    // The summary is made on the next frame and shown by the pop-up queue on the one after.
    frame();
    frame();
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("攻打结束"),
                                         std::string("首领已在本次活动中被击败！\n总伤害：98765\n徽章：40\n金币：1500")));
    ASSERT_TRUE(waitForId(11201, 2));
    clearPopups();
    // With the flag at 0 no totals follow, so the window must choose its text without reading
    // further numbers.
    reply(window, 11225, Bytes().u8(0));
    frame();
    frame();
    EXPECT_EQ(boxTexts().second, "玲珑塔岿然不动，各路训练师只好散去。");
}

TEST_F(RaidWindows, LeavingSendsTheCloseRequestUnlessANewerWindowWasBuilt)
{
    describe(tower(), false, 1000, 1000);
    QD_NodeHuLao* first = openTower();
    ASSERT_NE(first, nullptr);
    QD_NodeHuLao* second = openTower();
    ASSERT_NE(second, nullptr);
    // The older window leaves while the newer one is still open; a close request now would end the
    // raid view for the window that stays.
    first->removeFromParentAndCleanup(true);
    frame();
    second->removeFromParentAndCleanup(true);
    frame();
    ASSERT_TRUE(waitForId(11204));
    // Each of the two windows asked for the state once when it opened.
    ASSERT_TRUE(waitForId(11201, 2));
    EXPECT_EQ(countOf(11204), 1u) << "only the newest window closes";
}

TEST_F(RaidWindows, TheLabWindowTakesOnlyItsInterfaceAndWorksOnTheLabRecord)
{
    // Made with new, so the test owns a reference to the window and to both interfaces and
    // releases them at the end.
    auto* window = new QD_NodeNanMan();
    auto* tower202 = new JN_LLTowerInterface();
    EXPECT_FALSE(window->setDataSource(tower202));
    auto* lab201 = new JN_ResearchInstituteInterface();
    describe(lab(), true, 2000, 500, 0, 100, 2);
    // The lab interface builds its window itself. 100 damage of 2000 gives 5.00%, and the requests
    // use the lab's ids, 12401 where the tower has 11201.
    QD_LayerWindow* built = lab201->createFunctionDialog();
    ASSERT_NE(built, nullptr);
    auto* labWindow = dynamic_cast<QD_NodeNanMan*>(built);
    ASSERT_NE(labWindow, nullptr);
    EXPECT_EQ(text(labWindow->raid(), M::kNowTotalDamage), "累计伤害:100 (5.00%)");
    EXPECT_EQ(labWindow->raid().record(), lab());
    ASSERT_TRUE(waitForId(12401));
    window->release();
    tower202->release();
    lab201->release();
}

TEST_F(RaidWindows, TheTowerInterfaceOpensAtItsLevelAndSaysWhenOtherwise)
{
    JN_FunctionManager::getInstance();
    auto* tower202 = new JN_LLTowerInterface();
    // Level 1 is below the required 15, so the click must end in the toast that names that level.
    role()->setLevel(1);
    tower202->onEntryClicked(nullptr);
    EXPECT_EQ(toastText(), "训练师，此功能15级开放");
    tower202->release();
}

TEST_F(RaidWindows, InspirationOnceARaidWithItsDialogAndItsRefusals)
{
    describe(tower(), true, 1000, 600);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    M& raid = window->raid();
    clearPopups();
    window->onAddBuffClick(nullptr);
    ASSERT_NE(raid.getBuffDialog(), nullptr);
    const uint8_t kinds[] = {1, 2, 3};
    // The three buttons each send 11205 with a body of one byte: 1, 2 and 3 in the order of the
    // clicks.
    window->onBufferOneClick(nullptr);
    window->onBufferTwoControl(nullptr, 0);
    window->onBufferThreeClick(nullptr);
    ASSERT_TRUE(waitForId(11205, 3));
    // k moves on only for 11205 frames, so other traffic in between does not disturb the
    // comparison of the order.
    size_t k = 0;
    for (const auto& f : server.received()) {
        if (f.id != 11205) continue;
        EXPECT_EQ(f.body, std::vector<uint8_t>{kinds[k++]});
    }

    clearPopups();
    // The first byte stays 2 in all three replies and the second selects the outcome: 3 already
    // done, 2 short of resources, 1 done.
    reply(window, 11206, Bytes().u8(2).u8(3));
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("失败"), std::string("已经擂过鼓")));
    clearPopups();
    reply(window, 11206, Bytes().u8(2).u8(2));
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("资源不足"),
                                         std::string("训练师,你的资源不足，充值可以增加资源，进行勇气鼓舞。")));
    clearPopups();
    reply(window, 11206, Bytes().u8(2).u8(1));
    EXPECT_EQ(raid.getBuffDialog(), nullptr) << "a done inspiration closes the dialog";
    EXPECT_TRUE(visible(raid, M::kDone));
    EXPECT_FALSE(visible(raid, M::kWillDo));
    EXPECT_EQ(text(raid, M::kBuffNum), "+15%") << "an open raid waits for the bonus push";
    // The bonus label changes only with this push: it stays at +15% after the successful reply and
    // then takes the 20 carried here.
    reply(window, 11224, Bytes().u16(20));
    EXPECT_EQ(text(raid, M::kBuffNum), "+20%");

    // Once the inspiration is done, the same click opens no dialog and answers with a toast.
    window->onAddBuffClick(nullptr);
    EXPECT_EQ(raid.getBuffDialog(), nullptr);
    EXPECT_EQ(toastText(), "每次活动结束前，只能鼓舞1次。");
}

TEST_F(RaidWindows, LeaveSendsTheCloseRequest)
{
    JN_FunctionManager::getInstance();
    describe(tower(), false, 1000, 1000);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    // The close button alone has to send 11204; the test does not take the window out of the scene
    // itself.
    window->onCloseClick(nullptr);
    ASSERT_TRUE(waitForId(11204));
}

TEST_F(RaidWindows, AtItsLevelTheTowerBecomesTheMainScenesWindowAndLeavingOpensTheWorldWindow)
{
    JN_FunctionManager* functions = JN_FunctionManager::getInstance();
    describe(tower(), false, 1000, 1000);
    engine::CCScene* built = QD_SceneMain::scene();
    // replaceScene() takes effect on the director's next frame, hence the frame() after it. The
    // fixture's scene pointer is then moved to the new scene so that its helpers look in the right
    // place.
    director()->replaceScene(built);
    frame();
    scene = built;
    auto* main = dynamic_cast<QD_SceneMain*>(scene->getChildByTag(QD_SceneMain::kTag));
    ASSERT_NE(main, nullptr);
    // The required level is read from the configuration, so the test still holds when that table
    // changes.
    const int need = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(202)->getNeedLevel();
    role()->setLevel(static_cast<uint16_t>(need));
    // This is the function manager's own interface object, so unlike those made with new it is not
    // released here.
    auto* tower202 = functions->queryFunctionByType<JN_LLTowerInterface>(202);
    ASSERT_NE(tower202, nullptr);
    tower202->onEntryClicked(nullptr);
    auto* window = dynamic_cast<QD_NodeHuLao*>(main->getSubLayer());
    ASSERT_NE(window, nullptr) << "the raid is the main scene's window at level " << need;
    frame();

    window->onCloseClick(nullptr);
    frame();
    ASSERT_TRUE(waitForId(11204));
    EXPECT_NE(dynamic_cast<JN_LayerWorld*>(main->getMainLayer()), nullptr) << "leaving opens the world window";
}

TEST_F(RaidWindows, TheRuleWindowShowsItsTextOnTheScreenAndItsCloseTakesItAway)
{
    JN_FunctionManager::getInstance();
    describe(tower(), false, 1000, 1000);
    QD_NodeHuLao* window = openTower();
    ASSERT_NE(window, nullptr);
    frame();
    window->raid().onRule();
    frame();
    JN_LayerFunctionRule* rule = nullptr;
    // The rule window is added as a child of the raid window, among its other children, and is
    // recognised by its type.
    for (unsigned int i = 0; i < window->getChildrenCount(); ++i)
        if (auto* found = dynamic_cast<JN_LayerFunctionRule*>(window->getChildren()->objectAtIndex(i))) rule = found;
    ASSERT_NE(rule, nullptr);
    // Closing removes the rule window from its parent, which may drop the last reference. The
    // extra one keeps the pointer valid for the getParent() check and is given back at the end.
    rule->retain();
    // The text lies inside the screen, below the title.
    ASSERT_NE(rule->getRuleNode(), nullptr);
    ASSERT_EQ(rule->getRuleNode()->getChildrenCount(), 1u);
    auto* text = static_cast<engine::CCNode*>(rule->getRuleNode()->getChildren()->objectAtIndex(0));
    // boundingBox() is in the parent's coordinates, so its corners are converted through the rule
    // node and not through the text itself.
    const engine::CCRect box = text->boundingBox();
    const engine::CCPoint low = rule->getRuleNode()->convertToWorldSpace(box.origin);
    const engine::CCPoint high = rule->getRuleNode()->convertToWorldSpace(
        engine::CCPoint(box.origin.x + box.size.width, box.origin.y + box.size.height));
    const engine::CCSize win = director()->getWinSize();
    EXPECT_GE(low.x, 0);
    EXPECT_GE(low.y, 0);
    EXPECT_LE(high.x, win.width);
    // The title's local y of 0 is its lower edge, so the text has to end at or below it.
    EXPECT_LE(high.y, rule->getTitle()->convertToWorldSpace(engine::CCPointZero).y);
    // A tap on its close button closes it; the raid stays.
    engine::CCMenuItem* close = nullptr;
    // A depth-first search with its own stack that stops at the first menu item it takes off.
    // Children are pushed in order, so the last child is looked at first.
    std::vector<engine::CCNode*> nodes{rule};
    while (!nodes.empty() && !close) {
        engine::CCNode* node = nodes.back();
        nodes.pop_back();
        close = dynamic_cast<engine::CCMenuItem*>(node);
        if (engine::CCArray* children = node->getChildren())
            for (unsigned int i = 0; i < children->count(); ++i)
                nodes.push_back(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    }
    ASSERT_NE(close, nullptr);
    const engine::CCSize size = close->getContentSize();
    // The tap goes to the middle of the button in screen coordinates and so passes through touch
    // handling, which also shows that nothing above the button takes the touch.
    const engine::CCPoint centre = close->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
    tap(centre.x, centre.y);
    frame();
    EXPECT_EQ(rule->getParent(), nullptr) << "the close took the tap";
    EXPECT_EQ(window->getParent(), scene);
    rule->release();
}

}  // namespace

