/*
 * Plays the treasure house and firecracker events through a logged-in game socket and checks reply
 * bodies, pushed balances and the order of frames. Fixtures differ in the world text they hand to
 * LoggedInGame, which starts a server and logs Ivo in for each test, so marks, purses and boards
 * begin afresh. Explorations follow a fixed course (position 5, then 12, then 3), and many
 * expected numbers rest on how many were played before. Replies are read field by field in wire
 * order, so a skipped field still has to be consumed. The last two tests need no socket and check
 * the world parser and the sample world.
 */
#include "DevServer.h"
#include "TreasureService.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;
using devtest::take;

/// Sixteen cards of the first board (a lamp burst at position 5, a double
/// at 12) and four more the hits deal.
const char* const kPool = R"([
  { "kind": 1, "type": 4, "value": 100 }, { "kind": 1, "type": 4, "value": 200 },
  { "kind": 1, "type": 2, "value": 20001, "count": 2 }, { "kind": 1, "type": 4, "value": 400 },
  { "kind": 2 }, { "kind": 1, "type": 4, "value": 600 }, { "kind": 1, "type": 4, "value": 700 },
  { "kind": 1, "type": 4, "value": 800 }, { "kind": 1, "type": 4, "value": 900 },
  { "kind": 1, "type": 3, "value": 10 }, { "kind": 1, "type": 4, "value": 1100 }, { "kind": 3 },
  { "kind": 1, "type": 4, "value": 1300 }, { "kind": 1, "type": 4, "value": 1400 },
  { "kind": 1, "type": 5, "value": 15 }, { "kind": 1, "type": 4, "value": 1600 },
  { "kind": 1, "type": 4, "value": 1700 }, { "kind": 1, "type": 4, "value": 1800 },
  { "kind": 1, "type": 4, "value": 1900 }, { "kind": 1, "type": 4, "value": 2000 } ])";

// Builds the world text by splicing raw JSON: `accounts` must already be a JSON array such as
// ["ivo"]. `stopIn` and `fireRewardIn` are the seconds until the house stops exploring and the
// firecracker's reward period begins; 0 puts the event in its reward phase from the start. Both
// reward phases last 3600 seconds. The server count of 95 sits just under the first tier of 100,
// so ten set-offs cross it.
std::string treasureWorld(const std::string& accounts, int stopIn, int fireRewardIn, int price = 20) {
    return devtest::worldWith(R"("treasure_events": { "accounts": )" + accounts + R"(,
  "treasure_house": { "stop_in": )" + std::to_string(stopIn) + R"(, "reward_for": 3600, "free_times": 2,
    "price": )" + std::to_string(price) + R"(, "refresh_price": 1000, "pool": )" + kPool + R"(,
    "boxes": [ { "need": 1, "reward": { "coin": 50 } }, { "need": 3, "reward": { "gold": 5 } } ],
    "rankers": [ { "name": "Ash", "mark": 9 }, { "name": "Bay", "mark": 2 } ],
    "rank_rewards": [ { "gold": 30 }, { "gold": 20 }, { "coin": 10 } ] },
  "firecracker": { "name": "Bless", "description": "bless more", "icon": "evt_icon_firecracker",
    "reward_in": )" + std::to_string(fireRewardIn) + R"(, "reward_for": 3600, "server_count": 95, "price": 20,
    "return_gold": 4, "tiers": [ { "count": 100, "discount": 9 }, { "count": 200, "discount": 5 } ],
    "draws": [ { "coin": 7 }, { "badges": 3 } ],
    "rankers": [ { "name": "Ash", "mark": 40 } ], "rank_rewards": [ { "gold": 8 }, { "coin": 6 } ] } })");
}

// One board card, its fields in wire order so that brace lists in the tests read like the body.
// The small fields are int although they travel as bytes, because a uint8_t would be streamed as a
// character in a failure message.
struct Card {
    int position, kind, type, count;
    uint32_t value;
    bool operator==(const Card& o) const {
        return position == o.position && kind == o.kind && type == o.type && count == o.count && value == o.value;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints cards readably when a comparison
// of boards fails.
std::ostream& operator<<(std::ostream& out, const Card& c) {
    return out << "{" << c.position << ", " << c.kind << ", " << c.type << ", " << c.count << ", " << c.value << "}";
}

class DevServerTreasure : public devtest::LoggedInGame {
protected:
    // The default argument makes this the default constructor that TEST_F needs, while derived
    // fixtures pass a world of their own. In the default world both events are running and Ivo is
    // admitted.
    explicit DevServerTreasure(const std::string& world = treasureWorld(R"(["ivo"])", 7200, 7200))
        : LoggedInGame(world) {}

    // Reads a counted card list: a 16-bit count, then eight bytes a card. A count missing from the
    // body fails the test and reads 0, so the loop ends instead of running on.
    static std::vector<Card> cards(Reply& r) {
        std::vector<Card> out;
        for (uint16_t n = u16(r); n > 0; --n) {
            Card c;
            c.position = u8(r);
            c.kind = u8(r);
            c.type = u8(r);
            c.count = u8(r);
            c.value = u32(r);
            out.push_back(c);
        }
        return out;
    }
    /// Reads a reward block: its five amounts.
    static std::vector<uint32_t> reward(Reply& r) {
        std::vector<uint32_t> amounts;
        // The tests' worlds fix three of the places: coins come first, gold fourth and badges
        // fifth, so a reward of 20 gold reads as {0, 0, 0, 20, 0}.
        for (int i = 0; i < 5; ++i) amounts.push_back(u32(r));
        // Two counted lists of a 32-bit and a 16-bit field follow the amounts. They are read and
        // dropped to leave the position at the next field; the comma operator guarantees the left
        // read happens first.
        for (uint16_t n = u16(r); n > 0; --n) u32(r), u16(r);
        for (uint16_t n = u16(r); n > 0; --n) u32(r), u16(r);
        return amounts;
    }
    /// The frames a request brings (pushes before and after its reply),
    /// ending with the next probe's reply so that nothing is left behind.
    std::vector<Reply> frames(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr) {
        std::vector<Reply> out = exchange(id, replyId, write);
        // exchange() stops at the awaited reply, so pushes sent after it are still on the socket.
        // The probe's exchange gathers them, and its own reply, last in `more`, is cut off below.
        std::vector<Reply> more = exchange(13020, 13021);
        out.insert(out.end(), more.begin(), more.end() - 1);
        return out;
    }
    /// The result byte of a request's reply.
    int result(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr) {
        Reply r = call(id, replyId, write);
        return u8(r);
    }
    // The first frame with this id, or null. The pointer leads into `frames`, so the vector has to
    // outlive it. The frame is const while reading moves the buffer's position, which is why
    // callers read from a copy.
    static const Reply* find(const std::vector<Reply>& frames, uint16_t id) {
        for (const Reply& r : frames)
            if (r.id == id) return &r;
        return nullptr;
    }
};

TEST_F(DevServerTreasure, TheStateCarriesTheFirstBoardThePricesAndTheTimes) {
    // The phase byte is 1 while exploring, 2 when closed and 3 in the reward phase. Two
    // explorations are free in this world and none has been made yet.
    Reply r = call(13001, 13003);
    EXPECT_EQ(1, u8(r)) << "exploring";
    EXPECT_EQ(2, u8(r)) << "free explorations";
    EXPECT_EQ(0, u8(r)) << "box progress";
    EXPECT_EQ(0, u16(r)) << "opened boxes";
    const uint32_t end = u32(r);
    const std::vector<Card> board = cards(r);
    ASSERT_EQ(16u, board.size());
    EXPECT_EQ((Card{1, 1, 4, 0, 100}), board[0]);
    EXPECT_EQ((Card{5, 2, 0, 0, 0}), board[4]);
    EXPECT_EQ((Card{16, 1, 4, 0, 1600}), board[15]);
    EXPECT_EQ(20, u16(r));
    EXPECT_EQ(1000, u16(r));
    const uint32_t stop = u32(r);
    // `end` closes the reward phase and `stop` ends exploring, so they lie `reward_for` apart.
    // Comparing the difference keeps the test independent of the clock.
    EXPECT_EQ(3600u, end - stop);
    EXPECT_EQ(0u, r.buffer.remaining());
}

TEST_F(DevServerTreasure, AnExplorationPlaysTheHitCardsDealsNewOnesAndPaysThePrizes) {
    // The first exploration lands on the lamp burst at 5, which hits 10 and
    // 15 as well; it is free.
    std::vector<Reply> got = frames(13006, 13007);
    const Reply* reply = find(got, 13007);
    ASSERT_NE(reply, nullptr);
    Reply r = *reply;
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(1, u8(r)) << "the mark of 1 reaches box 1";
    ASSERT_EQ(1, u16(r)) << "one turn";
    // A turn carries two card lists: the cards hit, then those dealt in their places. The board
    // used up pool cards 1 to 16, so positions 5, 10 and 15 receive cards 17, 18 and 19, worth
    // 1700, 1800 and 1900.
    EXPECT_EQ((std::vector<Card>{{5, 2, 0, 0, 0}, {10, 1, 3, 0, 10}, {15, 1, 5, 0, 15}}), cards(r));
    EXPECT_EQ((std::vector<Card>{{5, 1, 4, 0, 1700}, {10, 1, 4, 0, 1800}, {15, 1, 4, 0, 1900}}), cards(r));
    EXPECT_EQ(0u, r.buffer.remaining());
    EXPECT_EQ(nullptr, find(got, 10112)) << "a free exploration takes no diamonds";
    const Reply* diamonds = find(got, 10111);
    ASSERT_NE(diamonds, nullptr);
    Reply d = *diamonds;
    EXPECT_EQ(310u, u32(d)) << "300 and the prize of 10";
    const Reply* badges = find(got, 10110);
    ASSERT_NE(badges, nullptr);
    Reply b = *badges;
    // This is the new total, not the gain: it includes the 15 from the card hit at position 15.
    EXPECT_EQ(85u, u32(b));

    // The board keeps the new cards.
    Reply again = call(13001, 13003);
    // Skips the phase, the free explorations, the box progress, the opened boxes' count and the
    // end time. Box 1 is reached but not opened, so that count is still 0 and no box numbers
    // follow it.
    u8(again), u8(again), u8(again), u16(again), u32(again);
    EXPECT_EQ((Card{5, 1, 4, 0, 1700}), cards(again)[4]);
}

TEST_F(DevServerTreasure, WonItemsJoinTheBagAfterTheAnswer) {
    frames(13006, 13007);  // the lamp burst at 5
    frames(13006, 13007);  // the double at 12
    // The third lands on two of item 20001, doubled: four join the bag after
    // the answer (this world's item tables stack nothing, so as a record of
    // their own beside Ivo's five).
    std::vector<Reply> got = frames(13006, 13007);
    const Reply* answer = find(got, 13007);
    const Reply* added = find(got, 10613);
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(added, nullptr);
    // Both pointers lead into `got`, so comparing them compares the order in which the frames
    // arrived.
    EXPECT_LT(answer, added) << "the items come after the answer that shows them";
    Reply a = *added;
    ASSERT_EQ(1, u16(a));
    EXPECT_GT(u64(a), 701u) << "a record of its own, beside Ivo's stack";
    EXPECT_EQ(20001, u16(a));
    u8(a), u8(a);
    // The card at position 3 gives 2 of the item and the double hit before it makes that 4.
    EXPECT_EQ(4, u16(a));
}

/// The item card at position 3 is trainer experience instead.
class DevServerTreasureExperience : public DevServerTreasure {
protected:
    // Static because it runs before the base class is constructed. `item` must match the text in
    // kPool character for character: if it is not found, replace() throws std::out_of_range.
    static std::string world() {
        std::string text = treasureWorld(R"(["ivo"])", 7200, 7200);
        const std::string item = R"({ "kind": 1, "type": 2, "value": 20001, "count": 2 })";
        text.replace(text.find(item), item.size(), R"({ "kind": 1, "type": 6, "value": 300 })");
        return text;
    }
    DevServerTreasureExperience() : DevServerTreasure(world()) {}
};

TEST_F(DevServerTreasureExperience, WonTrainerExperienceReachesTheRole) {
    frames(13006, 13007);
    // The first two explorations hit the lamp burst and the double. The double gives nothing
    // itself but acts on the next prize, here the experience card at position 3.
    EXPECT_EQ(nullptr, find(frames(13006, 13007), 10108)) << "no experience won yet";
    std::vector<Reply> got = frames(13006, 13007);
    const Reply* exp = find(got, 10108);
    ASSERT_NE(exp, nullptr);
    Reply e = *exp;
    // The push carries the role's total: 3400 + 2 * 300 = 4000.
    EXPECT_EQ(4000u, u64(e)) << "Ivo's 3400 and the doubled 300";
}

TEST_F(DevServerTreasure, PaidExplorationsTakeDiamondsAndTenCountWhatTheDiamondsPayFor) {
    call(13006, 13007);
    call(13006, 13007);  // the free ones
    std::vector<Reply> got = frames(13006, 13007);
    const Reply* spent = find(got, 10112);
    ASSERT_NE(spent, nullptr) << "the third exploration is paid";

    // 290 diamonds (300, the prize of 10, one paid) and 20 bonus: ten at 20 each.
    got = frames(13009, 13010);
    const Reply* ten = find(got, 13010);
    ASSERT_NE(ten, nullptr);
    Reply r = *ten;
    EXPECT_EQ(1, u8(r));
    u8(r);
    EXPECT_EQ(2, u8(r)) << "a mark of 13 reaches both boxes";
    uint16_t turns = u16(r);
    EXPECT_EQ(10, turns);
    // The hit and dealt lists of every turn must be consumed for the check that nothing remains to
    // mean anything.
    for (; turns > 0; --turns) cards(r), cards(r);
    EXPECT_EQ(0u, r.buffer.remaining());
}

class DevServerTreasureDear : public DevServerTreasure {
protected:
    // At 150 an exploration, the purse rather than the limit of ten sets the number of turns.
    DevServerTreasureDear() : DevServerTreasure(treasureWorld(R"(["ivo"])", 7200, 7200, 150)) {}
};

TEST_F(DevServerTreasureDear, TenExplorationsAreAsManyAsTheDiamondsPayForAndNoneIsShort) {
    Reply r = call(13009, 13010);
    EXPECT_EQ(1, u8(r));
    u8(r), u8(r);
    // Ivo's 300 and the bonus of 20 pay for two turns. The two free explorations are unused at
    // this point and do not add to the count.
    EXPECT_EQ(2, u16(r)) << "320 diamonds at 150";
    r = call(13009, 13010);
    // 320 - 2 * 150 + 10 = 30, less than one turn costs. A refusal is the result byte alone, with
    // no empty turn list after it.
    EXPECT_EQ(3, u8(r)) << "30 left (the first turn's prize of 10 and the bonus)";
    EXPECT_EQ(0u, r.buffer.remaining());
}

TEST_F(DevServerTreasure, BoxesOpenOnceTheirMarkIsReachedAndOnlyOnce) {
    Reply boxes = call(13020, 13021);
    ASSERT_EQ(2, u16(boxes));
    EXPECT_EQ(1, u8(boxes));
    EXPECT_EQ(1u, u32(boxes));
    EXPECT_EQ((std::vector<uint32_t>{50, 0, 0, 0, 0}), reward(boxes));

    auto open = [&](uint8_t box) {
        return call(13013, 13014, [box](SerBuffer& b) { b.WriteUINT8(box); });
    };
    Reply early = open(1);
    // Result 3 answers both a box whose mark is not reached and one already opened; the cases
    // below meet both.
    EXPECT_EQ(3, u8(early)) << "no mark yet";
    call(13006, 13007);
    Reply opened = open(1);
    EXPECT_EQ(1, u8(opened));
    // A successful opening returns the list of opened boxes: a count of 1 and then box 1.
    EXPECT_EQ(1, u16(opened));
    EXPECT_EQ(1, u8(opened));
    Reply twice = open(1);
    EXPECT_EQ(3, u8(twice));
    Reply second = open(2);
    EXPECT_EQ(3, u8(second)) << "box 2 needs 3";
}

TEST_F(DevServerTreasure, TheRankListPlacesTheRoleByItsMarkAndTheRewardWaitsForTheStop) {
    call(13006, 13007);
    call(13006, 13007);
    call(13006, 13007);  // a mark of 3: second, after Ash's 9
    Reply r = call(13016, 13017);
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(0, u8(r)) << "not taken";
    u8(r);
    EXPECT_EQ(2, u16(r));
    EXPECT_EQ(3u, u32(r));
    EXPECT_EQ("Ivo", devtest::readString(r.buffer));
    // The second place's 20 gold from `rank_rewards`. Ivo's mark of 3 falls between Ash's 9 and
    // Bay's 2, so he takes that place and Bay moves to third.
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 20, 0}), reward(r));
    ASSERT_EQ(3, u16(r));
    const char* names[] = {"Ash", "Ivo", "Bay"};
    for (int i = 0; i < 3; ++i) {
        u8(r);
        EXPECT_EQ(i + 1, u16(r));
        u32(r);
        EXPECT_EQ(names[i], devtest::readString(r.buffer));
        reward(r);
    }
    EXPECT_EQ(0u, r.buffer.remaining());
    Reply early = call(13018, 13019);
    EXPECT_EQ(2, u8(early)) << "not the reward time";
}

TEST_F(DevServerTreasure, ARefreshTakesCoinsAndDealsSixteenCards) {
    std::vector<Reply> got = frames(13011, 13012);
    const Reply* coins = find(got, 10109);
    ASSERT_NE(coins, nullptr);
    Reply c = *coins;
    // The coins left after paying the refresh price of 1000.
    EXPECT_EQ(4000u, u32(c));
    const Reply* reply = find(got, 13012);
    ASSERT_NE(reply, nullptr);
    Reply r = *reply;
    EXPECT_EQ(1, u8(r));
    const std::vector<Card> board = cards(r);
    ASSERT_EQ(16u, board.size());
    // The first board used 16 of the 20 cards, so positions 1 to 4 get cards 17 to 20 and position
    // 5 starts again at card 1, worth 100.
    EXPECT_EQ((Card{1, 1, 4, 0, 1700}), board[0]) << "the pool goes round";
    EXPECT_EQ((Card{5, 1, 4, 0, 100}), board[4]);
}

TEST_F(DevServerTreasure, TheActivityListIsFollowedByBothEventsAnnouncingThemselves) {
    std::vector<Reply> got = exchange(11901, 11902);
    // The announcements follow 11902, where the first exchange stops, so this request finds them
    // waiting. The firecracker announces itself with a 13102 too, and exchange() goes by id, so it
    // ends on that push; the real reply is then gathered with the probe. Hence at least three
    // frames: 13005, the pushed 13102 and the answered one.
    got = frames(13101, 13102);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(13005, got[0].id);
    Reply open = got[0];
    EXPECT_EQ(1, u8(open));
    EXPECT_EQ(13102, got[1].id);
}

TEST_F(DevServerTreasure, TheFirecrackerSetsOffAtTheTierPriceAndPushesTheServerCount) {
    Reply state = call(13101, 13102);
    EXPECT_EQ(1, u8(state));
    EXPECT_EQ("Bless", devtest::readString(state.buffer));
    EXPECT_EQ("bless more", devtest::readString(state.buffer));
    EXPECT_EQ("evt_icon_firecracker", devtest::readString(state.buffer));
    const uint32_t start = u32(state), rewardAt = u32(state), close = u32(state);
    EXPECT_LT(start, rewardAt);
    EXPECT_EQ(3600u, close - rewardAt);
    EXPECT_EQ(95u, u32(state));
    EXPECT_EQ(20, u8(state)) << "list price";
    EXPECT_EQ(20, u8(state)) << "below the first tier: no discount";
    EXPECT_EQ(0u, u32(state));
    u8(state);
    EXPECT_EQ(0, u8(state)) << "not the reward time";
    EXPECT_EQ(4, u16(state));
    EXPECT_EQ(2, u16(state));

    // A body of 2 asks for ten set-offs at once, as the counts in the reply show.
    std::vector<Reply> got = frames(13106, 13107, [](SerBuffer& b) { b.WriteUINT8(2); });
    const Reply* bless = find(got, 13107);
    ASSERT_NE(bless, nullptr);
    Reply r = *bless;
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(10u, u32(r));
    EXPECT_EQ(4, u16(r));
    EXPECT_EQ(0, u8(r));
    ASSERT_EQ(10, u16(r));
    // The draws are dealt in the order of the world's list: first 7 coins, then 3 badges.
    EXPECT_EQ((std::vector<uint32_t>{7, 0, 0, 0, 0}), reward(r));
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 3}), reward(r));
    const Reply* push = find(got, 13104);
    ASSERT_NE(push, nullptr);
    Reply p = *push;
    EXPECT_EQ(105u, u32(p));
    // The count went from 95 to 95 + 10 = 105, past the first tier, so the next price is 20 * 9 /
    // 10 = 18.
    EXPECT_EQ(18, u8(p)) << "nine tenths from 100";
    const Reply* spent = find(got, 10111);
    ASSERT_NE(spent, nullptr);
    Reply s = *spent;
    // The ten were charged at the price in force before they were counted, although they carried
    // the server past the tier: 300 - 10 * 20 = 100.
    EXPECT_EQ(100u, u32(s)) << "ten at 20 from 300, the bonus untouched";

    Reply ranks = call(13108, 13109);
    ASSERT_EQ(2, u16(ranks));
    EXPECT_EQ(1, u8(ranks));
    EXPECT_EQ("Ash", devtest::readString(ranks.buffer));
    EXPECT_EQ(40u, u32(ranks));
    ASSERT_EQ(1, u16(ranks));
    reward(ranks);
    EXPECT_EQ(2, u8(ranks));
    EXPECT_EQ("Ivo", devtest::readString(ranks.buffer));
    EXPECT_EQ(10u, u32(ranks));
    ASSERT_EQ(1, u16(ranks));
    // Ivo's 10 set-offs rank after Ash's 40, and the second rank reward is 6 coins.
    EXPECT_EQ((std::vector<uint32_t>{6, 0, 0, 0, 0}), reward(ranks));
    EXPECT_EQ(0u, ranks.buffer.remaining());

    Reply early = call(13111, 13112);
    EXPECT_EQ(2, u8(early)) << "not the reward time";
}

class DevServerTreasureRewardTime : public DevServerTreasure {
protected:
    // With both offsets 0 the events are in their reward period at login, so Ivo's mark and
    // set-offs stay 0 throughout.
    DevServerTreasureRewardTime() : DevServerTreasure(treasureWorld(R"(["ivo"])", 0, 0)) {}
};

TEST_F(DevServerTreasureRewardTime, AfterTheStopExploringIsRefusedAndTheRankRewardsAreTakenOnce) {
    Reply state = call(13001, 13003);
    EXPECT_EQ(3, u8(state)) << "the reward phase";
    EXPECT_EQ(4, result(13006, 13007)) << "not the time";
    EXPECT_EQ(4, result(13011, 13012));
    Reply taken = call(13018, 13019);
    EXPECT_EQ(1, u8(taken));
    EXPECT_EQ(3, u8(taken)) << "a mark of 0 after Ash and Bay";
    EXPECT_EQ((std::vector<uint32_t>{10, 0, 0, 0, 0}), reward(taken));
    // The two events number their refusals differently: a rank reward already taken is 5 here and
    // 4 for the firecracker below.
    EXPECT_EQ(5, result(13018, 13019));

    EXPECT_EQ(2, result(13106, 13107, [](SerBuffer& b) { b.WriteUINT8(1); }))
        << "no set-offs in the reward period";
    Reply fire = call(13111, 13112);
    EXPECT_EQ(1, u8(fire));
    EXPECT_EQ(1, u16(fire));
    // Even without a set-off Ivo is placed after Ash, the one other ranker, and gets the second
    // reward.
    EXPECT_EQ((std::vector<uint32_t>{6, 0, 0, 0, 0}), reward(fire));
    EXPECT_EQ(4, result(13111, 13112)) << "already taken";
}

class DevServerTreasureClosed : public DevServerTreasure {
protected:
    // Both events are present and running in this world; the empty account list alone shuts Ivo
    // out.
    DevServerTreasureClosed() : DevServerTreasure(treasureWorld("[]", 7200, 7200)) {}
};

TEST_F(DevServerTreasureClosed, AnAccountNotNamedFindsBothEventsClosed) {
    Reply state = call(13001, 13003);
    EXPECT_EQ(2, u8(state));
    EXPECT_EQ(2, result(13006, 13007));
    EXPECT_EQ(2, result(13009, 13010));
    Reply fire = call(13101, 13102);
    EXPECT_EQ(0, u8(fire));
    EXPECT_EQ(0u, fire.buffer.remaining());
    // frames() rather than exchange(), because an announcement would come after 11902 and be
    // missed otherwise.
    std::vector<Reply> got = frames(11901, 11902);
    EXPECT_EQ(nullptr, find(got, 13005)) << "nothing announced";
}

TEST_F(DevServerTreasure, MalformedRequestsAreLeftUnanswered) {
    struct Case {
        uint16_t id;
        std::vector<uint8_t> body;
    };
    // Requests that take no body carry stray bytes here; the others have a missing, surplus or
    // out-of-range one. Box numbers start at 1, and 6 is above the five boxes a house may have.
    for (const Case& c : std::vector<Case>{{13001, {1}}, {13006, {0}}, {13013, {}}, {13013, {6}}, {13013, {0}},
                                           {13013, {1, 1}}, {13106, {3}}, {13106, {}}, {13101, {1}}, {13111, {0, 0}}}) {
        // Sent without waiting, since call() would expect a reply and fail the test when none
        // came.
        client->send(c.id, [&](SerBuffer& b) {
            for (uint8_t byte : c.body) b.WriteUINT8(byte);
        });
        // The next answer is the probe's.
        std::vector<Reply> got = exchange(13020, 13021);
        // A reply to the malformed request would arrive ahead of the probe's, so a single frame
        // shows there was none. The probe being answered also shows that the connection is still
        // open.
        ASSERT_EQ(1u, got.size()) << c.id;
    }
}

TEST(TreasureWorld, RefusesBadEventData) {
    struct Case {
        const char* members;
        const char* fault;
    };
    // The smallest pool that fills a board, so that the box cases are not refused for want of
    // cards.
    const std::string pool16 = R"([{"kind":2},{"kind":2},{"kind":2},{"kind":2},{"kind":2},{"kind":2},{"kind":2},
      {"kind":2},{"kind":2},{"kind":2},{"kind":2},{"kind":2},{"kind":2},{"kind":2},{"kind":2},{"kind":2}])";
    // Pairs the members added to the world with a piece of the message they must cause.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("treasure_events": { "accounts": ["nobody"] })", "name accounts of the world"},
        {R"("treasure_events": { "accounts": [], "extra": 1 })", "unknown key \"extra\""},
        {R"("treasure_events": { "accounts": [], "treasure_house": { "pool": [ { "kind": 2 } ] } })",
         "at least 16 cards"},
        {R"("treasure_events": { "accounts": [], "treasure_house": { "pool": )" + pool16 +
             R"(, "boxes": [{"need":1},{"need":2},{"need":3},{"need":4},{"need":5},{"need":6}] } })",
         "at most five boxes"},
        {R"("treasure_events": { "accounts": [], "treasure_house": { "pool": )" + pool16 +
             R"(, "boxes": [{"need":5},{"need":2}] } })",
         "rising marks"},
        {R"("treasure_events": { "accounts": [], "treasure_house": { "pool": [ { "kind": 1, "type": 9 } ] } })",
         "\"type\" from 1 to 7"},
        {R"("treasure_events": { "accounts": [], "firecracker": { "name": "a", "icon": "b", "tiers": [
            { "count": 5, "discount": 0 } ], "draws": [ {} ] } })",
         "1 to 10 tenths"},
        {R"("treasure_events": { "accounts": [], "firecracker": { "name": "a", "icon": "b", "tiers": [] } })",
         "at least one of \"draws\""},
        {R"("treasure_events": { "accounts": [], "firecracker": { "name": "a", "icon": "b", "tiers": [],
            "draws": [ { "gems": 1 } ] } })",
         "unknown key \"gems\""},
    };
    for (const auto& [members, fault] : cases) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "world.json", world, errors)) << members;
        std::string all;
        for (const std::string& e : errors) all += e + "\n";
        // The fault may stand in any of the collected errors: the case with type 9, for one, also
        // has a pool of a single card.
        EXPECT_NE(all.find(fault), std::string::npos) << members << "\n" << all;
    }
}

TEST(TreasureWorld, TheSampleWorldOpensBothEventsForTheVeteran) {
    devserver::World world;
    std::vector<std::string> errors;
    // The message looks at errors[0] only when there is one, so a failure that reported nothing
    // does not read past the vector's end.
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors[0]);
    const devserver::TreasureEvents& events = world.treasureEvents;
    EXPECT_EQ(std::vector<std::string>{"veteran"}, events.accounts);
    ASSERT_TRUE(events.hasHouse);
    EXPECT_GE(events.house.pool.size(), 16u);
    // Index 4 is position 5, where the first exploration lands.
    EXPECT_EQ(2, events.house.pool[4].kind) << "the first exploration hits a lamp burst";
    EXPECT_EQ(5u, events.house.boxes.size());
    ASSERT_TRUE(events.hasFireCracker);
    EXPECT_EQ("evt_icon_firecracker", events.fireCracker.icon);
    EXPECT_FALSE(events.fireCracker.tiers.empty());
}

}  // namespace
