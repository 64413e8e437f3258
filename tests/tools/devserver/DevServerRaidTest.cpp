/*
 * Plays raids against a dev server through a logged-in game client and compares the bytes it
 * answers with the numbers set in the test world. A fixture builds that world as JSON text with a
 * tower and a lab raid, and the tests then send request ids and pick replies out of the frames
 * that come back. Every read moves a reply's position on, so the reads must follow the order of
 * the fields on the wire. State carries over between the requests of one test: a fight lowers the
 * boss's HP, starts the wait to revive and adds to the role's totals. The last tests need no
 * client: they add up recorded fight bytes and feed faulty raid settings to the world parser.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

using devtest::Reply;

// Cuts the world file's name off at its last slash and steps to the sibling directory:
// "a/worlds/w.json" gives "a/worlds/../records/". DEVSERVER_WORLD must therefore hold a slash.
std::string recordsDir() {
    const std::string world = DEVSERVER_WORLD;
    return world.substr(0, world.rfind('/')) + "/../records/";
}

/// The tower raid open since 10 s (revive after 30 s, 10 % per inspiration
/// step, two attackers), the lab raid opening in an hour with a last report.
std::string raidWorld(const std::string& fight = recordsDir() + "raid_tower_11232.hex") {
    // The fight path is pasted into the JSON text as it is, so it must hold no character that JSON
    // would need escaped.
    return devtest::worldWith(R"(  "raids": {
    "tower": { "begin_after": -10, "length": 600, "hp": 1000000, "level": 35, "boss_type": 90, "revive_after": 30,
               "fight_damage": 20000, "coins": 150, "badges": 12, "attackers": [ "Nerra", "Tobin" ],
               "attacker_damage": 700, "fight": ")" + fight + R"(" },
    "lab": { "begin_after": 3600, "hp": 2000000, "level": 20, "fight": ")" + fight + R"(",
             "last_report": { "id": 9, "level": 19, "seconds": 1234, "hp": 1800000,
                              "ranking": [ { "name": "Nerra", "harm": 900000 }, { "name": "Tobin", "harm": 5000000000 } ],
                              "lucky": [ "Ivo" ] } }
  })");
}

class DevServerRaid : public devtest::LoggedInGame {
protected:
    DevServerRaid() : LoggedInGame(raidWorld()) {}

    /// The last 12 bytes of an 11232 body: reborn time, coins, badges.
    static std::vector<uint32_t> fightTail(Reply& r) {
        const auto& data = r.buffer.m_vecData;
        // Jumps over the fight record in between, whatever its length. The body must hold at least
        // 12 bytes, or the unsigned subtraction wraps.
        r.buffer.m_nReadPos = static_cast<uint32_t>(data.size() - 12);
        // A braced list evaluates its elements from left to right, which keeps the three reads in
        // wire order; as plain function arguments their order would be unspecified.
        return {u32(r), u32(r), u32(r)};
    }
    static std::function<void(SerBuffer&)> u8Body(uint8_t v) {
        // The value is captured by copy because the writer runs after this function has returned.
        return [v](SerBuffer& b) { b.WriteUINT8(v); };
    }
    static std::function<void(SerBuffer&)> u32Body(uint32_t v) {
        return [v](SerBuffer& b) { b.WriteUINT32(v); };
    }
};

TEST_F(DevServerRaid, AnOpenRaidAnswersItsStateAndAClosedOneOnlyItsOpening) {
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    Reply begin = call(11250, 11251);
    const uint32_t towerBegin = u32(begin);
    // The window of 9 to 12 seconds around the configured 10 leaves room for the fixture's set-up
    // and for times cut to whole seconds.
    EXPECT_LE(towerBegin, now - 9);
    EXPECT_GE(towerBegin, now - 12);

    std::vector<Reply> frames = exchange(11201, 11203);
    ASSERT_GE(frames.size(), 2u);
    // The awaited 11203 is the last frame and 11202 comes directly before it. The size check above
    // keeps this index from wrapping.
    Reply& state = frames[frames.size() - 2];
    ASSERT_EQ(11202, state.id);
    EXPECT_EQ(1, u8(state));
    EXPECT_EQ(1000000u, u64(state));
    EXPECT_EQ(35, u16(state));
    EXPECT_EQ(0, u8(state));
    EXPECT_EQ(0, u16(state));
    EXPECT_EQ(0, u8(state));
    // The opening time must be the one 11251 gave, so both replies have to draw on the same value.
    EXPECT_EQ(towerBegin, u32(state));
    Reply& progress = frames.back();
    // Only an upper bound, so that the check holds even if the other attackers have already
    // struck.
    EXPECT_LE(u64(progress), 1000000u);
    EXPECT_EQ(0u, u64(progress)) << "no damage yet";
    EXPECT_EQ(0u, u32(progress));
    EXPECT_EQ(0u, u32(progress)) << "may fight";

    // The lab's ids lie 1200 above the tower's: 11201 becomes 12401, and 11231 becomes 12431.
    Reply lab = call(12401, 12402);
    EXPECT_EQ(0, u8(lab)) << "the lab raid opens in an hour";
    EXPECT_EQ(2000000u, u64(lab));
    Reply labFight = call(12431, 12432);
    EXPECT_EQ(4, u8(labFight)) << "no fight before the opening";
    // No 12403 follows a closed raid: the next reply is the one asked for.
    std::vector<Reply> next = exchange(12450, 12451);
    // The exchange gathers the frames up to 12451, so a 12403 sent late for the closed raid would
    // turn up here.
    for (const Reply& r : next) EXPECT_NE(12403, r.id);
    // The opening was set 3600 seconds ahead before this test read the clock; the second less
    // allows for the time between.
    EXPECT_GE(u32(next.back()), now + 3599);
}

/// The raid fight of a role with a line-up: every general of it, at its
/// position, strikes the one boss (the raid's own kind, at the HP the raid
/// had out of its whole HP), for the fight's damage between them, and falls
/// to it.
class DevServerRaidLineup : public devtest::LoggedInGame {
protected:
    DevServerRaidLineup() : LoggedInGame(devtest::withIvoLineup(raidWorld())) {}
};

TEST_F(DevServerRaidLineup, TheLineupStrikesTheBossAndFalls) {
    Reply fight = call(11231, 11232);
    ASSERT_EQ(1, u8(fight));
    u16(fight);  // skipped
    // Reads on from the current position, so the result byte and the skipped field must be taken
    // first.
    const devtest::FightBody body = devtest::readFightBody(fight);
    const std::vector<devtest::FightSeat>& seats = body.seats;
    ASSERT_EQ(3u, seats.size());
    devtest::expectIvoLineup(seats);
    EXPECT_EQ(-1, seats[2].position);
    EXPECT_EQ(90, seats[2].type) << "the raid's boss, not a general of the record";
    EXPECT_EQ(0, seats[2].rank);
    EXPECT_EQ(1000000u, seats[2].hp) << "the boss as the raid had it";
    EXPECT_EQ(1000000u, seats[2].maxHp);
    // A row's hp is a signed change, negative for a loss. Subtracting it turns losses into a
    // positive sum: rows of -12000 and -8000, for instance, make 20000.
    int64_t bossDamage = 0;
    for (const devtest::FightRow& row : body.rows)
        if (row.position == -1) bossDamage -= row.hp;
    EXPECT_EQ(0, body.result) << "the boss stands";
    EXPECT_EQ(20000, bossDamage) << "the raid's fight damage";
    EXPECT_EQ((std::vector<int>{1, 3}), body.fallen());
    // The parsed body must end exactly where the three closing 32-bit values begin; a wrong field
    // width in the reader would show up here.
    EXPECT_EQ(12u, fight.buffer.remaining()) << "reborn time, coins and badges";

    // Without the revive the next fight would be refused, because the first one started the
    // 30-second wait.
    Reply revive = call(11241, 11242);
    ASSERT_EQ(1, u8(revive)) << "revived";
    Reply second = call(11231, 11232);
    ASSERT_EQ(1, u8(second));
    u16(second);
    const devtest::FightBody next = devtest::readFightBody(second);
    ASSERT_EQ(3u, next.seats.size());
    // 1000000 less the first fight's 20000. The seat's HP follows the raid while its maximum stays
    // as configured.
    EXPECT_EQ(980000u, next.seats[2].hp) << "the boss stands at what the first fight left";
    EXPECT_EQ(1000000u, next.seats[2].maxHp) << "out of its whole HP";
}

TEST_F(DevServerRaid, AFightTakesHpAndTheNextWaitsForTheReviveOrItsPurchase) {
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    Reply fight = call(11231, 11232);
    EXPECT_EQ(1, u8(fight));
    const std::vector<uint32_t> tail = fightTail(fight);
    EXPECT_GE(tail[0], now + 30);
    // The wait is 30 seconds; two more are allowed for time passing between reading the clock and
    // the fight.
    EXPECT_LE(tail[0], now + 32);
    EXPECT_EQ(150u, tail[1]);
    EXPECT_EQ(12u, tail[2]);
    // Sent well within the 30 seconds, so it must be refused. Buying the revive below ends the
    // wait at once.
    Reply waiting = call(11231, 11232);
    EXPECT_EQ(2, u8(waiting)) << "waiting to revive";
    Reply revive = call(11241, 11242);
    EXPECT_EQ(1, u8(revive));
    Reply again = call(11231, 11232);
    EXPECT_EQ(1, u8(again));

    Reply ranking = call(11216, 11218);
    const uint16_t rows = u16(ranking);
    bool found = false;
    for (uint16_t i = 0; i < rows; ++i) {
        const std::string name = devtest::readString(ranking.buffer);
        // Name and harm are read for each row, matching or not, since skipping either would shift
        // the rows that follow.
        const uint64_t harm = u64(ranking);
        if (name == "Ivo") found = harm == 40000;
    }
    EXPECT_TRUE(found) << "two fights of 20000";
    std::vector<Reply> frames = exchange(11201, 11203);
    Reply& progress = frames.back();
    // At most 960000, as hits by the other attackers may lower it further; the player's own damage
    // on the next line is exact.
    EXPECT_LE(u64(progress), 1000000u - 40000);
    EXPECT_EQ(40000u, u64(progress));
    EXPECT_EQ(1u, u32(progress)) << "the only damage so far is the player's";
}

TEST_F(DevServerRaid, EachFightPaysTheRoleTheCoinsAndBadgesItsResultShows) {
    // Ivo starts with 5000 coins and 70 badges; each fight of the raid pays
    // 150 and 12. A fight refused while he waits to revive pays nothing.
    const struct {
        bool reviveFirst;
        uint8_t result;
        uint32_t coins;
        uint32_t badges;
    } fights[] = {{false, 1, 5150, 82}, {false, 2, 5150, 82}, {true, 1, 5300, 94}};
    // The rows build on each other and must run in this order: 5000 + 150 = 5150 coins, then a
    // refusal, then 5150 + 150 = 5300 after a revive. Badges go 70, 82, 82, 94.
    for (const auto& f : fights) {
        if (f.reviveFirst) {
            Reply revive = call(11241, 11242);
            ASSERT_EQ(1, u8(revive));
        }
        std::vector<Reply> frames = exchange(11231, 11232);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(f.result, u8(frames.back()));
        std::vector<uint32_t> coins;
        std::vector<uint32_t> badges;
        for (Reply& r : frames) {
            // These frames carry the new total, not the gain. Gathering them in lists also proves
            // that a paid fight sends exactly one of each.
            if (r.id == 10109) coins.push_back(u32(r));
            if (r.id == 10110) badges.push_back(u32(r));
        }
        const std::vector<uint32_t> none;
        // A refused fight must send no total at all, so its row's coins and badges are not
        // compared.
        EXPECT_EQ(f.result == 1 ? std::vector<uint32_t>{f.coins} : none, coins) << "before the answer";
        EXPECT_EQ(f.result == 1 ? std::vector<uint32_t>{f.badges} : none, badges) << "before the answer";
    }
}

TEST_F(DevServerRaid, OneInspirationARaidAndMalformedRequestsAreLeftUnanswered) {
    std::vector<Reply> first = exchange(11205, 11224, u8Body(2));
    ASSERT_GE(first.size(), 2u);
    Reply& done = first[first.size() - 2];
    ASSERT_EQ(11206, done.id);
    // The reply repeats the requested kind and then gives the result.
    EXPECT_EQ(2, u8(done));
    EXPECT_EQ(1, u8(done));
    EXPECT_EQ(5, u16(first.back()));
    Reply second = call(11205, 11206, u8Body(1));
    EXPECT_EQ(1, u8(second));
    // The first inspiration was of kind 2, so a different kind is refused as well: the limit is
    // per raid, not per kind.
    EXPECT_EQ(3, u8(second)) << "already inspired";

    // A short or wrong body gets no answer: the next request's reply comes first.
    for (auto write : {std::function<void(SerBuffer&)>(), u8Body(4)}) {
        // The empty function sends no body at all, while 4 is a well-formed byte with a value the
        // server does not take.
        client->send(12405, write);
        // This request normally carries the 32-bit id of the report the client holds; here it goes
        // without one.
        client->send(11211);
        std::vector<Reply> after = exchange(12450, 12451);
        for (const Reply& r : after) EXPECT_TRUE(r.id != 12406 && r.id != 11212 && r.id != 11213 && r.id != 11214) << r.id;
    }
}

TEST_F(DevServerRaid, TheLastReportIsSentUnlessTheClientHoldsIt) {
    // The body names the report the client already holds. With 0 the whole report comes as 12413;
    // with 9, the configured id, only the short 12412 does.
    Reply report = call(12411, 12413, u32Body(0));
    EXPECT_EQ(19, u16(report));
    EXPECT_EQ(1234u, u32(report));
    EXPECT_EQ(1800000u, u64(report));
    ASSERT_EQ(2, u16(report));
    EXPECT_EQ("Nerra", devtest::readString(report.buffer));
    EXPECT_EQ(900000u, u64(report));
    EXPECT_EQ("Tobin", devtest::readString(report.buffer));
    // Larger than 4294967295, so it would come back wrong if the harm were cut to 32 bits anywhere
    // on the way.
    EXPECT_EQ(5000000000u, u64(report));
    ASSERT_EQ(1, u16(report));
    EXPECT_EQ("Ivo", devtest::readString(report.buffer));
    EXPECT_EQ(12412, call(12411, 12412, u32Body(9)).id);
    Reply none = call(11211, 11214, u32Body(0));
    EXPECT_EQ(0, u16(none)) << "the tower raid has no report yet";
}

TEST_F(DevServerRaid, OtherPlayersHitTheOpenBossEverySecond) {
    // Brings the role into the game, which starts the pushes this test waits for.
    call(10101, 10102);
    Reply push;
    bool hits = false;
    // Other pushes may come first, so up to 20 frames are read until one carries the hits.
    for (int i = 0; i < 20 && !hits; ++i) {
        ASSERT_TRUE(client->receive(push));
        hits = push.id == 11221;
    }
    ASSERT_TRUE(hits);
    const uint16_t count = u16(push);
    ASSERT_EQ(2, count);
    for (uint16_t i = 0; i < count; ++i) {
        const std::string name = devtest::readString(push.buffer);
        // The two attackers may come in either order, each with the configured 700.
        EXPECT_TRUE(name == "Nerra" || name == "Tobin") << name;
        EXPECT_EQ(700u, u64(push));
    }
    // Must be the very next frame, with nothing between the hits and the new HP.
    ASSERT_TRUE(client->receive(push));
    EXPECT_EQ(11220, push.id) << "the boss's HP follows the hits";
}

/// A tower raid whose boss a player's fight leaves at 1,000 HP, for the
/// other attackers to finish within the next second.
class DevServerRaidEnd : public devtest::LoggedInGame {
protected:
    // The numbers make the end certain: 21000 less the fight's 20000 leaves 1000, and one round of
    // two attackers at 700 deals 1400.
    DevServerRaidEnd()
        : LoggedInGame(devtest::worldWith(R"(  "raids": {
    "tower": { "begin_after": -10, "length": 600, "hp": 21000, "level": 35, "revive_after": 30,
               "fight_damage": 20000, "coins": 150, "badges": 12, "attackers": [ "Nerra", "Tobin" ],
               "attacker_damage": 700, "fight": ")" + recordsDir() + R"(raid_tower_11232.hex" },
    "lab": { "begin_after": 3600, "hp": 2000000, "level": 20, "fight": ")" + recordsDir() + R"(raid_tower_11232.hex" }
  })")) {}
};

TEST_F(DevServerRaidEnd, AFallenBossStopsTheRaidWithEachFightersSummary) {
    call(10101, 10102);  // in the game: the pushes start
    Reply fight = call(11231, 11232);
    ASSERT_EQ(1, u8(fight));
    Reply push;
    bool closed = false;
    // Hits and HP changes arrive in between, so frames are read until the summary, 11225. Stopping
    // there means that closed can only be true if the close notice came before it.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(client->receive(push));
        if (push.id == 12501) {
            // The first byte names the raid and the second whether it is open, so this read must
            // precede the next.
            EXPECT_EQ(1, u8(push)) << "the tower";
            closed = u8(push) == 0;
        }
        if (push.id == 11225) break;
    }
    // After the break push still holds the summary, unread. If 40 frames passed without one, the
    // test stops here.
    ASSERT_EQ(11225, push.id);
    EXPECT_TRUE(closed) << "the close notice comes first";
    EXPECT_EQ(1, u8(push)) << "the boss fell";
    EXPECT_EQ(20000u, u64(push)) << "the player's damage";
    EXPECT_EQ(150u, u32(push));
    EXPECT_EQ(12u, u32(push));
}

/// A tower raid that ends three seconds after the server starts, its boss standing.
class DevServerRaidTimeUp : public devtest::LoggedInGame {
protected:
    // The length counts from the opening, so -10 + 13 leaves three seconds. The boss's HP is set
    // far too high for it to fall in that time.
    DevServerRaidTimeUp()
        : LoggedInGame(devtest::worldWith(R"(  "raids": {
    "tower": { "begin_after": -10, "length": 13, "hp": 1000000000, "level": 35, "fight": ")" + recordsDir() +
                                          R"(raid_tower_11232.hex" },
    "lab": { "begin_after": 3600, "hp": 2000000, "level": 20, "fight": ")" + recordsDir() + R"(raid_tower_11232.hex" }
  })")) {}
};

TEST_F(DevServerRaidTimeUp, ARaidWhoseTimeRunsOutStopsWithTheBossStanding) {
    call(10101, 10102);  // in the game: the pushes start
    Reply push;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(client->receive(push));
        if (push.id == 11225) break;
    }
    ASSERT_EQ(11225, push.id);
    EXPECT_EQ(0, u8(push)) << "not finished";
    // With the boss standing, the summary is the result byte alone, without the damage, coins and
    // badges that follow a victory.
    EXPECT_EQ(0u, push.buffer.remaining());
}

struct WorldFault {
    // JSON text placed among the world's members, paired with a part of the message the parser
    // must report for it.
    std::string members;
    std::string expected;
};

/// The damage a raid fight's record deals its boss as the battle counts it:
/// the boss's HP at placement less what its own rows leave of it; 0 and a
/// failure for a record cut short.
int64_t recordedBossDamage(const devserver::Bytes& body) {
    size_t at = 3;  // the result and a skipped field
    // Reads a big-endian number and moves on: the bytes 4E 20 at width 2 give 20000. It stops at
    // the end of the body. The result is unsigned, so signed fields are cast to their own width by
    // the caller.
    auto take = [&](size_t width) {
        int64_t v = 0;
        for (size_t i = 0; i < width && at < body.size(); ++i, ++at) v = v << 8 | body[at];
        return v;
    };
    const int64_t fighters = take(2);
    int8_t bossAt = 0;
    int64_t hp = 0;
    for (int64_t i = 0; i < fighters; ++i) {
        // A fighter takes 24 bytes, of which only position and HP matter here; the other takes
        // just step over the rest.
        take(8 + 2);
        // The cast makes the byte FF into -1. A negative position marks the boss.
        const auto position = static_cast<int8_t>(take(1));
        const auto fighterHp = static_cast<int32_t>(take(4));
        take(4 + 4 + 1);
        if (position < 0) {
            bossAt = position;
            hp = fighterHp;
        }
    }
    int64_t left = hp;
    for (int64_t actions = take(2); actions > 0; --actions) {
        const auto position = static_cast<int8_t>(take(1));
        take(1);
        // Steps over a field that gives its own length in two bytes. A negative length counts as
        // 0, since as an unsigned size it would become huge.
        take(static_cast<size_t>(std::max<int64_t>(0, static_cast<int16_t>(take(2)))));
        take(1);
        const auto change = static_cast<int32_t>(take(4));
        take(1);
        // Limiting after each row keeps overkill and excess healing out of the sum: at 20000 HP a
        // change of -25000 leaves 0 and counts as 20000. Summing first and limiting once at the
        // end could give another result.
        if (position == bossAt) left = std::clamp<int64_t>(left + change, 0, hp);
    }
    EXPECT_LE(at, body.size()) << "a cut record";
    return hp - left;
}

TEST(DevServerRaidData, EachSampleRaidCountsTheDamageItsRecordedFightShows) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    const std::pair<const char*, const devserver::RaidBoss*> raids[] = {{"tower", &world.raids.tower},
                                                                       {"lab", &world.raids.lab}};
    for (const auto& [name, boss] : raids) {
        // Checked apart from the equality below, which an empty record and a configured damage of
        // 0 would also pass.
        EXPECT_GT(recordedBossDamage(boss->fight), 0) << name;
        EXPECT_EQ(static_cast<int64_t>(boss->fightDamage), recordedBossDamage(boss->fight))
                << name << ": the result's damage is the damage the raid adds up";
    }
}

class RaidWorldFaults : public ::testing::TestWithParam<WorldFault> {};

TEST_P(RaidWorldFaults, AreReportedWithTheirPlace) {
    devserver::World world;
    std::vector<std::string> errors;
    EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(GetParam().members), "w.json", world, errors));
    bool found = false;
    // One matching message is enough, so a case may cause other errors too.
    for (const std::string& e : errors) found = found || e.find(GetParam().expected) != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors.front());
}

// Each case breaks one rule: a missing lab raid, a boss without HP, a record that is not a frame
// of 11232, an unknown key, a report without an id.
INSTANTIATE_TEST_SUITE_P(
    DevServerRaid, RaidWorldFaults,
    ::testing::Values(
        WorldFault{R"("raids": { "tower": { "fight": "x" } })", "\"raids\" needs \"tower\" and \"lab\""},
        WorldFault{R"("raids": { "tower": { "hp": 0, "fight": "x" }, "lab": { "fight": "x" } })",
                   "the tower raid needs a boss with HP"},
        WorldFault{R"("raids": { "tower": { "fight": ")" + recordsDir() + R"(campaign_win2_10207.hex" }, "lab": {} })",
                   "it must be one whole frame of 11232"},
        WorldFault{R"("raids": { "tower": { "speed": 1 }, "lab": {} })", "unknown key \"speed\""},
        WorldFault{R"("raids": { "tower": {}, "lab": { "last_report": { "level": 2 } } })",
                   "needs \"id\""}));

}  // namespace
