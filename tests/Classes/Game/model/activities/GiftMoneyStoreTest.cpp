// The gift-money store: the event and its activities replaced whole by
// 11952, the rebate of a line, the collect reward values, the role push
// 11958 asking again while the event runs, and bodies cut short.

#include <gtest/gtest.h>

#include "Classes/Game/features/activities/EventsKit.h"
#include "cocoa/CCArray.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "support/LogCapture.h"
#include "model/activities/QD_DataRebateInfo.h"
#include "model/activities/QD_DataRebateItem.h"
#include "model/activities/QD_DataRebateReward.h"
#include "model/activities/QD_GiftMoneyManager.h"

namespace {

using namespace eventstest;

// These tests feed 11952 bodies to the gift-money manager and check what its getters then return,
// including after a reply that blanks texts and after bodies cut at several lengths. The rebate
// arithmetic and the reward array are tested on objects built directly, without the manager. The
// role push is delivered to QD_RoleData instead, and the tests look at which requests went out as
// a result. Replies within one test act on the same manager, so a later expectation can depend on
// what an earlier reply stored.
class GiftMoneyStore : public EventsTest {
protected:
    static QD_GiftMoneyManager* gifts() { return QD_GiftMoneyManager::getInstance(); }
    static void reply(const ByteVector& body) { mainscenetest::deliver(gifts(), 11952, body); }
    // Collects the activity ids in list order, so one comparison checks the count, the order and
    // that nothing is left over from an earlier reply.
    static std::vector<int> ids()
    {
        std::vector<int> out;
        for (unsigned int i = 0; i < gifts()->getRebateList()->count(); ++i)
            out.push_back(static_cast<QD_DataRebateItem*>(gifts()->getRebateList()->objectAtIndex(i))->getRebateID());
        return out;
    }
};

// The first reply fills the store and the second overwrites it. Activities are replaced as a
// whole, while an empty name, description or icon leaves the stored text standing.
TEST_F(GiftMoneyStore, InfoReplacesTheActivitiesAndEmptyTextsKeepTheEarlierOnes)
{
    RebateEvent event;
    RebateActivity a, b;
    a.id = 3;
    a.status = 3;
    // A line holds its id, the ratio in percent and the amount. The first one gives 1000 * 15 /
    // 100 = 150, the rebate expected below.
    a.lines = {{1, 15, 1000}, {2, 0, 50}};
    b.id = 7;
    b.name = "消费返利";
    event.activities = {a, b};
    reply(rebateInfo(event));
    EXPECT_TRUE(gifts()->getIsOpen());
    EXPECT_EQ("红包返利", gifts()->getActivityName());
    EXPECT_EQ("icon_gift", gifts()->getActivityIcon());
    // The test sets no texts, status or closing time on the first event, so these expectations
    // rest on the defaults of RebateEvent, which closes one day after kNow.
    EXPECT_EQ(kNow + 86400, gifts()->getCloseTime());
    EXPECT_EQ(86400, gifts()->getTimeLeft());
    EXPECT_EQ(ids(), (std::vector<int>{3, 7}));
    QD_DataRebateItem* first = gifts()->getRebateItemByActivityID(3);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(3, first->getStatus());
    ASSERT_EQ(2u, first->getRebateInfoCount());
    EXPECT_EQ(150u, first->getRebateInfoByIndex(0)->getRebate());
    // An index equal to the line count gives null, and so does an unknown activity id below, so
    // callers have to check before using the result.
    EXPECT_EQ(nullptr, first->getRebateInfoByIndex(2));
    EXPECT_EQ(nullptr, gifts()->getRebateItemByActivityID(9));

    RebateEvent later;
    later.status = 2;
    // The empty strings are the point of this reply: the three texts checked after it must still
    // be those of the first event.
    later.name = later.describe = later.icon = "";
    later.close = kNow - 1;
    later.activities = {b};
    reply(rebateInfo(later));
    EXPECT_FALSE(gifts()->getIsOpen());
    EXPECT_EQ("红包返利", gifts()->getActivityName());
    EXPECT_EQ("活动期间充值可获返利", gifts()->getDescribe());
    EXPECT_EQ("icon_gift", gifts()->getActivityIcon());
    // The time left is not held at zero: a closing time one second in the past gives -1.
    EXPECT_EQ(-1, gifts()->getTimeLeft());
    EXPECT_EQ(ids(), (std::vector<int>{7}));
}

// The rebate is amount * ratio / 100 rounded down, with the product formed in more than 32 bits.
TEST_F(GiftMoneyStore, RebatesAreWholeAndNeverWrap)
{
    struct Case {
        uint8_t ratio;
        uint32_t amount;
        uint64_t rebate;
    };
    // 10 at 33 percent is 3.3 and gives 3. The largest inputs multiply to 1095216660225, far
    // beyond 32 bits, and must still give 10952166602.
    const Case cases[] = {{15, 1000, 150}, {0, 1000, 0}, {33, 10, 3}, {255, 4294967295u, 10952166602ull},
                          {100, 4294967295u, 4294967295ull}};
    for (const Case& c : cases) {
        QD_DataRebateInfo info(1, c.ratio, c.amount);
        EXPECT_EQ(c.rebate, info.getRebate()) << int(c.ratio) << " of " << c.amount;
    }
}

// The body carries coin, gold and reputation as three 32-bit numbers, which become the ids 20007,
// 20008 and 20006 in that order. An amount of zero adds no entry, so three zeros leave the array
// empty.
TEST_F(GiftMoneyStore, CollectRewardsAreCoinDiamondsBadgesInOrder)
{
    struct Case {
        uint32_t coin, gold, reputation;
        std::vector<std::pair<int, int>> want;
    };
    const Case cases[] = {
        {10, 20, 30, {{20007, 10}, {20008, 20}, {20006, 30}}},
        {0, 20, 0, {{20008, 20}}},
        {0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Body body;
        body.u32(c.coin).u32(c.gold).u32(c.reputation);
        SerBuffer buf;
        for (uint8_t byte : body.bytes) buf.WriteUINT8(byte);
        QD_DataRebateReward reward;
        ASSERT_TRUE(reward.readFromSerBuffer(&buf));
        engine::CCArray* values = engine::CCArray::create();
        reward.getRewardTemplateValueArray(values);
        std::vector<std::pair<int, int>> got;
        for (unsigned int i = 0; i < values->count(); ++i) {
            auto* v = static_cast<RewardTempleteValue*>(values->objectAtIndex(i));
            EXPECT_EQ(1, v->getType());
            got.emplace_back(v->getValueID(), static_cast<int>(v->getNumber()));
        }
        EXPECT_EQ(c.want, got);
    }
}

// A reply must be read to its end before anything is stored. The second event differs in status,
// name and activities, so a partial store would show in one of the three checks.
TEST_F(GiftMoneyStore, InfoCutShortChangesNothing)
{
    RebateEvent event;
    RebateActivity a;
    a.lines = {{1, 15, 1000}};
    event.activities = {a};
    reply(rebateInfo(event));

    RebateEvent other;
    other.status = 0;
    other.name = "别的";
    RebateActivity b;
    b.id = 2;
    b.lines = {{1, 1, 1}, {3, 3, 3}};
    other.activities = {b, b};
    const ByteVector whole = rebateInfo(other);
    testsupport::LogCapture log;
    // The lengths run from an empty body to one lacking just its last byte, where nearly all of
    // the new event has already been read.
    for (size_t size : {size_t(0), size_t(1), size_t(10), size_t(40), whole.size() - 1}) {
        reply(cut(whole, size));
        EXPECT_TRUE(gifts()->getIsOpen()) << size;
        EXPECT_EQ("红包返利", gifts()->getActivityName()) << size;
        EXPECT_EQ(ids(), (std::vector<int>{1})) << size;
    }
    EXPECT_TRUE(log.contains("cut short"));
}

// The push has an empty body and only prompts a question: with an open event stored, it makes the
// client send 11951.
TEST_F(GiftMoneyStore, RolePushAsksForTheActivitiesOnlyWhileTheEventIsOpen)
{
    mainscenetest::deliver(QD_RoleData::getInstance(), 11958, {});
    // No info reply has arrived yet, so the event does not count as open and the push sends
    // nothing.
    EXPECT_TRUE(sentSoFar().empty());
    RebateEvent event;
    reply(rebateInfo(event));
    mainscenetest::deliver(QD_RoleData::getInstance(), 11958, {});
    EXPECT_EQ(sentSoFar(), (std::vector<uint16_t>{11951}));

    gifts()->cs_activity_rebate_get_reward(9);
    // The list of sent ids keeps growing through the test, so the earlier 11951 is still in front.
    // The collect request carries the activity id as a single byte.
    EXPECT_EQ(sentSoFar(), (std::vector<uint16_t>{11951, 11955}));
    EXPECT_EQ(sentBody(11955), (ByteVector{9}));
}

}  // namespace
