/*
 * Covers composing on a dev server: the lucky event announced by 13208, and the 13201 request that
 * trades five materials, or a formula's materials, for a product. The compose tests log in to a
 * world assembled by composeWorld, send one request and read the pushed frames up to the result
 * code in 13202. A success is followed by one more frame, 13203 for generals or 13204 for items,
 * which is received separately. Refusals must produce the result frame alone and leave the
 * materials usable.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;

class DevServerCompose : public devtest::LoggedInGame {
protected:
    DevServerCompose()
        : LoggedInGame(devtest::worldWith(R"(  "compose": { "lucky_seconds": 3600, "content": "Lucky week",
    "lucky_general_stars": [2, 4], "lucky_equipment_stars": [3] })")) {}
};

TEST_F(DevServerCompose, TheLuckyEventRunsAnHourFromTheStartWithItsStars) {
    Reply r = call(13207, 13208);
    // Kept for the second request below: an end recomputed per request could drift, while one
    // fixed at the start stays equal.
    const uint32_t end = u32(r);
    EXPECT_GT(end, 3600u);
    EXPECT_EQ("Lucky week", devtest::readString(r.buffer));
    ASSERT_EQ(2, u16(r));
    EXPECT_EQ(2, u8(r));
    EXPECT_EQ(4, u8(r));
    ASSERT_EQ(1, u16(r));
    EXPECT_EQ(3, u8(r));
    EXPECT_EQ(0u, r.buffer.remaining());
    Reply again = call(13207, 13208);
    EXPECT_EQ(end, u32(again)) << "the end stays where the start put it";
}

TEST_F(DevServerCompose, ARequestWithABodyIsNotAnswered) {
    client->send(13207, [](SerBuffer& out) { out.WriteUINT8(1); });
    std::vector<Reply> frames = exchange(13207, 13208);
    int infos = 0;
    for (const Reply& frame : frames) infos += frame.id == 13208 ? 1 : 0;
    EXPECT_EQ(1, infos);
    // The answered request was the empty one: a whole reply follows.
    ASSERT_FALSE(frames.empty());
    // A full reply is well over 8 bytes: the end takes 4, the two counts 2 each and the three
    // stars 1 each, 11 before the text is counted.
    EXPECT_GT(frames.back().buffer.remaining(), 8u);
}

TEST(DevServerComposeData, WithoutTheSectionThereIsNoEventAndBadStarsAreRefused) {
    devserver::World plain = devtest::world();
    EXPECT_EQ(0u, plain.compose.luckySeconds);
    EXPECT_TRUE(plain.compose.luckyGeneralStars.empty());

    // Stars 8 and 0 lie just outside the range 1 to 7. The third list holds only stars within it,
    // so what gets it refused is the eighth entry, which also repeats 1.
    const char* bad[] = {
        R"("compose": { "lucky_general_stars": [8] })",
        R"("compose": { "lucky_equipment_stars": [0] })",
        R"("compose": { "lucky_general_stars": [1, 2, 3, 4, 5, 6, 7, 1] })",
        R"("compose": { "lucky_seconds": -1 })",
        R"("compose": { "lucky": 1 })",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "w.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

/// Ivo with composition materials: generals 601-605 (kind 51, star 1, ranks
/// 0, 5, 5, 5, 5), 606 (kind 52, star 2), 607 (kind 3, a card), 608 (kind
/// 51, in the line-up); items 611-613 (1001, star 3), 614 (1002, star 4),
/// the formula item 3702 (615) and 702 worn; a formula 3702 of 1001, 1001
/// and 1002 for 1003, random rows for general star 1 and equipment star 3.
std::string composeWorld(uint32_t coin = 5000) {
    // The prices matter to the tests below: 2000 for the formula, 500 for a random general compose
    // at star 1.
    std::string world = devtest::worldWith(R"(  "compose": {
    "formulas": [ { "id": 3702, "kind": 2, "target": 1003, "materials": [1001, 1001, 1002], "coin": 2000 } ],
    "random": [ { "kind": 1, "star": 1, "coin": 500, "products": [52] },
                { "kind": 2, "star": 3, "coin": 2000, "products": [1002] } ],
    "general_stars": { "3": 1, "51": 1, "52": 2 },
    "equipment_stars": { "1001": 3, "1002": 4, "1003": 5, "30001": 3 } })");
    const std::string generals = R"("generals": [ )";
    // The new entries go right behind the opening bracket, ahead of those already there, which is
    // why the inserted text ends in a comma. The marker has to match the kit's text exactly,
    // spaces included.
    world.insert(world.find(generals) + generals.size(),
                 R"({ "uid": 601, "type": 51 }, { "uid": 602, "type": 51, "rank": 5 }, { "uid": 603, "type": 51, "rank": 5 },
          { "uid": 604, "type": 51, "rank": 5 }, { "uid": 605, "type": 51, "rank": 5 }, { "uid": 606, "type": 52 },
          { "uid": 607, "type": 3 }, { "uid": 608, "type": 51 }, )");
    const std::string items = R"("items": [ )";
    world.insert(world.find(items) + items.size(),
                 R"({ "uid": 611, "id": 1001 }, { "uid": 612, "id": 1001, "rank": 4 }, { "uid": 613, "id": 1001 },
          { "uid": 614, "id": 1002 }, { "uid": 615, "id": 3702 }, )");
    world.insert(world.find(R"("worn": [)"), R"("lineup": [ 608 ], )");
    // The full number and its comma keep the search off the compose prices, since neither 500 nor
    // 2000 matches it.
    const std::string coinAt = R"("coin": 5000,)";
    world.replace(world.find(coinAt), coinAt.size(), "\"coin\": " + std::to_string(coin) + ",");
    return world;
}

class DevServerComposeRequest : public devtest::LoggedInGame {
protected:
    // The coins have to be passed in here because the world text is handed to the base class on
    // construction; a derived fixture picks another amount this way.
    explicit DevServerComposeRequest(uint32_t coin = 5000) : LoggedInGame(composeWorld(coin)) {}

    /// 13201 and the frames up to its result (13202).
    std::vector<Reply> compose(uint8_t mode, uint16_t formula, uint8_t kind, const std::vector<uint64_t>& uids,
                               int count = -1) {
        return exchange(13201, 13202, [&](SerBuffer& out) {
            out.WriteUINT8(mode);
            out.WriteUINT16(formula);
            out.WriteUINT8(kind);
            // A negative count means the true number of uids; any other value is sent as it is, so
            // a test can announce more uids than follow.
            out.WriteUINT16(static_cast<uint16_t>(count < 0 ? uids.size() : static_cast<size_t>(count)));
            for (uint64_t uid : uids) out.WriteUINT64(uid);
        });
    }
    // Gives -1 when the exchange did not end in a result, which no expected code equals. Reading
    // the code consumes it from the buffer, so call this once per set of frames.
    static int code(std::vector<Reply>& frames) {
        if (frames.empty() || frames.back().id != 13202) return -1;
        return u8(frames.back());
    }
    static bool has(const std::vector<Reply>& frames, uint16_t id) {
        for (const Reply& frame : frames)
            if (frame.id == id) return true;
        return false;
    }
};

TEST_F(DevServerComposeRequest, RefusalsNameTheirCodeAndChangeNothing) {
    struct Case {
        const char* what;
        uint8_t mode;
        uint16_t formula;
        uint8_t kind;
        std::vector<uint64_t> uids;
        int code;
    };
    // The expected codes also fix the order of the checks. The worn item case mixes stars 3 and 4
    // yet expects 2, not 7, and 611, 614, 614 does not fit the formula yet expects 2, not 3:
    // unusable or repeated materials are reported first.
    const Case cases[] = {
        {"a general not owned", 2, 0, 1, {601, 602, 603, 604, 999}, 2},
        {"a general in the line-up", 2, 0, 1, {601, 602, 603, 604, 608}, 2},
        {"an experience card", 2, 0, 1, {601, 602, 603, 604, 607}, 9},
        {"stars mixed", 2, 0, 1, {601, 602, 603, 604, 606}, 7},
        {"four for a random compose", 2, 0, 1, {601, 602, 603, 604}, 6},
        {"a material twice", 2, 0, 1, {601, 601, 603, 604, 605}, 2},
        {"a worn item", 2, 0, 2, {611, 612, 613, 614, 702}, 2},
        {"an unknown formula", 1, 3799, 2, {611, 612, 614}, 1},
        {"a material twice in a formula", 1, 3702, 2, {611, 614, 614}, 2},
        {"other materials", 1, 3702, 2, {611, 613, 612}, 3},
        {"the formula's count differs", 1, 3702, 2, {611, 612}, 6},
        {"a bad mode", 3, 0, 1, {601, 602, 603, 604, 605}, 1},
        {"a bad kind", 2, 0, 3, {601, 602, 603, 604, 605}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Reply> frames = compose(c.mode, c.formula, c.kind, c.uids);
        EXPECT_EQ(c.code, code(frames)) << c.what;
        // The one frame is the result itself, so no coin, general or item update went out with the
        // refusal.
        EXPECT_EQ(1u, frames.size()) << c.what << ": nothing pushed";
    }
    // Nothing was taken: the full random compose still goes through.
    std::vector<Reply> done = compose(2, 0, 1, {601, 602, 603, 604, 605});
    EXPECT_EQ(0, code(done));
}

TEST_F(DevServerComposeRequest, ShortOrOverlongBodiesAreRefused) {
    // The body stops after the formula, before kind and count; the expected code is the same 6 as
    // for a wrong number of materials.
    std::vector<Reply> cut = exchange(13201, 13202, [](SerBuffer& out) { out.WriteUINT8(2); out.WriteUINT16(0); });
    EXPECT_EQ(6, code(cut));
    std::vector<Reply> counted = compose(2, 0, 1, {601, 602}, 5);
    EXPECT_EQ(6, code(counted)) << "five counted, two sent";
    // The largest count the field can hold, with a single uid behind it, must still end in an
    // ordinary refusal.
    std::vector<Reply> huge = compose(2, 0, 1, {601}, 65535);
    EXPECT_EQ(6, code(huge));
}

TEST_F(DevServerComposeRequest, ARandomGeneralComposeReplacesTheFiveWithAProduct) {
    std::vector<Reply> frames = compose(2, 0, 1, {601, 602, 603, 604, 605});
    ASSERT_EQ(0, code(frames));
    // The loop below checks only frames that arrived, so presence needs its own test here and
    // after the loop.
    ASSERT_TRUE(has(frames, 10109));
    for (Reply& frame : frames) {
        if (frame.id == 10109) {
            // 5000 coins less the 500 of the random row for kind 1, star 1.
            EXPECT_EQ(4500u, u32(frame));
        }
        if (frame.id == 10430) {
            ASSERT_EQ(5, u16(frame));
            for (uint64_t uid : {601, 602, 603, 604, 605}) EXPECT_EQ(uid, u64(frame));
        }
        if (frame.id == 10474) {
            ASSERT_EQ(1, u16(frame));
            // The new general's uid is the server's choice, so it is read only to reach the type
            // behind it.
            u64(frame);
            EXPECT_EQ(52, u16(frame));
            EXPECT_EQ(4, u16(frame)) << "rank: (0 + 5 x 4) / 5";
        }
    }
    EXPECT_TRUE(has(frames, 10430));
    EXPECT_TRUE(has(frames, 10474));
    Reply made;
    // The exchange stops at 13202, and 13203 comes after it, so it has to be received on its own.
    ASSERT_TRUE(client->receive(made));
    ASSERT_EQ(13203, made.id);
    ASSERT_EQ(1, u16(made));
    EXPECT_EQ(52, u16(made));
    EXPECT_EQ(1, u8(made));
    EXPECT_EQ(4, u8(made));
    // The materials are gone.
    std::vector<Reply> again = compose(2, 0, 1, {601, 602, 603, 604, 605});
    // Code 2 is what unowned generals get; the 4500 coins left would have paid for another
    // compose.
    EXPECT_EQ(2, code(again));
}

TEST_F(DevServerComposeRequest, AFormulaComposeUsesTheFormulaItemAndPaysItsCoins) {
    // Kinds 1001, 1001 and 1002, as the formula lists them. The formula item 615 is not named in
    // the request, yet it is used up too.
    std::vector<Reply> frames = compose(1, 3702, 2, {611, 612, 614});
    ASSERT_EQ(0, code(frames));
    int deletes = 0;
    for (Reply& frame : frames) {
        if (frame.id == 10109) {
            // 5000 coins less the formula's 2000.
            EXPECT_EQ(3000u, u32(frame));
        }
        if (frame.id == 10619) ++deletes;
        if (frame.id == 10613) {
            ASSERT_EQ(1, u16(frame));
            u64(frame);
            EXPECT_EQ(1003, u16(frame));
        }
    }
    EXPECT_EQ(2, deletes) << "the materials, then the formula item";
    Reply made;
    ASSERT_TRUE(client->receive(made));
    ASSERT_EQ(13204, made.id);
    ASSERT_EQ(1, u16(made));
    EXPECT_EQ(1003, u16(made));
    EXPECT_EQ(0, u16(made));
    EXPECT_EQ(1, u8(made));
    // Only 612 has a rank, 4. The sum is divided by five although three materials went in;
    // dividing by three would give 1.
    EXPECT_EQ(0, u8(made)) << "rank: 4 / 5";
    // 613 is the one 1001 left over. It is named three times and the formula item is gone, while
    // the remaining 3000 coins would cover the price, so the refusal is not about money.
    std::vector<Reply> again = compose(1, 3702, 2, {613, 613, 613});
    EXPECT_EQ(2, code(again));
}

class DevServerComposePoor : public DevServerComposeRequest {
protected:
    // 100 coins are below the 500 that the random general compose costs.
    DevServerComposePoor() : DevServerComposeRequest(100) {}
};

TEST_F(DevServerComposePoor, TooFewCoinsAreRefused) {
    // The same request succeeds with 5000 coins, so the purse alone decides the outcome here.
    std::vector<Reply> frames = compose(2, 0, 1, {601, 602, 603, 604, 605});
    EXPECT_EQ(5, code(frames));
    EXPECT_EQ(1u, frames.size());
}


}  // namespace
