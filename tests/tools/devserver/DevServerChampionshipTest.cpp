/*
 * Checks the championship part of a dev server: the 12921 reply it builds from the world's data
 * and the parser's refusal of malformed championship members. The fixture logs a client in to a
 * world with a running championship, and its test reads the reply in wire order until no byte is
 * left, so a missing or extra field shows up. The second test uses no connection and parses worlds
 * directly.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;

class DevServerChampionship : public devtest::LoggedInGame {
protected:
    DevServerChampionship()
        : LoggedInGame(devtest::worldWith(R"(  "tournaments": { "championship": { "status": 4, "ends_in": 600,
    "session": 9, "signed": true, "pre_over": true, "all_servers_ok": true, "sky": ["Arn", "Bea", "Cyr"],
    "earth": ["Dov"] } })")) {}
};

TEST_F(DevServerChampionship, TheStateComesFromTheDataWithItsEndCountedFromTheRequest)
{
    Reply r = call(12920, 12921, [](SerBuffer& out) { out.WriteUINT8(1); });
    EXPECT_EQ(4, u8(r));
    // The data holds a duration of 600 seconds, while the reply carries a point in time, so
    // echoing the raw 600 would fail this strict comparison.
    EXPECT_GT(u32(r), 600u) << "the end counts from the request";
    EXPECT_EQ(9, u16(r));
    EXPECT_EQ(1, u8(r)) << "signed";
    EXPECT_EQ(0, u16(r)) << "no fights";
    EXPECT_EQ("", devtest::readString(r.buffer));
    EXPECT_EQ(0u, u32(r));
    EXPECT_EQ(0u, u32(r));
    EXPECT_EQ(1, u8(r)) << "the list asked for is the one viewed";
    EXPECT_EQ(1, u8(r)) << "preliminaries over";
    EXPECT_EQ(1, u8(r)) << "all servers ready";
    ASSERT_EQ(3, u16(r));
    for (const char* name : {"Arn", "Bea", "Cyr"}) EXPECT_EQ(name, devtest::readString(r.buffer));
    ASSERT_EQ(1, u16(r));
    EXPECT_EQ("Dov", devtest::readString(r.buffer));
    EXPECT_EQ(0u, r.buffer.remaining());

    // Without its list byte 12920 is logged and not answered.
    client->send(12920);
    // This second request bounds the wait: a 12921 sent for the bare request would be expected
    // among the frames gathered before 12802.
    std::vector<Reply> frames = exchange(12801, 12802);
    for (const Reply& frame : frames) EXPECT_NE(12921, frame.id);
}

TEST(DevServerChampionshipData, TheSampleWorldOpensTheSignUpAndBadMembersAreRefused)
{
    devserver::World sample;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, sample, errors)) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(2, sample.tournaments.championship.status) << "sign-up open";
    EXPECT_GT(sample.tournaments.championship.endsIn, 0u);
    EXPECT_EQ(0, devtest::world().tournaments.championship.status) << "not open without the data";

    // Each entry breaks one rule: a status out of range, an unknown key, a number for a boolean, a
    // negative time, a non-string or empty name, or the wrong JSON type.
    const char* bad[] = {
            R"("tournaments": { "championship": { "status": 14 } })",
            R"("tournaments": { "championship": { "stage": 1 } })",
            R"("tournaments": { "championship": { "signed": 1 } })",
            R"("tournaments": { "championship": { "ends_in": -5 } })",
            R"("tournaments": { "championship": { "sky": ["A", 7] } })",
            R"("tournaments": { "championship": { "earth": [""] } })",
            R"("tournaments": { "championship": { "sky": "A" } })",
            R"("tournaments": { "championship": 2 })",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> why;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "w.json", world, why)) << members;
        EXPECT_FALSE(why.empty()) << members;
    }
}

}  // namespace
