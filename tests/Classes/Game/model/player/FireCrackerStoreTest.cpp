// The firecracker store: the opening reply and the push, the discount
// tiers, the phases against the server clock, the set-off, rank and claim
// replies, the requests, and replies cut short.

#include <gtest/gtest.h>

#include "Classes/Game/features/treasurehouse/TreasureKit.h"
#include "cocoa/CCArray.h"
#include "model/player/QD_RewardData.h"
#include "support/LogCapture.h"

namespace {

using namespace treasuretest;

// The tests feed reply bodies by message number through fireReply and read the result from the
// store behind fire(). Requests are checked the other way round, by the numbers and bodies that
// were sent.
class FireCrackerStore : public TreasureTest {};

TEST_F(FireCrackerStore, OpeningReplyStoresEverythingAndAClosedOneOnlyTheFlag)
{
    FireOpen open;
    open.server = 499;
    open.own = 12;
    open.rank = 3;
    open.could = 1;
    open.returnGold = 640;
    open.traded = 18;
    fireReply(13102, fireOpenBody(open));
    EXPECT_EQ(1, fire()->getOpenFlag());
    EXPECT_TRUE(fire()->getIsOpen());
    EXPECT_EQ("新春爆竹", fire()->getActivityName());
    EXPECT_EQ("燃放爆竹享折扣", fire()->getActivityDescription());
    EXPECT_EQ("evt_icon_firecracker", fire()->getActivityIcon());
    EXPECT_EQ(kNow - 3600, fire()->getStartTime());
    EXPECT_EQ(kNow + 86400, fire()->getRewardTime());
    EXPECT_EQ(kNow + 2 * 86400, fire()->getCloseTime());
    EXPECT_EQ(499u, fire()->getServerSetoffNumber());
    // The marked price, the times and the three tiers are not set in this test; they come from the
    // defaults of FireOpen.
    EXPECT_EQ(20, fire()->getMarkedPrice());
    EXPECT_EQ(18, fire()->getCurrentTradedPrice());
    EXPECT_EQ(12u, fire()->getSetOffNumber());
    EXPECT_EQ(3, fire()->getRank());
    EXPECT_EQ(1, fire()->getCouldGetReward());
    EXPECT_EQ(640, fire()->getReturnGold());
    EXPECT_EQ(3u, fire()->getDiscountCount());

    FireOpen renamed;
    renamed.name = "";
    renamed.icon = "";
    renamed.tiers = {{50, 9}};
    fireReply(13102, fireOpenBody(renamed));
    EXPECT_EQ("新春爆竹", fire()->getActivityName()) << "an empty name keeps the last";
    EXPECT_EQ("evt_icon_firecracker", fire()->getActivityIcon());
    EXPECT_EQ(1u, fire()->getDiscountCount()) << "the tiers are replaced";

    // A closed reply is just the flag byte 0. Times, price and tiers keep their last values, so
    // callers have to check the flag before using them.
    fireReply(13102, bytes({0}));
    EXPECT_EQ(0, fire()->getOpenFlag());
    EXPECT_FALSE(fire()->getIsOpen());
    // Not open is not the same as closed: getIsClose depends on the close time, which is still two
    // days ahead.
    EXPECT_FALSE(fire()->getIsClose());
    EXPECT_EQ(kNow + 2 * 86400, fire()->getCloseTime());
    EXPECT_EQ(20, fire()->getMarkedPrice());
    EXPECT_EQ(1u, fire()->getDiscountCount());
}

// The current tier is the last one in the list whose count the server total has reached. The next
// tier is the one after it, or the same tier again when the last is reached.
TEST_F(FireCrackerStore, CurrentAndNextTierFollowTheServerCount)
{
    struct Case {
        std::vector<std::pair<uint32_t, uint8_t>> tiers;
        uint32_t server;
        int current;
        int next;  // index of the next tier, -1 for none
    };
    const std::vector<std::pair<uint32_t, uint8_t>> three{{100, 9}, {500, 8}, {1000, 7}};
    // With counts 100, 500 and 1000, a total of 499 gives tier 0 with 1 next, and 500 already
    // gives tier 1. A total of 99 reaches none, so the current tier is -1 and the next is 0. In
    // the decreasing list, 300 reaches the 100 at index 1, which is also the last.
    const Case cases[] = {
        {three, 499, 0, 1},   {three, 500, 1, 2},   {three, 1000, 2, 2}, {three, 99, -1, 0},
        {three, 100000, 2, 2}, {{}, 5, -1, -1},      {{{0, 9}}, 0, 0, 0},
        // Counts that decrease: the last tier reached, walking from the end.
        {{{500, 9}, {100, 8}}, 300, 1, 1},
    };
    for (const Case& c : cases) {
        FireOpen open;
        open.tiers = c.tiers;
        open.server = c.server;
        fireReply(13102, fireOpenBody(open));
        EXPECT_EQ(c.current, fire()->getNowDiscount()) << c.server;
        engine::CCArray* all = engine::CCArray::create();
        EXPECT_EQ(!c.tiers.empty(), fire()->getDiscountList(all));
        EXPECT_EQ(c.tiers.size(), all->count());
        // The comparison is by pointer: the current and next tier must be the very objects that
        // getDiscountList returns, or null for -1.
        auto at = [all](int i) { return i < 0 ? nullptr : all->objectAtIndex(i); };
        EXPECT_EQ(at(c.current), fire()->getCurrentDiscount()) << c.server;
        EXPECT_EQ(at(c.next), fire()->getNextDiscount()) << c.server;
    }
}

TEST_F(FireCrackerStore, PhasesFollowTheServerClockAndAllEndAtTheCloseTime)
{
    FireOpen open;
    open.start = kNow + 10;
    open.reward = kNow + 20;
    open.close = kNow + 30;
    fireReply(13102, fireOpenBody(open));
    struct Case {
        unsigned int now;
        bool isOpen, rewardTime, closed;
    };
    // The limits are strict: the activity is open only after the start and before the close time,
    // and closed only after it. At exactly kNow + 30 all three answers are therefore false. The
    // reward phase lies inside the open phase, so both are true at kNow + 21.
    const Case cases[] = {{kNow + 10, false, false, false}, {kNow + 11, true, false, false},
                          {kNow + 21, true, true, false},   {kNow + 30, false, false, false},
                          {kNow + 31, false, false, true}};
    for (const Case& c : cases) {
        // The phases are worked out from the clock on each call, so moving it is enough and no new
        // reply is needed.
        serverNow() = c.now;
        EXPECT_EQ(c.isOpen, fire()->getIsOpen()) << c.now - kNow;
        EXPECT_EQ(c.rewardTime, fire()->getIsRewardTime()) << c.now - kNow;
        EXPECT_EQ(c.closed, fire()->getIsClose()) << c.now - kNow;
    }
}

TEST_F(FireCrackerStore, SetoffPushAndClaimRepliesUpdateCountsPricesAndFlags)
{
    FireOpen open;
    open.could = 1;
    fireReply(13102, fireOpenBody(open));
    // The push carries a 32-bit server count followed by a one-byte price.
    fireReply(13104, Body().u32(777).u8(15).bytes);
    EXPECT_EQ(777u, fire()->getServerSetoffNumber());
    EXPECT_EQ(15, fire()->getCurrentTradedPrice());

    fireReply(13107, setoffBody(42, 90, 1, std::vector<Reward>(10)));
    EXPECT_EQ(42u, fire()->getSetOffNumber());
    EXPECT_EQ(90, fire()->getReturnGold());
    // A reply with only a result code other than success leaves the count from the last good one.
    fireReply(13107, bytes({3}));
    EXPECT_EQ(42u, fire()->getSetOffNumber());

    fireReply(13112, bytes({4}));
    EXPECT_EQ(1, fire()->getCouldGetReward());
    EXPECT_EQ(0, fire()->getHasGotReward());
    // Result 1 is success, followed by a 16-bit reward count of zero. Only this moves the state
    // from claimable to claimed; the result 4 above changes neither flag.
    fireReply(13112, bytes({1, 0, 0}));
    EXPECT_EQ(0, fire()->getCouldGetReward());
    EXPECT_EQ(1, fire()->getHasGotReward());
}

TEST_F(FireCrackerStore, RankListIsReplacedInWireOrderAndEntriesWithoutRewardHoldNone)
{
    FireRanker a, b;
    a.reward.gold = 30;
    b.rank = 2;
    b.name = "Bela";
    b.withReward = false;
    fireReply(13109, fireRankBody({a, b}));
    ASSERT_EQ(2, fire()->getRankCount());
    ASSERT_NE(nullptr, fire()->getRankArrayItem(0)->reward);
    EXPECT_EQ(30u, fire()->getRankArrayItem(0)->reward->gold);
    EXPECT_EQ("Bela", fire()->getRankArrayItem(1)->roleName);
    EXPECT_EQ(nullptr, fire()->getRankArrayItem(1)->reward);
    // An index past the end gives null, so callers can probe without checking the count first.
    EXPECT_EQ(nullptr, fire()->getRankArrayItem(2));
    fireReply(13109, fireRankBody({}));
    EXPECT_EQ(0, fire()->getRankCount());
}

// Only the set-off request has a body, a single byte with its argument; the other four are just a
// message number.
TEST_F(FireCrackerStore, RequestsCarryTheirIdsAndBodies)
{
    fire()->cs_firecracker_open();
    fire()->cs_firecracker_close();
    fire()->cs_firecracker_setoff(2);
    fire()->cs_firecracker_rank();
    fire()->cs_firecracker_get_reward();
    EXPECT_EQ((std::vector<uint16_t>{13101, 13105, 13106, 13108, 13111}), sentSoFar());
    EXPECT_EQ(ByteVector{2}, sentBody(13106));
    for (uint16_t id : {13101, 13105, 13108, 13111}) EXPECT_TRUE(sentBody(id).empty()) << id;
}

// Each reply is sent at every length short of its full size, including empty. A reply must be read
// completely before anything is stored, otherwise some cut would leave a mix of old and new
// values.
TEST_F(FireCrackerStore, RepliesCutShortChangeNothing)
{
    FireOpen open;
    open.server = 10;
    open.own = 5;
    open.could = 1;
    fireReply(13102, fireOpenBody(open));
    fireReply(13109, fireRankBody({FireRanker{}}));

    // These values differ from the ones stored above, so a partly applied reply would show in the
    // checks.
    FireOpen other;
    other.name = "别的";
    other.server = 900;
    other.tiers = {{1, 1}, {2, 2}};
    const ByteVector openCut = fireOpenBody(other);
    Reward item;
    item.items = {{1002, 1}};
    const ByteVector setoff = setoffBody(99, 99, 0, {item, item});
    FireRanker b;
    b.name = "Bela";
    // With two entries, some cuts fall after a complete first one. Even then the old list with its
    // single entry must stay.
    const ByteVector rank = fireRankBody({b, b});
    Body claim;
    // Success code and a count of one, followed by the reward itself, so that cuts also fall
    // inside the reward.
    claim.u8(1).u16(1);
    writeReward(claim, item);

    testsupport::LogCapture log;
    for (size_t size = 0; size < openCut.size(); ++size) fireReply(13102, eventstest::cut(openCut, size));
    // The full push is 4 + 1 = 5 bytes, so the loop stops at 4; the whole body would be applied.
    for (size_t size = 0; size < 5; ++size) fireReply(13104, eventstest::cut(Body().u32(1).u8(1).bytes, size));
    for (size_t size = 0; size < setoff.size(); ++size) fireReply(13107, eventstest::cut(setoff, size));
    for (size_t size = 0; size < rank.size(); ++size) fireReply(13109, eventstest::cut(rank, size));
    for (size_t size = 0; size < claim.bytes.size(); ++size) fireReply(13112, eventstest::cut(claim.bytes, size));
    EXPECT_EQ("新春爆竹", fire()->getActivityName());
    EXPECT_EQ(10u, fire()->getServerSetoffNumber());
    EXPECT_EQ(3u, fire()->getDiscountCount());
    EXPECT_EQ(5u, fire()->getSetOffNumber());
    EXPECT_EQ(1, fire()->getCouldGetReward());
    EXPECT_EQ(0, fire()->getHasGotReward());
    ASSERT_EQ(1, fire()->getRankCount());
    EXPECT_EQ("Ardo", fire()->getRankArrayItem(0)->roleName);
    EXPECT_TRUE(log.contains("cut short"));
}

}  // namespace
