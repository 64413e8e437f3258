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

TEST_F(DevServerKing, TheBarriersRequestGetsTheStateAndItsQuitAnEmptyAnswerOfItsOwnId)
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

    // 12106 names itself as the reply: an empty one, so a client waiting for
    // its replies is not left waiting.
    Reply quit = call(12106, 12106);
    EXPECT_EQ(12106, quit.id);
    EXPECT_EQ(0u, quit.buffer.remaining());
}

class DevServerTournaments : public devtest::LoggedInGame {
protected:
    DevServerTournaments() : LoggedInGame(devtest::worldWith(R"(  "tournaments": { "emperor_opens_in": 600 })")) {}
};

TEST_F(DevServerTournaments, TheEmperorsOpeningAndAChampionshipNotOpenAnswerTheBarrier)
{
    Reply open = call(12801, 12802);
    uint64_t first = 0;
    ASSERT_TRUE(open.buffer.ReadUINT64(&first));
    EXPECT_GT(first, 600u) << "counted from the server's start";
    EXPECT_EQ(0u, open.buffer.remaining());

    // The emperor page's leave names itself as the reply, like the king's.
    Reply quit = call(12809, 12809);
    EXPECT_EQ(12809, quit.id);
    EXPECT_EQ(0u, quit.buffer.remaining());

    Reply cross = call(12920, 12921, [](SerBuffer& out) { out.WriteUINT8(0); });
    EXPECT_EQ(0, u8(cross)) << "status: not open";
    EXPECT_EQ(0u, u32(cross));
    EXPECT_EQ(0, u16(cross));
    EXPECT_EQ(0, u8(cross));
    EXPECT_EQ(0, u16(cross)) << "no fights";
    EXPECT_EQ("", devtest::readString(cross.buffer));
    EXPECT_EQ(0u, u32(cross));
    EXPECT_EQ(0u, u32(cross));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, u8(cross));
    EXPECT_EQ(0, u16(cross));
    EXPECT_EQ(0, u16(cross));
    EXPECT_EQ(0u, cross.buffer.remaining());

    // A list byte other than 0 or 1, or none, is not answered.
    for (int bad : {2, -1}) {
        client->send(12920, [bad](SerBuffer& out) {
            if (bad >= 0) out.WriteUINT8(static_cast<uint8_t>(bad));
        });
        std::vector<Reply> frames = exchange(12801, 12802);
        int states = 0;
        for (const Reply& frame : frames) states += frame.id == 12921 ? 1 : 0;
        EXPECT_EQ(0, states) << bad;
    }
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
