// The events screen: which pages it opens with and in what order, paging by
// drags and taps, the arbitration between the pager and a page's own list,
// the configurable pages and the button row.

#include <gtest/gtest.h>

#include <functional>

#include "menu_nodes/CCMenuItem.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "EventsKit.h"
#include "Classes/Game/features/treasurehouse/TreasureKit.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include <algorithm>
#include "label_nodes/CCLabelTTF.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCUserDefault.h"
#include "support/LogCapture.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerEventBtn.h"
#include "features/activities/QD_LayerEventChangeCoin.h"
#include "features/activities/QD_LayerEventDetail.h"
#include "features/activities/QD_LayerEventKingTreasure.h"
#include "features/treasurehouse/CPropBox.h"
#include "features/activities/QD_LayerEventEmperor.h"
#include "features/activities/QD_LayerEventRecoveryEnergy.h"
#include "features/activities/QD_LayerLevelMatch.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "features/activities/QD_MainLayerGiftMoney.h"
#include "features/activities/QD_MainLayerFireCracker.h"
#include "model/activities/QD_MoneySignEmperor.h"
#include "touch_dispatcher/CCTouch.h"

namespace {

using namespace eventstest;
using activitytest::Detail;
using activitytest::Entry;
using activitytest::listBody;
using activitytest::detailBody;

// Opens the screen by the main scene's own route and then drives it in one of three ways:
// server.push through the socket, deliver straight to one receiver, or touch calls made by hand.
// The role values in SetUp are the source of the label texts the tests expect.
class EventsScreen : public EventsTest {
protected:
    void SetUp() override
    {
        EventsTest::SetUp();
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setLevel(30);
        role->setRoleEmperorLimit(20);
        role->setCoin(123456);
        role->setGold(300);
        // The gold label shows gold and bonus together, so these two values read as 300 + 25 =
        // "325".
        role->setGoldBoune(25);
        role->setReputation(900);
    }
    /// The main scene with the events screen opened as its "onOtherClicked" does.
    QD_LayerAllEvent* open()
    {
        // A main scene that already runs is kept, so open() can follow a test's own
        // runMainScene(). Null means the scene did not start; callers assert on the result before
        // using it.
        main = main ? main : runMainScene();
        if (!main) return nullptr;
        main->onOtherClicked(nullptr);
        return screen();
    }
    // Looks in the slot afresh on each call, since a reply can replace the screen with a new
    // object. Null once another layer, or none, is in the slot.
    QD_LayerAllEvent* screen() const { return main ? dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer()) : nullptr; }
    /// Every optional panel but the two events that are not built yet.
    void withOptionalPanels()
    {
        // An end time still ahead of the clock is enough to bring in the level-race page; no race
        // message is needed.
        QD_LevelMatchManager::getInstance()->setEndTime(kNow + 3600);
        reply(11946, mainscenetest::Body().u8(0).u8(3).u8(0).u8(0).str("Orla").bytes);
        RebateEvent gift;
        RebateActivity a;
        a.lines = {{1, 15, 1000}};
        gift.activities = {a};
        mainscenetest::deliver(QD_GiftMoneyManager::getInstance(), 11952, rebateInfo(gift));
    }
    /// Two configurable activities, the first with entries loaded.
    void withActivities()
    {
        reply(11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
        Entry entry;
        // Activity 8 stays without entries, so a test that goes to its page would have to wait for
        // them.
        reply(11911, detailBody({7, 1, "说明", {entry}}));
    }
    /// The coin label's text for `coin` ("万" above ten thousand).
    static std::string formatted(long long coin)
    {
        std::string out;
        NSGameHelper::FormatNumber(out, coin, false, "金币：");
        return out;
    }
    // Container offset of the pager: 0 on page 0 and -n * page width when page n is aligned.
    static float pagerX(QD_LayerAllEvent* s) { return s->getPager()->getContainer()->getPositionX(); }
    static QD_LayerEventBtn* button(QD_LayerAllEvent* s, int index)
    {
        // A table view holds cells for the buttons in view and no others, so null here can simply
        // mean that the button is scrolled out of the row.
        engine::extension::CCTableViewCell* cell = s->getButtonTable()->cellAtIndex(static_cast<unsigned int>(index));
        return cell ? dynamic_cast<QD_LayerEventBtn*>(cell->getChildByTag(QD_LayerAllEvent::kButtonTag)) : nullptr;
    }
    /// Drags from view point (x, y) by (dx, dy) in `steps` moves, then lets go.
    void drag(QD_LayerAllEvent* s, float x, float y, float dx, float dy, int steps = 4)
    {
        engine::CCTouch touch;
        touch.setTouchInfo(0, x, y);
        // An ASSERT in a void helper leaves the helper, not the test: after a refused touch the
        // test goes on without the moves and the lift.
        ASSERT_TRUE(s->ccTouchBegan(&touch, nullptr));
        for (int i = 1; i <= steps; ++i) {
            // Counted from the start point rather than from the last move, so the final move lands
            // on (x + dx, y + dy) without summed rounding.
            touch.setTouchInfo(0, x + dx * i / steps, y + dy * i / steps);
            s->ccTouchMoved(&touch, nullptr);
        }
        s->ccTouchEnded(&touch, nullptr);
    }
    /// Runs frames until no slide runs (at most 2 s).
    void settle(QD_LayerAllEvent* s)
    {
        // At least three frames run even when nothing moves yet, which gives a slide or a rebuild
        // that is due next frame time to begin. Reaching 120 frames is no failure here; the
        // caller's checks on index and offset have to notice it.
        for (int i = 0; i < 120 && (s->isMoving() || i < 3); ++i) frame();
    }

    // Null at the start of each test, as gtest builds a new fixture object for every one; set by
    // open() or by the test itself.
    QD_SceneMain* main = nullptr;
};

TEST_F(EventsScreen, RegistersForTheListTheEntriesTheCurrenciesAndTheWorshipState)
{
    // Comparing vectors pins the order and the number of the ids, not just their presence, so a
    // new reply id has to be added here too.
    EXPECT_EQ((std::vector<uint16_t>{11902, 11911, 10109, 10111, 10112, 10110, 11946}),
              std::vector<uint16_t>(std::begin(QD_LayerAllEvent::kReplies), std::end(QD_LayerAllEvent::kReplies)));
    // Each reaches the screen through the socket client while it lives.
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    QD_RoleData::getInstance()->setCoin(7);
    QD_RoleData::getInstance()->setGold(8);
    QD_RoleData::getInstance()->setReputation(9);
    frame();
    sentSoFar();  // the list request: the connection is open
    // The bodies are empty because the labels take their values from the role data set above; the
    // message merely tells the screen to read them again.
    for (uint16_t id : {10109, 10111, 10110}) ASSERT_TRUE(server.push(id, {}));
    // Reputation is pushed last and the socket keeps the order, so once its label reads "9" the
    // coin and gold pushes have been handled too.
    for (int i = 0; i < 60 && s->getReputationLabel()->getString() != std::string("9"); ++i) frame();
    EXPECT_EQ(formatted(7), s->getCoinLabel()->getString());
    // 8 gold plus the 25 bonus gold from SetUp.
    EXPECT_STREQ("33", s->getGoldLabel()->getString());
    EXPECT_STREQ("9", s->getReputationLabel()->getString());
}

TEST_F(EventsScreen, OpensInTheSubLayerSlotWithTheEnergyAndCoinPagesFirst)
{
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    // With no optional event open, the energy and coin pages are the whole fixed part.
    EXPECT_EQ(2, s->getFixedCount());
    EXPECT_NE(dynamic_cast<QD_LayerEventRecoveryEnergy*>(s->getPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<QD_LayerEventChangeCoin*>(s->getPage(1)), nullptr);
    EXPECT_EQ(1, s->getCoinIndex());
    EXPECT_EQ(formatted(123456), std::string(s->getCoinLabel()->getString()));
    EXPECT_EQ("325", std::string(s->getGoldLabel()->getString()));
    EXPECT_EQ("900", std::string(s->getReputationLabel()->getString()));
    EXPECT_FALSE(main->getLayerRoleInfoHeader()->isVisible()) << "the screen shows its own currencies";

    // The list request leaves one frame after the screen is built; its
    // reply's new activities follow the fixed pages.
    auto listRequests = [this] {
        const std::vector<uint16_t> ids = sentSoFar();
        return std::count(ids.begin(), ids.end(), uint16_t{11901});
    };
    EXPECT_EQ(0, listRequests());
    frame();
    EXPECT_EQ(1, listRequests());
    // The activity data is filled first, then the screen is handed the same list directly. That
    // data outlives a screen: replies given before open() are already there when it is built.
    withActivities();
    mainscenetest::deliver(s, 11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
    frame();
    // Two fixed pages and two activities; the first activity therefore has button 2.
    EXPECT_EQ(4, s->getPanelCount());
    EXPECT_EQ("积分兑换", std::string(button(s, 2)->getName()->getString()));

    // Coin and gold follow their pushes.
    QD_RoleData::getInstance()->setCoin(7);
    QD_RoleData::getInstance()->setGold(1);
    mainscenetest::deliver(s, 10109, {});
    mainscenetest::deliver(s, 10112, {});
    EXPECT_EQ(formatted(7), std::string(s->getCoinLabel()->getString()));
    // 1 gold plus the 25 bonus gold.
    EXPECT_EQ("26", std::string(s->getGoldLabel()->getString()));

    main->goLayerHome();
    frame();
    EXPECT_TRUE(main->getLayerRoleInfoHeader()->isVisible());
}

TEST_F(EventsScreen, ItsCloseSaysSoAndGoesHome)
{
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    // The screen's own buttons, outside its pages and event buttons (windows of their own).
    std::vector<engine::CCMenuItem*> own;
    // A std::function, since the lambda has to call itself by name. The walk starts at the screen,
    // so the screen is exempt from the test that stops at nested windows.
    std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
        if (node != s && dynamic_cast<QD_LayerWindow*>(node)) return;
        if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) own.push_back(item);
        if (node->getChildren())
            for (engine::CCObject* child : *node->getChildren()) walk(static_cast<engine::CCNode*>(child));
    };
    walk(s);
    ASSERT_EQ(1u, own.size()) << "the layout's close";
    EXPECT_TRUE(own[0]->isVisible());
    EXPECT_TRUE(own[0]->isEnabled());
    // A tap on it leaves the screen for the home, with the role header back.
    own[0]->activate();
    frame();
    // The tap has emptied the slot, so the check asks for the screen again and leaves the old
    // pointer alone.
    EXPECT_EQ(nullptr, screen());
    EXPECT_TRUE(main->getLayerRoleInfoHeader()->isVisible());
}

TEST_F(EventsScreen, TheWorshipPageLeavesItsOwnCloseToTheScreens)
{
    // As a page of the events screen the worship window shows no 关闭 of its
    // own beside the screen's; opened alone it keeps it.
    withOptionalPanels();
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    // Index 1, because the level race that withOptionalPanels() opens takes page 0.
    auto* page = dynamic_cast<QD_LayerEventEmperor*>(s->getPage(1));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getCloseMenu(), nullptr);
    EXPECT_FALSE(page->getCloseMenu()->isVisible());
    QD_LayerEventEmperor* alone = QD_LayerEventEmperor::create();
    ASSERT_NE(alone, nullptr);
    // Placed directly in the running scene, with no events screen around it, this second window is
    // the counterpart to the page above.
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(alone);
    ASSERT_NE(alone->getCloseMenu(), nullptr);
    EXPECT_TRUE(alone->getCloseMenu()->isVisible());
    alone->removeFromParentAndCleanup(true);
}

TEST_F(EventsScreen, OptionalPanelsComeFirstAndTheCoinPageKeepsItsIndex)
{
    withOptionalPanels();
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    // Level race, worship, energy, coins and gift money, in that order.
    EXPECT_EQ(5, s->getFixedCount());
    EXPECT_NE(dynamic_cast<QD_LayerLevelMatch*>(s->getPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<QD_LayerEventEmperor*>(s->getPage(1)), nullptr);
    EXPECT_NE(dynamic_cast<QD_LayerEventRecoveryEnergy*>(s->getPage(2)), nullptr);
    EXPECT_NE(dynamic_cast<QD_LayerEventChangeCoin*>(s->getPage(3)), nullptr);
    EXPECT_NE(dynamic_cast<QD_MainLayerGiftMoney*>(s->getPage(4)), nullptr);
    // Two panels now stand before the coin page's old neighbour, so its index moves from 1 to 3.
    // Code that wants the coin page must ask getCoinIndex() and not rely on a constant.
    EXPECT_EQ(3, s->getCoinIndex());
    const float w = s->getPageSize().width;
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(i * w, s->getPage(i)->getPositionX()) << i;
    EXPECT_EQ("ccbfiles/obj_event_btn_9.ccbi", QD_LayerAllEvent::getBtnFileByIndex(0));
    EXPECT_EQ("ccbfiles/obj_event_btn_5.ccbi", QD_LayerAllEvent::getBtnFileByIndex(1));
    // For the gift-money page the name comes from the icon field of message 11952, not from a
    // layout path.
    EXPECT_EQ("icon_gift", QD_LayerAllEvent::getBtnFileByIndex(4));
    // Index 5 is the first one past the five fixed pages. It and the far larger 261 both get the
    // general button layout.
    EXPECT_EQ("ccbfiles/obj_event_btn.ccbi", QD_LayerAllEvent::getBtnFileByIndex(5));
    EXPECT_EQ("ccbfiles/obj_event_btn.ccbi", QD_LayerAllEvent::getBtnFileByIndex(261));
    EXPECT_EQ("", QD_LayerAllEvent::getBtnNameByIndex(-1));

    // The worship record's reply rebuilds the screen.
    reply(11946, mainscenetest::Body().u8(1).u8(4).u8(0).u8(0).str("Orla").bytes);
    mainscenetest::deliver(s, 11946, mainscenetest::Body().u8(1).u8(4).u8(0).u8(0).str("Orla").bytes);
    // From here on `s` is good for comparing addresses and nothing else: the slot holds a newly
    // built screen.
    EXPECT_NE(screen(), s);
    ASSERT_NE(screen(), nullptr);
}

TEST_F(EventsScreen, SubLayerTwentyEightOpensOnTheCoinPageWithoutASlide)
{
    withOptionalPanels();
    main = runMainScene();
    main->enterEvents(QD_LayerAllEvent::kCoinSubLayer);
    QD_LayerAllEvent* s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(3, s->getCurrentIndex());
    // No settle() comes before this, so a slide towards the coin page would still be running and
    // would be caught here.
    EXPECT_FALSE(s->isMoving());
    EXPECT_FLOAT_EQ(-3 * s->getPageSize().width, pagerX(s));
    EXPECT_TRUE(button(s, 3)->isSelected());
    EXPECT_FALSE(button(s, 0)->isSelected());
}

TEST_F(EventsScreen, EventsThatAnnounceThemselvesAfterTheListJoinTheFirstOpening)
{
    // A first opening after a login: no event's store has heard anything
    // yet. The screen's list request brings the open events' announcements,
    // as a game server sends them to a player who looks at the events.
    struct Case {
        int type;
        int page;  // the page shown once the events have joined
    };
    // The same events join twice: once with the screen on page 0, once with it on the coin page.
    // That page has index 1 at opening and 4 after three events have joined in front of it, so the
    // index must follow the page.
    for (const Case c : {Case{0, 0}, Case{QD_LayerAllEvent::kCoinSubLayer, 4}}) {
        SCOPED_TRACE(c.type);
        main = main ? main : runMainScene();
        ASSERT_NE(main, nullptr);
        main->enterEvents(c.type);
        QD_LayerAllEvent* s = screen();
        ASSERT_NE(s, nullptr);
        // Holds in the second round only because the end of the loop empties the event stores
        // again.
        EXPECT_EQ(2, s->getFixedCount());
        frame();
        sentSoFar();  // the list request: the connection is open
        eventstest::RebateEvent gift;
        // The activity list is empty, so all six pages expected below are fixed ones: energy and
        // coins plus the four events announced after it.
        const std::pair<uint16_t, ByteVector> pushes[] = {
            {11902, listBody({})},
            {13005, treasuretest::bytes({1})},
            {13102, treasuretest::fireOpenBody(treasuretest::FireOpen{})},
            {11960, racePush(kNow + 1800, kNow + 3600, {RaceUnit{}})},
            {11952, rebateInfo(gift)},
        };
        for (const auto& push : pushes) ASSERT_TRUE(server.push(push.first, push.second));
        // The condition asks screen() every time because an announcement can put a new screen in
        // the slot; the pointer taken before the pushes may be stale, hence the new one on the
        // next line.
        ASSERT_TRUE(framesUntil([&] { return screen() && screen()->getFixedCount() == 6; }));
        s = screen();
        settle(s);
        EXPECT_NE(dynamic_cast<QD_LayerEventKingTreasure*>(s->getPage(0)), nullptr) << "宝库";
        EXPECT_NE(dynamic_cast<QD_MainLayerFireCracker*>(s->getPage(1)), nullptr) << "祈福";
        EXPECT_NE(dynamic_cast<QD_LayerLevelMatch*>(s->getPage(2)), nullptr) << "冲级赛";
        EXPECT_NE(dynamic_cast<QD_LayerEventRecoveryEnergy*>(s->getPage(3)), nullptr);
        EXPECT_NE(dynamic_cast<QD_LayerEventChangeCoin*>(s->getPage(4)), nullptr);
        EXPECT_NE(dynamic_cast<QD_MainLayerGiftMoney*>(s->getPage(5)), nullptr) << "充值返利";
        const float w = s->getPageSize().width;
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(i * w, s->getPage(i)->getPositionX()) << i;
        EXPECT_EQ(6, s->getPanelCount());
        EXPECT_EQ("宝库", QD_LayerAllEvent::getBtnNameByIndex(0));
        EXPECT_EQ("冲级赛", QD_LayerAllEvent::getBtnNameByIndex(2));
        EXPECT_EQ(gift.name, QD_LayerAllEvent::getBtnNameByIndex(5));
        EXPECT_EQ(4, s->getCoinIndex());
        EXPECT_EQ(c.page, s->getCurrentIndex()) << "a screen opened on the coin page stays there";
        // The pager has to be aligned with the new index as well; an offset kept from before the
        // events joined would show another page than the selected button names.
        EXPECT_FLOAT_EQ(-c.page * w, pagerX(s));
        ASSERT_NE(button(s, c.page), nullptr) << "the current button shows";
        EXPECT_TRUE(button(s, c.page)->isSelected());
        main->goLayerHome();
        frame();
        eventstest::EventsTest::releaseStores();
        // releaseStores() covers the level race and gift money only, so the treasure house and
        // fire cracker stores are destroyed by hand. This comes after going home and one frame,
        // when the screen that used them has left the slot.
        QD_KingTreasuresEventManager::destroyInstance();
        QD_FireCrackerManager::destroyInstance();
    }
}

TEST_F(EventsScreen, TheTreasureHouseOfAFirstOpeningShowsItsStateOnceTheRepliesArrive)
{
    // A first opening after a login: the treasure house announces itself
    // after the screen's list; its store asks for the board, the ranks and
    // the boxes, and the panel, already showing, takes each answer in.
    main = runMainScene();
    ASSERT_NE(main, nullptr);
    main->enterEvents(0);
    frame();
    sentSoFar();
    ASSERT_TRUE(server.push(13005, treasuretest::bytes({1})));
    // The third fixed page is the treasure house, in front of energy and coins.
    ASSERT_TRUE(framesUntil([&] { return screen() && screen()->getFixedCount() >= 3; }));
    auto* panel = dynamic_cast<QD_LayerEventKingTreasure*>(screen()->getPage(0));
    ASSERT_NE(panel, nullptr);
    auto text = [&](const char* member) {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(panel->member(member));
        return label ? std::string(label->getString()) : std::string("<none>");
    };
    // Fixes the starting text, so that the "6" expected later must come from the rank reply.
    ASSERT_EQ("200开外", text("currentRank")) << "nothing heard yet";

    treasuretest::HouseList list;
    list.cards = treasuretest::fullBoard();
    list.freeTimes = 1;
    // One free draw and a progress of one: the values behind "1次" and the one opened box below.
    list.progress = 1;
    ASSERT_TRUE(server.push(13003, treasuretest::listBody(list)));
    // Rank 6 with a value of 11, read back from currentRank and SearchValue.
    ASSERT_TRUE(server.push(13017, treasuretest::rankBody(0, treasuretest::Ranker{6, 11, "石岳", {}}, {})));
    ASSERT_TRUE(server.push(13021, treasuretest::boxBody(treasuretest::fiveBoxes())));
    // The boxes are pushed last, so the fifth box's value appearing means the board and the ranks,
    // sent before them, have been taken in as well.
    ASSERT_TRUE(framesUntil([&] { return text("box5value") == "50"; })) << text("box5value");
    panel = dynamic_cast<QD_LayerEventKingTreasure*>(screen()->getPage(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ("6", text("currentRank"));
    EXPECT_EQ("11", text("SearchValue"));
    EXPECT_EQ("1次", text("free_times"));
    EXPECT_EQ("10", text("box1value"));
    EXPECT_TRUE(panel->member("opennode2")->isVisible()) << "one box reached";
    EXPECT_TRUE(panel->member("openbox1")->isVisible());
    // Cells count from 0, so cell 15 is the sixteenth card and carries the number 16.
    ASSERT_NE(panel->getCell(15), nullptr);
    engine::CCLabelTTF* last = panel->getCell(15)->getNum();
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ("16", last->getString()) << "the board's last card";
    main->goLayerHome();
    frame();
    eventstest::EventsTest::releaseStores();
    // The base fixture's releaseStores() does not reach this store; left alive, it would add a
    // treasure page to the next test's screen.
    QD_KingTreasuresEventManager::destroyInstance();
}

TEST_F(EventsScreen, DragsSnapToTheNearPageByTheirLength)
{
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    withActivities();
    mainscenetest::deliver(s, 11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
    frame();
    settle(s);
    const float w = s->getPageSize().width;
    // View points: the page area lies from y 210 to 810 (top-left origin).
    struct Case {
        float dx;
        int steps;
        int page;
    };
    // The drags build on each other, each starting from the page the last one left: 0, 0, 1, 1, 0
    // and again 0. Reordering the rows changes the expected pages. The long drags take nine moves,
    // so 0.45 of the width is 0.05 per move, against 0.025 for the short ones.
    const Case cases[] = {
        {-0.1f * w, 4, 0},   // short: back at once
        {-0.45f * w, 9, 1},  // long enough: the next page
        {0.1f * w, 4, 1},
        {0.45f * w, 9, 0},
        {0.6f * w, 9, 0},    // never before page 0
    };
    for (const Case& c : cases) {
        drag(s, 320, 500, c.dx, 0, c.steps);
        settle(s);
        EXPECT_EQ(c.page, s->getCurrentIndex()) << c.dx;
        EXPECT_FLOAT_EQ(-c.page * w, pagerX(s)) << c.dx;
    }
    // A touch outside the page area is refused.
    engine::CCTouch outside;
    // One point above the area (120 < 210) and one below it (830 > 810), so both edges are
    // checked.
    outside.setTouchInfo(0, 320, 120);
    EXPECT_FALSE(s->ccTouchBegan(&outside, nullptr));
    outside.setTouchInfo(0, 320, 830);
    EXPECT_FALSE(s->ccTouchBegan(&outside, nullptr));
}

TEST_F(EventsScreen, ASecondFingerAndADragDuringASlideLeaveThePagesAligned)
{
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    withActivities();
    mainscenetest::deliver(s, 11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
    frame();
    settle(s);
    const float w = s->getPageSize().width;

    // A second finger while one drags is refused, and its moves and lift
    // change nothing: the first finger's drag decides.
    engine::CCTouch first, second;
    first.setTouchInfo(0, 320, 500);
    ASSERT_TRUE(s->ccTouchBegan(&first, nullptr));
    second.setTouchInfo(1, 200, 500);
    EXPECT_FALSE(s->ccTouchBegan(&second, nullptr));
    for (int i = 1; i <= 9; ++i) {
        first.setTouchInfo(0, 320 - 0.45f * w * i / 9, 500);
        s->ccTouchMoved(&first, nullptr);
        // The second finger goes right, 270 points in all, while the first goes left. Counting its
        // moves would pull the pages away from page 1.
        second.setTouchInfo(1, 200 + 30.0f * i, 500);
        s->ccTouchMoved(&second, nullptr);
    }
    // The second finger lifts first, while the drag is still open; its end must not finish the
    // first finger's drag.
    s->ccTouchEnded(&second, nullptr);
    s->ccTouchEnded(&first, nullptr);
    settle(s);
    EXPECT_EQ(1, s->getCurrentIndex());
    EXPECT_FLOAT_EQ(-w, pagerX(s));
    // A cancelled touch frees the screen for the next one.
    engine::CCTouch cancelled;
    // Begun and cancelled without a move: the pages stay on page 1, and the drag that follows
    // would be refused if the screen still held this touch.
    cancelled.setTouchInfo(2, 320, 500);
    ASSERT_TRUE(s->ccTouchBegan(&cancelled, nullptr));
    s->ccTouchCancelled(&cancelled, nullptr);
    settle(s);
    EXPECT_FLOAT_EQ(-w, pagerX(s));
    drag(s, 320, 500, 0.45f * w, 0, 9);
    settle(s);
    EXPECT_EQ(0, s->getCurrentIndex());

    // A drag that starts while a slide runs ends on a page, aligned.
    s->changeSubLayer(1);
    ASSERT_TRUE(s->isMoving());
    frame();
    drag(s, 320, 500, -0.45f * w, 0, 9);
    settle(s);
    // Where the drag ends depends on how far the slide had come, so no exact page is expected:
    // just a valid index, an aligned pager and a selected button if that button is in view.
    const int page = s->getCurrentIndex();
    EXPECT_GE(page, 0);
    EXPECT_LT(page, s->getPanelCount());
    EXPECT_FLOAT_EQ(-page * w, pagerX(s));
    EXPECT_TRUE(button(s, page) == nullptr || button(s, page)->isSelected());
}

TEST_F(EventsScreen, ThreeHundredActivitiesAreAllReachable)
{
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    std::vector<activitytest::Listed> many;
    // Three hundred ids do not fit in one byte, so an id or index narrowed to eight bits on the
    // way would show up here.
    for (uint16_t id = 1; id <= 300; ++id) many.push_back({id, "evt_icon_exchange", "活动" + std::to_string(id)});
    reply(11902, listBody(many));
    mainscenetest::deliver(s, 11902, listBody(many));
    frame();
    settle(s);
    const int fixed = s->getFixedCount();
    ASSERT_EQ(fixed + 300, s->getPanelCount());
    // The count is asked of the data source, as the table makes no cells for buttons out of view.
    EXPECT_EQ(static_cast<unsigned int>(fixed + 300),
              s->getButtonTable()->getDataSource()->numberOfCellsInTableView(s->getButtonTable()));
    // The last page: its entries are asked for, and once they come the
    // pager slides there.
    const int last = fixed + 299;
    s->changeSubLayer(last);
    Entry entry;
    // The id in the body must be the one of the requested page; these are the entries the slide is
    // waiting for.
    reply(11911, detailBody({300, 1, "说明", {entry}}));
    mainscenetest::deliver(s, 11911, detailBody({300, 1, "说明", {entry}}));
    settle(s);
    EXPECT_EQ(last, s->getCurrentIndex());
    EXPECT_FLOAT_EQ(-last * s->getPageSize().width, pagerX(s));
}

TEST_F(EventsScreen, APageChangeRemovesTheOverlayAndTheSamePageOnlyRealigns)
{
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    frame();
    auto* overlay = engine::CCNode::create();
    s->addChild(overlay, 5, QD_LayerAllEvent::kOverlayTag);
    // Pushes the pager 30 points out of line while page 0 stays current. Asking for page 0 again
    // must put it back at once, with no slide and with the overlay kept.
    s->getPager()->getContainer()->setPositionX(-30);
    s->changeSubLayer(0);
    EXPECT_FLOAT_EQ(0, pagerX(s));
    EXPECT_NE(s->getChildByTag(QD_LayerAllEvent::kOverlayTag), nullptr);
    EXPECT_FALSE(s->isMoving());
    s->changeSubLayer(1);
    EXPECT_EQ(s->getChildByTag(QD_LayerAllEvent::kOverlayTag), nullptr);
    EXPECT_TRUE(s->isMoving());
    settle(s);
    EXPECT_FLOAT_EQ(-s->getPageSize().width, pagerX(s));
    EXPECT_TRUE(button(s, 1)->isSelected());
    EXPECT_FALSE(button(s, 0)->isSelected());
    // Only the buttons of the other activities take a tap.
    EXPECT_FALSE(button(s, 1)->getMenuItem()->isEnabled());
    EXPECT_TRUE(button(s, 0)->getMenuItem()->isEnabled());
}

TEST_F(EventsScreen, AnUnansweredEntriesRequestWaitsSixtySecondsOnTheRequestedPage)
{
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    reply(11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
    mainscenetest::deliver(s, 11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
    frame();
    settle(s);
    // Page 2 is activity 7, the first after the two fixed pages, and its entries never come in
    // this test.
    s->changeSubLayer(2);
    ASSERT_TRUE(waitingShown());
    // Runs up to one second short of the limit in quarter-second steps; the 1.5 s that follow end
    // half a second past it.
    frames(QD_LayerAllEvent::kDetailWaitSeconds - 1, 0.25);
    EXPECT_TRUE(waitingShown()) << "a second before the minute is up";
    frames(1.5, 0.25);
    EXPECT_FALSE(waitingShown()) << "the indicator ends after 60 s";
    EXPECT_EQ(2, s->getCurrentIndex()) << "the requested page stays current";
    EXPECT_FALSE(s->isMoving());
    // Index and offset disagree on purpose here: page 2 is current, yet the pager still stands at
    // page 0.
    EXPECT_FLOAT_EQ(0, pagerX(s)) << "no slide without the entries";
}

TEST_F(EventsScreen, AConfigurablePageWaitsForItsEntriesAndItsListTakesVerticalDrags)
{
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    reply(11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
    mainscenetest::deliver(s, 11902, listBody({{7, "evt_icon_exchange", "积分兑换"}, {8, "evt_icon_recharge", "累计充值"}}));
    frame();
    settle(s);
    ASSERT_EQ(4, s->getPanelCount());
    sentSoFar();

    // No entries yet: 11910 under the waiting indicator; the slide waits.
    s->changeSubLayer(2);
    EXPECT_TRUE(waitingShown());
    EXPECT_FALSE(s->isMoving());
    const std::vector<uint16_t> sent = sentSoFar();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(11910, sent.back());
    Entry a, b, c, d;
    // Distinct ids make four separate entries, which gives the list enough rows to scroll in the
    // vertical drag below.
    b.drawId = 2, c.drawId = 3, d.drawId = 4;
    reply(11911, detailBody({7, 1, "说明", {a, b, c, d}}));
    mainscenetest::deliver(s, 11911, detailBody({7, 1, "说明", {a, b, c, d}}));
    EXPECT_TRUE(s->isMoving());
    settle(s);
    EXPECT_EQ(2, s->getCurrentIndex());
    ASSERT_NE(s->getInnerList(), nullptr);
    // A configurable page is a holder with the detail layer as its first child, unlike the fixed
    // pages, which are cast directly.
    auto* detail = dynamic_cast<QD_LayerEventDetail*>(s->getPage(2)->getChildren()->objectAtIndex(0));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(s->getInnerList(), detail->getTable());

    // Mostly vertical: the table scrolls, the page stays.
    const float tableY = detail->getTable()->getContainer()->getPositionY();
    // 10 points across against 120 along: the larger direction decides who gets the drag, here the
    // page's list.
    drag(s, 320, 500, 10, -120, 6);
    settle(s);
    EXPECT_EQ(2, s->getCurrentIndex());
    EXPECT_NE(tableY, detail->getTable()->getContainer()->getPositionY());
    // Mostly horizontal: the pages move, the table lets go.
    drag(s, 320, 500, 0.45f * s->getPageSize().width, 10, 9);
    settle(s);
    EXPECT_EQ(1, s->getCurrentIndex());
    EXPECT_EQ(s->getInnerList(), nullptr);

    // A list change while a configurable page shows: back to page 0.
    s->changeSubLayer(2);
    settle(s);
    // Activity 7 is the page on show and is still in the new list, yet the screen returns to page
    // 0: a changed list resets the position whether or not the current activity survives.
    reply(11902, listBody({{7, "evt_icon_exchange", "积分兑换"}}));
    mainscenetest::deliver(s, 11902, listBody({{7, "evt_icon_exchange", "积分兑换"}}));
    frame();
    settle(s);
    EXPECT_EQ(0, s->getCurrentIndex());
    // Two fixed pages and the one activity that is left.
    EXPECT_EQ(3, s->getPanelCount());
    EXPECT_FLOAT_EQ(0, s->getButtonTable()->getContentOffset().x);
}

TEST_F(EventsScreen, TheButtonRowKeepsTheCurrentButtonSecondFromTheLeft)
{
    std::vector<activitytest::Listed> many;
    for (uint16_t id = 1; id <= 8; ++id) many.push_back({id, "", "活动" + std::to_string(id)});
    // Given before open(), so the screen is built with all its pages. The entries follow for every
    // activity, because a page without them would wait instead of sliding.
    reply(11902, listBody(many));
    for (uint16_t id = 1; id <= 8; ++id) {
        Entry e;
        reply(11911, detailBody({id, 1, "说明", {e}}));
    }
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(10, s->getPanelCount());
    const float b = button(s, 0)->getSize().width;
    // Number of whole buttons that fit into the row.
    const int n = static_cast<int>(s->getButtonTable()->getViewSize().width / b);
    // The row's offset for a page, with ten buttons. If five fit, page 3 gives b * (1 - 3) = -2b,
    // which leaves button 2 on the left and button 3 second. Page 8 has two buttons from itself to
    // the end, fewer than five, so the row stops at its end, b * (5 - 10) = -5b. Page 0 has no
    // left neighbour and stays at 0.
    auto expected = [&](int page) {
        if (10 - page < n) return b * (n - 10);
        return page < 1 ? 0.0f : b * (1 - page);
    };
    // Jumps in both directions, so each offset has to come from the page alone and not from where
    // the row stood before.
    for (int page : {3, 8, 0, 5}) {
        s->changeSubLayer(page);
        settle(s);
        EXPECT_FLOAT_EQ(expected(page), s->getButtonTable()->getContentOffset().x) << page;
    }
}

TEST_F(EventsScreen, ButtonsReadSafeLayoutsAndCountWhatIsLeft)
{
    struct Case {
        std::string file;
        std::string layout;
    };
    const std::string longName = "ccbfiles/" + std::string(10000, 'a') + ".ccbi";
    // A name is kept if it is a plain file directly under ccbfiles/. A parent path, an absolute
    // path, a subfolder, bytes that are not UTF-8 and an empty base name all fall back to the
    // general button. Length alone is no reason to refuse, as the last row shows.
    const Case cases[] = {
        {"ccbfiles/obj_event_btn_9.ccbi", "ccbfiles/obj_event_btn_9.ccbi"},
        {"../x.ccbi", "ccbfiles/obj_event_btn.ccbi"},
        {"/etc/x.ccbi", "ccbfiles/obj_event_btn.ccbi"},
        {"ccbfiles/a/b.ccbi", "ccbfiles/obj_event_btn.ccbi"},
        {"ccbfiles/\xff\xfe.ccbi", "ccbfiles/obj_event_btn.ccbi"},
        {"ccbfiles/.ccbi", "ccbfiles/obj_event_btn.ccbi"},
        {longName, longName},
    };
    testsupport::LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(c.layout, QD_LayerEventBtn::safeLayout(c.file)) << c.file.substr(0, 40);

    // The coin button counts the purchases left.
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setVipLevel(0);
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    QD_LayerEventBtn* coin = button(s, 1);
    ASSERT_NE(coin, nullptr);
    const int limit = role->getNowBuyLimit(kBuyTimes_Coin);
    // Guards the subtraction below: with a limit of 2, limit - 3 would be -1 and the cast would
    // turn it into 65535 purchases.
    ASSERT_GE(limit, 3);
    role->setCoinBuyTimes(static_cast<uint16_t>(limit - 3));
    // Delivered to the button itself, with an empty body; the number is worked out from the role's
    // limit and purchase count.
    mainscenetest::deliver(coin, 10106, {});
    EXPECT_TRUE(coin->getNodeTre()->isVisible());
    EXPECT_EQ("3", std::string(coin->getTreNumber()->getString()));
    role->setCoinBuyTimes(static_cast<uint16_t>(limit));
    mainscenetest::deliver(coin, 10106, {});
    // Nothing left to buy hides the whole badge instead of showing a 0.
    EXPECT_FALSE(coin->getNodeTre()->isVisible());
}

TEST_F(EventsScreen, AFrameNamedButtonTakesItsIconAndName)
{
    RebateEvent gift;
    // An image name instead of a .ccbi path, which selects the button layout that is filled in
    // from an icon and a name.
    gift.icon = "icon_event.png";
    gift.name = "红包返利";
    mainscenetest::deliver(QD_GiftMoneyManager::getInstance(), 11952, rebateInfo(gift));
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    // The gift-money page follows energy and coins, hence index 2. Its store was filled before
    // open(), so the page is there from the start.
    QD_LayerEventBtn* b = button(s, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(QD_LayerEventBtn::kFrameButton, b->getLayout());
    EXPECT_EQ("红包返利", std::string(b->getName()->getString()));
}

TEST_F(EventsScreen, TheEnergyButtonMarksTheNoonWindowUntilClaimedOrTapped)
{
    // Two windows of 7200 s each: the first began ten minutes ago and is open, the second starts
    // in six hours. The last number is the claim state, 1 here and 2 once claimed.
    reply(11944, activitytest::energyBody({{kNow - 600, kNow + 6600, 30, 1}, {kNow + 21600, kNow + 28800, 30, 1}}));
    QD_LayerAllEvent* s = open();
    ASSERT_NE(s, nullptr);
    frame();
    frame();  // the buttons' per-frame check runs from the frame after they enter
    QD_LayerEventBtn* energy = button(s, 0);
    ASSERT_NE(energy, nullptr);
    ASSERT_NE(energy->getNodeEffect(), nullptr);
    EXPECT_TRUE(energy->getNodeEffect()->isVisible());
    // The mark is a badge in a corner: nothing of it frames the button as
    // the chosen one's image does, so only the shown page's button looks chosen.
    engine::CCArray* parts = energy->getNodeEffect()->getChildren();
    ASSERT_NE(parts, nullptr);
    for (unsigned int i = 0; i < parts->count(); ++i) {
        const engine::CCRect box = static_cast<engine::CCNode*>(parts->objectAtIndex(i))->boundingBox();
        EXPECT_LT(box.size.width, energy->getSize().width / 2) << "part " << i;
        EXPECT_LT(box.size.height, energy->getSize().height / 2) << "part " << i;
    }
    // The tap is remembered in the user defaults, not in the button, so the mark stays away for a
    // button built later as well.
    energy->onEventClick(nullptr);
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isClickEnergy1_2", false));
    frame();
    EXPECT_FALSE(energy->getNodeEffect()->isVisible());
    // Claimed: no mark even with the key cleared.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isClickEnergy1_2", false);
    reply(11944, activitytest::energyBody({{kNow - 600, kNow + 6600, 30, 2}, {kNow + 21600, kNow + 28800, 30, 1}}));
    frame();
    EXPECT_FALSE(energy->getNodeEffect()->isVisible());
}

}  // namespace
