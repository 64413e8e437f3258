// The item service: item use, equipment reinforce and rank-up, treasure
// refinement, each applied to the role and refused for short bodies and
// items not owned.

#include "DevServer.h"

#include "DevServerTestKit.h"
#include "SystemClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;

/// Ivo (level 12, coin 5000, energy 88 of 100) also owns the swords 710 and
/// 711 (template 1001, ranks 3 and 1, levels 6 and 9), the orbs 720 (rank 2,
/// experience 120) and 721, 722 (experience 5 and 0), and wears the orb 723
/// on general 501, and holds three explore potions 730 (five explores each;
/// 9 of 20 explores now).
std::string itemWorld() {
    std::string text = devtest::worldWith(R"(  "item_growth": {
    "reinforce_coin": 100, "auto_steps": 3, "rank_coin": 500, "pvp_max": 10,
    "treasure_exp": [50, 120, 250, 450, 700, 1000, 1400, 1900, 2500, 3200],
    "treasure_exp5": [100, 240, 500, 900, 1400, 2000, 2800, 3800, 5000, 6400],
    "five_star_items": [4002],
    "potions": [ { "item": 20001, "kind": 1, "amount": 30 }, { "item": 20102, "kind": 2, "amount": 5 } ]
  })");
    // The new entries go in right behind the opening bracket, each ending in a comma, so the
    // sample world's own items follow them. The anchor must match the sample text to the space:
    // when find() misses it, replace() throws std::out_of_range and the fixture never starts.
    const std::string items = R"("items": [ )";
    text.replace(text.find(items), items.size(),
                 items + R"({ "uid": 710, "id": 1001, "level": 6, "rank": 3 },
        { "uid": 711, "id": 1001, "level": 9, "rank": 1 },
        { "uid": 720, "id": 4001, "rank": 2, "exp": 120 },
        { "uid": 721, "id": 4001, "exp": 5 }, { "uid": 722, "id": 4001 },
        { "uid": 730, "id": 20102, "count": 3 }, )");
    const std::string worn = R"("worn": [ )";
    text.replace(text.find(worn), worn.size(),
                 worn + R"({ "uid": 723, "id": 4001, "general": 501, "pos": 7 }, )");
    return text;
}

class DevServerItem : public devtest::LoggedInGame {
protected:
    DevServerItem() : LoggedInGame(itemWorld()) {}
    explicit DevServerItem(const std::string& worldText) : LoggedInGame(worldText) {}

    // Writes the ids back to back with no count in front. Requests with fixed slots are therefore
    // padded with zeros by the tests, and leaving the zeros out makes a short body. The lambda
    // holds its own copy of the list, so it may outlive the argument.
    static std::function<void(SerBuffer&)> uids(std::vector<uint64_t> values) {
        return [values](SerBuffer& b) {
            for (uint64_t v : values) b.WriteUINT64(v);
        };
    }
    /// The bag as the server now has it: (uid, level, rank, experience) of `uid`; false when gone.
    bool bagItem(uint64_t uid, uint8_t& level, uint8_t& rank) {
        // Asks for the bag anew on each call, so it sees what the server kept and not what a reply
        // claimed. The reader only moves forward, so each record is read to its end before the uid
        // is compared. After a miss, level and rank hold the last record's values: check the
        // result before using them.
        Reply bag = call(10601, 10602);
        const uint16_t count = u16(bag);
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t u = u64(bag);
            u16(bag);
            level = u8(bag);
            rank = u8(bag);
            u16(bag);  // count
            u32(bag);  // rank expiry
            u16(bag);  // experience
            if (u == uid) return true;
        }
        return false;
    }
};

TEST_F(DevServerItem, UsingAPotionRefillsEnergyTakesOneAndCountsTheDay) {
    auto frames = exchange(10617, 10618, [](SerBuffer& b) {
        b.WriteUINT64(701);
        b.WriteUINT8(1);
    });
    // The pushes come before the reply: first the new energy, then the uses left today, and the
    // answer to 10617 last.
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(10114, frames[0].id);
    EXPECT_EQ(100, u16(frames[0])) << "88 + 30 stops at the cap";
    ASSERT_EQ(10638, frames[1].id) << "the uses left today follow the use";
    EXPECT_EQ(1, u16(frames[1]));
    EXPECT_EQ(20001, u16(frames[1]));
    EXPECT_EQ(2, u8(frames[1])) << "three a day, one used";
    EXPECT_EQ(1, u8(frames[2]));
    EXPECT_EQ(701u, u64(frames[2]));
    EXPECT_EQ(1, u8(frames[2]));
    // One of three uses is spent, so the day's limit cannot be what refuses this one; code 5
    // stands for the full energy.
    Reply full = call(10617, 10618, [](SerBuffer& b) {
        b.WriteUINT64(701);
        b.WriteUINT8(1);
    });
    EXPECT_EQ(5, u8(full)) << "energy is full now";
}

TEST_F(DevServerItem, ARefillShortOfTheCapNamesTheSecondOfTheNextPoint) {
    // Read before the request goes out, so that a next point due at the very moment of use fails
    // the strict comparison below.
    const uint32_t before = devserver::systemNow();
    auto frames = exchange(10617, 10618, [](SerBuffer& b) {
        b.WriteUINT64(730);
        b.WriteUINT8(1);
    });
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(10115, frames[0].id);
    EXPECT_EQ(14, u8(frames[0])) << "9 + 5 explores";
    // Below the cap the count still grows: the countdown runs to a second to come.
    EXPECT_GT(u32(frames[0]), before) << "a next point already due shows the countdown at 00:00";
}

TEST_F(DevServerItem, RefusalsOfUse) {
    struct Case {
        std::vector<uint8_t> body;
        uint8_t code;
    };
    // Bodies are spelled out byte by byte, high byte first, because a short one cannot be written
    // field by field. 0x02BD is 2 x 256 + 189 = 701 and 0x02C6 is 710; the ninth byte is the
    // count. Code 3 covers both a short body and an item that is no potion, code 2 both an item
    // not owned and too many of one.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 2, 0xBD}, 3},                 // no count: short body
        {{0, 0, 0, 0, 0, 0, 0, 99, 1}, 2},                // not owned
        {{0, 0, 0, 0, 0, 0, 2, 0xC6, 1}, 3},              // sword 710 is no potion
        {{0, 0, 0, 0, 0, 0, 2, 0xBD, 6}, 2},              // six of five
    };
    for (const Case& c : cases) {
        Reply r = call(10617, 10618, [&](SerBuffer& b) {
            for (uint8_t byte : c.body) b.WriteUINT8(byte);
        });
        EXPECT_EQ(c.code, u8(r));
    }
}

TEST_F(DevServerItem, ReinforceOnceAndAutomaticallyTakeCoinUpToTheTrainerLevel) {
    // Without tables the price is reinforce_coin times the level reached, not the level left. The
    // coin push comes ahead of the reply, and the 4300 left here is the starting balance of the
    // automatic run below.
    auto once = exchange(10620, 10621, uids({710, 0}));
    ASSERT_EQ(2u, once.size());
    EXPECT_EQ(10109, once[0].id);
    EXPECT_EQ(5000u - 700u, u32(once[0])) << "level 6 to 7 costs 100 x 7";
    EXPECT_EQ(1, u8(once[1]));
    EXPECT_EQ(710u, u64(once[1]));
    EXPECT_EQ(7, u16(once[1]));

    // auto_steps allows three steps: 9 to 10, 11 and 12, for 1000 + 1100 + 1200 = 3300 coins,
    // which leaves 1000. The coins are pushed once, as the final balance, while the reply lists
    // each level reached behind a 16-bit count.
    auto automatic = exchange(10622, 10623, uids({711, 0}));
    ASSERT_EQ(2u, automatic.size());
    EXPECT_EQ(4300u - 1000u - 1100u - 1200u, u32(automatic[0]));
    EXPECT_EQ(1, u8(automatic[1]));
    EXPECT_EQ(711u, u64(automatic[1]));
    ASSERT_EQ(3, u16(automatic[1]));
    for (uint16_t level : {10, 11, 12}) EXPECT_EQ(level, u16(automatic[1]));

    // The run above ended on level 12, so this request finds no step left to take. 1000 coins
    // remain, and the code names the level limit.
    Reply top = call(10622, 10623, uids({711, 0}));
    EXPECT_EQ(3, u8(top)) << "level 12 is the trainer's";
    Reply missing = call(10620, 10621, uids({999, 0}));
    EXPECT_EQ(4, u8(missing));
    Reply shortBody = call(10620, 10621, uids({710}));
    EXPECT_EQ(5, u8(shortBody));
    uint8_t level = 0, rank = 0;
    ASSERT_TRUE(bagItem(711, level, rank));
    EXPECT_EQ(12, level);
}

/// The client's xml folder beside the sample world.
std::string clientTables() {
    // Cuts the file name off the world's path and steps to the sibling folder: a/b/world.json
    // becomes a/b/../xml. The cut looks for a forward slash.
    const std::string world = DEVSERVER_WORLD;
    return world.substr(0, world.rfind('/')) + "/../xml";
}

/// itemWorld with the client's reinforce tables, a helmet 712 (template
/// 1002, level 2) and a sword 713 (rank 0, level 20, above Ivo's 12).
class DevServerItemTables : public DevServerItem {
protected:
    DevServerItemTables() : DevServerItem(world()) {}

    // Static because it supplies the base class's constructor argument, at a time when no object
    // exists yet.
    static std::string world() {
        std::string text = itemWorld();
        // This anchor repeats a piece of itemWorld's text, so a change to pvp_max or its spacing
        // there has to be made here too. The path lands in the JSON as it is, without escaping.
        const std::string growth = R"("pvp_max": 10,)";
        text.replace(text.find(growth), growth.size(), growth + R"( "tables": ")" + clientTables() + R"(",)");
        const std::string items = R"("items": [ )";
        text.replace(text.find(items), items.size(), items + R"({ "uid": 712, "id": 1002, "level": 2 },
        { "uid": 713, "id": 1001, "level": 20 }, )");
        return text;
    }
};

TEST_F(DevServerItemTables, ReinforceStepsCostWhatTheClientsTablesMakeThemAndThatIsPushed) {
    // A sword (type ratio 100 %, three stars 100 %) costs its level's base:
    // 265 at level 6; 700, 895 and 1115 at levels 9 to 11.
    const struct {
        const char* name;
        uint16_t request, reply;
        uint64_t uid;
        // A running balance: the steps share one role and one purse, so their order matters. It
        // goes 4735, 2025, 1975. The tables price the level being left, so the sword pays the row
        // of level 6 to reach 7. The helmet's 50.05 is charged as 50.
        uint32_t coinAfter;
    } steps[] = {
            {"sword once", 10620, 10621, 710, 5000 - 265},
            {"sword automatically", 10622, 10623, 711, 5000 - 265 - 700 - 895 - 1115},
            // A helmet (110 %, four stars 130 %) at level 2, base 35: 35 x 1.3 x 1.1.
            {"helmet once", 10620, 10621, 712, 5000 - 265 - 700 - 895 - 1115 - 50},
    };
    for (const auto& step : steps) {
        std::vector<Reply> frames = exchange(step.request, step.reply, uids({step.uid, 0}));
        ASSERT_EQ(2u, frames.size()) << step.name;
        EXPECT_EQ(10109, frames[0].id) << step.name;
        EXPECT_EQ(step.coinAfter, u32(frames[0])) << step.name;
        EXPECT_EQ(1, u8(frames[1])) << step.name;
    }
}

TEST_F(DevServerItemTables, RankUpCostsWhatTheClientsRankTableMakesItAndKeepsTheLevelUnderTheTrainers) {
    // Three-star rows: rank 0 500, 1 1500, 2 3000, 3 5000, 6 14000 coins.
    auto frames = exchange(10625, 10626, uids({711, 713, 0, 0}));
    // The price is the row of the resulting rank less the rows of both swords, since their worth
    // is already paid: 3000 - 1500 - 500 = 1000, leaving 4000. The new rank is 1 + 0 + 1 = 2.
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(5000u - (3000u - 1500u - 500u), u32(frames[0])) << "rank 1 eats rank 0: rank 2";
    EXPECT_EQ(1, u8(frames[1]));
    EXPECT_EQ(711u, u64(frames[1]));
    EXPECT_EQ(713u, u64(frames[1]));
    EXPECT_EQ(12, u8(frames[1])) << "the food's level 20 stops at the trainer's 12";
    EXPECT_EQ(2, u8(frames[1]));

    // Builds on the first rank-up: 711 now has rank 2, so the result would be 3 + 2 + 1 = 6 at a
    // price of 6000.
    Reply dear = call(10625, 10626, uids({710, 711, 0, 0}));
    EXPECT_EQ(6, u8(dear)) << "rank 3 eats rank 2: 14000 - 5000 - 3000 is more than the 4000 left";
    uint8_t level = 0, rank = 0;
    ASSERT_TRUE(bagItem(711, level, rank)) << "a refused rank-up eats nothing";
    EXPECT_EQ(12, level);
    EXPECT_EQ(2, rank);
}

TEST(DevServerItemData, AReinforceTableFolderWithoutTheTablesIsRefused) {
    devserver::World world;
    std::vector<std::string> errors;
    EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(R"(  "item_growth": { "tables": "no-such-folder" })"),
                                       "world.json", world, errors));
    // Stops the test here when the list is empty, as front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos, errors.front().find("enhance_level_cost.xml")) << errors.front();
}

TEST_F(DevServerItem, RankUpEatsTheFoodKeepsTheHigherLevelAndTakesCoin) {
    // Without tables each rank gained costs rank_coin: from 3 to 5 is two ranks, 1000 coins. The
    // level becomes the higher of 6 and 9, which lies under the trainer's 12 and so is not cut.
    auto frames = exchange(10625, 10626, uids({710, 711, 0, 0}));
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(5000u - 2 * 500u, u32(frames[0])) << "rank 3 + 1 + 1 = 5: two ranks";
    Reply& r = frames[1];
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(710u, u64(r));
    EXPECT_EQ(711u, u64(r));
    EXPECT_EQ(9, u8(r));
    EXPECT_EQ(5, u8(r));
    uint8_t level = 0, rank = 0;
    EXPECT_FALSE(bagItem(711, level, rank)) << "the food is gone";
    ASSERT_TRUE(bagItem(710, level, rank));
    EXPECT_EQ(9, level);
    EXPECT_EQ(5, rank);

    // These run after the rank-up, which matters for the second case: 711 has been eaten and now
    // counts as missing food. The others are a main item not owned, an item fed to itself, an orb
    // fed to a sword, and two ids where the body needs four.
    const std::pair<std::vector<uint64_t>, uint8_t> refusals[] = {
        {{999, 710, 0, 0}, 3}, {{710, 711, 0, 0}, 4}, {{710, 710, 0, 0}, 4}, {{710, 720, 0, 0}, 5}, {{710, 711}, 8}};
    for (const auto& [body, code] : refusals) {
        Reply refused = call(10625, 10626, uids(body));
        EXPECT_EQ(code, u8(refused)) << body[0] << "/" << body[1];
    }
}

TEST_F(DevServerItem, RefinementAddsTheFoodsExperienceAndRanksUp) {
    Reply r = call(10633, 10634, [](SerBuffer& b) {
        b.WriteUINT64(720);
        b.WriteUINT64(0);
        b.WriteUINT16(2);
        b.WriteUINT64(721);
        b.WriteUINT64(722);
    });
    EXPECT_EQ(1, u8(r));
    EXPECT_EQ(720u, u64(r));
    // Each food brings 10 on top of its own experience: 5 + 10 for 721 and 0 + 10 for 722. The orb
    // had just reached the second threshold of treasure_exp, 120, and the third is 250, so the
    // rank stays at 2.
    EXPECT_EQ(2, u8(r)) << "120 + 15 + 10 = 145 stays below 250";
    EXPECT_EQ(145, u16(r));
    uint8_t level = 0, rank = 0;
    EXPECT_FALSE(bagItem(721, level, rank));
    EXPECT_FALSE(bagItem(722, level, rank));

    struct Case {
        std::vector<uint64_t> foods;
        uint8_t code;
    };
    // A worn orb has a code of its own, 6. The orb itself as food, an orb not owned, no food and
    // five foods share code 5.
    const Case refusals[] = {{{723}, 6}, {{720}, 5}, {{999}, 5}, {{}, 5}, {{1, 2, 3, 4, 5}, 5}};
    for (const Case& c : refusals) {
        Reply refused = call(10633, 10634, [&](SerBuffer& b) {
            b.WriteUINT64(720);
            b.WriteUINT64(0);
            b.WriteUINT16(c.foods.size());
            for (uint64_t f : c.foods) b.WriteUINT64(f);
        });
        EXPECT_EQ(c.code, u8(refused));
    }
    // The body announces two foods and holds one. That one is the worn 723, which alone would give
    // 6, so the 5 shows that the length is judged before the foods are.
    Reply shortBody = call(10633, 10634, [](SerBuffer& b) {
        b.WriteUINT64(720);
        b.WriteUINT64(0);
        b.WriteUINT16(2);
        b.WriteUINT64(723);
    });
    EXPECT_EQ(5, u8(shortBody)) << "the second food is missing from the body";
}

}  // namespace
