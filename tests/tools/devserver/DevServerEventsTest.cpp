/*
 * Checks the daily worship sign-in, the level race and the gift-money rebate of the development
 * server, from world text to the messages a player receives. Helpers build the world, fixtures log
 * in on it, and the replies are decoded into small structs that are compared whole. What is paid
 * is pushed before the reply that confirms it, so many tests check the order of frame ids first.
 * Claims last for the rest of a test, which makes the order of its requests part of the check. The
 * data tests pass faulty worlds straight to parseWorld.
 */
#include "DevServer.h"
#include "EventsService.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using devtest::Reply;

// days is the count of sign-ins ivo starts with, before today's. extra is placed in front of
// "social", so it must end with a comma if it is not empty.
std::string worshipWorld(int days, const std::string& extra = "") {
    return devtest::worldWith(extra + R"(  "social": { "emperor": "Ivo" },
  "activities": { "worship": {
    "sign_rewards": [ { "type": 1, "amount": 500 }, { "type": 6, "id": 1001, "number": 2 } ],
    "box_rewards": [ { "type": 2, "amount": 50 } ],
    "days": [ { "account": "ivo", "days": )" + std::to_string(days) + " } ] } }");
}

/// The ids of `frames`, in order.
std::vector<uint16_t> ids(const std::vector<Reply>& frames) {
    std::vector<uint16_t> out;
    for (const Reply& f : frames) out.push_back(f.id);
    return out;
}

struct SignState {
    // The members stand in the order of the 11946 reply, and the tests fill them by position, so
    // changing their order changes the expected values.
    int signedToday, days, boxTaken, emperor;
    std::string name;
    bool operator==(const SignState& o) const {
        return std::tie(signedToday, days, boxTaken, emperor, name) ==
               std::tie(o.signedToday, o.days, o.boxTaken, o.emperor, o.name);
    }
};

class DevServerWorship : public devtest::LoggedInGame {
protected:
    // The world can be chosen by a day count or by a whole text; the fixtures below use one or the
    // other.
    explicit DevServerWorship(int days = 2) : LoggedInGame(worshipWorld(days)) {}
    explicit DevServerWorship(const std::string& world) : LoggedInGame(world) {}

    SignState state() {
        Reply r = call(11945, 11946);
        SignState s;
        s.signedToday = u8(r);
        s.days = u8(r);
        s.boxTaken = u8(r);
        s.emperor = u8(r);
        s.name = devtest::readString(r.buffer);
        return s;
    }
    /// The result and the {type, value} entries of 11948 or 11950.
    std::pair<int, std::vector<std::pair<int, uint32_t>>> rewards(uint16_t id, uint16_t replyId) {
        Reply r = call(id, replyId);
        const int result = u8(r);
        std::vector<std::pair<int, uint32_t>> entries;
        // Only result 1 is followed by entries. For a refusal the list stays empty and the rest of
        // the reply is not read.
        if (result != 1) return {result, entries};
        for (uint16_t n = u16(r); n > 0; --n) {
            // The type is read in a statement of its own because the order in which function
            // arguments are evaluated is not fixed. Reading both inside emplace_back could swap
            // the fields.
            const int type = u8(r);
            // Four bytes between type and value are stepped over without a check.
            u32(r);
            entries.emplace_back(type, u32(r));
        }
        EXPECT_EQ(0u, r.buffer.remaining());
        return {result, entries};
    }
};

class DevServerWorshipFourDays : public DevServerWorship {
protected:
    // Four earlier days, so that one sign-in reaches the five the box asks for.
    DevServerWorshipFourDays() : DevServerWorship(4) {}
};

TEST_F(DevServerWorship, TheDaysSignInOnceAndTheBoxWaitsForFiveDays) {
    EXPECT_EQ(state(), (SignState{0, 2, 0, 1, "Ivo"}));
    // Code 3 means too few days; a box already taken gives 2 instead.
    EXPECT_EQ(rewards(11947, 11948).first, 3) << "the box before five days";

    const auto signedUp = rewards(11949, 11950);
    EXPECT_EQ(signedUp.first, 1);
    // Coins carry their plain amount. An item packs its id into the upper 16 bits and its number
    // into the lower: 1001 x 65536 + 2 = 65601538.
    EXPECT_EQ(signedUp.second, (std::vector<std::pair<int, uint32_t>>{{1, 500}, {6, (1001u << 16) | 2}}));
    EXPECT_EQ(state(), (SignState{1, 3, 0, 1, "Ivo"}));
    EXPECT_EQ(rewards(11949, 11950).first, 2) << "a second sign-in the same day";
    // The refused second sign-in must leave the count at 3.
    EXPECT_EQ(state(), (SignState{1, 3, 0, 1, "Ivo"}));
}

TEST_F(DevServerWorship, TheSignInsCoinsAndItemsReachThePurseAndTheBagBeforeTheNotice) {
    const std::vector<Reply> frames = exchange(11949, 11950);
    ASSERT_EQ(ids(frames), (std::vector<uint16_t>{10109, 10613, 11950}));
    // Reading moves a reply's position and frames is const, so the tests read from copies.
    Reply coin = frames[0], item = frames[1];
    EXPECT_EQ(u32(coin), 5000u + 500);
    EXPECT_EQ(u16(item), 1);
    EXPECT_EQ(u64(item), 703u) << "the next unique id after the worn sword's";
    EXPECT_EQ(u16(item), 1001);
    u8(item);
    u8(item);
    // Without item tables the two swords arrive as a single record with a count of 2.
    // DevServerWorshipTables shows the other case.
    EXPECT_EQ(u16(item), 2);
    // Signed again the same day: nothing more is paid.
    EXPECT_EQ(ids(exchange(11949, 11950)), std::vector<uint16_t>{11950});
}

/// The worship world with the client's item tables, by which the sword
/// (1001) is a piece that does not stack.
class DevServerWorshipTables : public DevServerWorship {
protected:
    DevServerWorshipTables() : DevServerWorship(worshipTablesWorld()) {}
    // Static because it runs to supply the base constructor's argument, when the object does not
    // exist yet.
    static std::string worshipTablesWorld() {
        const std::string world = DEVSERVER_WORLD;
        const std::string tables = world.substr(0, world.rfind('/')) + "/../xml";
        // This becomes worshipWorld's extra text, hence the comma after the closing brace.
        return worshipWorld(2, R"(  "item_growth": { "tables": ")" + tables + R"(",
    "treasure_exp": [50, 120, 250, 450, 700, 1000, 1400, 1900, 2500, 3200],
    "treasure_exp5": [100, 240, 500, 900, 1400, 2000, 2800, 3800, 5000, 6400] },
)");
    }
};

TEST_F(DevServerWorshipTables, TwoSwordsComeAsTwoRecordsOfOne) {
    const std::vector<Reply> frames = exchange(11949, 11950);
    ASSERT_EQ(ids(frames), (std::vector<uint16_t>{10109, 10613, 11950}));
    Reply item = frames[1];
    ASSERT_EQ(u16(item), 2);
    // Each record takes the next unique id, so two swords use up 703 and 704.
    for (uint64_t uid : {703u, 704u}) {
        EXPECT_EQ(u64(item), uid);
        EXPECT_EQ(u16(item), 1001);
        u8(item);
        u8(item);
        EXPECT_EQ(u16(item), 1) << "one sword a record";
        // The last two fields are not checked but must be consumed, or the second pass would start
        // inside the first record.
        u32(item);
        u16(item);
    }
    EXPECT_EQ(item.buffer.remaining(), 0u);
}

TEST_F(DevServerWorshipFourDays, TheBoxsDiamondsReachThePurse) {
    // Today's sign-in is the fifth day. Without it the box would be refused and no diamonds
    // pushed.
    ASSERT_EQ(rewards(11949, 11950).first, 1);
    const std::vector<Reply> frames = exchange(11947, 11948);
    // The box holds diamonds alone, so a single purse push, 10111, precedes the reply.
    ASSERT_EQ(ids(frames), (std::vector<uint16_t>{10111, 11948}));
    Reply gold = frames[0];
    EXPECT_EQ(u32(gold), 300u + 50);
}

TEST_F(DevServerWorshipFourDays, TheFifthDayOpensTheBoxOnce) {
    EXPECT_EQ(rewards(11949, 11950).first, 1);
    const auto box = rewards(11947, 11948);
    EXPECT_EQ(box.first, 1);
    EXPECT_EQ(box.second, (std::vector<std::pair<int, uint32_t>>{{2, 50}}));
    // Opening the box sets its flag and leaves the five days standing.
    EXPECT_EQ(state(), (SignState{1, 5, 1, 1, "Ivo"}));
    EXPECT_EQ(rewards(11947, 11948).first, 2) << "the box a second time";
}

TEST(DevServerWorshipData, MalformedWorshipDataIsRefused) {
    // In turn: an unknown reward type, an item reward with an amount in place of id and number,
    // more than five days, an unknown member, and a list where an object belongs.
    const char* bad[] = {
        R"("activities": { "worship": { "sign_rewards": [ { "type": 9, "amount": 1 } ] } })",
        R"("activities": { "worship": { "sign_rewards": [ { "type": 6, "amount": 1 } ] } })",
        R"("activities": { "worship": { "days": [ { "account": "ivo", "days": 6 } ] } })",
        R"("activities": { "worship": { "box": [] } })",
        R"("activities": { "worship": [] })",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "world.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

// --- The level race and the gift-money rebate ---

std::string eventsWorld(const std::string& giftStart = "-60") {
    // The rebate's start is passed as text and spliced in as a number of seconds: "-60" opened a
    // minute ago, "60" opens in a minute. Prizes go by place, the first to rank 1 and the second
    // to rank 2. A line pays ratio percent of its amount.
    return devtest::worldWith(R"(  "social": { "emperor": "Ivo" },
  "events": [ { "account": "ivo",
    "level_race": { "stop_after": 600, "end_after": 1200,
      "rivals": [ { "name": "Tam", "exp": 9000 }, { "name": "", "exp": 3400 }, { "name": "Oda", "exp": 100 } ],
      "prizes": [ { "amounts": [7, 0, 0, 0, 9], "items": [ { "type": 20001, "count": 3 } ] },
                  { "generals": [ { "type": 1001, "rank": 2, "level": 4 } ] } ] },
    "gift_money": { "name": "Rebate", "description": "Back", "icon": "evt_icon_recharge",
      "start_after": )" + giftStart + R"(, "close_after": 900,
      "activities": [
        { "id": 4, "name": "Top-up", "status": 3, "lines": [ { "type": 1, "ratio": 15, "amount": 1000 },
          { "type": 2, "ratio": 255, "amount": 4294967295 }, { "type": 3, "ratio": 50, "amount": 30 } ] },
        { "id": 6, "name": "Spend", "status": 1, "lines": [ { "type": 3, "ratio": 20, "amount": 500 } ] } ] } } ])");
}

struct RaceUnit {
    // The nested lists are flattened, four numbers an item and three a general, so a whole ranking
    // can be compared in one EXPECT_EQ.
    uint64_t exp;
    int rank;
    std::string name;
    std::vector<uint32_t> amounts;
    std::vector<uint32_t> items;     // id, level, rank, count per item
    std::vector<uint32_t> generals;  // rank, level, id per general
    bool operator==(const RaceUnit& o) const {
        return std::tie(exp, rank, name, amounts, items, generals) ==
               std::tie(o.exp, o.rank, o.name, o.amounts, o.items, o.generals);
    }
};

struct Rebate {
    int id;
    std::string name;
    int status;
    // Three numbers a line, run together: lines (1, 15, 1000) and (2, 255, 9) would be kept as six
    // values.
    std::vector<uint32_t> lines;  // type, ratio, amount per line
    bool operator==(const Rebate& o) const {
        return std::tie(id, name, status, lines) == std::tie(o.id, o.name, o.status, o.lines);
    }
};

class DevServerEventsScreen : public devtest::LoggedInGame {
protected:
    DevServerEventsScreen() : LoggedInGame(eventsWorld()) {}
    explicit DevServerEventsScreen(const std::string& world) : LoggedInGame(world) {}

    static std::vector<RaceUnit> units(Reply& r) {
        std::vector<RaceUnit> out;
        for (uint16_t n = u16(r); n > 0; --n) {
            // Braces evaluate their entries from left to right, so exp, rank and name are read in
            // message order. Parentheses would not promise that.
            RaceUnit u{u64(r), u8(r), devtest::readString(r.buffer), {}, {}, {}};
            // The five amounts have no count in front of them; a place without a prize still sends
            // five zeros.
            for (int i = 0; i < 5; ++i) u.amounts.push_back(u32(r));
            for (uint16_t k = u16(r); k > 0; --k) u.items.insert(u.items.end(), {u16(r), u8(r), u8(r), u16(r)});
            // A general is sent as rank, level, id, unlike the order in the world text: type 1001,
            // rank 2, level 4 arrives as 2, 4, 1001.
            for (uint16_t k = u16(r); k > 0; --k) u.generals.insert(u.generals.end(), {u16(r), u16(r), u16(r)});
            out.push_back(u);
        }
        EXPECT_EQ(0u, r.buffer.remaining());
        return out;
    }
    /// The event's status and its activities from an 11952.
    static std::pair<int, std::vector<Rebate>> rebates(Reply& r) {
        const int status = u8(r);
        EXPECT_EQ("Rebate", devtest::readString(r.buffer));
        EXPECT_EQ("Back", devtest::readString(r.buffer));
        EXPECT_EQ("evt_icon_recharge", devtest::readString(r.buffer));
        // The times depend on when the server started, so they are skipped. The comma operator
        // keeps the two reads in order.
        u32(r), u32(r);  // start, close
        std::vector<Rebate> out;
        for (uint16_t n = u16(r); n > 0; --n) {
            Rebate a{u8(r), devtest::readString(r.buffer), u8(r), {}};
            // Three more 32-bit fields of the activity are passed over to reach its lines.
            u32(r), u32(r), u32(r);
            for (uint16_t m = u16(r); m > 0; --m) a.lines.insert(a.lines.end(), {u8(r), u8(r), u32(r)});
            out.push_back(a);
        }
        EXPECT_EQ(0u, r.buffer.remaining());
        return {status, out};
    }
    /// The frames that follow a reply (pushes sent after it), up to `count`.
    std::vector<Reply> following(size_t count) {
        // If receive fails, fewer frames than asked for come back, and callers see that by
        // comparing the ids.
        std::vector<Reply> out;
        Reply r;
        while (out.size() < count && client->receive(r)) out.push_back(std::move(r));
        return out;
    }
    /// The result of collecting activity `id`.
    int collect(uint8_t id) {
        Reply r = call(11955, 11956, [&](SerBuffer& b) { b.WriteUINT8(id); });
        return u8(r);
    }
};

// Ivo's 3400 experience ties with the unnamed rival and he is placed behind him, so the second
// prize goes to the rival and Ivo gets nothing.
const std::vector<RaceUnit> kStanding = {
    {9000, 1, "Tam", {7, 0, 0, 0, 9}, {20001, 0, 0, 3}, {}},
    {3400, 2, "", {0, 0, 0, 0, 0}, {}, {2, 4, 1001}},
    {3400, 3, "Ivo", {0, 0, 0, 0, 0}, {}, {}},
    {100, 4, "Oda", {0, 0, 0, 0, 0}, {}, {}},
};

// 4294967295 is the largest 32-bit amount, chosen in the world so that its 255 percent overflows
// 32 bits.
const std::vector<Rebate> kListed = {
    {4, "Top-up", 3, {1, 15, 1000, 2, 255, 4294967295u, 3, 50, 30}},
    {6, "Spend", 1, {3, 20, 500}},
};

TEST_F(DevServerEventsScreen, TheActivityListCarriesTheLevelRaceAndTheRebateEventAndTheRefreshRanksTheRole) {
    const std::vector<Reply> frames = exchange(11901, 11902);
    // Both event pushes come before the answer to the list request, the race ahead of the rebate.
    ASSERT_EQ(ids(frames), (std::vector<uint16_t>{11960, 11952, 11902}));
    Reply push = frames[0];
    const uint32_t stop = u32(push), end = u32(push);
    // Only the gap is fixed: end_after 1200 less stop_after 600.
    EXPECT_EQ(end - stop, 600u);
    EXPECT_EQ(units(push), kStanding) << "the role ranks by its experience, after a rival of equal experience";
    Reply gift = frames[1];
    EXPECT_EQ(rebates(gift), std::make_pair(1, kListed));

    // An 11963 starts with the ranking itself, without the two times that lead an 11960.
    Reply refresh = call(11962, 11963);
    EXPECT_EQ(units(refresh), kStanding);
    // A refresh with a body is refused with an empty ranking.
    Reply refused = call(11962, 11963, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(units(refused), std::vector<RaceUnit>{});
}

TEST_F(DevServerEventsScreen, ACollectPaysTheRebatesOnceAndHasTheClientAskAgain) {
    const std::vector<Reply> collect = exchange(11955, 11956, [](SerBuffer& b) { b.WriteUINT8(4); });
    // The purse pushes go by message id: coins, badges, diamonds. The reply below lists coins,
    // diamonds, badges, which is the order of line types 1, 2, 3.
    ASSERT_EQ(ids(collect), (std::vector<uint16_t>{10109, 10110, 10111, 11956}));
    Reply coin = collect[0], badges = collect[1], gold = collect[2], reply = collect[3];
    // 15 percent of 1000 is 150 coins; the badges get 50 percent of 30, which is 15.
    EXPECT_EQ(u32(coin), 5000u + 150);
    EXPECT_EQ(u32(badges), 70u + 15);
    // The rebate alone passes the 32-bit limit, so the 300 diamonds already held do not show in
    // the total.
    EXPECT_EQ(u32(gold), 0xFFFFFFFFu) << "a rebate above 32 bits is held at the most the role can have";
    EXPECT_EQ(u8(reply), 1);
    EXPECT_EQ(u16(reply), 1);
    EXPECT_EQ(u32(reply), 150u);
    EXPECT_EQ(u32(reply), 0xFFFFFFFFu);
    EXPECT_EQ(u32(reply), 15u);
    // 11958 is sent after the reply, where exchange has already stopped, so it has to be received
    // separately.
    std::vector<Reply> after = following(1);
    ASSERT_EQ(ids(after), std::vector<uint16_t>{11958}) << "the client is told to ask again";
    EXPECT_EQ(after[0].buffer.remaining(), 0u);

    Reply again = call(11951, 11952);
    std::vector<Rebate> claimed = kListed;
    // Collecting moves activity 4 from status 3 to 4; activity 6 is untouched.
    claimed[0].status = 4;
    EXPECT_EQ(rebates(again), std::make_pair(1, claimed));
}

TEST_F(DevServerEventsScreen, CollectsThatCannotBePaidAreRefused) {
    // Activity 4 is the one that can be paid, so {4, 0} fails by its length alone. The refusals
    // share the code 0, with nothing after it.
    const std::vector<std::vector<uint8_t>> bodies = {
        {},         // no id
        {4, 0},     // a byte too many
        {6},        // still running
        {9},        // no such activity
    };
    for (const auto& body : bodies) {
        Reply r = call(11955, 11956, [&](SerBuffer& b) {
            for (uint8_t byte : body) b.WriteUINT8(byte);
        });
        EXPECT_EQ(u8(r), 0) << body.size();
        EXPECT_EQ(r.buffer.remaining(), 0u);
    }
    // Activity 4 can still be collected after the refusals, which shows that the overlong request
    // for it did not use it up.
    EXPECT_EQ(collect(4), 1);
    EXPECT_EQ(collect(4), 0) << "a second collect of the same activity";
}

class DevServerEventsNotStarted : public DevServerEventsScreen {
protected:
    DevServerEventsNotStarted() : DevServerEventsScreen(eventsWorld("60")) {}
};

TEST_F(DevServerEventsNotStarted, ARebateEventNotYetOpenIsNotPushedAndRefusesCollects) {
    // The race is pushed as usual; 11952 alone is left out while the rebate has not opened.
    EXPECT_EQ(ids(exchange(11901, 11902)), (std::vector<uint16_t>{11960, 11902}));
    Reply r = call(11951, 11952);
    // Asked for directly, the event is still described, but with status 0 instead of 1.
    EXPECT_EQ(rebates(r).first, 0);
    EXPECT_EQ(collect(4), 0);
}

TEST(DevServerEventsData, MalformedEventsAreRefused) {
    // The first four rows break the list itself: not a list, an unknown account, an account given
    // twice, an unknown member. Next come the race's faults: an end before the stop, a rival
    // without experience, six amounts where a place has five. The rest concern the rebate: no
    // name, status 6, a repeated activity id, line type 4, and a ratio of 256, one above the 255
    // that eventsWorld uses.
    const char* bad[] = {
        R"("events": { "account": "ivo" })",
        R"("events": [ { "account": "nobody" } ])",
        R"("events": [ { "account": "ivo" }, { "account": "ivo" } ])",
        R"("events": [ { "account": "ivo", "extra": 1 } ])",
        R"("events": [ { "account": "ivo", "level_race": { "stop_after": 10, "end_after": 5 } } ])",
        R"("events": [ { "account": "ivo", "level_race": { "rivals": [ { "name": "A" } ] } } ])",
        R"("events": [ { "account": "ivo", "level_race": { "prizes": [ { "amounts": [1, 2, 3, 4, 5, 6] } ] } } ])",
        R"("events": [ { "account": "ivo", "gift_money": { "icon": "x" } } ])",
        R"("events": [ { "account": "ivo", "gift_money": { "name": "G", "icon": "x",
            "activities": [ { "id": 1, "name": "a", "status": 6 } ] } } ])",
        R"("events": [ { "account": "ivo", "gift_money": { "name": "G", "icon": "x",
            "activities": [ { "id": 1, "name": "a" }, { "id": 1, "name": "b" } ] } } ])",
        R"("events": [ { "account": "ivo", "gift_money": { "name": "G", "icon": "x",
            "activities": [ { "id": 1, "name": "a", "lines": [ { "type": 4, "ratio": 1, "amount": 1 } ] } ] } } ])",
        R"("events": [ { "account": "ivo", "gift_money": { "name": "G", "icon": "x",
            "activities": [ { "id": 1, "name": "a", "lines": [ { "type": 1, "ratio": 256, "amount": 1 } ] } ] } } ])",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> errors;
        // The row itself is the failure message, since the loop would not otherwise show which
        // world was accepted.
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "world.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

}  // namespace
