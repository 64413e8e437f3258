#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;

class DevServerKing : public devtest::LoggedInGame {
protected:
    DevServerKing()
        : LoggedInGame(devtest::worldWith(R"(  "king": { "begin_in": 90, "state": 3, "round": 2, "score": 14,
    "last_period": 6, "champion": "Ash", "last_rank": 4, "buffer_level": 3, "joined": true, "current_rank": 9 })")) {}
};

TEST_F(DevServerKing, TheBarriersRequestGetsTheStateAndItsQuitIsTakenWithoutAnAnswer)
{
    Reply r = call(12101, 12102);
    EXPECT_GT(u32(r), 90u) << "the begin time counts from the request";
    EXPECT_EQ(3, u8(r));
    EXPECT_EQ(2, u8(r));
    EXPECT_EQ(14, u16(r));
    EXPECT_EQ(6u, u32(r));
    EXPECT_EQ("Ash", devtest::readString(r.buffer));
    EXPECT_EQ(4, u16(r));
    EXPECT_EQ(3, u8(r));
    EXPECT_EQ(1, u8(r)) << "joined";
    EXPECT_EQ(9, u16(r));
    EXPECT_EQ(0u, r.buffer.remaining());

    // 12106 names itself as the reply and gets none: the next frame answers
    // the request after it.
    client->send(12106);
    std::vector<Reply> frames = exchange(12101, 12102);
    for (const Reply& frame : frames) EXPECT_NE(12107, frame.id);
    for (const Reply& frame : frames) EXPECT_NE(12106, frame.id);
}

TEST(DevServerKingData, UnknownKeysAndWideFieldsAreRefused)
{
    EXPECT_EQ(1, devtest::world().king.state) << "sign-up open without the section";
    const char* bad[] = {
        R"("king": { "state": 256 })",
        R"("king": { "joined": 1 })",
        R"("king": { "period": 1 })",
        R"("king": { "champion": 7 })",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "w.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

}  // namespace
