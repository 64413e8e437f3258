/*
 * Drives a running development server through the requests that feed, rank up, restore, sell and
 * arm generals, and checks the reply, the pushes around it and the state left behind.
 * growthWorld() builds the data by editing the kit's sample world as text; the fixture plays it,
 * and the tests send a body by exchange() or call() and read the frames field by field in wire
 * order. The steps of one test share one server, so each starts from the coins, items and generals
 * the steps before it left. DevServerGrowthFigures plays the same world on the client's tables to
 * check attack, HP and power.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace devservergrowthtest {

using devtest::Reply;

/// Ivo's generals replaced by growth subjects: 301 (kind 10, star 4, level 2)
/// fed with 302 (kind 13, star 1) and 303 (kind 14, star 2); 304 (kind 10,
/// rank 2, 700 experience) and 305 (kind 10, 200) to rank up; 306 (kind 14 at rank 9) for the god
/// step; 307 (kind 3, a card) and 308 in the line-up.
std::string growthWorld() {
    // Entry n of "level_exp" is the experience at which level n + 1 begins, so 150 lies in level 2
    // (from 100, up to 300). A "rank_coin" row is star, rank and the coins that rank stands for in
    // total; "sale_coin" is indexed by star, so a star-4 general sells for 100.
    std::string world = devtest::worldWith(R"(  "growth": {
    "kinds": [ { "type": 3, "star": 5 }, { "type": 10, "star": 4 }, { "type": 13, "star": 1 },
               { "type": 14, "star": 2, "god": [ [20007, 100], [21142, 2] ] } ],
    "level_exp": [0, 100, 300, 600, 1000, 1500],
    "rank_coin": [ [4, 0, 100], [4, 2, 1000], [4, 3, 1500] ],
    "restore_gold": 200,
    "sale_coin": [ 0, 10, 20, 50, 100, 300 ]
  })");
    // The place is found by exact text, spaces included: a change to the layout of the sample
    // world's generals has to be repeated here.
    const std::string generals = R"("generals": [ { "uid": 501,)";
    const size_t at = world.find(generals);
    // The start of the match plus its length, less the opening of general 501, is the spot just
    // before that general. The new ones come first, and the comma that ends the inserted text
    // joins them to it.
    world.insert(at + generals.size() - std::string(R"({ "uid": 501,)").size(),
                 R"({ "uid": 301, "type": 10, "level": 2, "exp": 150 }, { "uid": 302, "type": 13, "exp": 30 },
          { "uid": 303, "type": 14 }, { "uid": 304, "type": 10, "rank": 2, "level": 4, "exp": 700 }, { "uid": 305, "type": 10, "level": 2, "exp": 200 },
          { "uid": 306, "type": 14, "rank": 9, "level": 20 }, { "uid": 307, "type": 3 }, { "uid": 308, "type": 10 },
          )");
    const std::string items = R"("items": [ { "uid": 701,)";
    const size_t itemsAt = world.find(items);
    world.insert(itemsAt + items.size() - std::string(R"({ "uid": 701,)").size(),
                 R"({ "uid": 401, "id": 21142, "count": 3 }, )");
    // 308 in the line-up is what the tests below rest on when they expect it to be refused as food
    // and for sale.
    world.insert(world.find(R"("worn": [)"), R"("lineup": [ 308 ], )");
    return world;
}

class DevServerGrowth : public devtest::LoggedInGame {
protected:
    DevServerGrowth() : LoggedInGame(growthWorld()) {}
    // Lets a derived fixture play another world text with the same helpers.
    explicit DevServerGrowth(const std::string& worldText) : LoggedInGame(worldText) {}
    // Writes the uids, after a u16 count when `counted`. Without the count it is the body of the
    // requests that take bare uids, and it doubles as a cut-short body for those that want more.
    static std::function<void(SerBuffer&)> uids(const std::vector<uint64_t>& list, bool counted = true) {
        return [list, counted](SerBuffer& b) {
            if (counted) b.WriteUINT16(static_cast<uint16_t>(list.size()));
            for (uint64_t uid : list) b.WriteUINT64(uid);
        };
    }
    std::function<void(SerBuffer&)> eatBody(uint64_t trainee, const std::vector<uint64_t>& foods) {
        return [trainee, foods](SerBuffer& b) {
            b.WriteUINT64(trainee);
            b.WriteUINT16(static_cast<uint16_t>(foods.size()));
            for (uint64_t uid : foods) b.WriteUINT64(uid);
        };
    }
    /// Whether the role owns the general, by the general list the server sends.
    bool owns(uint64_t uid) {
        // Asks for the list anew at each call, so the answer is the server's state after whatever
        // the test did last.
        Reply list = call(10401, 10402);
        const uint16_t count = u16(list);
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t got = u64(list);
            // A list entry is 30 bytes after its uid: three u16, two u32 and two u64 (6 + 8 + 16),
            // the fields listed() reads below. Another length would put each following uid out of
            // step.
            for (int skip = 0; skip < 30; ++skip) u8(list);
            if (got == uid) return true;
        }
        return false;
    }
};

TEST_F(DevServerGrowth, FeedingRaisesTheTraineeAndRemovesTheFood) {
    // Each food gives an amount by its star plus half its own experience: 302 has 30, hence the
    // 15, and 303 has none. With the 150 that 301 starts from this makes 195. The new total, the
    // general's update and the reply arrive in that order.
    std::vector<Reply> frames = exchange(10422, 10423, eatBody(301, {302, 303}));
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(10421, frames[0].id);
    EXPECT_EQ(301u, u64(frames[0]));
    EXPECT_EQ(150u + 25u + 20u, u64(frames[0])) << "star 1: 10 + 15; star 2: 20 + 0";
    EXPECT_EQ(10405, frames[1].id);
    EXPECT_EQ(301u, u64(frames[1]));
    EXPECT_EQ(0, u16(frames[1]));
    EXPECT_EQ(2, u16(frames[1])) << "195 stays in level 2";
    EXPECT_EQ(1, u8(frames[2]));
    EXPECT_EQ(301u, u64(frames[2]));
    EXPECT_FALSE(owns(302));
    EXPECT_FALSE(owns(303));

    struct Case {
        std::function<void(SerBuffer&)> body;
        uint8_t code;
    };
    // In order: a food from the line-up, nine foods at once, a trainee and then a food the role
    // lacks, the trainee as its own food, a card as trainee, a body that ends before the count,
    // and no food. The list names 305 where the food itself must be acceptable, so that the other
    // fault decides the code.
    const Case refusals[] = {
        {eatBody(301, {308}), 2},          {eatBody(301, {305, 305, 305, 305, 305, 305, 305, 305, 305}), 3},
        {eatBody(999, {305}), 6},          {eatBody(301, {999}), 6},
        {eatBody(301, {301}), 6},          {eatBody(307, {305}), 8},
        {uids({301}, false), 6},           {eatBody(301, {}), 6},
    };
    // The reply is stored in frames[0] because u8() moves the read position of the Reply it is
    // given and needs a lasting object.
    for (const Case& c : refusals) EXPECT_EQ(c.code, u8(frames[0] = call(10422, 10423, c.body)));
    EXPECT_TRUE(owns(305)) << "nothing eaten by a refusal";
}

TEST_F(DevServerGrowth, RankUpPaysCoinOrTheGodItems) {
    auto body = [](uint64_t uid, uint64_t food) {
        return [uid, food](SerBuffer& b) {
            b.WriteUINT64(uid);
            b.WriteUINT64(food);
        };
    };
    // The trainee 305 has rank 0 and the food 304 rank 2, and the result is rank 3 (0 + 2 + 1).
    // The price is what rank 3 stands for less what both generals already stand for: 1500 - 100 -
    // 1000 = 400 coins, which leaves 4600 of 5000.
    std::vector<Reply> frames = exchange(10424, 10425, body(305, 304));
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(10109, frames[0].id);
    EXPECT_EQ(5000u - (1500u - 100u - 1000u), u32(frames[0]));
    EXPECT_EQ(10405, frames[1].id);
    EXPECT_EQ(305u, u64(frames[1]));
    EXPECT_EQ(3, u16(frames[1]));
    // The window's preview: the level of both generals' experience by the level table.
    EXPECT_EQ(4, u16(frames[1])) << "900 experience ends level 4 at 1000";
    for (int skip = 0; skip < 16; ++skip) u8(frames[1]);  // attack, HP, power
    EXPECT_EQ(200u + 700u, u64(frames[1])) << "the food's experience goes to the trainee";
    EXPECT_EQ(1, u8(frames[2]));
    EXPECT_FALSE(owns(304));

    // Food uid 0 asks for the step that eats no general. At rank 9 kind 14 pays its "god" list
    // instead: the coin push comes first, then the item push, where stack 401 falls from 3 to 1
    // for the two pieces of 21142.
    frames = exchange(10424, 10425, body(306, 0));
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(10109, frames[0].id);
    EXPECT_EQ(10614, frames[1].id);
    EXPECT_EQ(1, u16(frames[1]));
    EXPECT_EQ(401u, u64(frames[1]));
    EXPECT_EQ(1, u16(frames[1]));
    EXPECT_EQ(10405, frames[2].id);
    EXPECT_EQ(306u, u64(frames[2]));
    EXPECT_EQ(10, u16(frames[2])) << "the god step";
    EXPECT_EQ(1, u8(frames[3]));

    struct Case {
        std::function<void(SerBuffer&)> body;
        uint8_t code;
    };
    // Code 4 covers each food that cannot be used, whether the role lacks it or it stands in the
    // line-up; a food of another kind gets 5. Uid 0 as food gets 9 here, since 301 is at rank 0
    // and not at the god step.
    const Case refusals[] = {
        {body(999, 305), 3}, {body(301, 999), 4}, {body(301, 302 + 1000), 4}, {body(301, 308), 4},
        {body(301, 307), 5}, {body(301, 0), 9},   {uids({301}, false), 3},
    };
    for (const Case& c : refusals) EXPECT_EQ(c.code, u8(frames[0] = call(10424, 10425, c.body)));
}

TEST_F(DevServerGrowth, RestoreGivesARankBackForDiamonds) {
    // The refusal comes first, while the diamonds are untouched, so it can only be about the rank.
    std::vector<Reply> frames = exchange(10475, 10476, uids({305}, false));
    EXPECT_EQ(3, u8(frames.back())) << "rank 0";
    frames = exchange(10475, 10476, uids({304}, false));
    // The update shows rank 1 after rank 2, the diamonds fall from 300 to 100 by "restore_gold",
    // and 10474 announces the general that is given back.
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(10405, frames[0].id);
    EXPECT_EQ(304u, u64(frames[0]));
    EXPECT_EQ(1, u16(frames[0]));
    EXPECT_EQ(10111, frames[1].id);
    EXPECT_EQ(100u, u32(frames[1]));
    EXPECT_EQ(10474, frames[2].id);
    Reply& done = frames[3];
    EXPECT_EQ(0, u8(done));
    ASSERT_EQ(1, u16(done));
    EXPECT_EQ(0, u16(done));
    EXPECT_EQ(1, u16(done));
    // The general given back is of kind 10, the kind of 304 itself.
    EXPECT_EQ(10, u16(done));
    // 304 still has a rank to undo, so this refusal is about the price: 100 is less than 200.
    EXPECT_EQ(4, u8(frames[0] = call(10475, 10476, uids({304}, false)))) << "100 diamonds left";
    EXPECT_EQ(2, u8(frames[0] = call(10475, 10476, uids({307}, false))));
    EXPECT_EQ(1, u8(frames[0] = call(10475, 10476, uids({999}, false))));
    EXPECT_EQ(1, u8(frames[0] = call(10475, 10476, [](SerBuffer& b) { b.WriteUINT8(1); })));
}

// The god step ate no general (only its kind's items): undoing it lowers the
// rank for the diamonds and gives nothing back.
TEST_F(DevServerGrowth, RestoreOfTheGodStepGivesNoGeneralBack) {
    auto generalCount = [this] {
        Reply list = call(10401, 10402);
        return u16(list);
    };
    Reply stepped = call(10424, 10425, [](SerBuffer& b) {
        b.WriteUINT64(306);
        b.WriteUINT64(0);
    });
    ASSERT_EQ(1, u8(stepped)) << "the god step";
    // Counted after the step and before the restore, so the comparison at the end sees only what
    // the restore changes.
    const uint16_t before = generalCount();
    std::vector<Reply> frames = exchange(10475, 10476, uids({306}, false));
    ASSERT_EQ(3u, frames.size()) << "no 10474: no general added";
    EXPECT_EQ(10405, frames[0].id);
    EXPECT_EQ(306u, u64(frames[0]));
    EXPECT_EQ(9, u16(frames[0]));
    EXPECT_EQ(10111, frames[1].id);
    EXPECT_EQ(100u, u32(frames[1]));
    EXPECT_EQ(0, u8(frames[2]));
    EXPECT_EQ(0, u16(frames[2])) << "no general given back";
    EXPECT_EQ(before, generalCount());
}

TEST_F(DevServerGrowth, SaleRemovesTheGeneralsAndPaysTheirCoin) {
    // One uid that cannot be sold refuses the whole sale: 305 alone would be sold, yet it is still
    // owned afterwards.
    Reply lineUp = call(10414, 10415, uids({305, 308}));
    EXPECT_EQ(3, u8(lineUp)) << "one in the line-up";
    EXPECT_TRUE(owns(305));
    Reply none = call(10414, 10415, uids({999}));
    EXPECT_EQ(2, u8(none));
    // The count promises two uids and the body holds one.
    Reply shortBody = call(10414, 10415, [](SerBuffer& b) { b.WriteUINT16(2); b.WriteUINT64(305); });
    EXPECT_EQ(4, u8(shortBody));
    std::vector<Reply> frames = exchange(10414, 10415, uids({305, 302}));
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(10109, frames[0].id);
    // 305 is of star 4 and brings 100, 302 of star 1 and brings 10. The push carries the new
    // total, while the reply lists the gain of 110 as an entry under 20007.
    EXPECT_EQ(5000u + 100u + 10u, u32(frames[0]));
    EXPECT_EQ(1, u8(frames[1]));
    ASSERT_EQ(1, u16(frames[1]));
    EXPECT_EQ(1, u8(frames[1]));
    EXPECT_EQ(20007, u16(frames[1]));
    EXPECT_EQ(110u, u32(frames[1]));
    EXPECT_FALSE(owns(305));
    EXPECT_FALSE(owns(302));
}

/// The client's xml folder beside the sample world.
std::string clientTables() {
    const std::string world = DEVSERVER_WORLD;
    return world.substr(0, world.rfind('/')) + "/../xml";
}

/// growthWorld reckoning figures from the client's tables, with the swords
/// 720 (level 5) and 721 (level 1, rank 10) in the bag. Kind 10 has attack 320
/// and HP 2400; the sword (1001) attack 50.
class DevServerGrowthFigures : public DevServerGrowth {
protected:
    // world() is static because it runs before the base class is constructed.
    DevServerGrowthFigures() : DevServerGrowth(world()) {}

    static std::string world() {
        std::string text = growthWorld();
        // The edits look for the very text growthWorld() writes. When a row there is respelt,
        // find() returns npos and replace() or erase() throws std::out_of_range instead of leaving
        // the world unedited.
        const std::string sale = R"("sale_coin": [ 0, 10, 20, 50, 100, 300 ])";
        text.replace(text.find(sale), sale.size(), sale + R"(, "tables": ")" + clientTables() + R"(")");
        // The level and rank-coin rows then come from the tables alone.
        for (const std::string rows : {R"("level_exp": [0, 100, 300, 600, 1000, 1500],)",
                                       R"("rank_coin": [ [4, 0, 100], [4, 2, 1000], [4, 3, 1500] ],)"})
            text.erase(text.find(rows), rows.size());
        const std::string items = R"("items": [ )";
        text.replace(text.find(items), items.size(),
                     items + R"({ "uid": 720, "id": 1001, "level": 5 }, { "uid": 721, "id": 1001, "level": 1, "rank": 10 }, )");
        return text;
    }
    struct Figures {
        uint32_t attack = 0, hp = 0;
        uint64_t power = 0;
    };
    /// The figures of `uid` in the general list.
    Figures listed(uint64_t uid) {
        Reply list = call(10401, 10402);
        const uint16_t count = u16(list);
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t got = u64(list);
            u16(list), u16(list), u16(list);
            // Braces evaluate their members from left to right, which keeps the three reads in
            // wire order; function arguments would give no such promise.
            Figures f{u32(list), u32(list), u64(list)};
            u64(list);
            if (got == uid) return f;
        }
        // A missing general fails the test here, and the zero figures returned let the caller go
        // on to its own checks.
        ADD_FAILURE() << "no general " << uid;
        return {};
    }
    /// The figures an update push (10405) carries; it must be for `uid`.
    Figures pushed(Reply& push, uint64_t uid) {
        // Expectations and not assertions: an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(10405, push.id);
        EXPECT_EQ(uid, u64(push));
        // Rank and level stand before the figures. The experience behind them stays unread.
        u16(push), u16(push);
        return Figures{u32(push), u32(push), u64(push)};
    }
    static std::function<void(SerBuffer&)> equip(uint64_t general, uint8_t slot, uint64_t item) {
        return [=](SerBuffer& b) {
            b.WriteUINT64(general);
            b.WriteUINT8(slot);
            b.WriteUINT64(item);
            b.WriteUINT64(0);
        };
    }
};

TEST_F(DevServerGrowthFigures, WornItemsCountInTheWearersFiguresAndEachChangeIsPushed) {
    // Fight power is the attack plus a fifth of the HP.
    Figures bare = listed(308);
    EXPECT_EQ(320u, bare.attack);
    EXPECT_EQ(2400u, bare.hp);
    EXPECT_EQ(320u + 480u, bare.power);

    // Putting the level-5 sword on: 50 x 1.4 = 70 more attack, pushed before the reply.
    std::vector<Reply> frames = exchange(10611, 10612, equip(308, 1, 720));
    ASSERT_EQ(2u, frames.size());
    Figures armed = pushed(frames[0], 308);
    EXPECT_EQ(390u, armed.attack);
    EXPECT_EQ(2400u, armed.hp);
    EXPECT_EQ(390u + 480u, armed.power);
    EXPECT_EQ(1, u8(frames[1]));

    // Reinforcing the worn sword to level 6 (75 attack) moves the wearer again.
    EXPECT_EQ(1, u8(frames[0] = call(10620, 10621, uids({720, 308}, false))));
    // call() has already returned with the reply when the wearer's push arrives, so it turns up in
    // front of the next reply. The list request is there to collect it, which makes two frames.
    frames = exchange(10401, 10402, {});
    ASSERT_EQ(2u, frames.size());
    Figures grown = pushed(frames[0], 308);
    EXPECT_EQ(395u, grown.attack);
    EXPECT_EQ(395u + 480u, grown.power);

    // Swapping in the rank-10 sword (50 x 4) sends the first back to the bag.
    frames = exchange(10611, 10612, equip(308, 1, 721));
    ASSERT_EQ(2u, frames.size());
    // 320 and 200 from the new sword alone: the 75 of the first one no longer count.
    EXPECT_EQ(520u, pushed(frames[0], 308).attack);

    // Feeding the wearer to level 2 keeps its sword counted.
    frames = exchange(10422, 10423, eatBody(308, {301, 302}));
    ASSERT_EQ(3u, frames.size());
    Figures fed = pushed(frames[1], 308);
    EXPECT_EQ(352u + 200u, fed.attack) << "level 2: 320 x 1.1, and the sword";
    EXPECT_EQ(2640u, fed.hp);
    // The pushed figures and those of the list must agree, whichever way the client learns of
    // them.
    EXPECT_EQ(listed(308).power, fed.power);
}

}  // namespace devservergrowthtest
