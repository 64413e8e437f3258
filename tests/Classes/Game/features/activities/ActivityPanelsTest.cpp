// The windows of the activities: the entry rows and the description row of
// an activity's page, the noon and evening energy claims, and the coin
// exchange with its strip button.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActivityKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "features/activities/JN_ChangeCoinInterface.h"
#include "features/activities/JN_NodeChangeCoinEntry.h"
#include "features/activities/QD_LayerEventChangeCoin.h"
#include "features/activities/QD_LayerEventDetail.h"
#include "features/activities/QD_LayerEventDiscription.h"
#include "features/activities/QD_LayerEventRecoveryEnergy.h"
#include "features/activities/QD_LayerEventUnit.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEventEnergy.h"
#include "model/player/RewardTempleteValue.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox4.h"
#include "cocoa/CCArray.h"

namespace activitytest::activitypanelstest {

using engine::extension::CCControlButton;
using engine::extension::CCControlStateDisabled;
using engine::extension::CCControlStateNormal;

std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

// A control button keeps a title for each state, so the caller has to ask for the state the button
// is in. A state without a title reads as "".
std::string title(CCControlButton* button, unsigned int state)
{
    engine::CCString* t = button->getTitleForState(state);
    return t ? t->getCString() : "";
}

// Compares all three channels exactly, so a shade that is off by one in any of them counts as
// different.
bool sameColour(engine::CCLabelTTF* label, unsigned char r, unsigned char g, unsigned char b)
{
    const engine::ccColor3B c = label->getColor();
    return c.r == r && c.g == g && c.b == b;
}

// Rows are built from what the manager holds, so SetUp lists activity 5 first and row() then feeds
// the detail of that same id. Both use the literal 5, so a change to one needs the other.
class ActivityRows : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        reply(11902, listBody({{5, "evt_icon_exchange", "五"}}));
    }
    // Feeds a detail holding just this entry, then builds a new row that looks it up by activity 5
    // and the entry's draw id. A test that changes its Entry must call this again to see the
    // effect. Earlier rows stay on the scene. Returns null when the row can't be created.
    QD_LayerEventUnit* row(uint8_t type, const Entry& e)
    {
        reply(11911, detailBody({5, type, "说明", {e}}));
        QD_LayerEventUnit* unit = QD_LayerEventUnit::create(type);
        if (!unit) return nullptr;
        scene->addChild(unit);
        unit->setActivityAndUnit(5, e.drawId);
        return unit;
    }
};

// The count is maximum less claims made: 5 and 2 give "3/5". The last two cases each close the
// button through one condition alone: 5 of 5 made while one is still available, then none made
// while none is available.
TEST_F(ActivityRows, RemainingClaimsReadLeftOfMaximumOrUnlimited)
{
    Entry e;
    e.maxTimes = 5;
    e.already = 2;
    EXPECT_EQ(text(row(2, e)->getCancollect()), "3/5");
    // writeEntry casts the maximum to uint16_t, so -1 travels as 65535 and has to be read back as
    // a signed value to mean unlimited.
    e.maxTimes = -1;
    EXPECT_EQ(text(row(2, e)->getCancollect()), "无限");
    e.maxTimes = 5;
    e.already = 5;
    e.can = 1;
    EXPECT_FALSE(row(2, e)->getCollectButton()->isEnabled()) << "all claims made";
    e.already = 0;
    e.can = 0;
    EXPECT_FALSE(row(2, e)->getCollectButton()->isEnabled()) << "none available now";
}

// On a row of type 1, slots 0 to 2 hold the costs and the gains start at slot 3. Here 25 coins
// cover a cost of 10 and a stack of 5 covers a cost of 3, so the button is open and no cover
// shows.
TEST_F(ActivityRows, AnExchangeIsOpenWhileEveryCostCanBePaidAndShadesTheOneThatCannot)
{
    QD_RoleData::getInstance()->setCoin(25);
    addItems(21108, 5, 1);
    Entry e;
    // Kind 1 carries only an amount, here 10 coins. Kind 6 carries an item type id and a number,
    // here three of 21108.
    e.costs = {{1, 10}, {6, 21108, 3}};
    e.items = {{20003, 0, 0, 1}};
    QD_LayerEventUnit* unit = row(1, e);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->getCollectButton()->isEnabled());
    for (int i : {0, 1}) {
        EXPECT_FALSE(unit->getCover(i)->isVisible()) << i;
        EXPECT_TRUE(sameColour(unit->getMoney(i), 255, 255, 0)) << i;
    }
    EXPECT_FALSE(unit->getCover(2)->isVisible()) << "no cost in slot 2";
    EXPECT_EQ(text(unit->getMoney(0)), "金币10");
    EXPECT_EQ(text(unit->getMoney(3)), "刷新券1") << "the gains start at slot 3";

    // The bag's master array is emptied directly, so the arrays derived from it must be rebuilt by
    // hand, as addItems does after adding.
    ItemManager::getInstance()->m_pItemArray->removeAllObjects();
    ItemManager::getInstance()->updateSubArray();
    // Two in the bag against a cost of three: only slot 1 is shaded, since the coins still cover
    // slot 0, yet that one shortfall closes the button for the whole exchange.
    addItems(21108, 2, 2);
    unit = row(1, e);
    EXPECT_FALSE(unit->getCollectButton()->isEnabled());
    EXPECT_FALSE(unit->getCover(0)->isVisible());
    EXPECT_TRUE(unit->getCover(1)->isVisible());
    EXPECT_TRUE(sameColour(unit->getMoney(1), 200, 200, 200));

    // A cost of nothing shows no icon and does not limit the claim.
    e.costs = {{1, 10}, {6, 21108, 0}};
    unit = row(1, e);
    EXPECT_TRUE(unit->getCollectButton()->isEnabled());
    EXPECT_EQ(text(unit->getMoney(1)), "");
}

// On a row of type 2 the gains start at slot 0. Coins, diamonds and badges take slots 0 to 2, and
// the two experience gains, both 0, take none. The first item fills slot 3, so the second, four of
// 21108, finds no slot left.
TEST_F(ActivityRows, GainsFillTheSlotsInTheirOrderSkippingZeroAndDroppingAFifth)
{
    Entry e;
    e.coin = 100;
    e.gold = 7;
    e.reputation = 3;
    // An item of count 0 still takes a slot, unlike a zero currency. Its text leaves out the
    // number and adds the rank as " +2".
    e.items = {{20003, 0, 2, 0}, {21108, 0, 0, 4}};
    QD_LayerEventUnit* unit = row(2, e);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(text(unit->getMoney(0)), "金币100");
    EXPECT_EQ(text(unit->getMoney(1)), "钻石7");
    EXPECT_EQ(text(unit->getMoney(2)), "徽章3");
    EXPECT_EQ(text(unit->getMoney(3)), "刷新券 +2") << "count 0 and rank 2";
    // Exactly one child per slot catches both an empty slot and an icon drawn twice.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(unit->getIcon(i)->getChildrenCount(), 1u) << i;
}

// Follows one claim from the click, through the waiting display and the request, to the reply that
// uses up the last exchange. The row starts with 1 of 2 made.
TEST_F(ActivityRows, AClaimWaitsSendsItsIdsAndAnOwnLastExchangeOfOneCostSaysSo)
{
    QD_RoleData::getInstance()->setCoin(100);
    Entry e;
    e.drawId = 3;
    e.maxTimes = 2;
    e.already = 1;
    e.costs = {{1, 10}};
    QD_LayerEventUnit* unit = row(5, e);
    ASSERT_NE(unit, nullptr);
    unit->onClickCollect(nullptr);
    EXPECT_TRUE(waitingShown());
    sentSoFar();
    // The request is the activity id and the draw id, each two bytes with the high byte first: 5
    // gives 0, 5 and 3 gives 0, 3.
    EXPECT_EQ(sentBody(11920), (ByteVector{0, 5, 0, 3}));
    // Result 1 is success, followed by activity 5, draw id 3, two claims made and none available.
    // Two made of a maximum of 2 leaves "0/2".
    const ByteVector body = Body().u8(1).u16(5).u16(3).u16(2).u16(0).bytes;
    // The manager gets the reply before the row does, so that its counts are up to date when the
    // row redraws.
    reply(11921, body);
    mainscenetest::deliver(unit, 11921, body);
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ(text(unit->getCancollect()), "0/2");
    EXPECT_FALSE(unit->getCollectButton()->isEnabled());
    EXPECT_EQ(shownToast(), "训练师，兑换次数耗尽。");

    // Another row's success only redraws.
    clearPopups();
    // Draw id 4 is not this row's 3, so the toast about used-up exchanges must stay away although
    // the result is a success.
    mainscenetest::deliver(unit, 11921, Body().u8(1).u16(5).u16(4).u16(2).u16(0).bytes);
    EXPECT_EQ(shownToast(), "");
}

// The same entry is claimed on a row of each type. Type 2 shows a window listing all four gains,
// while type 1 shows a window for the last one only.
TEST_F(ActivityRows, AnOwnClaimShowsTheLastGainAloneOnARowOfTypeOneAndEveryGainOnOtherRows)
{
    Entry e;
    e.coin = 100;
    e.gold = 7;
    e.items = {{20003, 0, 0, 2}};
    e.generals = {{0, 1, 10}};
    const ByteVector claimed = Body().u8(1).u16(5).u16(e.drawId).u16(1).u16(1).bytes;
    RewardTempleteValue* last = nullptr;
    // The order matters: the pass for type 2 records the last gain, and the pass for type 1
    // compares its single reward with it.
    for (uint8_t type : {2, 1}) {
        SCOPED_TRACE(static_cast<int>(type));
        reply(11911, detailBody({5, type, "说明", {e}}));
        JN_ActivatyMainLayer* hub = JN_ActivatyMainLayer::create(0);
        ASSERT_NE(hub, nullptr);
        scene->addChild(hub);
        QD_LayerEventUnit* unit = QD_LayerEventUnit::create(type);
        ASSERT_NE(unit, nullptr);
        // The row goes under the hub rather than straight onto the scene, because the reward
        // window is looked for as the hub's sub layer.
        hub->addChild(unit);
        unit->setActivityAndUnit(5, e.drawId);
        reply(11921, claimed);
        mainscenetest::deliver(unit, 11921, claimed);
        if (type == 2) {
            auto* several = dynamic_cast<QD_LayerRewardMore*>(hub->getSubLayer());
            ASSERT_NE(several, nullptr) << "every gain together";
            ASSERT_EQ(several->getRewardValues()->count(), 4u) << "coins, diamonds, the item and the general";
            last = static_cast<RewardTempleteValue*>(several->getRewardValues()->lastObject());
            // The array belongs to a window that goes away with the hub at the end of this pass,
            // so the value needs its own reference to last into the next one. The release after
            // the loop balances it.
            last->retain();
        } else {
            auto* one = dynamic_cast<QD_LayerRewardOne*>(hub->getSubLayer());
            ASSERT_NE(one, nullptr) << "the last gain alone";
            EXPECT_EQ(one->getType(), last->getType());
            EXPECT_EQ(one->getTypeID(), last->getValueID());
            EXPECT_EQ(one->getNum(), last->getNumber());
            EXPECT_EQ(one->getShareType(), 10002);
        }
        hub->removeFromParentAndCleanup(true);
    }
    if (last) last->release();
}

class ActivityDescription : public ActivityTest {};

// 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit. The days are written without padding,
// the other units with two digits. A stop time of 0 or -1 means the activity has no end.
TEST_F(ActivityDescription, TheCountdownReadsDaysToSecondsAndAPermanentActivityReadsForever)
{
    reply(11902, listBody({{5, "i", "五"}}));
    QD_LayerEventDiscription* desc = QD_LayerEventDiscription::create();
    ASSERT_NE(desc, nullptr);
    scene->addChild(desc);
    desc->setActivyID(5);
    desc->setClostTime(static_cast<int>(kNow + 90061));
    EXPECT_EQ(text(desc->getTimeCount()), "1天01时01分01秒");
    for (int stop : {0, -1}) {
        QD_LayerEventDiscription* forever = QD_LayerEventDiscription::create();
        scene->addChild(forever);
        forever->setClostTime(stop);
        EXPECT_EQ(text(forever->getTimeCount()), "永久") << stop;
    }
    struct Case {
        int type;
        unsigned int value;
        const char* line;  // null: hidden
    } cases[] = {
        {2, 128, "活动期间，已经累计充值12元"},
        {4, 3, "活动期间，已经累计充值3天"},
        {6, 450, "活动期间，已经累计消费450钻石"},
        {1, 9, nullptr},
    };
    // For type 2 the value is divided by ten and the remainder dropped, so 128 reads as 12. Types
    // 4 and 6 print the value as it is, and type 1 has no progress line, so its label is hidden.
    for (const Case& c : cases) {
        QD_LayerEventDiscription* row = QD_LayerEventDiscription::create();
        scene->addChild(row);
        row->setNomCount(c.type, c.value);
        EXPECT_EQ(row->getDetail()->isVisible(), c.line != nullptr) << c.type;
        if (c.line) {
            EXPECT_EQ(text(row->getDetail()), c.line);
        }
    }
}

// The push carries the activity id and the new total. It goes to the manager first and then to the
// description row, whose line changes from 10 to 77 without the page being rebuilt.
TEST_F(ActivityDescription, TheProgressPushRedrawsTheLineOfTheRowsActivity)
{
    reply(11902, listBody({{5, "i", "五"}}));
    // After the start and stop times, the trailing 10 is typeValue, the total that the line of a
    // type 6 activity shows at first.
    reply(11911, detailBody({5, 6, "说明", {Entry{}}, kNow, kNow + 100, 10}));
    QD_LayerEventDetail* page = QD_LayerEventDetail::create(5);
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    // The description row is the first child of the table's cell 0, so a change to the cell's
    // layout breaks this lookup.
    engine::CCNode* first = page->getTable()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    auto* desc = dynamic_cast<QD_LayerEventDiscription*>(static_cast<engine::CCNode*>(first->getChildren()->objectAtIndex(0)));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(text(desc->getDetail()), "活动期间，已经累计消费10钻石");
    const ByteVector push = Body().u16(5).u32(77).bytes;
    reply(11941, push);
    mainscenetest::deliver(desc, 11941, push);
    EXPECT_EQ(text(desc->getDetail()), "活动期间，已经累计消费77钻石");
}

TEST_F(ActivityDescription, AnExpiredActivityLeavesTheListAndItsCellsHide)
{
    reply(11902, listBody({{5, "i", "五"}, {6, "j", "六"}}));
    reply(11911, detailBody({5, 2, "说明", {Entry{}}, kNow - 100, kNow + 2}));
    QD_LayerEventDetail* page = QD_LayerEventDetail::create(5);
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    // The flag is cleared here so that finding it set later can only be due to the expiry, not to
    // the replies fed above.
    manager()->sethasChange(false);
    // The clock lands exactly on the stop time, which already counts as expired. Frames then have
    // to run for the open page to notice it.
    serverNow() = kNow + 2;
    frames(1.2, 0.2);
    EXPECT_EQ(manager()->getEventDataByActivityID(5), nullptr);
    EXPECT_TRUE(manager()->gethasChange());
    // Only activity 5 is dropped; activity 6 stays listed.
    EXPECT_EQ(manager()->getEventList()->count(), 1u);

    // A cell of an activity whose stop time has passed is hidden (and its
    // description row drops the activity at once).
    reply(11911, detailBody({6, 2, "说明", {Entry{}}, kNow - 100, kNow - 1}));
    QD_LayerEventDetail* old = QD_LayerEventDetail::create(6);
    ASSERT_NE(old, nullptr);
    scene->addChild(old);
    ASSERT_NE(old->getTable()->cellAtIndex(0), nullptr);
    EXPECT_FALSE(old->getTable()->cellAtIndex(0)->isVisible());
    EXPECT_EQ(manager()->getEventDataByActivityID(6), nullptr);
}

// Tests of the two daily energy claims. The panel judges the windows against the server clock, so
// a test sets serverNow() before it creates one.
class EnergyClaims : public ActivityTest {
protected:
    // Noon [S0, E0) = 12:00-14:00 and evening [S1, E1) = 18:00-20:00 UTC on
    // the day of kNow.
    static constexpr unsigned int kDay = kNow - kNow % 86400;
    // Built from midnight UTC of kNow's day. kNow itself, 16:53:20, lies between the two windows,
    // so a test that wants an open one has to move the clock.
    static constexpr unsigned int S0 = kDay + 12 * 3600, E0 = kDay + 14 * 3600;
    static constexpr unsigned int S1 = kDay + 18 * 3600, E1 = kDay + 20 * 3600;

    // Feeds both windows and builds a panel from them. The noon window gives 30 energy and the
    // evening one 40, so a toast tells which was claimed. g0 and g1 are their states: 1 for
    // unclaimed, 2 for claimed.
    QD_LayerEventRecoveryEnergy* panel(uint8_t g0, uint8_t g1)
    {
        reply(11944, energyBody({{S0, E0, 30, g0}, {S1, E1, 40, g1}}));
        QD_LayerEventRecoveryEnergy* p = QD_LayerEventRecoveryEnergy::create();
        if (p) scene->addChild(p);
        return p;
    }
    // A key that was never written reads as false, the same as one that was cleared.
    static bool key(const char* name) { return engine::CCUserDefault::sharedUserDefault()->getBoolForKey(name, false); }
};

// The times sit on the edges: a window is open at its start second and closed at its end second. A
// claimed window reads as claimed even after it has ended, so "expired" is only for unclaimed
// ones. The first key of each pair follows the window, not the claim: at S0 it is true in both
// states.
TEST_F(EnergyClaims, TheButtonsAndKeysFollowTheWindowThatIsOpen)
{
    struct Case {
        unsigned int now;
        uint8_t g0, g1;
        bool noonOn;
        const char* noon;
        bool eveningOn;
        const char* evening;
        bool k11, k21;
    } cases[] = {
        {S0 - 1, 1, 1, false, "未开始", false, "未开始", false, false},
        {S0, 1, 1, true, "领取", false, "未开始", true, false},
        {S0, 2, 1, false, "已领取", false, "未开始", true, false},
        {E0, 1, 1, false, "已过期", false, "未开始", false, false},
        {E0, 2, 1, false, "已领取", false, "未开始", false, false},
        {S1, 1, 1, false, "已过期", true, "领取", false, true},
        {S1 + 10, 2, 2, false, "已领取", false, "已领取", false, true},
        {E1, 1, 2, false, "已过期", false, "已领取", false, false},
        {E1, 1, 1, false, "已过期", false, "已过期", false, false},
    };
    for (const Case& c : cases) {
        serverNow() = c.now;
        // Both keys are set to true before each panel is built, so a false afterwards proves that
        // the panel cleared them.
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isClickEnergy1_2", true);
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isClickEnergy2_2", true);
        QD_LayerEventRecoveryEnergy* p = panel(c.g0, c.g1);
        ASSERT_NE(p, nullptr);
        // The title has to be read for the state the button is expected to be in, since the
        // enabled and disabled titles are stored separately.
        const unsigned int noonState = c.noonOn ? CCControlStateNormal : CCControlStateDisabled;
        const unsigned int eveningState = c.eveningOn ? CCControlStateNormal : CCControlStateDisabled;
        EXPECT_EQ(p->getNoonButton()->isEnabled(), c.noonOn) << c.now;
        EXPECT_EQ(title(p->getNoonButton(), noonState), c.noon) << c.now;
        EXPECT_EQ(p->getEveningButton()->isEnabled(), c.eveningOn) << c.now;
        EXPECT_EQ(title(p->getEveningButton(), eveningState), c.evening) << c.now;
        EXPECT_EQ(key("isClickEnergy1_1"), c.k11) << c.now;
        EXPECT_EQ(key("isClickEnergy2_1"), c.k21) << c.now;
        // A "looked at" key lasts only while its window is open.
        EXPECT_EQ(key("isClickEnergy1_2"), c.k11) << c.now;
        EXPECT_EQ(key("isClickEnergy2_2"), c.k21) << c.now;
        p->removeFromParentAndCleanup(true);
    }
}

TEST_F(EnergyClaims, TheHoursAreLocalAndWindowsOfAnotherDateAreFetchedAgain)
{
    // The sign in these zone names is reversed, so this is UTC+8. Noon's 12 to 14 becomes 20 to
    // 22, and the evening's 18 to 20 passes midnight and becomes 2 to 4. It overrides the
    // fixture's UTC until the test ends.
    testsupport::ScopedEnv zone("TZ", "Etc/GMT-8");  // eight hours east
    serverNow() = S0 + 60;
    QD_LayerEventRecoveryEnergy* p = panel(1, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text(p->getTime1()), "中午:20～22点");
    EXPECT_EQ(text(p->getTime2()), "下午:2～4点");
    EXPECT_EQ(text(p->getRecoveryEnerger()), "30");
    // The same day of the next month is another date.
    serverNow() = S0 + 31 * 86400;
    // No new reply is fed, so this panel finds the windows of 14 May while the clock says 14 June
    // at the same hour. Comparing only the day of the month would wrongly match. Both buttons stay
    // off and the panel asks for the windows again with 11943.
    QD_LayerEventRecoveryEnergy* stale = QD_LayerEventRecoveryEnergy::create();
    ASSERT_NE(stale, nullptr);
    scene->addChild(stale);
    for (CCControlButton* b : {stale->getNoonButton(), stale->getEveningButton()}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(title(b, CCControlStateDisabled), "刷新中");
    }
    const std::vector<uint16_t> sent = sentSoFar();
    EXPECT_NE(std::find(sent.begin(), sent.end(), 11943), sent.end());
}

// With start 14:00 and end 12:00 no time is both at or after the start and before the end, so
// 12:01 opens nothing. When both windows are the same and open, only the noon button is enabled,
// so one moment does not offer two claims.
TEST_F(EnergyClaims, WindowsThatEndBeforeTheyStartOrShareADayOpenNoClaimOutsideThem)
{
    struct Case {
        Window noon, evening;
        unsigned int now;
        bool noonOn, eveningOn;
    } cases[] = {
        {{E0, S0, 30, 1}, {E1, S1, 30, 1}, S0 + 60, false, false},  // start after end
        {{S0, E0, 30, 1}, {S0, E0, 30, 1}, S0 + 60, true, false},   // both windows the same: noon first
        {{S0, E0, 30, 1}, {S1, E1, 30, 1}, S0 + 366 * 86400, false, false},  // another year: refetched
    };
    for (const Case& c : cases) {
        serverNow() = c.now;
        reply(11944, energyBody({c.noon, c.evening}));
        QD_LayerEventRecoveryEnergy* p = QD_LayerEventRecoveryEnergy::create();
        ASSERT_NE(p, nullptr);
        scene->addChild(p);
        EXPECT_EQ(p->getNoonButton()->isEnabled(), c.noonOn) << c.now;
        EXPECT_EQ(p->getEveningButton()->isEnabled(), c.eveningOn) << c.now;
        p->removeFromParentAndCleanup(true);
    }
}

// The clock is inside the evening window, so success must name its 40 energy and not noon's 30.
TEST_F(EnergyClaims, AClaimWaitsAndItsResultToastsTheClaimedWindowsEnergy)
{
    serverNow() = S1 + 5;
    QD_LayerEventRecoveryEnergy* p = panel(1, 1);
    ASSERT_NE(p, nullptr);
    p->onEveningClick(nullptr, 0);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ(sentIds(1).back(), 10126);
    struct Case {
        uint8_t result;
        const char* toast;
    } cases[] = {{1, "成功领取，体力恢复40点。"}, {2, "不在领取体力的时间段"}, {3, "已经领取过体力了"}, {9, ""}};
    // Success comes first, and the later results must not undo it: the checks after the loop still
    // find the sparkles visible and the evening window claimed. An unknown result such as 9 ends
    // the waiting without a toast. Popups are cleared each time so that a toast belongs to the
    // result just delivered.
    for (const Case& c : cases) {
        clearPopups();
        // The manager records the claim before the panel handles the same reply.
        reply(10127, {c.result});
        mainscenetest::deliver(p, 10127, {c.result});
        EXPECT_FALSE(waitingShown());
        EXPECT_EQ(shownToast(), c.toast) << int(c.result);
    }
    EXPECT_TRUE(p->getParticle()->isVisible());
    EXPECT_EQ(manager()->getEventEnergyByIndex(1)->getIsGet(), 2);
}

/// The toast on the test's scene at full size: past its growing in and not
/// yet shrinking away.
bool toastAtFullSize(engine::CCScene* scene)
{
    // Passes null through and gives null for a node without children, so the chained calls below
    // yield false when there is no toast.
    auto firstChild = [](engine::CCNode* node) {
        return node && node->getChildrenCount() ? static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(0))
                                                : nullptr;
    };
    // The box that is scaled sits two levels below the tagged toast node, so this depends on how
    // the toast nests its nodes.
    engine::CCNode* box = firstChild(firstChild(scene->getChildByTag(popup::kToastTag)));
    return box && box->getScale() == 1.0f;
}

TEST_F(EnergyClaims, TheToastNamingAClaimOrAPurchaseOutlastsItsSparkles)
{
    // The player reads what he got once the reward's sparkles have died out:
    // the toast is still there, at full size, half a second after the longest
    // burst has ended.
    serverNow() = S0 + 5;
    // Noon is open at this time, so the energy toast names 30.
    QD_LayerEventRecoveryEnergy* energy = panel(1, 1);
    ASSERT_NE(energy, nullptr);
    // The amount and the VIP level are set before the coin panel is created, so that it starts
    // from them.
    QD_RoleData::getInstance()->setBuyConinValue(12000);
    QD_RoleData::getInstance()->setVipLevel(7);
    QD_LayerEventChangeCoin* coins = QD_LayerEventChangeCoin::create();
    ASSERT_NE(coins, nullptr);
    scene->addChild(coins);
    struct Case {
        std::function<void()> answer;
        engine::CCParticleSystem* sparkles;
        const char* toast;
    } cases[] = {
        {[&] {
             reply(10127, {1});
             mainscenetest::deliver(energy, 10127, {1});
         },
         energy->getParticle(), "成功领取，体力恢复30点。"},
        {[&] { mainscenetest::deliver(coins, 10106, Body().u8(1).u8(5).u16(12000).u16(1).bytes); },
         coins->getParticle(), "招财成功，获得了金币12000。"},
    };
    // Each case clears the earlier toast, triggers its own answer and then waits for its own
    // burst, so the two cases don't lean on each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        clearPopups();
        ASSERT_NE(c.sparkles, nullptr);
        c.answer();
        ASSERT_EQ(shownToast(), c.toast);
        // The last particle can appear when the emission ends and live for the life plus its
        // variance, so that sum bounds the whole burst. The extra 0.5 is the reading time the
        // toast has to outlast.
        frames(c.sparkles->getDuration() + c.sparkles->getLife() + c.sparkles->getLifeVar() + 0.5);
        EXPECT_EQ(0u, c.sparkles->getParticleCount()) << "the burst is over";
        EXPECT_EQ(shownToast(), c.toast);
        EXPECT_TRUE(toastAtFullSize(scene));
    }
}

// Sets up the role data that the coin panel and its badge read. The VIP level decides the daily
// limit, the 10 in "7/10".
class CoinExchange : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setVipLevel(7);  // ten purchases a day
        role->setBuyConinValue(12000);
        role->setGold(5000);
    }
};

// The panel shows purchases left over the daily limit and the badge shows only those left: 10 less
// 3 made gives "7/10" and "7". At 10 made, the panel swaps its exchange node for the used-up one
// and the badge disappears.
TEST_F(CoinExchange, ThePanelAndTheBadgeShowThePurchasesLeft)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    runMainScene();
    // One registered interface makes both the panel and the strip badge, so the test gets them the
    // way the game does.
    auto* coins = JN_FunctionManager::getInstance()->queryFunctionByType<JN_ChangeCoinInterface>(502);
    ASSERT_NE(coins, nullptr);
    role->setCoinBuyTimes(3);
    auto* panel = dynamic_cast<QD_LayerEventChangeCoin*>(coins->createFunctionDialog());
    auto* badge = dynamic_cast<JN_NodeChangeCoinEntry*>(coins->createEntryDialog());
    ASSERT_TRUE(panel && badge);
    scene->addChild(panel);
    scene->addChild(badge);
    EXPECT_EQ(text(panel->getLeftTime()), "7/10");
    EXPECT_EQ(text(panel->getCanGetMoney()), "12000");
    EXPECT_TRUE(panel->getNodeChange()->isVisible());
    EXPECT_FALSE(panel->getNodeTimeOver()->isVisible());
    EXPECT_TRUE(badge->getNodeTre()->isVisible());
    EXPECT_EQ(text(badge->getTreNumber()), "7");

    // The reply goes straight to the two nodes, so the test updates the role's count itself before
    // delivering it.
    role->setCoinBuyTimes(10);
    // Result 1, kind 5 for coins, the 12000 gained and the 10 purchases made.
    const ByteVector bought = Body().u8(1).u8(5).u16(12000).u16(10).bytes;
    mainscenetest::deliver(badge, 10106, bought);
    mainscenetest::deliver(panel, 10106, bought);
    EXPECT_EQ(shownToast(), "招财成功，获得了金币12000。");
    // The toast is there at once, but the counts are checked after a short run of frames to let
    // the redraw happen.
    frames(0.1);
    EXPECT_EQ(text(panel->getLeftTime()), "0/10");
    EXPECT_FALSE(panel->getNodeChange()->isVisible());
    EXPECT_TRUE(panel->getNodeTimeOver()->isVisible());
    EXPECT_FALSE(badge->getNodeTre()->isVisible());

    // Another kind's success says nothing about coins; 10129 rewrites the amount.
    clearPopups();
    mainscenetest::deliver(panel, 10106, Body().u8(1).u8(1).u16(60).u16(1).bytes);
    EXPECT_EQ(shownToast(), "");
    // The role's amount is changed along with the reply, so both sources agree on 15000.
    role->setBuyConinValue(15000);
    mainscenetest::deliver(panel, 10129, Body().u32(15000).bytes);
    EXPECT_EQ(text(panel->getCanGetMoney()), "15000");
}

// Covers two handlers whose names differ by one letter: onChangeClick sends the purchase, and
// onChageClick opens the box that offers a top-up. Take care not to swap them.
TEST_F(CoinExchange, BuyingSendsTheCoinPurchaseAndTheOfferAsksToTopUp)
{
    runMainScene();
    QD_LayerEventChangeCoin* panel = QD_LayerEventChangeCoin::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    // The button goes off with the click, which stops a second purchase from being sent before the
    // reply arrives.
    panel->onChangeClick(panel->getChangeBtn(), 0);
    EXPECT_FALSE(panel->getChangeBtn()->isEnabled());
    sentSoFar();
    EXPECT_EQ(sentBody(10105), (ByteVector{5}));
    // Result 2 is not a success, and the body ends after the kind, without amount or count. The
    // button must still come back, or the player could not try again.
    mainscenetest::deliver(panel, 10106, Body().u8(2).u8(5).bytes);
    EXPECT_TRUE(panel->getChangeBtn()->isEnabled()) << "enabled again by any reply";
    // Removes whatever the failed reply put up, so that the box found by its tag below is the one
    // from the offer.
    clearPopups();
    panel->onChageClick(nullptr, 0);
    auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTitleLabel()->getString(), "招财次数达到上限");
    EXPECT_STREQ(box->getTextLabel()->getString(), "招财次数已达上限，充值成为更高的vip，可增加购买次数");
}

}  // namespace activitytest::activitypanelstest
