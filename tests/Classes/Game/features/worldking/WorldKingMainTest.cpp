// The battlefield window: opening for a signed-up player and for one who is
// not, the ladder refills, the countdowns against the server clock, the fight
// answer into the battle and the World King result window, the tactical
// reset and the bought attempts, and the ranking pages' paging.

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Game/features/arena/LadderKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "WorldKingKit.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCString.h"
#include "ui/frame/QD_MessageBox2.h"
#include "label_nodes/CCLabelTTF.h"
#include "shell/main/QD_SceneMain.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/worldking/JN_LayerResultWorldKingRanking.h"
#include "features/worldking/JN_LayerWorldKingBuyTimes.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "features/worldking/JN_LayerWorldKingRule.h"
#include "features/worldking/JN_NodeWorldKingFighter.h"
#include "model/worldking/JN_WorldKingFighter.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "support/GameTestSeams.h"

namespace worldkingmaintest {

using mainscenetest::deliver;
using worldkingtest::Body;
using worldkingtest::ByteVector;
using worldkingtest::Fighter;
using worldkingtest::serverNow;

// Lies outside the 600-and-up ids that ladderOf() hands out, so exactly one row can belong to the
// player. SetUp() makes it the logged-in role's id before a window opens.
constexpr uint32_t kOwnId = 500;

// Row i gets role id 600 + i and rank 10 + i. The row at ownAt takes the player's id and name but
// keeps its rank, so the default puts the player at rank 12. An ownAt past the end, such as 99,
// builds a ladder without the player; so does the default with a count of 0 or 2.
std::vector<Fighter> ladderOf(int count, uint32_t ownAt = 2)
{
    std::vector<Fighter> list;
    for (int i = 0; i < count; ++i) {
        Fighter f;
        f.roleId = 600 + i;
        f.rank = 10 + i;
        f.name = "斗士" + std::to_string(i);
        if (static_cast<uint32_t>(i) == ownAt) {
            f.roleId = kOwnId;
            f.name = "石岳";
        }
        list.push_back(f);
    }
    return list;
}

// Tests call open() first, which fills m_main and m_window; answer() and shownCells() use m_window
// without a null check. The player's id is set after the base SetUp() and before anything is
// delivered.
class WorldKingMain : public worldkingtest::WorldKingTest {
protected:
    void SetUp() override
    {
        WorldKingTest::SetUp();
        QD_RoleData::getInstance()->setUID(static_cast<int32_t>(kOwnId));
    }
    void TearDown() override
    {
        // Pops whatever a test pushed, such as a battle, until the fixture's own scene runs again.
        // popScene() only schedules the change, so each pop needs a frame before getRunningScene()
        // shows it. The null test ends the loop if the stack runs empty, and the outer guard
        // avoids creating a director just to tear it down.
        if (engine::CCDirector::hasSharedDirector()) {
            while (director()->getRunningScene() != scene && director()->getRunningScene()) {
                director()->popScene();
                frame();
            }
        }
        installGameTestSeams();  // the game's own result windows again
        // The battle's file caches.
        QD_ActionManager::purgeFileCache();
        QD_ActionData::destroyInstance();
        JN_BattleConfigData::destroyInstance();
        WorldKingTest::TearDown();
    }

    /// The battlefield opened from the info answer, in the main scene's slot.
    JN_LayerWorldKingMain* open(const worldkingtest::Info& info)
    {
        // The main scene has to run first, because the interface puts the window into its sub
        // layer slot when the 13602 answer arrives. The answer goes to the interface alone, so the
        // window is open but its cells are still empty. Returns null if the slot holds no
        // battlefield window.
        m_main = runMainScene();
        if (!m_main) return nullptr;
        deliver(king(), 13602, worldkingtest::infoBody(info));
        m_window = dynamic_cast<JN_LayerWorldKingMain*>(m_main->getSubLayer());
        return m_window;
    }
    /// An answer read by the interface first, then by the window.
    void answer(uint16_t id, const ByteVector& body)
    {
        deliver(king(), id, body);
        deliver(m_window, id, body);
    }
    // State 1 is the control's normal state. A missing button and a missing title both give an
    // empty string, so compare with a real text to prove that the button exists.
    static std::string title(engine::extension::CCControlButton* button)
    {
        engine::CCString* text = button ? button->getTitleForState(1) : nullptr;
        return text ? text->getCString() : "";
    }
    int shownCells() const
    {
        int shown = 0;
        // isVisible() is a bool, so each visible cell adds 1 to the sum.
        for (int i = 0; i < JN_LayerWorldKingMain::kCells; ++i) shown += m_window->getCell(i)->isVisible();
        return shown;
    }
    static engine::CCScene* running() { return director()->getRunningScene(); }

    QD_SceneMain* m_main = nullptr;
    JN_LayerWorldKingMain* m_window = nullptr;
};

TEST_F(WorldKingMain, RegistersItsAnswersInOrderAndTellsTheServerWhenItGoes)
{
    // Compared as whole vectors, so an added, dropped or reordered reply id fails here.
    EXPECT_EQ((std::vector<int>{13605, 13602, 13618, 13620, 13608, 13611, 13634, 13629, 13614, 13636, 13641,
                                13643}),
              std::vector<int>(std::begin(JN_LayerWorldKingMain::kReplies),
                               std::end(JN_LayerWorldKingMain::kReplies)));
    ASSERT_NE(nullptr, king());
    // A new cocos object holds one reference, so release() destroys the window at once, without it
    // ever joining a scene. The single 13635 is counted after that.
    auto* window = new JN_LayerWorldKingMain();
    window->release();
    const std::vector<uint16_t> sent = sentSoFar();
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), 13635));
}

TEST_F(WorldKingMain, ASignedUpPlayerOpensOnTheLadderWithEnabledCells)
{
    worldkingtest::Info info;
    info.ladder = ladderOf(6);
    info.left = 4;
    info.total = 10;
    info.group = 3;
    ASSERT_NE(nullptr, open(info));
    EXPECT_EQ(kWorldKingLadderPage, m_window->getPage());
    // open() has fed only the interface, so the ladder it already knows must not show until the
    // window gets its own 13602.
    EXPECT_EQ(0, shownCells()) << "the cells wait for the page's answer";
    for (int i = 0; i < JN_LayerWorldKingMain::kPages; ++i) {
        ASSERT_NE(nullptr, m_window->getTab(i));
        EXPECT_FALSE(m_window->getTab(i)->getIsScale()) << i;
        // The tab of the page being shown is disabled and the others stay clickable; the ladder
        // page belongs to tab 0.
        EXPECT_EQ(i != 0, m_window->getTab(i)->isEnabled()) << i;
    }
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ((std::vector<uint16_t>{13601}), sentSoFar());
    EXPECT_EQ(kWorldKingRefresh, king()->getDirection());

    answer(13602, worldkingtest::infoBody(info));
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ(6, shownCells());
    for (int i = 0; i < JN_LayerWorldKingMain::kCells; ++i) EXPECT_TRUE(m_window->getCell(i)->getEnabled()) << i;
    EXPECT_EQ("斗士0", m_window->getCell(0)->getFighter()->getRoleName());
    EXPECT_EQ("战场前五", title(m_window->getTopFiveButton()));
    EXPECT_TRUE(m_window->getTopFiveButton()->isVisible());
    EXPECT_TRUE(m_window->getResetButton()->isVisible());
    EXPECT_TRUE(m_window->getBuyButton()->isVisible());
    EXPECT_STREQ("第3战场", m_window->getSessionLabel()->getString());
    EXPECT_STREQ("4/10", m_window->getLeftTimesLabel()->getString());
    EXPECT_TRUE(m_window->getLeftTimesLabel()->isVisible());
    // The player sits at index 2 of the ladder, and ranks there start at 10, so the interface must
    // find 12 from the row that carries the player's id.
    EXPECT_EQ(10 + 2, king()->getInfo()->getMyRank());
}

TEST_F(WorldKingMain, APlayerNotSignedUpSeesTheTopFiveWithDisabledCellsAndNoAttemptControls)
{
    worldkingtest::Info info;
    info.sign = 0;
    // 99 lies past the three rows, so no row is the player's, matching sign = 0. The window then
    // asks for the top five with 13604 and never sends the ladder request 13601.
    info.ladder = ladderOf(3, 99);
    ASSERT_NE(nullptr, open(info));
    EXPECT_EQ((std::vector<uint16_t>{13604}), sentSoFar());
    EXPECT_TRUE(m_window->isTopFive());
    Body five;
    worldkingtest::fighters(five, ladderOf(5, 99));
    answer(13605, five.bytes);
    EXPECT_EQ(5, shownCells());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(m_window->getCell(i)->getEnabled()) << i;
    EXPECT_FALSE(m_window->getTopFiveButton()->isVisible());
    EXPECT_FALSE(m_window->getResetButton()->isVisible());
    EXPECT_FALSE(m_window->getBuyButton()->isVisible());
    EXPECT_FALSE(m_window->getLeftTimesLabel()->isVisible());
    EXPECT_FALSE(m_window->getRestoreTimesLabel()->isVisible());
    EXPECT_STREQ("第1战场", m_window->getSessionLabel()->getString());
}

TEST_F(WorldKingMain, LaddersOfNoneSixAndSevenFillAtMostSixCells)
{
    worldkingtest::Info info;
    ASSERT_NE(nullptr, open(info));
    // The order matters: 7 after 6 checks that the surplus row is dropped, and 2 after 7 that the
    // four cells filled before are hidden again.
    for (int count : {0, 6, 7, 2}) {
        info.ladder = ladderOf(count);
        answer(13602, worldkingtest::infoBody(info));
        EXPECT_EQ(std::min(count, 6), shownCells()) << count;
    }
}

TEST_F(WorldKingMain, TheTopFiveToggleFlipsTheTitleAndAsksForTheOtherList)
{
    worldkingtest::Info info;
    info.ladder = ladderOf(6);
    ASSERT_NE(nullptr, open(info));
    answer(13602, worldkingtest::infoBody(info));
    // The handler is called directly. The button stays disabled from the request until the
    // matching answer, so a second click cannot ask for the other list while one is under way.
    m_window->onTop5Clicked(nullptr, 0);
    EXPECT_FALSE(m_window->getTopFiveButton()->isEnabled());
    Body five;
    worldkingtest::fighters(five, ladderOf(5));
    answer(13605, five.bytes);
    EXPECT_TRUE(m_window->getTopFiveButton()->isEnabled());
    EXPECT_EQ("返回战场", title(m_window->getTopFiveButton()));
    EXPECT_FALSE(m_window->getCell(0)->getEnabled());
    m_window->onTop5Clicked(nullptr, 0);
    answer(13602, worldkingtest::infoBody(info));
    EXPECT_EQ("战场前五", title(m_window->getTopFiveButton()));
    EXPECT_TRUE(m_window->getCell(0)->getEnabled());
    // The first 13601 comes from opening the window, 13604 from the first toggle and the last
    // 13601 from toggling back; the answers themselves trigger no further request.
    EXPECT_EQ((std::vector<uint16_t>{13601, 13604, 13601}), sentSoFar());
}

TEST_F(WorldKingMain, TheCountdownsRedrawEachSecondAndStopAtZero)
{
    worldkingtest::Info info;
    // 3725 seconds are 3600 + 120 + 5, hence 01:02:05 below.
    info.end = serverNow() + 3725;
    info.resetTime = serverNow() + 2;
    ASSERT_NE(nullptr, open(info));
    // Set on the model behind the window's back, so onResetWnd() is needed to bring the label up
    // to date.
    king()->getInfo()->setRestoreTimes(static_cast<int>(serverNow() + 61));
    m_window->onResetWnd();
    EXPECT_STREQ("01:02:05", m_window->getEndTimeLabel()->getString());
    EXPECT_STREQ("00:01:01", m_window->getRestoreTimesLabel()->getString());
    EXPECT_EQ("00:00:02", title(m_window->getResetButton()));

    // Moving the server clock alone redraws nothing. After 0.5 s of frames the old text still
    // stands; the next 0.6 s passes the one-second mark, and the labels then show the time left by
    // the server clock.
    serverNow() += 1;
    frames(0.5);
    EXPECT_STREQ("01:02:05", m_window->getEndTimeLabel()->getString()) << "not before a second";
    frames(0.6);
    EXPECT_STREQ("01:02:04", m_window->getEndTimeLabel()->getString());
    EXPECT_EQ("00:00:01", title(m_window->getResetButton())) << "one second left still counts down";
    serverNow() += 1;
    // The clock has now moved 2 seconds in all, which uses up the reset's wait of 2. At zero the
    // button trades its countdown for its ordinary title.
    m_window->tick(1.0f);
    EXPECT_EQ("战术重置", title(m_window->getResetButton()));
    // Puts the clock well past both remaining end times (3725 - 2 - 5000 is negative), so the
    // labels must clamp at zero and not show a negative time.
    serverNow() += 5000;
    m_window->tick(1.0f);
    EXPECT_STREQ("00:00:00", m_window->getEndTimeLabel()->getString());
    EXPECT_STREQ("00:00:00", m_window->getRestoreTimesLabel()->getString());
}

TEST_F(WorldKingMain, ARefusedFightToastsItsReasonAndAnEmptyFightChangesNothing)
{
    worldkingtest::Info info;
    info.ladder = ladderOf(6);
    ASSERT_NE(nullptr, open(info));
    answer(13602, worldkingtest::infoBody(info));
    // Code 3 has a text of its own. 0, 18 and 255 have none and must all fall through to the same
    // default text, including the largest value the byte can hold.
    const struct {
        int code;
        const char* text;
    } cases[] = {{3, "发起挑战失败，挑战次数不足。"}, {0, "为定义错误"}, {18, "为定义错误"}, {255, "为定义错误"}};
    for (const auto& c : cases) {
        deliver(m_window, 13620, Body().u8(c.code).bytes);
        EXPECT_EQ(c.text, shownToast()) << c.code;
        dropToast();
    }
    const int rank = king()->getInfo()->getMyRank();
    // Code 1 means the fight took place, but the 16-bit count after it is 0. The rank 1 and
    // reputation 9 that follow must then be ignored: no toast, no new rank, no battle scene.
    deliver(m_window, 13620, Body().u8(1).u16(0).u16(1).u32(9).bytes);
    EXPECT_EQ("", shownToast());
    EXPECT_EQ(rank, king()->getInfo()->getMyRank());
    EXPECT_EQ(scene, running());
}

TEST_F(WorldKingMain, AFightAnswerPlaysTheBattleIntoTheWorldKingResult)
{
    worldkingtest::Info info;
    info.ladder = ladderOf(6, 2);  // own rank 12
    ASSERT_NE(nullptr, open(info));
    answer(13602, worldkingtest::infoBody(info));
    ASSERT_EQ(12, king()->getInfo()->getMyRank());
    king()->getInfo()->setLeftTimes(3);
    m_window->getCell(0)->onFightClick(nullptr);
    // The lambda keeps one copy of the list, so begin and end belong to the same vector; calling
    // sentSoFar() twice inside count() would mix two.
    EXPECT_EQ(1, [&] { auto s = sentSoFar(); return std::count(s.begin(), s.end(), 13619); }());
    // The request names the opponent in cell 0: role id 600 as four bytes, high byte first
    // (0x0258), then rank 10 as two bytes.
    EXPECT_EQ((ByteVector{0, 0, 0x02, 0x58, 0, 10}), sentBody(13619));

    // Won: new rank 10, 35 reputation, and a new ladder with the player at 11.
    Body body;
    // The answer is laid out as result, fight count, the raw fight record, new rank, reputation,
    // then the new ladder. The order has to match what the window reads.
    body.u8(1).u16(1);
    const ByteVector fight = laddertest::fightBody(1);
    body.bytes.insert(body.bytes.end(), fight.begin(), fight.end());
    body.u16(10).u32(35);
    worldkingtest::fighters(body, ladderOf(6, 1));
    deliver(m_window, 13620, body.bytes);
    EXPECT_EQ("排名已经产生变化", shownToast());
    // The answer's rank field says 10 while the player's row in the new ladder says 11, so this
    // shows that the field decides the player's rank.
    EXPECT_EQ(10, king()->getInfo()->getMyRank());
    // A pushed scene becomes the running one only on the next frame.
    frame();
    ASSERT_NE(scene, running()) << "the battle scene is pushed";
    auto* battle = dynamic_cast<QD_SceneGame*>(running()->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, battle);
    // Ends the battle at once in place of playing it out. The result window arrives some frames
    // later, so the loop below allows up to 200 frames of 0.1 s and reads the children afresh each
    // time.
    battle->onMainOver(nullptr);
    JN_LayerResultWorldKingRanking* result = nullptr;
    for (int i = 0; i < 200 && !result; ++i) {
        frame(0.1);
        engine::CCArray* children = battle->getChildren();
        for (unsigned int c = 0; children && c < children->count(); ++c)
            if (auto* r = dynamic_cast<JN_LayerResultWorldKingRanking*>(children->objectAtIndex(c))) result = r;
    }
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(20, result->getZOrder());
    EXPECT_EQ("win", result->getPlayedTimeline());
    auto text = [&](const char* name) {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(result->getMember(name));
        return std::string(label ? label->getString() : "<none>");
    };
    EXPECT_EQ("12", text("rank_old"));
    EXPECT_EQ("10", text("rank_new"));
    EXPECT_EQ("35", text("reputation"));
    EXPECT_FALSE(result->getMember("button_fight")->isVisible());
    EXPECT_FALSE(result->getMember("node_toyhsop")->isVisible()) << "as laid out";
    EXPECT_EQ("斗士0", result->getResult()->target->m_sRoleName);

    // Comparing leaves the window open, so both clicks must send a 13637, unlike the back button
    // below.
    result->onCompareClicked(nullptr, 0);
    result->onCompareClicked(nullptr, 0);
    // Going back pops the battle scene and can drop the last reference to the window. The extra
    // one keeps it alive for the second click, which must not pop a further scene.
    result->retain();
    result->onBackClicked(nullptr, 0);
    result->onBackClicked(nullptr, 0);
    result->release();
    frame();
    EXPECT_EQ(scene, running());
    const std::vector<uint16_t> sent = sentSoFar();
    EXPECT_EQ(2, std::count(sent.begin(), sent.end(), 13637));
    EXPECT_EQ((ByteVector{0, 0, 0x02, 0x58}), sentBody(13637));
}

TEST_F(WorldKingMain, ALostFightHidesTheShopHintsAndFightAgainOnlyGoesBack)
{
    // The record's win field is left at its default, which selects the "lose" timeline. Equal old
    // and new ranks and a reputation of 0 must still be written out as numbers.
    p_result_ranking record;
    QD_DataPVPRank* target = QD_DataPVPRank::create();
    target->setRoleID(77);
    record.target = target;
    record.oldRank = 7;
    record.newRank = 7;
    record.reputation = 0;
    runMainScene();
    // The result window leaves by popping the running scene, so it needs a scene of its own above
    // the fixture's; otherwise there would be nothing to return to.
    engine::CCScene* other = engine::CCScene::create();
    director()->pushScene(other);
    frame();
    JN_LayerResultWorldKingRanking* result = JN_LayerResultWorldKingRanking::create(&record);
    ASSERT_NE(nullptr, result);
    other->addChild(result);
    EXPECT_EQ("lose", result->getPlayedTimeline());
    EXPECT_TRUE(result->getMember("button_fight")->isVisible());
    EXPECT_FALSE(result->getMember("node_toyhsop")->isVisible());
    EXPECT_FALSE(result->getMember("node_powerup")->isVisible());
    EXPECT_STREQ("0", static_cast<engine::CCLabelTTF*>(result->getMember("reputation"))->getString());
    EXPECT_STREQ("7", static_cast<engine::CCLabelTTF*>(result->getMember("rank_new"))->getString());
    result->retain();
    result->onFightClicked(nullptr, 0);
    // A second click while leaving must do nothing; another pop would take the fixture's scene
    // away as well.
    result->onFightClicked(nullptr, 0);
    EXPECT_TRUE(result->isLeaving());
    result->release();
    frame();
    EXPECT_EQ(scene, running());
    const std::vector<uint16_t> sent = sentSoFar();
    EXPECT_EQ(0, std::count(sent.begin(), sent.end(), 10804)) << "never the ladder arena's challenge";
    EXPECT_EQ(nullptr, JN_LayerResultWorldKingRanking::create(nullptr));
}

TEST_F(WorldKingMain, ACutFightRecordOrMissingRankStartsNoBattleAndChangesNothing)
{
    worldkingtest::Info info;
    info.ladder = ladderOf(6, 2);
    ASSERT_NE(nullptr, open(info));
    answer(13602, worldkingtest::infoBody(info));
    const ByteVector fight = laddertest::fightBody(1);
    // The answer is broken off at four points: 20 bytes into the fight record, before the rank,
    // after the rank but before the reputation, and right after the result byte. The third carries
    // rank 3, so a window that applied fields as it read them would show 3 and not 12.
    const ByteVector cuts[] = {
            [&] { Body b; b.u8(1).u16(1); b.bytes.insert(b.bytes.end(), fight.begin(), fight.begin() + 20); return b.bytes; }(),
            [&] { Body b; b.u8(1).u16(1); b.bytes.insert(b.bytes.end(), fight.begin(), fight.end()); return b.bytes; }(),
            [&] { Body b; b.u8(1).u16(1); b.bytes.insert(b.bytes.end(), fight.begin(), fight.end()); b.u16(3); return b.bytes; }(),
            Body().u8(1).bytes};
    for (const ByteVector& cut : cuts) {
        deliver(m_window, 13620, cut);
        frame();
        EXPECT_EQ(scene, running());
        EXPECT_EQ(12, king()->getInfo()->getMyRank());
        EXPECT_EQ(6, shownCells());
        EXPECT_EQ("", shownToast());
    }
    // A whole fight without the ladder after it keeps the ladder shown.
    Body whole;
    whole.u8(1).u16(1);
    whole.bytes.insert(whole.bytes.end(), fight.begin(), fight.end());
    // Rank 12 is the one the player already has, so the toast about a changed rank must stay away.
    whole.u16(12).u32(0);
    deliver(m_window, 13620, whole.bytes);
    EXPECT_EQ(6, shownCells());
    EXPECT_EQ("", shownToast()) << "the rank did not change";
}

TEST_F(WorldKingMain, TheTacticalResetWaitsThenAsksToTopUpOrToConfirm)
{
    worldkingtest::Info info;
    info.resetTime = serverNow() + 3725;
    info.resetPrice = 50;
    ASSERT_NE(nullptr, open(info));
    m_window->onResetClicked(nullptr, 0);
    EXPECT_EQ("01时02分05秒后才可以战术重置", shownToast());
    dropToast();

    serverNow() += 3725;
    // 30 gold and 19 bonus gold make 49, one short of the price of 50, so the box offers a top-up.
    QD_RoleData::getInstance()->setGold(30);
    QD_RoleData::getInstance()->setGoldBoune(19);
    m_window->onResetClicked(nullptr, 0);
    auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kToastTag));
    ASSERT_NE(nullptr, box);
    EXPECT_STREQ("提示", box->getTitleLabel()->getString());
    EXPECT_STREQ("钻石不足，是否充值？", box->getTextLabel()->getString());
    // Both boxes are looked up under the same tag, so the first has to go before the next click,
    // or the lookup could find it again.
    box->removeFromParentAndCleanup(true);

    // Now 30 + 20 equals the price exactly, which must be enough to reach the confirmation.
    QD_RoleData::getInstance()->setGoldBoune(20);
    m_window->onResetClicked(nullptr, 0);
    box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kToastTag));
    ASSERT_NE(nullptr, box);
    EXPECT_STREQ("战术重置将同步您当前阵容到战场，并100%回满生命值，该操作需要消耗50钻石。",
                 box->getTextLabel()->getString());
    // Stands in for pressing the box's confirm button. The count of one also proves that none of
    // the three clicks before it sent the reset by itself.
    m_window->confirmReset(nullptr);
    EXPECT_EQ(1, [&] { auto s = sentSoFar(); return std::count(s.begin(), s.end(), 13617); }());
    QD_Message::sharedQD_Message()->showMessage("下一条");
    EXPECT_EQ(nullptr, dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kToastTag)))
            << "the next toast takes the box's place";
}

TEST_F(WorldKingMain, ResetAndPurchaseAnswersToastTheirResults)
{
    worldkingtest::Info info;
    info.ladder = ladderOf(6);
    info.left = 1;
    info.total = 10;
    ASSERT_NE(nullptr, open(info));
    answer(13602, worldkingtest::infoBody(info));
    // Codes without a text, 4 for the reset and 9 for the purchase, must show no toast. The two
    // successes come last and carry the code alone, so they also check that an answer cut short
    // leaves the ladder and the attempts as they were.
    const struct {
        uint16_t id;
        int code;
        const char* text;
    } cases[] = {{13618, 1, "钻石不足"}, {13618, 2, "活动未开启"}, {13618, 3, "未参战"}, {13618, 4, ""},
                 {13641, 1, "钻石不足"}, {13641, 2, "功能未开放"}, {13641, 3, "次数超过存储上限"}, {13641, 9, ""},
                 {13618, 0, "战术重置成功"}, {13641, 0, "购买成功"}};
    for (const auto& c : cases) {
        deliver(m_window, c.id, Body().u8(c.code).bytes);
        EXPECT_EQ(c.text, shownToast()) << c.id << " " << c.code;
        dropToast();
    }
    EXPECT_EQ(6, shownCells()) << "a cut reset answer keeps the ladder";
    EXPECT_STREQ("1/10", m_window->getLeftTimesLabel()->getString());

    Body reset;
    // A full reset answer holds the code, the time of the next reset and the new ladder. Four rows
    // instead of six show that the cells were refilled from it.
    reset.u8(0).u32(serverNow() + 600);
    worldkingtest::fighters(reset, ladderOf(4));
    deliver(m_window, 13618, reset.bytes);
    EXPECT_EQ(4, shownCells());
    EXPECT_EQ(static_cast<int>(serverNow() + 600), king()->getInfo()->getResetTimestamp());
    // The byte after the code is the new number of attempts left, not an amount to add: 1/10
    // becomes 6/10, not 7/10.
    deliver(m_window, 13641, Body().u8(0).u8(6).bytes);
    EXPECT_STREQ("6/10", m_window->getLeftTimesLabel()->getString());
}

TEST_F(WorldKingMain, TheRankPagesMoveOnlyWhenAnAnswerCarriesRows)
{
    worldkingtest::Info info;
    ASSERT_NE(nullptr, open(info));
    m_window->changePage(kWorldKingRankPage);
    EXPECT_TRUE(waitingShown());
    // Opening the rank page asks for both rankings, the streaks (13610) before the kills (13607).
    // Each request carries a start of 0 and a page size of 10, one byte apiece.
    EXPECT_EQ((std::vector<uint16_t>{13601, 13610, 13607}), sentSoFar());
    EXPECT_EQ((ByteVector{0, 10}), sentBody(13610));
    EXPECT_EQ((ByteVector{0, 10}), sentBody(13607));

    m_window->onLeftPreClicked(nullptr, 0);
    m_window->onRightPreClicked(nullptr, 0);
    EXPECT_EQ(3u, sentSoFar().size()) << "previous at 0 sends nothing";
    // The start moves only once an answer has rows. This one reports 0, so the kill ranking stays
    // at 0 and a toast says there is nothing more.
    m_window->onLeftNextClicked(nullptr, 0);
    deliver(m_window, 13608, Body().u16(0).bytes);
    EXPECT_EQ("没有更多排名", shownToast());
    EXPECT_EQ(0, m_window->getKillRankStart());
    // Each answer reporting at least one row moves the start on by 10, so 25 rounds reach 250, the
    // last multiple of 10 that fits in one byte.
    for (int i = 0; i < 25; ++i) {
        m_window->onLeftNextClicked(nullptr, 0);
        deliver(m_window, 13608, Body().u16(1).bytes);
    }
    EXPECT_EQ(250, m_window->getKillRankStart());
    m_window->onRightNextClicked(nullptr, 0);
    deliver(m_window, 13611, Body().u16(2).bytes);
    EXPECT_EQ(10, m_window->getContinuousRankStart());
    // Asks for the page at 260, which is 0x104, so only the 4 fits the request's single byte.
    m_window->onLeftNextClicked(nullptr, 0);
    sentSoFar();
    ByteVector last;
    // Later matches overwrite earlier ones, so the body of the newest kill ranking request
    // remains.
    for (const auto& f : server.received())
        if (f.id == 13607) last = f.body;
    EXPECT_EQ((ByteVector{4, 10}), last) << "a start of 260 goes out as its low 8 bits";
}

TEST_F(WorldKingMain, EachRankingOffersItsPreviousPageOnlyPastItsFirst)
{
    worldkingtest::Info info;
    ASSERT_NE(nullptr, open(info));
    m_window->changePage(kWorldKingRankPage);
    const auto offered = [&](int ranking) {
        engine::extension::CCControlButton* button = m_window->getPreviousPageButton(ranking);
        return button && button->isEnabled();
    };
    // offered() is also false for a missing button, so both buttons are proved to exist before any
    // EXPECT_FALSE relies on it.
    ASSERT_NE(nullptr, m_window->getPreviousPageButton(0));
    ASSERT_NE(nullptr, m_window->getPreviousPageButton(1));
    EXPECT_FALSE(offered(0)) << "the kill ranking opens on its first page";
    EXPECT_FALSE(offered(1)) << "the streak ranking opens on its first page";
    m_window->onLeftNextClicked(nullptr, 0);
    deliver(m_window, 13608, Body().u16(0).bytes);
    EXPECT_FALSE(offered(0)) << "an empty next page leaves the first shown";
    m_window->onLeftNextClicked(nullptr, 0);
    deliver(m_window, 13608, Body().u16(3).bytes);
    EXPECT_TRUE(offered(0));
    EXPECT_FALSE(offered(1)) << "each ranking pages on its own";
    m_window->onLeftPreClicked(nullptr, 0);
    deliver(m_window, 13608, Body().u16(10).bytes);
    EXPECT_FALSE(offered(0)) << "back on the first page";
    m_window->onRightNextClicked(nullptr, 0);
    deliver(m_window, 13611, Body().u16(2).bytes);
    EXPECT_TRUE(offered(1));
    // Selecting the page again starts both rankings over. The streak ranking stood at 10 after the
    // answer above, so its button would still be enabled if the start were kept.
    m_window->changePage(kWorldKingRankPage);
    EXPECT_FALSE(offered(1)) << "the rank page opens both rankings on their first pages again";
}

TEST_F(WorldKingMain, TheWindowsButtonsOpenTheirWindows)
{
    worldkingtest::Info info;
    ASSERT_NE(nullptr, open(info));
    m_window->onRuleClicked(nullptr, 0);
    EXPECT_NE(nullptr, dynamic_cast<JN_LayerWorldKingRule*>(m_window->getSubLayer()));
    // Clicked while the rule window still fills the sub layer slot, so the purchase window must
    // take its place.
    m_window->onBuyClicked(nullptr, 0);
    EXPECT_NE(nullptr, dynamic_cast<JN_LayerWorldKingBuyTimes*>(m_window->getSubLayer()));
    m_window->onGuessClicked(nullptr, 0);
    EXPECT_TRUE(waitingShown());
    const std::vector<uint16_t> sent = sentSoFar();
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), 13613));
    // Even an answer with no bytes at all has to lift the waiting screen, or the player would be
    // stuck behind it.
    deliver(m_window, 13614, ByteVector{});
    EXPECT_FALSE(waitingShown());
}

TEST_F(WorldKingMain, TheOwnRecordPageClearsTheNewRecordBadge)
{
    worldkingtest::Info info;
    ASSERT_NE(nullptr, open(info));
    // The count is put straight into the model, so the badge needs onResetWnd() to appear.
    king()->getInfo()->setNewSelfRecord(3);
    m_window->onResetWnd();
    EXPECT_TRUE(m_window->getMailNumBadge()->isVisible());
    EXPECT_STREQ("3", m_window->getMailNumLabel()->getString());
    // Opening the page clears both the badge and the model's count at once, without waiting for
    // the server's answer.
    m_window->changePage(kWorldKingSelfRecordPage);
    EXPECT_FALSE(m_window->getMailNumBadge()->isVisible());
    EXPECT_EQ(0, king()->getInfo()->getNewSelfRecord());
    m_window->changePage(kWorldKingRecordPage);
    EXPECT_EQ((std::vector<uint16_t>{13601, 13623, 13625}), sentSoFar());
    // Both record pages ask from 0 for 20 entries, twice as many as a ranking page.
    EXPECT_EQ((ByteVector{0, 20}), sentBody(13623));
    EXPECT_EQ((ByteVector{0, 20}), sentBody(13625));
}

}  // namespace worldkingmaintest
