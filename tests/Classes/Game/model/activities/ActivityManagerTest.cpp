// The activities manager: the list kept in step with the server, the detail
// of an activity, the claims, the energy windows and the worship sign-in,
// each reply read whole before anything changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/features/activities/ActivityKit.h"
#include "cocoa/CCArray.h"
#include "support/CCUserDefault.h"
#include "support/LogCapture.h"
#include "model/activities/QD_EventReward.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntUnit.h"
#include "model/activities/QD_MoneyEventEnergy.h"
#include "model/activities/QD_MoneySignEmperor.h"

namespace activitytest::activitymanagertest {

// Drives the manager through encoded server replies and reads back its state. The helpers keep
// list order and cut bodies at a chosen byte, for the tests of partial replies.
class ActivityManager : public ActivityTest {
protected:
    // Returns the ids in list order, so comparing the result checks positions as well as
    // membership.
    static std::vector<uint16_t> listIds()
    {
        std::vector<uint16_t> ids;
        engine::CCArray* list = manager()->getEventList();
        for (unsigned int i = 0; i < list->count(); ++i)
            ids.push_back(static_cast<QD_MoneyEevntData*>(list->objectAtIndex(i))->getActivityID());
        return ids;
    }
    // Gives null for an id that is not in the list, so tests look up only ids they have sent
    // before, or check for the null itself.
    static QD_MoneyEevntData* activity(uint16_t id) { return manager()->getEventDataByActivityID(id); }
    // The size must not exceed that of the whole body, as the end iterator would otherwise run
    // past it.
    static ByteVector cut(const ByteVector& whole, size_t size) { return ByteVector(whole.begin(), whole.begin() + size); }
};

TEST_F(ActivityManager, CreationSetsTheFourEnergyKeysFalse)
{
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    const char* keys[] = {"isClickEnergy1_1", "isClickEnergy1_2", "isClickEnergy2_1", "isClickEnergy2_2"};
    // Stored as true first and read back with a default of true, so a false below can only come
    // from a value the manager wrote, not from a missing key.
    for (const char* key : keys) defaults->setBoolForKey(key, true);
    manager();
    for (const char* key : keys) EXPECT_FALSE(defaults->getBoolForKey(key, true)) << key;
    // Only 0 and 1 are valid indexes; the nearest values outside on both sides give null.
    EXPECT_EQ(manager()->getEventEnergyByIndex(2), nullptr);
    EXPECT_EQ(manager()->getEventEnergyByIndex(-1), nullptr);
}

TEST_F(ActivityManager, RepliesReachTheManagerBeforeWindowsThatRegisterLater)
{
    // Takes the place of a window that reads the manager when the reply arrives. The start value
    // 99 means not called yet, which differs from every count this test can produce.
    struct Listener : engine::CCObject {
        void onReply(engine::CCNode*, void*) { seen = QD_MoneyEevntManager::getInstance()->getEventList()->count(); }
        unsigned int seen = 99;
    } listener;
    // Creating the manager first is the point of the test: its handler is registered before the
    // listener's and so has to run before it.
    manager();
    SocketClient::getInstance()->registerResponseObject(
        11902, static_cast<engine::NodeDataSelector>(&Listener::onReply), &listener);
    manager()->cs_activity_get_list();
    ASSERT_EQ(sentIds(1), (std::vector<uint16_t>{11901}));
    ASSERT_TRUE(server.push(11902, listBody({{7, "icon_a", "甲"}, {8, "icon_b", "乙"}})));
    EXPECT_TRUE(framesUntil([&] { return listener.seen != 99; }));
    // The listener lives on the stack, so it must be unregistered before the test returns, or the
    // client would keep a pointer to a dead object.
    SocketClient::getInstance()->unregisterResponseObject(11902, &listener);
    // Two means the manager had already stored both rows when the listener ran; zero would mean
    // that the listener came first.
    EXPECT_EQ(listener.seen, 2u);
}

TEST_F(ActivityManager, AListReplyKeepsOrderAndRecordsOfKeptIdsAndReportsNoChange)
{
    reply(11902, listBody({{3, "i3", "三"}, {1, "i1", "一"}, {2, "i2", "二"}}));
    EXPECT_TRUE(manager()->gethasChange());
    reply(11911, detailBody({1, 1, "说明", {Entry{}}}));
    // The same three ids come in another order and partly with new names and icons. The list stays
    // 3, 1, 2, the first texts stay, and so does the entry that the detail gave to activity 1.
    reply(11902, listBody({{2, "x", "改名"}, {3, "i3", "三"}, {1, "new", "新名"}}));
    EXPECT_EQ(listIds(), (std::vector<uint16_t>{3, 1, 2}));
    EXPECT_FALSE(manager()->gethasChange());
    EXPECT_EQ(activity(1)->getName(), "一");
    EXPECT_EQ(activity(1)->getIconName(), "i1");
    EXPECT_EQ(activity(1)->getUnitList()->count(), 1u);
}

TEST_F(ActivityManager, AMissingIdLeavesWithItsEntriesAndComesBackAtTheEndEmpty)
{
    reply(11902, listBody({{1, "i1", "一"}, {2, "i2", "二"}, {3, "i3", "三"}}));
    reply(11911, detailBody({2, 1, "说明", {Entry{}}}));
    reply(11902, listBody({{1, "i1", "一"}, {3, "i3", "三"}}));
    EXPECT_EQ(listIds(), (std::vector<uint16_t>{1, 3}));
    EXPECT_TRUE(manager()->gethasChange());
    // Activity 2 is sent first but counts as new after its absence, so it is appended: 1, 3
    // becomes 1, 3, 2. Its record is a fresh one, without the entry loaded earlier.
    reply(11902, listBody({{2, "i2", "二"}, {1, "i1", "一"}, {3, "i3", "三"}}));
    EXPECT_EQ(listIds(), (std::vector<uint16_t>{1, 3, 2}));
    EXPECT_TRUE(manager()->gethasChange());
    EXPECT_EQ(activity(2)->getUnitList()->count(), 0u);

    reply(11902, listBody({}));
    EXPECT_TRUE(listIds().empty());
    EXPECT_TRUE(manager()->gethasChange());
    // The change flag is worked out again for each reply: emptying the list sets it, and a second
    // empty list clears it.
    reply(11902, listBody({}));
    EXPECT_FALSE(manager()->gethasChange());
}

TEST_F(ActivityManager, AListReplyCutShortChangesNothing)
{
    reply(11902, listBody({{1, "i1", "一"}}));
    const ByteVector whole = listBody({{2, "i2", "二"}, {3, "i3", "三"}});
    // The sizes run from an empty body to one that lacks only its last byte. In that last case the
    // row for id 2 is complete, yet it must not be added, and activity 1 must not be dropped.
    for (size_t size : {size_t(0), size_t(1), size_t(5), whole.size() - 1}) {
        testsupport::LogCapture log;
        reply(11902, cut(whole, size));
        EXPECT_EQ(listIds(), (std::vector<uint16_t>{1})) << size;
        EXPECT_TRUE(log.contains("activity reply 11902 cut short")) << size;
    }
}

TEST_F(ActivityManager, ADetailPutsItemsThenGeneralsInOneListAndReadsEveryCostKind)
{
    reply(11902, listBody({{5, "i5", "五"}}));
    Entry e;
    e.drawId = 9;
    e.text = "换";
    // Minus one must come back signed, not as a large positive number.
    e.maxTimes = -1;
    e.already = 2;
    e.can = 3;
    e.coin = 100;
    e.reputation = 7;
    e.items = {{501, 1, 2, 4}, {502, 0, 0, 1}};
    // The order here is rank, level, type id, as the expected row {601, 10, 3, -1} shows.
    e.generals = {{3, 10, 601}};
    // Kinds 1 to 5 carry just an amount, kind 6 an item id with a count and kind 7 a general's id
    // with a count. Kind 9 is unknown and has no further fields.
    e.costs = {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 701, 3}, {7, 602, 2}, {9}};
    reply(11911, detailBody({5, 1, "五的说明", {e}, kNow - 10, kNow + 10, 42, 0}));

    QD_MoneyEevntData* data = activity(5);
    EXPECT_EQ(data->getType(), 1);
    EXPECT_EQ(data->getDescription(), "五的说明");
    EXPECT_EQ(data->getStopTime(), static_cast<int>(kNow + 10));
    EXPECT_EQ(data->getTypeValue(), 42u);
    QD_MoneyEevntUnit* unit = data->getUnitByID(9);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getText(), "换");
    EXPECT_EQ(unit->getMaxDrawTimes(), -1);
    EXPECT_EQ(unit->getAlreadyDrawTimes(), 2);
    EXPECT_EQ(unit->getCanDrawTimes(), 3);
    EXPECT_EQ(unit->getCoin(), 100);
    EXPECT_EQ(unit->getReputation(), 7);

    std::vector<std::vector<short>> items;
    // Items and generals share one chain linked by next, and a count of -1 tells a general from an
    // item.
    for (QD_EventUnitItem* i = unit->getItemList(); i; i = i->next) items.push_back({i->typeId, i->level, i->rank, i->count});
    EXPECT_EQ(items, (std::vector<std::vector<short>>{{501, 1, 2, 4}, {502, 0, 0, 1}, {601, 10, 3, -1}}));

    struct Want {
        short type;
        int isGer;
        int num;
    };
    // Kinds 1 to 5 turn into fixed item types, so {1, 11} becomes type 20007 with 11. Kinds 6 and
    // 7 keep their own id, and only 7 sets the general flag. The unknown kind still takes its
    // place in the list, as a row of zeros.
    const std::vector<Want> wanted = {{20007, 0, 11}, {20008, 0, 12}, {20006, 0, 13}, {21103, 0, 14},
                                      {21104, 0, 15}, {701, 0, 3},    {602, 1, 2},    {0, 0, 0}};
    engine::CCArray* costs = unit->getCostList();
    // Must stop the test on a mismatch, as the loop below indexes the list by the expected size.
    ASSERT_EQ(costs->count(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        auto* cost = static_cast<QD_EventReward*>(costs->objectAtIndex(i));
        EXPECT_EQ(cost->getItemType(), wanted[i].type) << i;
        EXPECT_EQ(cost->getIsGer(), wanted[i].isGer) << i;
        EXPECT_EQ(cost->getNum(), wanted[i].num) << i;
    }
}

TEST_F(ActivityManager, PermanentGivesStopMinusOneAndAnEmptyDetailLeavesNoEntriesButKeepsTheText)
{
    reply(11902, listBody({{5, "i5", "五"}}));
    // Puts a text and two entries in place first, so the next reply shows the difference: an empty
    // entry list replaces the old entries, while an empty text leaves the old text.
    reply(11911, detailBody({5, 2, "旧说明", {Entry{}, Entry{}}}));
    Detail d{5, 2, "", {}};
    d.permanent = 1;
    reply(11911, detailBody(d));
    EXPECT_EQ(activity(5)->getStopTime(), -1);
    EXPECT_EQ(activity(5)->getUnitList()->count(), 0u);
    EXPECT_EQ(activity(5)->getDescription(), "旧说明");

    // A permanent byte of 2 is not permanent.
    d.permanent = 2;
    reply(11911, detailBody(d));
    EXPECT_EQ(activity(5)->getStopTime(), static_cast<int>(d.stop));
}

TEST_F(ActivityManager, ADetailCutShortOrWithALargeCountChangesNothing)
{
    reply(11902, listBody({{5, "i5", "五"}}));
    // An id of its own lets the loop below recognise this entry, so a replacement that happens to
    // have one entry too would not pass.
    Entry kept;
    kept.drawId = 77;
    reply(11911, detailBody({5, 1, "说明", {kept}}));

    Entry e;
    e.items = {{501, 1, 2, 4}};
    e.costs = {{6, 701, 3}};
    const ByteVector whole = detailBody({5, 2, "新", {e, e}});
    std::vector<ByteVector> bodies;
    // Two bytes end right after the activity id and three right after the type; the last size
    // lacks only the final byte, when everything before it could already be read.
    for (size_t size : {size_t(2), size_t(3), size_t(10), whole.size() / 2, whole.size() - 1})
        bodies.push_back(cut(whole, size));
    // Counts of 32768 and more cannot be followed: treated as cut short.
    for (uint16_t count : {uint16_t(32768), uint16_t(65535)}) {
        // The first body has the large number as its count of entries. The second announces one
        // entry, complete up to its item count, and has the large number there, so both loops over
        // counts are covered.
        bodies.push_back(Body().u16(5).u8(2).str("新").u16(count).bytes);
        Body items;
        items.u16(5).u8(2).str("新").u16(1).u16(1).str("t").u16(1).u16(0).u16(1);
        items.u32(0).u32(0).u32(0).u32(0).u32(0).u16(count);
        bodies.push_back(items.bytes);
    }
    // 32767 entries announced and few present: cut short as well.
    bodies.push_back(Body().u16(5).u8(2).str("新").u16(32767).bytes);
    // The stored activity has type 1 and the text 说明, while the bodies were built with type 2 and
    // 新, so even a partly applied reply would show.
    for (size_t i = 0; i < bodies.size(); ++i) {
        testsupport::LogCapture log;
        reply(11911, bodies[i]);
        EXPECT_EQ(activity(5)->getType(), 1) << i;
        EXPECT_EQ(activity(5)->getDescription(), "说明") << i;
        ASSERT_EQ(activity(5)->getUnitList()->count(), 1u) << i;
        EXPECT_NE(activity(5)->getUnitByID(77), nullptr) << i;
        EXPECT_TRUE(log.contains("activity reply 11911 cut short")) << i;
    }
}

TEST_F(ActivityManager, DetailsClaimsAndPushesForUnknownIdsChangeNothing)
{
    reply(11902, listBody({{5, "i5", "五"}}));
    Entry e;
    e.drawId = 1;
    e.can = 1;
    // The known state: activity 5 with entry 1, which can be drawn once, and a type value of 10.
    reply(11911, detailBody({5, 2, "说明", {e}, 0, 0, 10}));
    // Five messages that miss in different ways: a detail for activity 6, then a push for entry 2
    // of the known activity, a push and a type value for activity 6, and a successful claim for
    // entry 2. None may create a record or touch entry 1.
    reply(11911, detailBody({6, 1, "别的", {Entry{}}}));
    reply(11940, Body().u16(5).u16(2).u16(9).bytes);
    reply(11940, Body().u16(6).u16(1).u16(9).bytes);
    reply(11941, Body().u16(6).u32(99).bytes);
    reply(11921, Body().u8(1).u16(5).u16(2).u16(4).u16(4).bytes);
    EXPECT_EQ(activity(5)->getUnitByID(1)->getCanDrawTimes(), 1);
    EXPECT_EQ(activity(5)->getTypeValue(), 10u);
    EXPECT_EQ(activity(6), nullptr);

    // The same kinds of message with known ids do take effect. The claim comes last, so its
    // counts, 3 drawn and 2 left, are the ones that stand.
    reply(11940, Body().u16(5).u16(1).u16(9).bytes);
    reply(11941, Body().u16(5).u32(99).bytes);
    reply(11921, Body().u8(1).u16(5).u16(1).u16(3).u16(2).bytes);
    EXPECT_EQ(activity(5)->getUnitByID(1)->getAlreadyDrawTimes(), 3);
    EXPECT_EQ(activity(5)->getUnitByID(1)->getCanDrawTimes(), 2);
    EXPECT_EQ(activity(5)->getTypeValue(), 99u);
}

TEST_F(ActivityManager, AFailedClaimToastsAndKeepsTheCounts)
{
    reply(11902, listBody({{5, "i5", "五"}}));
    // The draw id keeps its default here, and the lookups by 1 below rely on that default.
    Entry e;
    e.already = 1;
    e.can = 2;
    reply(11911, detailBody({5, 2, "说明", {e}}));
    // Puts the waiting message up first, so finding it gone afterwards proves that the failed
    // reply took it down as well.
    QD_Message::sharedQD_Message()->showMessage(" ", 600.0f);
    // The result byte is 0, so the counts 5 and 0 that follow must be ignored and 1 and 2 kept.
    reply(11921, Body().u8(0).u16(5).u16(1).u16(5).u16(0).bytes);
    EXPECT_EQ(shownToast(), "领取失败");
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ(activity(5)->getUnitByID(1)->getAlreadyDrawTimes(), 1);
    EXPECT_EQ(activity(5)->getUnitByID(1)->getCanDrawTimes(), 2);
}

TEST_F(ActivityManager, RequestsCarryTheirBodies)
{
    std::time_t (*clock)() = [] { return std::time_t(1234567); };
    // The clock is a static setting of the manager; a fixed time makes the stamp checked at the
    // end exact. It is taken out again after the requests so that later tests do not see it.
    QD_MoneyEevntManager::setDeviceClock(clock);
    manager()->cs_activity_info(0x1234);
    manager()->cs_activity_draw(0x0102, 0x0304);
    manager()->cs_activity_energy();
    manager()->cs_role_get_energy();
    manager()->cs_activity_sign_emperor_info();
    manager()->cs_activity_sign_get_reward();
    manager()->cs_activity_sign_up();
    QD_MoneyEevntManager::setDeviceClock(nullptr);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ(sentIds(7), (std::vector<uint16_t>{11910, 11920, 11943, 10126, 11945, 11947, 11949}));
    // Ids travel with the high byte first: 0x1234 is sent as 0x12, 0x34. A claim sends the
    // activity id and then the entry id.
    EXPECT_EQ(sentBody(11910), (ByteVector{0x12, 0x34}));
    EXPECT_EQ(sentBody(11920), (ByteVector{0x01, 0x02, 0x03, 0x04}));
    for (uint16_t id : {11943, 10126, 11945, 11947, 11949}) EXPECT_TRUE(sentBody(id).empty()) << id;
    // Asking for the sign-in information also stamps the record with the device clock's time.
    EXPECT_EQ(manager()->getSignEmperor()->getLastRequestTime(), 1234567);
}

TEST_F(ActivityManager, EnergyWindowsFillNoonFirstAndReadNoMoreThanTwo)
{
    reply(11944, energyBody({{100, 200, 30, 1}}));
    EXPECT_EQ(manager()->getEventEnergyByIndex(0)->getStartTime(), 100);
    EXPECT_EQ(manager()->getEventEnergyByIndex(0)->getEnTime(), 200);
    EXPECT_EQ(manager()->getEventEnergyByIndex(0)->getEnergy(), 30);
    EXPECT_EQ(manager()->getEventEnergyByIndex(1)->getStartTime(), 0);

    // Three announced, two present: the third is never read.
    Body three;
    // Each window takes 4 + 4 + 1 + 1 = 10 bytes, so this body ends after 2 + 20 bytes. It is
    // accepted, because reading stops at two windows whatever the count says.
    three.u16(3).u32(300).u32(400).u8(40).u8(2).u32(500).u32(600).u8(50).u8(1);
    reply(11944, three.bytes);
    EXPECT_EQ(manager()->getEventEnergyByIndex(0)->getStartTime(), 300);
    EXPECT_EQ(manager()->getEventEnergyByIndex(0)->getIsGet(), 2);
    EXPECT_EQ(manager()->getEventEnergyByIndex(1)->getEnTime(), 600);
    EXPECT_EQ(manager()->getEventEnergyByIndex(1)->getEnergy(), 50);

    // Two announced, one present: cut short, nothing changes.
    const ByteVector two = energyBody({{1, 2, 3, 1}, {4, 5, 6, 1}});
    // The first window is complete, but the second lacks a byte, so neither is stored and the
    // start of 300 from the reply before stays.
    reply(11944, cut(two, two.size() - 1));
    EXPECT_EQ(manager()->getEventEnergyByIndex(0)->getStartTime(), 300);
}

TEST_F(ActivityManager, AClaimedEnergyMarksTheEveningFromItsStartElseTheNoon)
{
    const unsigned int evening = kNow + 100;
    struct Case {
        unsigned int now;
        uint8_t result;
        // A state of 1 is what the reply sets before each case; 2 is what a successful claim turns
        // it into.
        int noonState, eveningState;
    } cases[] = {
        {evening, 1, 1, 2},
        {evening - 1, 1, 2, 1},
        {evening + 5000, 1, 1, 2},
        {evening, 2, 1, 1},
        {evening, 3, 1, 1},
    };
    // The evening's start alone decides: at that second the evening is marked, one second earlier
    // the noon. The case 5000 seconds later lies past the evening's end at 3600 and still marks
    // the evening. Results 2 and 3 mark neither.
    for (const Case& c : cases) {
        reply(11944, energyBody({{kNow - 100, kNow, 30, 1}, {evening, evening + 3600, 40, 1}}));
        // Must be set before the claim's reply, which names no window; the manager picks one by
        // the time at which it handles the reply.
        serverNow() = c.now;
        reply(10127, {c.result});
        EXPECT_EQ(manager()->getEventEnergyByIndex(0)->getIsGet(), c.noonState) << c.now << " " << int(c.result);
        EXPECT_EQ(manager()->getEventEnergyByIndex(1)->getIsGet(), c.eveningState) << c.now << " " << int(c.result);
    }
}

TEST_F(ActivityManager, SignInResultsSetTheRecordOrToast)
{
    // The day starts at 255, the largest eight-bit value, so that the successful sign-in at the
    // end has to wrap. The failing results before it must not count the day up.
    reply(11946, Body().u8(0).u8(255).u8(0).u8(0).str("").bytes);
    struct Case {
        uint16_t id;
        uint8_t result;
        const char* toast;
    } cases[] = {
        {11950, 2, "已签过到"}, {11950, 3, "未达到签到条件"}, {11950, 4, "未知错误"},
        {11948, 2, "已领取过了"}, {11948, 3, "未达到领取条件"}, {11948, 4, "未知错误"},
        {11950, 9, ""}, {11948, 9, ""},
    };
    for (const Case& c : cases) {
        // Removes the toast of the case before, so an empty text really means that this result was
        // silent, as for the unknown result 9.
        clearPopups();
        reply(c.id, {c.result});
        EXPECT_EQ(shownToast(), c.toast) << c.id << " " << int(c.result);
    }
    QD_MoneySignEmperor* sign = manager()->getSignEmperor();
    EXPECT_EQ(sign->getIsSign(), 0);
    EXPECT_EQ(sign->getisGetBox(), 0);
    clearPopups();
    reply(11950, {1});
    reply(11948, {1});
    EXPECT_EQ(sign->getIsSign(), 1);
    EXPECT_EQ(sign->getSignDay(), 0) << "255 + 1 in eight bits";
    EXPECT_EQ(sign->getisGetBox(), 1);
    EXPECT_EQ(shownToast(), "");
}

TEST_F(ActivityManager, SignInfoStoresANameAndAnEmptyOneOnlyClearsHasEmperor)
{
    // The bytes are, in order, signed today, day, box taken and whether the player is the emperor;
    // the name follows.
    reply(11946, Body().u8(1).u8(4).u8(1).u8(0).str("霜语者").bytes);
    QD_MoneySignEmperor* sign = manager()->getSignEmperor();
    EXPECT_EQ(sign->getIsSign(), 1);
    EXPECT_EQ(sign->getSignDay(), 4);
    EXPECT_EQ(sign->getisGetBox(), 1);
    EXPECT_EQ(sign->getEmperorName(), "霜语者");
    EXPECT_EQ(sign->getIsHasEmperor(), 1);
    // The old name stays in the record, so a reader has to check getIsHasEmperor before using it.
    reply(11946, Body().u8(0).u8(5).u8(0).u8(1).str("").bytes);
    EXPECT_EQ(sign->getIsHasEmperor(), 0);
    EXPECT_EQ(sign->getIsEmperor(), 1);
    EXPECT_EQ(sign->getEmperorName(), "霜语者");
    // Cut inside the name: nothing changes.
    reply(11946, Body().u8(1).u8(9).u8(1).u8(0).u16(10).u8('x').bytes);
    // The name announced 10 bytes and brought one. The day 9 ahead of it was readable but is not
    // stored either, so 5 remains.
    EXPECT_EQ(sign->getSignDay(), 5);
}

}  // namespace activitytest::activitymanagertest
