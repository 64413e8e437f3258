#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using devtest::GameClient;
using devtest::Reply;

/// A won fight frame: no fighters or actions, 10 coins and 40 role
/// experience, score 3 (34 bytes).
constexpr const char* kWin =
        "00 22 00 27 DF  01 00 00  00 00  00 00  01  00 01 00 00 00 0A 00 00 00 28 00 00 00 00 00 00 00 00 00 00  03";
/// A lost fight frame: fight result 0, no reward, score 0 (16 bytes).
constexpr const char* kLoss = "00 10 00 27 DF  01 00 00  00 00  00 00  00  00 00  00";

/// The test world with a campaign: chapter 1 holds dungeons 1 (cost 6) and
/// 2 (cost 50), chapter 2 dungeons 3 (a lost fight) and 4. Ivo (level 12,
/// 3400 experience, 88 energy) reaches level 13 with 40 more experience.
std::string campaignWorld() {
    return devtest::worldWith(std::string(R"(  "campaign": {
    "types": [ 1, 2 ],
    "fights": [ { "name": "win", "hex": ")") + kWin + R"(" }, { "name": "loss", "hex": ")" + kLoss + R"(" } ],
    "chapters": [
      { "id": 1, "dungeons": [ { "id": 1, "cost": 6, "max_times": 5 }, { "id": 2, "cost": 50, "max_times": 5 } ] },
      { "id": 2, "dungeons": [ { "id": 3, "fight": "loss" }, { "id": 4, "fight": "win" } ] }
    ],
    "levels": [ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3400, 3430, 9000 ]
  })");
}

class DevServerCampaign : public devtest::LoggedInGame {
protected:
    explicit DevServerCampaign(const std::string& world = campaignWorld()) : LoggedInGame(world) {}

    static std::function<void(SerBuffer&)> typed(uint8_t type, uint16_t id) {
        return [=](SerBuffer& b) {
            b.WriteUINT8(type);
            b.WriteUINT16(id);
        };
    }
    static std::function<void(SerBuffer&)> plain(uint16_t id) {
        return [=](SerBuffer& b) { b.WriteUINT16(id); };
    }
    /// The fight reply to 10206 (pushes dropped).
    Reply fight(uint8_t type, uint16_t dungeon) {
        return call(10206, 10207, typed(type, dungeon));
    }
    static std::vector<uint64_t> fields(Reply& r, std::initializer_list<int> widths) {
        std::vector<uint64_t> out;
        for (int width : widths) {
            uint64_t v = 0;
            bool read = false;
            switch (width) {
                case 1: { uint8_t x = 0; read = r.buffer.ReadUINT8(&x); v = x; break; }
                case 2: { uint16_t x = 0; read = r.buffer.ReadUINT16(&x); v = x; break; }
                case 4: { uint32_t x = 0; read = r.buffer.ReadUINT32(&x); v = x; break; }
                default: { read = r.buffer.ReadUINT64(&v); break; }
            }
            EXPECT_TRUE(read);
            out.push_back(v);
        }
        return out;
    }
    /// 10202: the progress records as {type, dungeon, chapter, won} and the perfect ids.
    std::pair<std::vector<std::vector<uint64_t>>, std::vector<uint64_t>> progress() {
        Reply r = client->call(10201, 10202);
        std::vector<std::vector<uint64_t>> records;
        const uint64_t count = fields(r, {2})[0];
        for (uint64_t i = 0; i < count; ++i) records.push_back(fields(r, {1, 2, 2, 2}));
        std::vector<uint64_t> perfect;
        const uint64_t ids = fields(r, {2})[0];
        for (uint64_t i = 0; i < ids; ++i) perfect.push_back(fields(r, {2})[0]);
        EXPECT_EQ(0u, r.buffer.remaining());
        return {records, perfect};
    }
    /// 10204 of (type, chapter) as its fields in order.
    std::vector<uint64_t> battleInfo(uint8_t type, uint16_t chapter) {
        Reply r = client->call(10203, 10204, typed(type, chapter));
        std::vector<uint64_t> out = fields(r, {1, 2, 1, 2});
        for (uint64_t i = 0; i < out[3]; ++i) {
            std::vector<uint64_t> d = fields(r, {2, 2, 1});
            out.insert(out.end(), d.begin(), d.end());
        }
        out.push_back(fields(r, {2})[0]);
        EXPECT_EQ(0u, r.buffer.remaining());
        return out;
    }
};

using Records = std::vector<std::vector<uint64_t>>;

TEST_F(DevServerCampaign, EveryDifficultyStartsAtTheFirstDungeon) {
    auto [records, perfect] = progress();
    EXPECT_EQ((Records{{1, 1, 1, 0}, {2, 1, 1, 0}}), records);
    EXPECT_TRUE(perfect.empty());
    EXPECT_EQ((std::vector<uint64_t>{1, 1, 0, 0, 2}), battleInfo(1, 1));
    EXPECT_EQ((std::vector<uint64_t>{1, 9, 0, 0, 0}), battleInfo(1, 9));

    // Without a login: no progress, and a fight is refused.
    GameClient stranger(server.gamePort());
    Reply none = stranger.call(10201, 10202);
    EXPECT_EQ((std::vector<uint64_t>{0, 0}), fields(none, {2, 2}));
    Reply refused = stranger.call(10206, 10207, typed(1, 1));
    EXPECT_EQ(4, fields(refused, {1})[0]);
}

TEST_F(DevServerCampaign, AWinIsFollowedByTheRolePushesAndMovesTheProgress) {
    std::vector<Reply> frames = exchange(10206, 10207, typed(1, 1));
    ASSERT_EQ(5u, frames.size());
    EXPECT_EQ(10114, frames[0].id);
    const std::vector<uint64_t> energy = fields(frames[0], {2, 4});
    EXPECT_EQ(82u, energy[0]);
    EXPECT_GT(energy[1], 0u) << "below the cap, the second the next point comes";
    EXPECT_EQ(10108, frames[1].id);
    EXPECT_EQ(3440u, fields(frames[1], {8})[0]);
    EXPECT_EQ(10109, frames[2].id);
    EXPECT_EQ(5000u + 10, fields(frames[2], {4})[0]) << "the fight's coins";
    EXPECT_EQ(10107, frames[3].id);
    EXPECT_EQ(13u, fields(frames[3], {2})[0]);
    Reply& reply = frames[4];
    ASSERT_EQ(29u, reply.buffer.remaining());
    EXPECT_EQ(1, reply.buffer.m_vecData[reply.buffer.m_nReadPos]);
    EXPECT_EQ(3, reply.buffer.m_vecData.back());

    EXPECT_EQ((std::vector<uint64_t>{1, 1, 0, 1, 1, 4, 3, 2}), battleInfo(1, 1));
    EXPECT_EQ((Records{{1, 2, 1, 1}, {2, 1, 1, 0}}), progress().first);
    // The other difficulty keeps its own records.
    EXPECT_EQ((std::vector<uint64_t>{2, 1, 0, 0, 2}), battleInfo(2, 1));

    // A second win of the same dungeon: one attempt less, no new level.
    frames = exchange(10206, 10207, typed(1, 1));
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(76u, fields(frames[0], {2})[0]) << "the energy left; below the cap its next point comes";
    EXPECT_EQ(5010u + 10, fields(frames[2], {4})[0]);
    EXPECT_EQ((std::vector<uint64_t>{1, 1, 0, 1, 1, 3, 3, 2}), battleInfo(1, 1));
}

TEST_F(DevServerCampaign, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(SerBuffer&)> body;
        uint64_t result;
    };
    const Case cases[] = {
            {"a dungeon beyond the progress", typed(1, 2), 4},
            {"an unknown dungeon", typed(1, 99), 4},
            {"a difficulty without progress", typed(3, 1), 4},
            {"a short body", plain(1), 4},
    };
    for (const Case& c : cases) {
        std::vector<Reply> frames = exchange(10206, 10207, c.body);
        ASSERT_EQ(1u, frames.size()) << c.name << ": no pushes";
        EXPECT_EQ((std::vector<uint64_t>{c.result, 0}), fields(frames[0], {1, 2})) << c.name;
    }
    // Five attempts a day.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(1, fields(*std::make_unique<Reply>(fight(1, 1)), {1})[0]) << i;
    Reply used = fight(1, 1);
    EXPECT_EQ(2, fields(used, {1})[0]);
    // 88 - 5 x 6 = 58 energy: dungeon 2 (50) once, then not enough.
    Reply won = fight(1, 2);
    EXPECT_EQ(1, fields(won, {1})[0]);
    Reply tired = fight(1, 2);
    EXPECT_EQ(3, fields(tired, {1})[0]);
    EXPECT_EQ((std::vector<uint64_t>{1, 1, 0, 2, 1, 0, 3, 2, 4, 3, 2}), battleInfo(1, 1));
}

TEST_F(DevServerCampaign, AClearedChapterOpensTheNextAndItsPerfectRewardIsTakenOnce) {
    Reply notYet = client->call(10208, 10209, plain(1));
    EXPECT_EQ(3, fields(notYet, {1})[0]);
    fight(1, 1);
    fight(1, 2);
    auto [records, perfect] = progress();
    EXPECT_EQ((Records{{1, 3, 2, 2}, {2, 1, 1, 0}}), records);
    EXPECT_EQ((std::vector<uint64_t>{1}), perfect);

    // A lost fight in the next chapter changes nothing and pushes nothing.
    std::vector<Reply> frames = exchange(10206, 10207, typed(1, 3));
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(11u, frames[0].buffer.remaining());
    EXPECT_EQ((std::vector<uint64_t>{1, 2, 0, 0, 2}), battleInfo(1, 2));
    EXPECT_EQ((Records{{1, 3, 2, 2}, {2, 1, 1, 0}}), progress().first);

    struct Case {
        uint16_t chapter;
        uint64_t result;
    };
    for (const Case& c : {Case{1, 1}, Case{1, 2}, Case{2, 3}, Case{99, 3}}) {
        Reply r = client->call(10208, 10209, plain(c.chapter));
        EXPECT_EQ(c.result, fields(r, {1})[0]) << c.chapter;
    }
    EXPECT_EQ(1u, battleInfo(1, 1)[2]) << "the reward is marked taken";
}

TEST_F(DevServerCampaign, SweepsAreBoundByAttemptsEnergyAndStars) {
    fight(1, 1);
    struct Case {
        const char* name;
        uint16_t dungeon;
        uint64_t result;
    };
    for (const Case& c : {Case{"not yet three stars", 2, 4}, Case{"not open", 4, 5}, Case{"unknown", 99, 5}}) {
        Reply r = client->call(10214, 10215, plain(c.dungeon));
        EXPECT_EQ(c.result, fields(r, {1})[0]) << c.name;
        EXPECT_EQ(0u, r.buffer.remaining()) << c.name;
    }

    // Four attempts left, 82 energy: four sweeps of 6.
    std::vector<Reply> frames = exchange(10214, 10215, plain(1));
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(58u, fields(frames[0], {2})[0]) << "the energy left; below the cap its next point comes";
    EXPECT_EQ(3440u + 4 * 40, fields(frames[1], {8})[0]);
    EXPECT_EQ(5010u + 4 * 10, fields(frames[2], {4})[0]) << "each sweep's coins";
    Reply& sweep = frames[3];
    EXPECT_EQ((std::vector<uint64_t>{1, 4, 4}), fields(sweep, {1, 1, 2}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ((std::vector<uint64_t>{10, 40, 0, 0, 0, 0}), fields(sweep, {4, 4, 2, 4, 2, 2}));
    EXPECT_EQ(0u, sweep.buffer.remaining());
    EXPECT_EQ(0u, battleInfo(1, 1)[5]);
    Reply none = client->call(10214, 10215, plain(1));
    EXPECT_EQ(3, fields(none, {1})[0]);

    // Dungeon 2 at three stars with 8 energy left after its win: too little for one more.
    fight(1, 2);
    Reply tired = client->call(10214, 10215, plain(2));
    EXPECT_EQ(2, fields(tired, {1})[0]);
}

/// A role whose data has won dungeons before starts where they leave it.
class DevServerCampaignWonBefore : public DevServerCampaign {
protected:
    static std::string world(const std::string& won) {
        std::string text = campaignWorld();
        const std::string daily = R"("daily": [ { "type": 1, "value": 2, "got": 1 } ])";
        const size_t at = text.find(daily);
        EXPECT_NE(std::string::npos, at);
        if (at != std::string::npos) text.insert(at + daily.size(), R"(, "campaign": [ )" + won + " ]");
        return text;
    }
    explicit DevServerCampaignWonBefore(const std::string& won) : DevServerCampaign(world(won)) {}
};

class DevServerCampaignChapterWonBefore : public DevServerCampaignWonBefore {
protected:
    DevServerCampaignChapterWonBefore()
        : DevServerCampaignWonBefore(R"({ "type": 1, "dungeon": 1, "stars": 3 },)"
                                     R"({ "type": 1, "dungeon": 2, "stars": 2, "left": 4 })") {}
};

TEST_F(DevServerCampaignChapterWonBefore, TheWonChapterKeepsItsStarsAndTheNextOneIsOpen) {
    // Normal difficulty stands at the next chapter's first dungeon; hard is untouched.
    auto [records, perfect] = progress();
    EXPECT_EQ((Records{{1, 3, 2, 2}, {2, 1, 1, 0}}), records);
    EXPECT_TRUE(perfect.empty()) << "two stars in dungeon 2";
    EXPECT_EQ((std::vector<uint64_t>{1, 1, 0, 2, 1, 5, 3, 2, 4, 2, 2}), battleInfo(1, 1));
    EXPECT_EQ((std::vector<uint64_t>{2, 1, 0, 0, 2}), battleInfo(2, 1));
    // Dungeon 3 is open (its fight is lost), dungeon 4 is not yet.
    Reply open = fight(1, 3);
    EXPECT_EQ(1u, fields(open, {1})[0]);
    Reply closed = fight(1, 4);
    EXPECT_EQ(4u, fields(closed, {1})[0]);
    // A three-star dungeon won before can be swept.
    std::vector<Reply> swept = exchange(10214, 10215, plain(1));
    ASSERT_FALSE(swept.empty());
    EXPECT_EQ(1u, fields(swept.back(), {1})[0]);
}

class DevServerCampaignDungeonWonBefore : public DevServerCampaignWonBefore {
protected:
    DevServerCampaignDungeonWonBefore() : DevServerCampaignWonBefore(R"({ "type": 2, "dungeon": 1, "stars": 1 })") {}
};

TEST_F(DevServerCampaignDungeonWonBefore, TheDifficultyGoesOnInTheSameChapter) {
    EXPECT_EQ((Records{{1, 1, 1, 0}, {2, 2, 1, 1}}), progress().first);
    EXPECT_EQ((std::vector<uint64_t>{2, 1, 0, 1, 1, 5, 1, 2}), battleInfo(2, 1));
}

/// A dungeon with a reward of its own plays the record's fight and pays, and
/// announces, the dungeon's figures: the table row's promise, not the record's.
class DevServerCampaignOwnReward : public DevServerCampaign {
protected:
    /// A won fight frame: no fighters or actions, 10 coins, 40 role
    /// experience, one general entry of 60, an item drop, score 3 (46 bytes).
    static constexpr const char* kWinWithDrop =
            "00 2E 00 27 DF  01 00 00  00 00  00 00  01  00 01 00 00 00 0A 00 00 00 28  00 01 00 00 00 00 3C 00"
            "  00 00 00 00  00 01 4E 27 00 00 00 05  00 00  03";
    static std::string world() {
        return devtest::worldWith(std::string(R"(  "campaign": {
    "types": [ 1 ],
    "fights": [ { "name": "win", "hex": ")") + kWinWithDrop + R"(" } ],
    "chapters": [ { "id": 1, "dungeons": [
      { "id": 1, "cost": 6, "max_times": 5,
        "reward": { "coin": 100, "role_exp": 10, "ger_exp": 20, "drops": [ [ 1002, 1 ], [ 20001, 2 ] ] } },
      { "id": 2, "cost": 6, "max_times": 5 } ] } ],
    "levels": [ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3400, 3430, 9000 ]
  })");
    }
    DevServerCampaignOwnReward() : DevServerCampaign(world()) {}
};

TEST_F(DevServerCampaignOwnReward, TheFightPaysAndAnnouncesTheDungeonsOwnReward) {
    /// The template and count of each item a bag push (10613) adds.
    auto added = [this](Reply& push) {
        std::vector<std::pair<uint64_t, uint64_t>> items;
        EXPECT_EQ(10613, push.id);
        const uint64_t count = fields(push, {2})[0];
        for (uint64_t i = 0; i < count; ++i) {
            const std::vector<uint64_t> f = fields(push, {8, 2, 1, 1, 2, 4, 2});
            items.emplace_back(f[1], f[4]);
        }
        return items;
    };
    using Items = std::vector<std::pair<uint64_t, uint64_t>>;
    std::vector<Reply> frames = exchange(10206, 10207, typed(1, 1));
    ASSERT_EQ(5u, frames.size());
    EXPECT_EQ(3410u, fields(frames[1], {8})[0]) << "the dungeon's role experience";
    EXPECT_EQ(5000u + 100, fields(frames[2], {4})[0]) << "the dungeon's coins";
    EXPECT_EQ((Items{{1002, 1}, {20001, 2}}), added(frames[3])) << "the drops go to the bag before the reply";
    Reply& reply = frames[4];
    // Result, the skipped field, the record's (empty) fight, then the reward:
    // present, coins, role experience, the general entry with the dungeon's
    // experience, reserved, the dungeon's two drops {template, level, rank,
    // count}, no generals; the record's score.
    EXPECT_EQ((std::vector<uint64_t>{1, 0, 0, 0, 1, 1, 100, 10, 1, 0, 20, 0, 0, 2, 1002, 0, 0, 1, 20001, 0, 0, 2, 0, 3}),
              fields(reply, {1, 2, 2, 2, 1, 2, 4, 4, 2, 1, 4, 1, 4, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1}));
    EXPECT_EQ(0u, reply.buffer.remaining());

    // A sweep pays the dungeon's figures and drops too (four sweeps' 40
    // experience reach level 13, whose push comes before the reply).
    frames = exchange(10214, 10215, plain(1));
    ASSERT_EQ(6u, frames.size());
    EXPECT_EQ(3410u + 4 * 10, fields(frames[1], {8})[0]);
    EXPECT_EQ(5100u + 4 * 100, fields(frames[2], {4})[0]);
    const Items four = added(frames[4]);
    EXPECT_EQ(4, std::count(four.begin(), four.end(), std::make_pair(uint64_t{1002}, uint64_t{1})))
            << "a helmet a sweep";
    Reply& sweep = frames[5];
    EXPECT_EQ((std::vector<uint64_t>{1, 4, 4}), fields(sweep, {1, 1, 2}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((std::vector<uint64_t>{100, 10, 0, 0, 2, 1002, 0, 0, 1, 20001, 0, 0, 2, 0}),
                  fields(sweep, {4, 4, 2, 4, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}));
    EXPECT_EQ(0u, sweep.buffer.remaining());

    // The bag holds what the replies announced: five helmets, and the
    // potions of five drops beside the role's own five.
    Reply bag = call(10601, 10602);
    uint64_t helmets = 0;
    uint64_t potions = 0;
    for (uint64_t i = 0, n = fields(bag, {2})[0]; i < n; ++i) {
        const std::vector<uint64_t> f = fields(bag, {8, 2, 1, 1, 2, 4, 2});
        if (f[1] == 1002) helmets += f[4];
        if (f[1] == 20001) potions += f[4];
    }
    EXPECT_EQ(5u, helmets);
    EXPECT_EQ(5u + 5 * 2, potions);

    // A dungeon without one pays the record's, drop included.
    frames = exchange(10206, 10207, typed(1, 2));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(46u - 5, frames.back().buffer.remaining());
}

/// A role with a line-up fights with it: the reply's first side is the
/// line-up's generals at their positions, the second side as many
/// opponents, and the rows end with the record's winner.
class DevServerCampaignLineup : public DevServerCampaign {
protected:
    DevServerCampaignLineup() : DevServerCampaign(devtest::withIvoLineup(campaignWorld())) {}

    /// The fight body of the reply, after its result and skipped field.
    static devtest::FightBody readFight(Reply& r) {
        EXPECT_EQ(1u, fields(r, {1, 2})[0]);
        return devtest::readFightBody(r);
    }
};

TEST_F(DevServerCampaignLineup, TheFightFieldsTheLineupAgainstAsManyOpponents) {
    struct Case {
        const char* name;
        uint16_t dungeon;
        uint64_t result;
        /// The reply's bytes after the fight: the record's reward and score.
        size_t tail;
    };
    for (const Case& c : {Case{"a won fight", 1, 1, 21}, Case{"a lost fight", 3, 0, 3}}) {
        SCOPED_TRACE(c.name);
        if (c.dungeon == 3) fight(1, 2);  // wins chapter 1, which opens chapter 2
        std::vector<Reply> frames = exchange(10206, 10207, typed(1, c.dungeon));
        ASSERT_FALSE(frames.empty());
        Reply& reply = frames.back();
        const devtest::FightBody f = readFight(reply);
        ASSERT_EQ(4u, f.seats.size());
        devtest::expectIvoLineup(f.seats);
        EXPECT_EQ(-1, f.seats[2].position);
        EXPECT_EQ(-2, f.seats[3].position);
        EXPECT_EQ(c.result, f.result);
        // Every fighter of the losing side falls once; none of the winners.
        EXPECT_EQ(c.result == 1 ? (std::vector<int>{-2, -1}) : (std::vector<int>{1, 3}), f.fallen());
        EXPECT_EQ(c.tail, reply.buffer.remaining());
    }
}

/// The client's xml folder beside the sample world, as an absolute path.
std::string clientTables() {
    const std::string world = DEVSERVER_WORLD;
    return world.substr(0, world.rfind('/')) + "/../xml";
}

/// Ivo's line-up in a campaign of the client's chapter 1 (dungeons 1 and 2)
/// whose monsters the chapter table places.
class DevServerCampaignTableFoes : public DevServerCampaign {
protected:
    static std::string world() {
        return devtest::withIvoLineup(devtest::worldWith(std::string(R"(  "campaign": {
    "tables": ")") + clientTables() + R"(",
    "fights": [ { "name": "win", "hex": ")" + kWin + R"(" } ],
    "chapters": [ { "id": 1, "dungeons": [ { "id": 1 }, { "id": 2 } ] } ],
    "levels": [ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3400, 3430, 9000 ]
  })"));
    }
    DevServerCampaignTableFoes() : DevServerCampaign(world()) {}
};

TEST_F(DevServerCampaignTableFoes, AFightFieldsTheMonstersTheChapterTablePlaces) {
    struct Case {
        uint16_t dungeon;
        /// chapter_1.xml's general01 to general03 of the dungeon's row.
        std::vector<std::pair<uint16_t, int>> foes;
    };
    const Case cases[] = {
            {1, {{11, -1}, {12, -2}, {20, -3}}},
            {2, {{12, -1}, {20, -2}, {10, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dungeon);
        std::vector<Reply> frames = exchange(10206, 10207, typed(1, c.dungeon));
        ASSERT_FALSE(frames.empty());
        Reply& reply = frames.back();
        ASSERT_EQ(1u, fields(reply, {1, 2})[0]);
        const devtest::FightBody f = devtest::readFightBody(reply);
        devtest::expectIvoLineup(f.seats);
        std::vector<std::pair<uint16_t, int>> foes;
        for (const devtest::FightSeat& seat : f.seats) {
            if (seat.position > 0) continue;
            foes.emplace_back(seat.type, seat.position);
            EXPECT_GT(seat.hp, 0u) << "a monster stands with its kind's HP";
        }
        EXPECT_EQ(c.foes, foes);
        EXPECT_EQ(1u, f.result);
        std::vector<int> fallen = f.fallen();
        EXPECT_EQ((std::vector<int>{-3, -2, -1}), fallen) << "every monster falls to the winning line-up";
    }
}

TEST(DevServerCampaignData, TheSampleWorldsFightsAreReadWithTheirRewardsAndScores) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    const devserver::Campaign& campaign = world.campaign;
    ASSERT_EQ(3u, campaign.fights.size());
    EXPECT_EQ("win3", campaign.fights[0].name);
    EXPECT_EQ(3, campaign.fights[0].score);
    EXPECT_EQ(150u, campaign.fights[0].coin);
    EXPECT_EQ(40u, campaign.fights[0].roleExp);
    EXPECT_EQ(2, campaign.fights[1].score);
    EXPECT_EQ(0, campaign.fights[2].score);
    EXPECT_EQ(0u, campaign.fights[2].roleExp);
    ASSERT_EQ(3u, campaign.chapters.size());
    EXPECT_EQ(4u, campaign.chapters[0].dungeons.size());
    EXPECT_EQ(12, campaign.chapters[2].dungeons.back().id);
    // Each dungeon pays what its row in the client's chapter table promises
    // (chapter_1.xml: 草丛小径 100 coins, 10 role and 20 general experience).
    const devserver::CampaignDungeon& first = campaign.chapters[0].dungeons[0];
    EXPECT_TRUE(first.ownReward);
    EXPECT_EQ(100u, first.coin);
    EXPECT_EQ(10u, first.roleExp);
    EXPECT_EQ(20u, first.gerExp);
    // Its monsters are the row's: general01 to general03 at the dungeon's level.
    using Foes = std::vector<std::array<uint16_t, 4>>;
    EXPECT_EQ((Foes{{11, 1, 0, 1}, {12, 1, 0, 2}, {20, 1, 0, 3}}), first.foes);
    for (const devserver::CampaignChapter& chapter : campaign.chapters)
        for (const devserver::CampaignDungeon& dungeon : chapter.dungeons)
            EXPECT_FALSE(dungeon.foes.empty()) << "dungeon " << dungeon.id << " fields its table's monsters";
}

TEST(DevServerCampaignData, BadCampaignDataIsRefusedWithItsPlace) {
    struct Case {
        const char* name;
        std::string campaign;
        const char* message;
    };
    const std::string win = std::string(R"({ "name": "win", "hex": ")") + kWin + "\" }";
    const Case cases[] = {
            {"not hex", R"({ "fights": [ { "name": "a", "hex": "0g" } ] })", "must be hex byte pairs"},
            {"a frame of another id", R"({ "fights": [ { "name": "a", "hex": "00 06 00 27 DE 01" } ] })",
             "not 10207"},
            {"a length that lies", R"({ "fights": [ { "name": "a", "hex": "00 09 00 27 DF 01" } ] })",
             "the frame's length says 9"},
            {"a refusal instead of a fight", R"({ "fights": [ { "name": "a", "hex": "00 08 00 27 DF 02 00 00" } ] })",
             "the result is 2"},
            {"a fight cut short", R"({ "fights": [ { "name": "a", "hex": "00 0A 00 27 DF 01 00 00 00 05" } ] })",
             "the fighters ends"},
            {"both hex and file", R"({ "fights": [ { "name": "a", "hex": "00", "file": "x" } ] })",
             "exactly one of"},
            {"an unknown fight", "{ \"fights\": [ " + win +
                                         R"( ], "chapters": [ { "id": 1, "dungeons": [ { "id": 1, "fight": "b" } ] } ] })",
             "no campaign fight named \"b\""},
            {"dungeons without fights", R"({ "chapters": [ { "id": 1, "dungeons": [ { "id": 1 } ] } ] })",
             "needs a fight"},
            {"ids that do not rise by one", "{ \"fights\": [ " + win +
                                                    R"( ], "chapters": [ { "id": 1, "dungeons": [ { "id": 1 }, { "id": 3 } ] } ] })",
             "rise by one"},
            {"a difficulty of 4", R"({ "types": [ 4 ] })", "1, 2 or 3"},
            {"a drop of none", "{ \"fights\": [ " + win +
                                       R"( ], "chapters": [ { "id": 1, "dungeons": [ { "id": 1, "reward": { "drops": [ [ 1002, 0 ] ] } } ] } ] })",
             "counts 1 to 65535 of item 1002"},
            {"a reward with an unknown key", "{ \"fights\": [ " + win +
                                                     R"( ], "chapters": [ { "id": 1, "dungeons": [ { "id": 1, "reward": { "gold": 5 } } ] } ] })",
             "unknown key \"gold\""},
            {"an unknown key", R"({ "bosses": 1 })", "unknown key \"bosses\""},
            {"a dungeon the chapter table lacks", "{ \"tables\": \"" + clientTables() + "\", \"fights\": [ " + win +
                                                          R"( ], "chapters": [ { "id": 1, "dungeons": [ { "id": 4 }, { "id": 5 } ] } ] })",
             "campaign dungeon 5 is not in the client's table chapter/chapter_1.xml"},
            {"a chapter without a table", "{ \"tables\": \"" + clientTables() + "\", \"fights\": [ " + win +
                                                  R"( ], "chapters": [ { "id": 77, "dungeons": [ { "id": 1 } ] } ] })",
             "chapter/chapter_77.xml"},
    };
    for (const Case& c : cases) {
        std::string text = devtest::kWorld;
        text.erase(text.rfind('}'));
        text += ", \"campaign\": " + c.campaign + "}";
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(text, "world.json", world, errors)) << c.name;
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_NE(std::string::npos, errors.front().find(c.message)) << c.name << ": " << errors.front();
        EXPECT_EQ(0u, errors.front().find("world.json:")) << c.name;
    }
}

}  // namespace

namespace {

/// campaignWorld with the client's task table and Ivo's tasks: the day's
/// three clears (2001) and the ten clears of all time at 9 (3001), both in
/// progress, and the day's five explorations (2004), which a fight does not
/// count.
std::string taskCountingWorld() {
    std::string text = campaignWorld();
    const std::string daily = R"("daily": [ { "type": 1, "value": 2, "got": 1 } ] } },)";
    const size_t at = text.find(daily);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, daily.size(), R"("daily": [ { "type": 1, "value": 2, "got": 1 } ],
        "tasks": [ { "id": 2001, "kind": 2, "status": 2, "value": 0 }, { "id": 2004, "kind": 2, "status": 2, "value": 1 },
                   { "id": 3001, "kind": 3, "status": 2, "value": 9 } ] } },)");
    const std::string world = DEVSERVER_WORLD;
    text.erase(text.rfind('}'));
    return text + R"(, "task_tables": ")" + world.substr(0, world.rfind('/')) + "/../xml\"\n}";
}

class DevServerCampaignTasks : public DevServerCampaign {
protected:
    DevServerCampaignTasks() : DevServerCampaign(taskCountingWorld()) {}

    /// The next frame, a task push, as {kind, id, status, value, ...}.
    std::vector<uint32_t> taskPush() {
        Reply r;
        EXPECT_TRUE(client->receive(r));
        EXPECT_EQ(20108, r.id);
        if (r.id != 20108) return {};
        std::vector<uint32_t> out = {static_cast<uint32_t>(fields(r, {1})[0])};
        for (uint64_t n = fields(r, {2})[0]; n > 0; --n)
            for (uint64_t v : fields(r, {4, 1, 4})) out.push_back(static_cast<uint32_t>(v));
        EXPECT_EQ(0u, fields(r, {2})[0]) << "nothing deleted";
        return out;
    }
};

}  // namespace

TEST_F(DevServerCampaignTasks, EachWonFightCountsTowardsTheTasksOfCampaignClears) {
    // The first win finishes the ten clears (ready to hand in) and counts one of the day's three.
    exchange(10206, 10207, typed(1, 1));
    EXPECT_EQ((std::vector<uint32_t>{2, 2001, 2, 1}), taskPush());
    EXPECT_EQ((std::vector<uint32_t>{3, 3001, 3, 10}), taskPush());
    // The next win counts the day's second; the finished achievement stays as it is.
    exchange(10206, 10207, typed(1, 1));
    EXPECT_EQ((std::vector<uint32_t>{2, 2001, 2, 2}), taskPush());
    // A lost fight counts nothing: the task list follows it with no push between.
    exchange(10206, 10207, typed(1, 3));
    const std::vector<Reply> frames = exchange(20103, 20104);
    ASSERT_EQ(1u, frames.size()) << "no task push after the loss";
}
