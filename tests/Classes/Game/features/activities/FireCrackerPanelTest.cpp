// The firecracker panel and its windows: the lamps, bar, prices and tiers,
// the phases and the countdown, the set-off draws in the several-rewards
// pop-up or the ten-blessing window, the claim, the rank and rule windows,
// and the panel's end.

#include <gtest/gtest.h>

#include "Classes/Game/features/treasurehouse/TreasureKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/treasurehouse/QD_NodeKingHouseRankUint.h"
#include "ui/frame/ModalDimming.h"
#include "label_nodes/CCLabelTTF.h"
#include "shell/main/QD_SceneMain.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "sprite_nodes/CCSprite.h"
#include "support/LogCapture.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerBlessTenTimes.h"
#include "features/activities/QD_LayerFireCrackerRank.h"
#include "features/activities/QD_LayerFireCrackerRankList.h"
#include "features/activities/QD_LayerFireCrackerRuleDetail.h"
#include "features/activities/QD_MainLayerFireCracker.h"
#include "features/activities/QD_NodeBlessOnce.h"

namespace {

using namespace treasuretest;

// Plays server replies into the firecracker event page and checks the labels, lamps, windows and
// requests that come of them. A test starts with open, which delivers the event and then brings up
// the events screen, whose page 0 is the panel under test. Later replies go through both, so that
// the same body reaches fireReply and then the panel itself. Draw results appear as the screen's
// sub layer, while the rank and rule windows hang on the screen under its overlay tag. Time has
// two sources: frames moves the animations and timers, and the server clock decides the phase and
// the countdown.
class FireCrackerPanel : public TreasureTest {
protected:
    /// The events screen with the firecracker event open.
    QD_LayerAllEvent* open(const FireOpen& event = FireOpen{})
    {
        // The event is delivered before the main scene exists, so the events screen is built with
        // the event already known.
        fireReply(13102, fireOpenBody(event));
        main = runMainScene();
        if (!main) return nullptr;
        main->onOtherClicked(nullptr);
        return screen();
    }
    QD_LayerAllEvent* screen() const { return main ? dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer()) : nullptr; }
    // Looked up afresh on each call and never kept, because the page can go away: the closing test
    // relies on null here once the event has ended. Null also covers a missing screen and a page 0
    // of another kind.
    QD_MainLayerFireCracker* panel() const
    {
        QD_LayerAllEvent* s = screen();
        return s ? dynamic_cast<QD_MainLayerFireCracker*>(s->getPage(0)) : nullptr;
    }
    void both(uint16_t id, const ByteVector& body)
    {
        // The panel is looked up only after this call, so a page that went away during it is not
        // used. Without a panel the body still goes through fireReply.
        fireReply(id, body);
        if (QD_MainLayerFireCracker* p = panel()) mainscenetest::deliver(p, id, body);
    }
    static std::string text(engine::CCNode* label)
    {
        auto* l = dynamic_cast<engine::CCLabelTTF*>(label);
        return l ? l->getString() : "<none>";
    }
    // A missing member counts as hidden, so a misspelt name would pass an EXPECT_FALSE. Only the
    // node's own flag is read; a hidden parent makes no difference.
    static bool shown(QD_MainLayerFireCracker* p, const char* name)
    {
        engine::CCNode* n = p->member(name);
        return n && n->isVisible();
    }

    // Null until open has run; screen and panel then return null as well.
    QD_SceneMain* main = nullptr;
};

TEST_F(FireCrackerPanel, LampsBarTiersAndPricesFollowTheServerCount)
{
    FireOpen event;
    event.server = 300;  // half way from 100 to 500
    event.traded = 18;
    ASSERT_NE(nullptr, open(event));
    QD_MainLayerFireCracker* p = panel();
    ASSERT_NE(nullptr, p);
    // 300 has passed the first tier at 100 but not the second at 500, so just the first lamp is
    // lit.
    EXPECT_TRUE(shown(p, "open1"));
    EXPECT_FALSE(shown(p, "close1"));
    EXPECT_FALSE(shown(p, "open2"));
    EXPECT_TRUE(shown(p, "close3"));
    // The 420 wide bar gives each of the three slots an equal 140, however far apart the tiers'
    // counts are. For 300 that is one full segment plus (300 - 100) / (500 - 100) = 0.5 of the
    // next, 1.5 x 140 = 210.
    const float segment = 420.0f / 3;
    EXPECT_NEAR(1.5f * segment, p->getProgressBar()->getTextureRect().size.width, 0.01);
    EXPECT_EQ("300", text(p->member("label_server_setoff_times")));
    EXPECT_EQ("9折", text(p->member("discount_1")));
    EXPECT_EQ("1000次", text(p->member("count_3")));
    EXPECT_EQ("20/次", text(p->member("label_original_price")));
    EXPECT_EQ("18/次", text(p->member("label_current_price")));
    // The traded price of 18 differs from the list price of 20, so the second price and the line
    // through the first are both shown.
    EXPECT_TRUE(shown(p, "node_current_price"));
    EXPECT_TRUE(shown(p, "price_underline"));

    // The push: the price back to the list price, the last tier reached.
    both(13104, Body().u32(2000).u8(20).bytes);
    // The push carried the count 2000 and the price 20. As 20 equals the list price, the second
    // price and the underline must go.
    p->updatePrice();
    EXPECT_FALSE(shown(p, "node_current_price"));
    EXPECT_FALSE(shown(p, "price_underline"));
    EXPECT_TRUE(shown(p, "open3"));
    // 2000 lies beyond the last tier's 1000, and the bar stops at its full width instead of
    // growing past it.
    EXPECT_NEAR(420.0f, p->getProgressBar()->getTextureRect().size.width, 0.01);

    // Fewer tiers than slots: the others hide; below the first, all lamps close.
    event.tiers = {{100, 9}};
    event.server = 50;
    both(13102, fireOpenBody(event));
    EXPECT_TRUE(shown(p, "discount_1"));
    EXPECT_FALSE(shown(p, "discount_2"));
    EXPECT_FALSE(shown(p, "count_3"));
    EXPECT_TRUE(shown(p, "close1"));
    // A segment stays a third of the bar even with a single tier: 50 of 100 fills half of 140,
    // which is 70.
    EXPECT_NEAR(segment * 0.5f, p->getProgressBar()->getTextureRect().size.width, 0.01);
    event.tiers = {};
    both(13102, fireOpenBody(event));
    EXPECT_FALSE(shown(p, "discount_1"));
    // With no tiers at all the bar is full, not empty.
    EXPECT_NEAR(420.0f, p->getProgressBar()->getTextureRect().size.width, 0.01);
}

TEST_F(FireCrackerPanel, TheRewardPeriodCountsDownToTheCloseAndOffersTheClaim)
{
    FireOpen event;
    event.reward = kNow - 10;
    // 3 x 3600 + 61 seconds is 3 hours, 1 minute and 1 second, the value the label must show
    // below.
    event.close = kNow + 3 * 3600 + 61;
    event.could = 1;
    ASSERT_NE(nullptr, open(event));
    QD_MainLayerFireCracker* p = panel();
    frames(1.05);
    EXPECT_EQ("距离领奖结束时间还有", text(p->member("time_desc")));
    // The full difference still stands after 1.05 s of frames, so the label is worked out from the
    // server clock, which the test holds still, and not from the frames that have passed.
    EXPECT_EQ("00天03时01分01秒", text(p->member("label_time_left")));
    EXPECT_TRUE(shown(p, "node_get_reward"));
    EXPECT_FALSE(shown(p, "price_cost_node"));
    EXPECT_TRUE(shown(p, "ger_reward_btn"));
    struct Case {
        uint8_t could, has;
        bool claim;
    };
    // A repeated event reply updates the open panel in place: the claim button shows for could 1
    // and hides for 0.
    for (const Case& c : {Case{1, 0, true}, Case{0, 0, false}}) {
        event.could = c.could;
        both(13102, fireOpenBody(event));
        EXPECT_EQ(c.claim, shown(p, "ger_reward_btn")) << int(c.could);
    }
    // A claim with result 1 and no reward hides the button; failures toast.
    event.could = 1;
    // The loop left the button hidden. Showing it again first makes sure that the claim reply is
    // what hides it in the check below.
    both(13102, fireOpenBody(event));
    testsupport::LogCapture log;
    both(13112, bytes({1, 0, 0}));
    EXPECT_FALSE(shown(p, "ger_reward_btn"));
    EXPECT_TRUE(log.contains("getReward result = 1"));
    const std::pair<uint8_t, const char*> toasts[] = {
        {2, "失败，不在活动时间内"}, {3, "失败，不在领奖排行榜内"}, {4, "失败，已经领取了奖励"}, {5, "失败，未知原因"}};
    for (const auto& t : toasts) {
        // Without this a reply that raised no toast could pass on the text left by the one before.
        clearPopups();
        both(13112, bytes({t.first}));
        EXPECT_EQ(t.second, shownToast()) << int(t.first);
    }
}

TEST_F(FireCrackerPanel, OneDrawOpensTheRewardsPopupAndTenTheBlessingWindowWhoseOkShowsWithTheLastRow)
{
    ASSERT_NE(nullptr, open());
    QD_MainLayerFireCracker* p = panel();
    p->onSetOffClicked(nullptr);
    EXPECT_TRUE(waitingShown());
    sentSoFar();  // waits until the request has arrived
    // The request for one draw is the single byte 1.
    EXPECT_EQ(ByteVector{1}, sentBody(13106));
    Reward gold;
    gold.gold = 8;
    both(13107, setoffBody(1, 10, 0, {gold}));
    EXPECT_FALSE(waitingShown());
    EXPECT_NE(nullptr, dynamic_cast<QD_LayerRewardMore*>(screen()->getSubLayer()));
    EXPECT_EQ("1", text(p->member("self_setoff_times")));

    Reward item;
    item.items = {{1002, 2}};
    // The first argument is the player's running total, here 1 + 10 = 11. The number of rewards
    // picks the window: one opened the rewards pop-up, while ten, and further down three and none,
    // open the blessing window.
    both(13107, setoffBody(11, 10, 0, std::vector<Reward>(10, item)));
    auto* bless = dynamic_cast<QD_LayerBlessTenTimes*>(screen()->getSubLayer());
    ASSERT_NE(nullptr, bless);
    ASSERT_NE(nullptr, bless->getContainer());
    EXPECT_EQ(10u, bless->getContainer()->getChildrenCount());
    // Rows are tagged backwards: of ten rows the first draw has tag 9 and the last has tag 0.
    auto* first = dynamic_cast<QD_NodeBlessOnce*>(bless->getContainer()->getChildByTag(9));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("第1次祈福", text(first->getBlessLabel()));
    EXPECT_EQ("勇者头盔*2", text(first->getText(0)));
    // The draw holds one kind of item, so the row's second slot stays hidden.
    EXPECT_FALSE(first->getSlotRoot(1)->isVisible());
    EXPECT_FALSE(bless->getOkButton()->isVisible());
    // The last row comes to rest after 9 x 0.5 + 0.7 = 5.2 s. The checks at 5.0 and 5.3 s lie on
    // either side of it, and the 0.05 s steps are fine enough to tell them apart.
    frames(5.0, 0.05);
    EXPECT_FALSE(bless->getOkButton()->isVisible()) << "nine gaps of 0.5 s and the last move of 0.7 s";
    frames(0.3, 0.05);
    EXPECT_TRUE(bless->getOkButton()->isVisible());

    // Fewer rows or none: the window can always be closed.
    for (size_t n : {size_t(0), size_t(3)}) {
        both(13107, setoffBody(11, 10, 0, std::vector<Reward>(n, item)));
        auto* w = dynamic_cast<QD_LayerBlessTenTimes*>(screen()->getSubLayer());
        ASSERT_NE(nullptr, w) << n;
        // Long enough for any n: three rows need 2 x 0.5 + 0.7 = 1.7 s and get 2.3 s. With no rows
        // there is no last row to wait for, and the button must still appear.
        frames(0.5 * n + 0.8, 0.05);
        EXPECT_TRUE(w->getOkButton()->isVisible()) << n;
    }
    // These codes are not those of the claim: 3 means too few diamonds here, and the unknown
    // reason is 4 where the claim has it at 5.
    const std::pair<uint8_t, const char*> toasts[] = {
        {2, "失败，不在活动时间内哦"}, {3, "失败，钻石不足"}, {4, "失败，未知原因"}};
    for (const auto& t : toasts) {
        clearPopups();
        both(13107, bytes({t.first}));
        EXPECT_EQ(t.second, shownToast()) << int(t.first);
    }
}

TEST_F(FireCrackerPanel, ASetOffOfThreeHundredDrawsShowsEveryRowAndCanStillBeClosed)
{
    ASSERT_NE(nullptr, open());
    QD_MainLayerFireCracker* p = panel();
    Reward coin;
    coin.coin = 7;
    // 300 does not fit in one byte; a total or row count cut to eight bits would come out as 44 in
    // the checks below.
    both(13107, setoffBody(300, 10, 0, std::vector<Reward>(300, coin)));
    EXPECT_EQ(300u, QD_FireCrackerManager::getInstance()->getSetOffNumber());
    EXPECT_EQ("300", text(p->member("self_setoff_times")));
    auto* bless = dynamic_cast<QD_LayerBlessTenTimes*>(screen()->getSubLayer());
    ASSERT_NE(nullptr, bless);
    ASSERT_NE(nullptr, bless->getContainer());
    EXPECT_EQ(300u, bless->getContainer()->getChildrenCount());
    auto* last = dynamic_cast<QD_NodeBlessOnce*>(bless->getContainer()->getChildByTag(0));
    ASSERT_NE(nullptr, last);
    EXPECT_EQ("第300次祈福", text(last->getBlessLabel()));
    // 299 gaps of half a second and the last flight of 0.7 s, after the
    // frame that starts the rows' actions.
    frames(150.0, 2.0);
    // 299 x 0.5 + 0.7 = 150.2 s, so at 150 s the last row is still moving. The coarse 2 s steps
    // keep this long wait to about 75 frames.
    EXPECT_FALSE(bless->getOkButton()->isVisible());
    frames(4.0, 2.0);
    ASSERT_TRUE(bless->getOkButton()->isVisible());
    bless->onOverClick(nullptr, 0);
    frame();
    EXPECT_EQ(nullptr, dynamic_cast<QD_LayerBlessTenTimes*>(screen()->getSubLayer()));

    // Cut inside the last draw: no window, and the counts stay.
    ByteVector cut = setoffBody(600, 10, 0, std::vector<Reward>(300, coin));
    cut.pop_back();
    both(13107, cut);
    // The cut message announced 600. The total stays at 300, so nothing of a message is taken over
    // until its rewards have been read to the end.
    EXPECT_EQ(300u, QD_FireCrackerManager::getInstance()->getSetOffNumber());
    EXPECT_EQ(nullptr, dynamic_cast<QD_LayerBlessTenTimes*>(screen()->getSubLayer()));
}

TEST_F(FireCrackerPanel, TheRankButtonOpensTheRankWindowWithTheTreasureHouseRows)
{
    ASSERT_NE(nullptr, open());
    QD_MainLayerFireCracker* p = panel();
    // The click only sends the request 13108; the window opens when the reply 13109 arrives.
    p->onRankbarClick(nullptr, 0);
    EXPECT_EQ(13108, sentSoFar().back());
    FireRanker a, b;
    b.rank = 2;
    b.name = "Bela";
    b.withReward = false;
    both(13109, fireRankBody({a, b}));
    auto* window = dynamic_cast<QD_LayerFireCrackerRank*>(screen()->getChildByTag(QD_LayerAllEvent::kOverlayTag));
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, window->getList());
    // The second ranker has no reward and must still get a row.
    ASSERT_EQ(2u, window->getList()->getChildrenCount());
    // These rows are tagged by their place counted from 0, unlike the blessing rows, which count
    // backwards.
    auto* second = dynamic_cast<QD_NodeKingHouseRankUint*>(window->getList()->getChildByTag(1));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("Bela", text(second->getRoleName()));
    EXPECT_NE(nullptr, ModalDimming::findDimming(window)) << "the hub around the rank window is dimmed";
    window->onCloseClick(nullptr);
    EXPECT_EQ(nullptr, screen()->getChildByTag(QD_LayerAllEvent::kOverlayTag));

    // An empty list opens a window without rows.
    p->onRankbarClick(nullptr, 0);
    both(13109, fireRankBody({}));
    window = dynamic_cast<QD_LayerFireCrackerRank*>(screen()->getChildByTag(QD_LayerAllEvent::kOverlayTag));
    ASSERT_NE(nullptr, window);
    // For an empty ranking getList is null, not a list without children, so callers must check it
    // before use.
    EXPECT_EQ(nullptr, window->getList());
    window->onCloseClick(nullptr);

    // The rules need no reply from the server: the window is there as soon as the click returns.
    // It uses the same overlay tag as the rank window, which was closed first.
    p->onRuleViewClick(nullptr, 0);
    auto* rules = dynamic_cast<QD_LayerFireCrackerRuleDetail*>(screen()->getChildByTag(QD_LayerAllEvent::kOverlayTag));
    ASSERT_NE(nullptr, rules);
    EXPECT_NE(nullptr, ModalDimming::findDimming(rules)) << "the hub around the rules is dimmed";
}

TEST_F(FireCrackerPanel, TheCloseTimeEndsThePanelAndItsDestructionTellsTheServer)
{
    FireOpen event;
    event.reward = kNow + 5;
    event.close = kNow + 10;
    ASSERT_NE(nullptr, open(event));
    ASSERT_NE(nullptr, panel());
    // The clock jumps from before the reward time straight to the close, so the panel never passes
    // through its reward period.
    serverNow() = kNow + 10;  // neither the reward time nor closed: the flag goes
    // Just over a second of frames gives the panel's timer the chance to notice the new time.
    frames(1.05);
    EXPECT_EQ(0, fire()->getOpenFlag());
    EXPECT_EQ(nullptr, panel());
    const std::vector<uint16_t> sent = sentSoFar();
    // The request is searched for in the whole list, because other requests may have been sent
    // before or after it.
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), 13105));
}

}  // namespace
