// The activity hub: its strip of buttons and the choice among them, the
// header, the pages a choice shows, and the home entrance's mark; the
// interfaces of functions 305, 501, 502 and 504.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivityKit.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "support/LogCapture.h"
#include "model/activities/JN_ActivatyConfigure.h"
#include "model/activities/JN_ActivatyItem.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "features/activities/JN_ActivatyManager.h"
#include "features/activities/JN_ChangeCoinInterface.h"
#include "features/activities/JN_CommandActivaty.h"
#include "features/activities/JN_ConfigActivatyInterface.h"
#include "features/activities/JN_NodeActivatyEntry.h"
#include "features/activities/JN_NodeChangeCoinEntry.h"
#include "features/activities/JN_NodeConfigActivatyEntry.h"
#include "features/activities/JN_NodeRecoveryEnergyEntry.h"
#include "features/activities/JN_RecoveryEnergyInterface.h"
#include "features/activities/QD_LayerEventChangeCoin.h"
#include "features/activities/QD_LayerEventDetail.h"
#include "features/activities/QD_LayerEventRecoveryEnergy.h"
#include "model/activities/QD_MoneyEventEnergy.h"

namespace activitytest::activityhubtest {

// These tests drive the hub through the function registry and a scripted server, then read back
// its widgets. The usual path is openHub, which enters the main scene and goes to function 305,
// followed by list and detail, which pass a reply to the manager and then to the hub. A reply
// given before openHub is already known when the hub is built, while one given later has to update
// a hub on screen. The tags of the strip's buttons are function or activity ids, and the selection
// manager's locked entry tells which one is chosen. Server time, the role and the configuration
// table are shared state that tests set before the code reads them.
class ActivityHub : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        // Both accumulators belong to the classes, not to an entry, so time ticked in one test
        // would otherwise carry over and shift the next test's evaluations.
        JN_NodeActivatyEntry::resetAccumulator();
        JN_NodeRecoveryEnergyEntry::resetAccumulator();
    }
    void TearDown() override
    {
        // The base teardown has to run first: it takes the registry down, and the selection
        // manager is expected to go with it.
        ActivityTest::TearDown();
        EXPECT_FALSE(JN_ActivatyManager::hasInstance()) << "gone with the registry";
    }

    /// Opens function 305 in the running main scene; the hub.
    JN_ActivatyMainLayer* openHub()
    {
        // The level is set before the scene and the hub are built, so both start with a level 10
        // role. The result is null when the shown window is not the hub, hence the null check in
        // each caller.
        QD_RoleData::getInstance()->setLevel(10);
        runMainScene();
        JN_FunctionManager::getInstance()->goFunction(305, nullptr);
        frame();
        return dynamic_cast<JN_ActivatyMainLayer*>(shown());
    }
    // Returns the tags in the order of the container's child array, which is the order the tests
    // compare. A strip without children gives an empty vector.
    static std::vector<int> stripTags(JN_ActivatyMainLayer* hub)
    {
        std::vector<int> tags;
        engine::CCArray* children = hub->getStrip()->getContainer()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            tags.push_back(static_cast<engine::CCNode*>(children->objectAtIndex(i))->getTag());
        return tags;
    }
    // Null means that no button has this tag or that the child is of another type.
    static JN_NodeSubActivatyEntry* button(JN_ActivatyMainLayer* hub, int tag)
    {
        return dynamic_cast<JN_NodeSubActivatyEntry*>(hub->getStrip()->getContainer()->getChildByTag(tag));
    }
    template <typename T>
    static T* content(JN_ActivatyMainLayer* hub)
    {
        engine::CCNode* container = hub->getContainer();
        // Exactly one child is demanded, so a successful lookup also shows that the previous page
        // was taken out and not merely covered.
        if (!container || container->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<T*>(static_cast<engine::CCNode*>(container->getChildren()->objectAtIndex(0)));
    }
    static int lockedTag()
    {
        JN_NodeSubActivatyEntry* entry = JN_ActivatyManager::getInstance()->getLockedEntry();
        // -1 stands for no chosen button and cannot be mistaken for an id used here.
        return entry ? entry->getTag() : -1;
    }
    /// The list reply as the socket delivers it: to the manager, then the hub.
    static void list(JN_ActivatyMainLayer* hub, const std::vector<Listed>& activities)
    {
        // The same bytes go to both receivers, the manager first, so that the hub finds the new
        // list there when it handles its own copy.
        const ByteVector body = listBody(activities);
        reply(11902, body);
        mainscenetest::deliver(hub, 11902, body);
    }
    static void detail(JN_ActivatyMainLayer* hub, const Detail& d)
    {
        const ByteVector body = detailBody(d);
        reply(11911, body);
        // With a null hub just the manager learns the detail.
        if (hub) mainscenetest::deliver(hub, 11911, body);
    }
};

TEST_F(ActivityHub, AnEmptyListGivesTheCoinExchangeThenTheEnergyClaimsWithTheCoinExchangeChosen)
{
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(stripTags(hub), (std::vector<int>{502, 501}));
    EXPECT_NE(dynamic_cast<JN_NodeChangeCoinEntry*>(button(hub, 502)), nullptr);
    EXPECT_NE(dynamic_cast<JN_NodeRecoveryEnergyEntry*>(button(hub, 501)), nullptr);
    EXPECT_EQ(lockedTag(), 502);
    EXPECT_FALSE(button(hub, 502)->getMenuItem()->isEnabled()) << "the chosen button does not react";
    EXPECT_TRUE(button(hub, 502)->getChoose()->isVisible());
    EXPECT_TRUE(button(hub, 501)->getMenuItem()->isEnabled());
    EXPECT_FALSE(button(hub, 501)->getChoose()->isVisible());
    EXPECT_NE(content<QD_LayerEventChangeCoin>(hub), nullptr);
    const std::vector<uint16_t> sent = sentSoFar();
    // 11901 is the request for the activity list, which opening the hub must have sent by now.
    EXPECT_NE(std::find(sent.begin(), sent.end(), 11901), sent.end());

    // The energy button shows the claims panel and takes the choice.
    button(hub, 501)->onEntranceClicked(nullptr);
    EXPECT_EQ(lockedTag(), 501);
    EXPECT_TRUE(button(hub, 502)->getMenuItem()->isEnabled());
    EXPECT_NE(content<QD_LayerEventRecoveryEnergy>(hub), nullptr);
}

TEST_F(ActivityHub, TheHeaderShowsCoinDiamondsAndBadgesAndFollowsTheirPushes)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setCoin(86000);
    role->setGold(6000);
    role->setGoldBoune(300);
    role->setReputation(9000);
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // The diamond figure adds the paid and the bonus diamonds: 6000 + 300 = 6300.
    EXPECT_STREQ(hub->getCoinLabel()->getString(), "金币：86000");
    EXPECT_STREQ(hub->getGoldLabel()->getString(), "钻石：6300");
    EXPECT_STREQ(hub->getReputationLabel()->getString(), "徽章：9000");
    // deliver addresses the hub, so the role's own values are changed by hand before the pushes.
    role->setCoin(150000);
    role->setGold(10);
    role->setReputation(12);
    mainscenetest::deliver(hub, 10109, Body().u32(150000).bytes);
    mainscenetest::deliver(hub, 10111, Body().u32(10).bytes);
    mainscenetest::deliver(hub, 10110, Body().u32(12).bytes);
    // 150000 is shown as 15 units of ten thousand, while 86000 above is written out in full. The
    // bonus of 300 still counts in the diamonds, giving 10 + 300 = 310.
    EXPECT_STREQ(hub->getCoinLabel()->getString(), "金币：15万");
    EXPECT_STREQ(hub->getGoldLabel()->getString(), "钻石：310");
    EXPECT_STREQ(hub->getReputationLabel()->getString(), "徽章：12");
}

TEST_F(ActivityHub, APurchasePaidFromBonusDiamondsLowersTheDiamondFigure)
{
    // The server pushes the diamonds (unchanged: the bonus paid) and then the
    // bonus diamonds; the hub's figure adds both, so it follows the second push.
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setGold(3500);
    role->setGoldBoune(280);
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_STREQ(hub->getGoldLabel()->getString(), "钻石：3780");
    frame();
    sentSoFar();  // the list request: the connection is open
    // These pushes travel over the connection instead of through deliver, so the order in which
    // the role and the hub receive them is part of the test. The first leaves the sum at 3780, the
    // second makes it 3500 + 270 = 3770.
    ASSERT_TRUE(server.push(10111, Body().u32(3500).bytes));
    ASSERT_TRUE(server.push(10112, Body().u32(270).bytes));
    // Each owner of an id gets its own copy, one a frame: the role's first.
    EXPECT_TRUE(framesUntil([&] { return std::string(hub->getGoldLabel()->getString()) == "钻石：3770"; }))
        << hub->getGoldLabel()->getString();
    EXPECT_EQ(role->getGoldBoune(), 270);
}

TEST_F(ActivityHub, AListThatDropsTheChosenActivityBringsTheChoiceBackToTheCoinExchange)
{
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // Activities from the server stand behind the two fixed buttons, in the order of the list.
    list(hub, {{7, "evt_icon_exchange", "兑换"}, {8, "evt_icon_recharge", "充值"}});
    EXPECT_EQ(stripTags(hub), (std::vector<int>{502, 501, 7, 8}));
    auto* seven = dynamic_cast<JN_NodeConfigActivatyEntry*>(button(hub, 7));
    ASSERT_NE(seven, nullptr);
    EXPECT_STREQ(seven->getName()->getString(), "兑换");

    // Without entries the button asks for them and is chosen at once.
    seven->onEntranceClicked(nullptr);
    EXPECT_EQ(lockedTag(), 7);
    EXPECT_NE(content<QD_LayerEventChangeCoin>(hub), nullptr) << "the page waits for the detail";
    sentSoFar();
    // The body is the activity's id as two bytes, high byte first: 7 becomes 0, 7.
    EXPECT_EQ(sentBody(11910), (ByteVector{0, 7}));
    detail(hub, {7, 1, "说明", {Entry{}}});
    auto* page = content<QD_LayerEventDetail>(hub);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getEventID(), 7);

    // A list keeping it leaves the page; one dropping it goes back to coins.
    list(hub, {{8, "evt_icon_recharge", "充值"}, {7, "evt_icon_exchange", "兑换"}});
    // The pointer is compared, so a page rebuilt with the same content would fail. The list has
    // also changed its order, which must not move the choice.
    EXPECT_EQ(content<QD_LayerEventDetail>(hub), page);
    EXPECT_EQ(lockedTag(), 7);
    list(hub, {{8, "evt_icon_recharge", "充值"}});
    EXPECT_EQ(stripTags(hub), (std::vector<int>{502, 501, 8}));
    EXPECT_EQ(lockedTag(), 502);
    EXPECT_FALSE(button(hub, 502)->getMenuItem()->isEnabled());
    EXPECT_NE(content<QD_LayerEventChangeCoin>(hub), nullptr);
}

TEST_F(ActivityHub, ASelectionScrollsAWideStripToItsEndsOrCentresTheButton)
{
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_FLOAT_EQ(hub->getStrip()->getContentOffset().x, 0) << "a narrow strip never scrolls";
    std::vector<Listed> many;
    // Eight activities and the two fixed buttons make ten, enough to exceed the view, as the
    // assertion below confirms.
    for (uint16_t id = 11; id <= 18; ++id) many.push_back({id, "evt_icon_exchange", "活动"});
    list(hub, many);
    engine::extension::CCScrollView* strip = hub->getStrip();
    const float view = strip->getViewSize().width;
    const float width = strip->getContentSize().width;
    ASSERT_GT(width, view);
    const float cell = JN_NodeSubActivatyEntry::getCellSize().width;
    // The offset is the container's x, so it runs from 0 at the left end down to view - width at
    // the right end. Between them a button is centred by view / 2 - x: a view of 400 and a button
    // at 550 give -350.
    struct Case {
        int tag;
        float offset;
    } cases[] = {
        {18, view - width},
        {502, 0},
        {14, view / 2 - button(hub, 14)->getPositionX()},
    };
    // The last button comes first, so that choosing 502 has to scroll back to 0 and does not
    // simply find the strip there.
    for (const Case& c : cases) {
        button(hub, c.tag)->onEntranceClicked(nullptr);
        // The scroll takes time, so the offset is read after some frames have run.
        frames(0.6, 0.1);
        EXPECT_FLOAT_EQ(strip->getContentOffset().x, c.offset) << c.tag;
    }
    // Button 14 is the sixth, after 502, 501, 11, 12 and 13, so its centre lies five cells beyond
    // the first button's, which is half a cell in, cut to a whole number.
    EXPECT_FLOAT_EQ(button(hub, 14)->getPositionX(), static_cast<int>(cell / 2) + 5 * cell);
}

TEST_F(ActivityHub, AnActivityWithEntriesShowsItsPageAtOnceAndAnUnknownOneOnlyMovesTheChoice)
{
    // Both replies come before the hub exists, so the manager already holds activity 7 with its
    // entry and the click need not wait for a detail.
    reply(11902, listBody({{7, "evt_icon_exchange", "兑换"}}));
    reply(11911, detailBody({7, 2, "说明", {Entry{}}}));
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    button(hub, 7)->onEntranceClicked(nullptr);
    EXPECT_NE(content<QD_LayerEventDetail>(hub), nullptr);
    // Counted after the click on 7, so any growth by the end of the test would come from the stray
    // button.
    const size_t sent = sentSoFar().size();

    auto* config = function<JN_ConfigActivatyInterface>(504);
    auto* stray = dynamic_cast<JN_NodeConfigActivatyEntry*>(config->createEntryDialog(99));
    ASSERT_NE(stray, nullptr);
    // The stray button needs its tag here because lockedTag reads the choice from it.
    hub->getStrip()->getContainer()->addChild(stray, 0, 99);
    stray->onEntranceClicked(nullptr);
    EXPECT_EQ(lockedTag(), 99);
    EXPECT_EQ(sentSoFar().size(), sent) << "no request for an activity the list lacks";
}

TEST_F(ActivityHub, ATableWithoutItsFileLogsAndEveryButtonReadsTheDefaultLayout)
{
    writable.write("Res/xml/activatys.xml", "");
    // The cached file lookup and the table's instance must both go, or the next getInstance would
    // not read the file just written.
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    JN_ActivatyConfigure::destroyInstance();
    // The capture has to be in place before getInstance, since the error is logged while the table
    // loads.
    testsupport::LogCapture log;
    JN_ActivatyConfigure::getInstance();
    EXPECT_TRUE(log.contains("[Error]:ActivatyConfigure init failed"));
    // A failed load still leaves a usable, empty table: queries return null and the hub below
    // builds its buttons all the same.
    EXPECT_EQ(JN_ActivatyConfigure::getInstance()->queryActivatyItemByType(502), nullptr);
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_STREQ(button(hub, 502)->getName()->getString(), "活动") << "the default button's text";
}

TEST_F(ActivityHub, TheTableKeepsItsRowsInFileOrderAndTheFirstOfATypeServes)
{
    writable.write("Res/xml/activatys.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<activatys resource="">
  <activaty type="501" level="3" name="甲" activateccbi="ccbfiles/obj_event_btn_energy.ccbi"/>
  <activaty type="501" level="4" name="乙" activateccbi="ccbfiles/obj_event_btn.ccbi"/>
  <activaty type="777" level="1" name="丙" activateccbi="ccbfiles/missing.ccbi"/>
</activatys>
)");
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    JN_ActivatyConfigure::destroyInstance();
    JN_ActivatyConfigure* table = JN_ActivatyConfigure::getInstance();
    // Loading drops neither the second 501 nor the row whose layout file does not exist; such rows
    // matter only when a button is built from them.
    EXPECT_EQ(table->getItems()->count(), 3u);
    ASSERT_NE(table->queryActivatyItemByType(501), nullptr);
    // Level 3 belongs to the first 501 row; the second would give 4.
    EXPECT_EQ(table->queryActivatyItemByType(501)->getNeedLevel(), 3);
    EXPECT_EQ(table->queryActivatyItemByType(502), nullptr);
    // Drops the table read from the written file, so a later getInstance loads again.
    JN_ActivatyConfigure::destroyInstance();
}

TEST_F(ActivityHub, AButtonWhoseLayoutIsMissingIsLeftOutAndTheOthersMoveUp)
{
    writable.write("Res/xml/activatys.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<activatys resource="images/activities/event_buttons.plist">
  <activaty type="501" level="1" name="体力" activateccbi="ccbfiles/no_such_button.ccbi"/>
</activatys>
)");
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    JN_ActivatyConfigure::destroyInstance();
    reply(11902, listBody({{7, "evt_icon_exchange", "兑换"}}));
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // 501 has a row naming a missing layout and gets no button. 502 has no row at all and still
    // gets one, from the default layout.
    EXPECT_EQ(stripTags(hub), (std::vector<int>{502, 7}));
    // Activity 7 stands one cell after 502, so the place of the missing button is not left empty.
    EXPECT_FLOAT_EQ(button(hub, 7)->getPositionX(), button(hub, 502)->getPositionX() +
                                                        JN_NodeSubActivatyEntry::getCellSize().width);
}

TEST_F(ActivityHub, EmptyLongAndBrokenNamesAndUnknownIconsStillMakeButtons)
{
    const std::string longName(10000, 'x');
    // The bytes ff and fe do not occur in UTF-8, and c3 opens a two-byte character that is cut off
    // here.
    const std::string broken = "\xff\xfe\xc3";
    reply(11902, listBody({{7, "no_such_frame", ""}, {8, "", longName}, {9, "evt_icon_recharge", broken}}));
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(stripTags(hub), (std::vector<int>{502, 501, 7, 8, 9}));
    EXPECT_STREQ(button(hub, 7)->getName()->getString(), "");
    // The name is kept whole, all 10000 characters, and not shortened to fit the button.
    EXPECT_EQ(std::string(button(hub, 8)->getName()->getString()).size(), longName.size());
    // One more frame is run with these names on the strip, so that drawing them is covered too.
    frame();
}

TEST_F(ActivityHub, ButtonsAcceptOnlyTheirOwnInterfaces)
{
    runMainScene();
    auto* energy = function<JN_RecoveryEnergyInterface>(501);
    auto* coins = function<JN_ChangeCoinInterface>(502);
    auto* config = function<JN_ConfigActivatyInterface>(504);
    auto* hubFunction = function<JN_CommandActivaty>(305);
    ASSERT_TRUE(energy && coins && config && hubFunction);
    JN_NodeRecoveryEnergyEntry energyEntry;
    JN_NodeChangeCoinEntry coinEntry;
    JN_NodeConfigActivatyEntry configEntry(3);
    // The energy and coin buttons refuse each other's interface, while the configured button below
    // takes even the hub's own and refuses just the function that is no activity.
    EXPECT_FALSE(energyEntry.setDataSource(coins));
    EXPECT_TRUE(energyEntry.setDataSource(energy));
    EXPECT_FALSE(coinEntry.setDataSource(energy));
    EXPECT_TRUE(coinEntry.setDataSource(coins));
    EXPECT_TRUE(configEntry.setDataSource(hubFunction)) << "any activity interface";
    auto* other = JN_FunctionManager::getInstance()->queryFunctionByType<NSGameFunction::CCFunctionInterface>(101);
    EXPECT_FALSE(configEntry.setDataSource(other));

    // Without an id this interface cannot tell which activity is meant, so both calls return null.
    EXPECT_EQ(config->createEntryDialog(), nullptr);
    EXPECT_EQ(config->createFunctionDialog(), nullptr);
    EXPECT_NE(dynamic_cast<JN_NodeConfigActivatyEntry*>(config->createEntryDialog(5)), nullptr);
    EXPECT_EQ(config->createFunctionDialog(5), nullptr) << "no page for an activity the list lacks";
    // Once the list names activity 5, the same call that returned null gives its page.
    reply(11902, listBody({{5, "evt_icon_exchange", "五"}}));
    EXPECT_NE(dynamic_cast<QD_LayerEventDetail*>(config->createFunctionDialog(5)), nullptr);
    EXPECT_NE(dynamic_cast<JN_NodeActivatyEntry*>(hubFunction->createEntryDialog()), nullptr);
}

TEST_F(ActivityHub, TheHomeEntranceMarksAWaitingEnergyClaimOrCoinPurchasesLeftOnceASecond)
{
    runMainScene();
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setVipLevel(7);
    // At this VIP level ten purchases use up the allowance, so 10 means none left and 9 means one
    // left in the cases below.
    role->setCoinBuyTimes(10);
    JN_NodeActivatyEntry* entry = JN_NodeActivatyEntry::create();
    ASSERT_NE(entry, nullptr);
    scene->addChild(entry);
    // Two claim windows: the first is open around kNow, the second from kNow + 1000 to kNow +
    // 2000. Their last number is the claim state, 1 for open to claim; the cases change it for the
    // first window alone.
    reply(11944, energyBody({{kNow - 100, kNow + 100, 30, 1}, {kNow + 1000, kNow + 2000, 30, 1}}));
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    struct Case {
        unsigned int now;
        uint8_t noonState;
        bool looked;
        uint16_t bought;
        bool mark;
    } cases[] = {
        {kNow, 1, false, 10, true},        // noon open, not claimed
        {kNow, 2, false, 10, false},       // claimed
        {kNow, 1, true, 10, false},        // looked at
        {kNow + 100, 1, false, 10, false}, // exactly at the noon end: closed
        {kNow + 100, 1, false, 9, true},   // a coin purchase left
        {kNow + 1000, 1, false, 10, true}, // the evening window
    };
    // A window includes its start and excludes its end: at kNow + 100 the first is closed and the
    // mark depends on the purchases, while at kNow + 1000 the second is already open and sets the
    // mark with no purchase left.
    for (const Case& c : cases) {
        serverNow() = c.now;
        manager()->getEventEnergyByIndex(0)->setIsGet(c.noonState);
        defaults->setBoolForKey("isClickEnergy1_2", c.looked);
        role->setCoinBuyTimes(c.bought);
        // Two half seconds complete the shared second, and that is when the entry evaluates its
        // mark.
        entry->tick(0.5f);
        entry->tick(0.5f);
        EXPECT_EQ(entry->getNodeEvent()->isVisible(), c.mark) << c.now << " " << int(c.noonState);
        // Between two evaluations nothing changes.
        role->setCoinBuyTimes(0);
        entry->tick(0.5f);
        EXPECT_EQ(entry->getNodeEvent()->isVisible(), c.mark);
        // The fourth half second completes another second, so the next case starts at the
        // beginning of one. The mark this evaluation sets is replaced by the next case's own.
        entry->tick(0.5f);
    }
}

TEST_F(ActivityHub, ANewHomeEntranceShowsItsMarkAtOnceWhateverTheSharedSecondStands)
{
    runMainScene();
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setVipLevel(7);
    reply(11944, energyBody({{kNow - 100, kNow + 100, 30, 1}, {kNow + 1000, kNow + 2000, 30, 1}}));
    // No claim is open at this time, so the purchases alone decide the mark.
    serverNow() = kNow + 500;  // between the two windows
    const struct {
        uint16_t bought;
        bool mark;
    } cases[] = {{9, true}, {10, false}, {9, true}};
    // The expected mark changes with each new entrance, so one that kept its predecessor's mark or
    // a fixed default would fail.
    for (const auto& c : cases) {
        role->setCoinBuyTimes(c.bought);
        JN_NodeActivatyEntry* entry = JN_NodeActivatyEntry::create();
        ASSERT_NE(entry, nullptr);
        scene->addChild(entry);
        EXPECT_EQ(entry->getNodeEvent()->isVisible(), c.mark) << "built with " << c.bought << " bought";
        // The three ticks add up to 0.9 seconds, less than the full second an evaluation takes, so
        // the mark must come from building the entrance.
        entry->tick(0.3f);
        EXPECT_EQ(entry->getNodeEvent()->isVisible(), c.mark) << "within the second it stays";
        entry->removeFromParent();
    }
}

/// The first node of class T under `node`, depth first.
template <typename T>
T* findUnder(engine::CCNode* node)
{
    // The node itself is tried before its children, so an outer match wins over one inside it. A
    // null node passes the cast as null and ends the search with null.
    if (auto* found = dynamic_cast<T*>(node)) return found;
    engine::CCArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (T* found = findUnder<T>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    return nullptr;
}

TEST_F(ActivityHub, TheHomeShowsTheHubsEntranceAndItsTapOpensTheHub)
{
    QD_RoleData::getInstance()->setLevel(10);
    runMainScene();
    frame();
    // The entrance is searched for in the scene instead of being created, which proves that the
    // home itself has placed it.
    JN_NodeActivatyEntry* entrance = findUnder<JN_NodeActivatyEntry>(scene);
    ASSERT_NE(entrance, nullptr) << "the home's activities slot";
    EXPECT_EQ(entrance->getType(), 305);
    entrance->onEntranceClicked(nullptr);
    frame();
    EXPECT_NE(dynamic_cast<JN_ActivatyMainLayer*>(shown()), nullptr);
}

TEST_F(ActivityHub, TheRegistryOpensTheHubOnTheCoinExchangeAndItsInterfacesMakeTheSelectionManager)
{
    JN_ActivatyMainLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(JN_ActivatyManager::hasInstance());
    // The manager refers to the hub's own strip, so that reference is good only as long as the hub
    // lives.
    EXPECT_EQ(JN_ActivatyManager::getInstance()->getScrollView(), hub->getStrip());
    // Going to another function removes the hub, and the manager must then drop the strip instead
    // of keeping a pointer to a destroyed view.
    JN_FunctionManager::getInstance()->goFunction(301, nullptr);
    frame();
    EXPECT_EQ(JN_ActivatyManager::getInstance()->getScrollView(), nullptr) << "the hub has gone";
}

}  // namespace activitytest::activityhubtest
