// Function 204: its level gate, the front page with the title's daily reward
// and its countdown to local midnight, and the banner whose effects follow
// the challenges left.

#include <gtest/gtest.h>

#include <atomic>

#include "LadderKit.h"
#include "features/arena/JN_ChampionshipEntryDialog.h"
#include "features/arena/JN_ChampionshipFunctionDialog.h"
#include "features/arena/QD_LayerPVPRanking.h"
#include "features/campaign/JN_LayerWorld.h"
#include "model/mail/QD_MailData.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "shell/main/SocketHeartBit.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemManager.h"
#include "support/ScopedEnv.h"

namespace jn_championshiptest {

using laddertest::ByteVector;
using mainscenetest::Body;
using mainscenetest::deliver;

/// 2027-01-15 14:00:00 UTC.
constexpr uint32_t kNow = 1800021600u;

// Drives the arena page and its world-window banner inside a real main scene, against a test
// server whose heartbeat sets the clock. SetUp brings up the connection, the clock, the scene and
// then the role, in that order, since the pages read all of them. Tests feed replies in two ways:
// deliver hands a body straight to one object, so the data owner has to get it before the window
// that draws from it, while server.push sends it over the wire and needs frames to arrive.
class FrontPage : public laddertest::LadderTest {
protected:
    // A fatal assertion here keeps the test body from running, so the tests may use main without
    // checking it. Level 40 is enough for the gate of function 204, and title 1 is the one whose
    // reward the claim test expects.
    void SetUp() override
    {
        // Installed ahead of the base SetUp, so that the factory is in place for whatever
        // connection the base opens.
        SocketClient::setHeartbeatFactory(&SocketHeartBit::create);
        LadderTest::SetUp();
        // The clock the server's heartbeat replies give; tests move it.
        beatTime = kNow;
        // The lambda reads beatTime afresh for each reply, so storing a new value moves the
        // client's clock at its next beat and not at once.
        server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId,
                      [this](const ByteVector&) { return Body().u32(beatTime.load()).bytes; });
        // Wait for the first reply before building the scene; otherwise a countdown could start
        // from a clock that is not set yet.
        ASSERT_TRUE(waitForServerTime(kNow));
        main = runMainScene();
        ASSERT_NE(nullptr, main);
        QD_RoleData::getInstance()->setLevel(40);
        QD_RoleData::getInstance()->setTitle(1);
    }
    // The mail singleton goes first, so that unread counts from one test do not reach the next.
    // The heartbeat factory is cleared last, once the base has shut down.
    void TearDown() override
    {
        QD_MailData::destroyInstance();
        LadderTest::TearDown();
        SocketClient::setHeartbeatFactory(nullptr);
    }
    static JN_Championship* arena()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_Championship>(204);
    }
    // Goes through the same entry handler as a player's tap, so the level gate applies. Returns
    // null when the window now open is not this page, for instance after a refusal.
    JN_ChampionshipFunctionDialog* open()
    {
        arena()->onEntryClicked(nullptr);
        return dynamic_cast<JN_ChampionshipFunctionDialog*>(main->getSubLayer());
    }
    /// The daily reward list of the item store: one title reward.
    static void dailyTitleReward(bool taken)
    {
        // Only the last byte varies: false goes out as 0 and true as 1. The body reaches the item
        // store alone, so a page already open learns of it only when it next redraws.
        deliver(ItemManager::getInstance(), 11002, Body().u16(2).u8(2).u8(1).u8(0).u8(1).u8(3).u8(taken).bytes);
    }
    // A missing label gives a text no expectation uses, so the comparison fails with a readable
    // message instead of a null access.
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<unbound>"; }
    static bool shown(engine::CCNode* node) { return node && node->isVisible(); }

    QD_SceneMain* main = nullptr;
    // Atomic because the server's reply lambda reads it while the test body writes it, possibly
    // from different threads.
    std::atomic<uint32_t> beatTime{kNow};
};

// Checks both sides of the limit: one level below need gives a toast and leaves the open window
// alone, and need itself already opens the page, so the limit is inclusive.
TEST_F(FrontPage, BelowItsLevelTheEntranceOnlyToasts)
{
    const int need = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(204)->getNeedLevel();
    QD_RoleData::getInstance()->setLevel(static_cast<uint16_t>(need - 1));
    QD_LayerWindow* before = main->getSubLayer();
    arena()->onEntryClicked(nullptr);
    EXPECT_EQ("训练师，此功能" + std::to_string(need) + "级开放", toastText());
    EXPECT_EQ(before, main->getSubLayer());
    QD_RoleData::getInstance()->setLevel(static_cast<uint16_t>(need));
    JN_ChampionshipFunctionDialog* page = open();
    ASSERT_NE(nullptr, page);
    frame();
    // After a frame the first child in the page's container is the ranking list, so a new page
    // starts on the challenges tab.
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerPVPRanking*>(
                               static_cast<engine::CCNode*>(page->getPage().getContainer()->getChildren()->objectAtIndex(0))));
}

// The button and the waiting node swap places: an untaken reward shows the button, a taken one the
// countdown. The store is filled before open() because the page draws its reward from it.
TEST_F(FrontPage, TheTitleRewardIsClaimedOnceADay)
{
    dailyTitleReward(false);
    JN_ChampionshipFunctionDialog* page = open();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(shown(page->getClaimButton()));
    EXPECT_FALSE(shown(page->getWaitingNode()));
    EXPECT_EQ("5000", text(page->getTitleRewardLabel())) << "title 1's first value";
    EXPECT_EQ("训练师", text(page->getTitleLabel()));

    page->OnClickReward(nullptr, 0);
    const auto claims = sentBodies(11005);
    ASSERT_EQ(1u, claims.size());
    EXPECT_EQ(Body().u8(1).bytes, claims[0]);
    const ByteVector claimed = Body().u8(1).u8(1).u8(3).u8(1).bytes;
    deliver(ItemManager::getInstance(), 11006, claimed);
    // The store takes the reply first, so the page finds the reward already marked as taken when
    // it redraws.
    deliver(page, 11006, claimed);
    EXPECT_FALSE(shown(page->getClaimButton()));
    EXPECT_TRUE(shown(page->getWaitingNode()));
}

TEST_F(FrontPage, TheRewardCountdownRunsToLocalMidnightAndStartsADayAgain)
{
    struct Case {
        const char* zone;
        time_t midnight;  // the next local midnight after kNow
    };
    // 14:00 UTC is 22:00 in UTC+8 and 09:00 in UTC-5.
    const Case cases[] = {{"UTC0", 1800057600}, {"CST-8", 1800028800}, {"EST5", 1800075600}};
    for (const Case& c : cases) {
        // POSIX zone strings count hours west of Greenwich, so CST-8 means UTC+8 and EST5 means
        // UTC-5. tzset makes the C library read the changed variable. From kNow the three
        // midnights are 10, 2 and 15 hours away.
        testsupport::ScopedEnv tz("TZ", c.zone);
        tzset();
        EXPECT_EQ(c.midnight, JN_ChampionshipFunctionDialog::nextLocalMidnight(kNow)) << c.zone;
    }
    testsupport::ScopedEnv tz("TZ", "CST-8");
    tzset();
    dailyTitleReward(true);
    JN_ChampionshipFunctionDialog* page = open();
    ASSERT_NE(nullptr, page);
    // In UTC+8 it is 22:00 at kNow, and 1800028800 - 1800021600 = 7200 seconds, shown as 02:00:00.
    EXPECT_EQ("02:00:00", text(page->getRewardCountdown()));
    // At zero the reward is drawn again and the next day's count begins.
    dailyTitleReward(false);
    // Midnight is at kNow + 7200, so this is one second into the new day. The store already holds
    // an untaken reward, but the page has not been told.
    beatTime = kNow + 7201;
    // The clock moves only when a beat is answered, so run frames until it does, with 40 rounds as
    // the limit against an endless wait.
    for (int i = 0; i < 40 && SocketClient::getInstance()->getServerTime() < kNow + 7201; ++i) frames(1.0, 0.5);
    ASSERT_GE(SocketClient::getInstance()->getServerTime(), kNow + 7201) << "the next beat brought the clock on";
    frames(1.0, 0.5);
    EXPECT_TRUE(shown(page->getClaimButton()));
    EXPECT_EQ(1800028800 + 86400, page->getNextRewardTime());
    const std::string left = text(page->getRewardCountdown());
    // One second past midnight leaves 23:59:59, and more time may pass before the label is read.
    // The prefix accepts 23:50:00 to 23:59:59.
    EXPECT_EQ("23:5", left.substr(0, 4)) << left;
    tzset();
}

// The selected tab is the disabled one. Choosing another must enable the old tab again, or the
// player could not go back to it.
TEST_F(FrontPage, TabsAreEnabledThenTheSelectedOneDisabled)
{
    JN_ChampionshipFunctionDialog* page = open();
    ASSERT_NE(nullptr, page);
    frames(2.0 / 60);  // a new window's tick starts its clock on its first frame
    const arena::ArenaPage& parts = page->getPage();
    EXPECT_FALSE(parts.getTab(arena::ArenaPage::kChallenges)->isEnabled());
    EXPECT_TRUE(parts.getTab(arena::ArenaPage::kChallenges)->isSelected());
    EXPECT_TRUE(parts.getTab(arena::ArenaPage::kReports)->isEnabled());
    page->OnClickReportTop8(nullptr);
    frame();
    EXPECT_TRUE(parts.getTab(arena::ArenaPage::kChallenges)->isEnabled());
    EXPECT_FALSE(parts.getTab(arena::ArenaPage::kTopEight)->isEnabled());
    EXPECT_EQ(1u, sentBodies(JN_Championship::kTopEightRequest).size());

    // The unread push redraws the badge.
    deliver(QD_MailData::getInstance(), QD_MailData::kUnreadPush, Body().u8(4).u16(3).bytes);
    // The body holds the mail table, 4, and its unread count, 3. The mail data took it first, so
    // the count is stored before the page redraws.
    deliver(page, QD_MailData::kUnreadPush, Body().u8(4).u16(3).bytes);
    frame();
    EXPECT_TRUE(shown(parts.getUnreadBadge()));
    EXPECT_EQ("3", text(parts.getUnreadLabel()));
}

TEST_F(FrontPage, CloseGoesToTheWorldWindowWhoseBannerOpensThePage)
{
    JN_ChampionshipFunctionDialog* page = open();
    ASSERT_NE(nullptr, page);
    page->onCloseClick(nullptr);
    frame();
    auto* world = dynamic_cast<JN_LayerWorld*>(main->getMainLayer());
    ASSERT_NE(nullptr, world);
    JN_ChampionshipEntryDialog* banner = nullptr;
    engine::CCArray* cells = world->getTable()->getContainer()->getChildren();
    // The table's cells carry the function type as their tag, so 204 finds the banner's cell. The
    // child array may be null when nothing was added.
    for (unsigned int i = 0; cells && i < cells->count(); ++i) {
        auto* cell = static_cast<engine::CCNode*>(cells->objectAtIndex(i));
        if (cell->getTag() == 204 && cell->getChildrenCount() == 1)
            banner = dynamic_cast<JN_ChampionshipEntryDialog*>(cell->getChildren()->objectAtIndex(0));
    }
    ASSERT_NE(nullptr, banner) << "the world window lists the banner";
    banner->goFunction(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<JN_ChampionshipFunctionDialog*>(main->getSubLayer()));
}

// The first half changes the count through reply 10116, whose leading byte is the challenges left:
// 0 stops the effects and 4 starts them again.
TEST_F(FrontPage, TheBannersEffectsRunWhileChallengesAreLeft)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setPVPTimes(2);
    JN_ChampionshipEntryDialog* banner = JN_ChampionshipEntryDialog::create();
    ASSERT_NE(nullptr, banner);
    scene->addChild(banner);
    EXPECT_EQ(204, banner->getType());
    EXPECT_TRUE(banner->effectsOn());
    deliver(role, 10116, Body().u8(0).u32(0).bytes);
    deliver(banner, 10116, Body().u8(0).u32(0).bytes);
    EXPECT_FALSE(banner->effectsOn());
    deliver(role, 10116, Body().u8(4).u32(0).bytes);
    deliver(banner, 10116, Body().u8(4).u32(0).bytes);
    EXPECT_TRUE(banner->effectsOn());

    // A level change (10107) and the plunder counter (10117) redraw it too,
    // from the challenges the role has then.
    const struct {
        uint16_t id;
        uint8_t challenges;
    } refreshes[] = {{10107, 0}, {10117, 5}, {10117, 0}, {10107, 1}};
    // The body's leading byte stays 0 while the role's count varies, so 10117 with 5 shows the
    // banner reads the role and not the body. Each entry also flips the state left by the one
    // before, so an ignored id would fail.
    for (const auto& r : refreshes) {
        role->setPVPTimes(r.challenges);
        deliver(banner, r.id, Body().u8(0).u32(0).bytes);
        EXPECT_EQ(r.challenges != 0, banner->effectsOn()) << r.id << " with " << int(r.challenges);
    }
}

TEST_F(FrontPage, TheBadgeGoesWhenTheOpenedReportListHasMarkedTheReportsRead)
{
    QD_MailData* mail = QD_MailData::getInstance();
    JN_ChampionshipFunctionDialog* page = open();
    ASSERT_NE(nullptr, page);
    const arena::ArenaPage& parts = page->getPage();
    ASSERT_TRUE(server.push(QD_MailData::kUnreadPush, Body().u8(kmMailsLadderReports).u16(3).bytes));
    ASSERT_TRUE(framesUntil([&] { return shown(parts.getUnreadBadge()); }));

    // The click alone must not clear the badge; only the list reply, which carries the new unread
    // count, does.
    page->OnClickReport(nullptr);
    frame();
    EXPECT_TRUE(shown(parts.getUnreadBadge())) << "the list has not come yet";
    // The list of table 4, replacing the old one, without rows and with no
    // report left unread; no unread push follows it.
    ASSERT_TRUE(server.push(JN_ChampionshipFunctionDialog::kReportListReply,
                            Body().u8(kmMailsLadderReports).u8(1).u16(0).u16(0).bytes));
    EXPECT_TRUE(framesUntil([&] { return !shown(parts.getUnreadBadge()); }));
    EXPECT_EQ(0, mail->queryMailUnRead(kmMailsLadderReports));
}

TEST_F(FrontPage, PushesOnTheWireReachThePageUntilItIsGone)
{
    QD_MailData* mail = QD_MailData::getInstance();
    JN_ChampionshipFunctionDialog* page = open();
    ASSERT_NE(nullptr, page);
    const arena::ArenaPage& parts = page->getPage();
    ASSERT_TRUE(server.push(QD_MailData::kUnreadPush, Body().u8(kmMailsLadderReports).u16(5).bytes));
    EXPECT_TRUE(framesUntil([&] { return parts.getUnreadBadge()->isVisible(); }));
    EXPECT_TRUE(parts.getUnreadBadge()->isVisible()) << "the page redraws its badge on the push";
    EXPECT_EQ("5", text(parts.getUnreadLabel()));

    // The world window takes the page's place; the page is freed and its six
    // replies must no longer reach it (the sanitizer stops a late call).
    page->onCloseClick(nullptr);
    frame();
    frame();
    ASSERT_EQ(nullptr, dynamic_cast<JN_ChampionshipFunctionDialog*>(main->getSubLayer()));
    ASSERT_TRUE(server.push(10116, Body().u8(6).u32(0).bytes));
    ASSERT_TRUE(server.push(11006, Body().u8(2).bytes));
    ASSERT_TRUE(server.push(QD_MailData::kUnreadPush, Body().u8(kmMailsLadderReports).u16(9).bytes));
    // This push was sent last, so waiting for its 9 gives the two before it time to be handed out.
    // The earlier count was 5, so an old value cannot end the wait.
    EXPECT_TRUE(framesUntil([&] { return mail->queryMailUnRead(kmMailsLadderReports) == 9; }));
    EXPECT_EQ(9, mail->queryMailUnRead(kmMailsLadderReports));
}

}  // namespace jn_championshiptest

