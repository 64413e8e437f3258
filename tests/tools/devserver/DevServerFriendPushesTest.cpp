/*
 * Drives SocialService's friend pushes without a network exchange or a real clock. The fixture
 * gives the service one account in the game and a clock that reads a member; the tests move that
 * member forward and call friendTick. Requests go in through answer, pushes come back in a vector,
 * and their bodies are checked by byte position. The service keeps its own timing between calls,
 * so the order of request, clock change and tick decides what a test sees.
 */
#include "SocialService.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using devserver::PlayerPush;
using devserver::SocialService;

std::string pushWorld() {
    return devtest::worldWith(R"(  "social": {
    "gifts_per_day": 5,
    "friends": [ { "account": "ivo", "list": [
      { "role": 51, "name": "Nod", "level": 20, "monster": 7, "rank": 19, "gift": true },
      { "role": 52, "name": "Tam", "sent": true },
      { "role": 53, "name": "Pip", "monster": 9 } ] } ],
    "players": [ { "role": 61, "name": "Ada", "level": 9, "location": "Vale" } ] })");
}

/// The friend pushes of one player in the game, on a clock the test turns.
class DevServerFriendPushes : public ::testing::Test {
protected:
    DevServerFriendPushes()
        : world(devtest::world(pushWorld())),
          social(world, [](const std::string&) {}, [this] { return now; }),
          server([](const peernet::Frame&, peernet::FrameServer::Replier&) {}),
          replier(server, 1) {
        ivo.account.name = "ivo";
        ivo.account.accid = 7;
        ivo.account.role.emplace();
        ivo.account.role->energy = 10;  // room below the cap for the energy a taken gift gives
    }
    std::vector<PlayerPush> tick() {
        std::vector<PlayerPush> out;
        social.friendTick({&ivo}, out);
        return out;
    }
    std::vector<uint16_t> ids(const std::vector<PlayerPush>& pushes) {
        std::vector<uint16_t> out;
        for (const PlayerPush& p : pushes) out.push_back(p.id);
        return out;
    }
    void ask(uint16_t id, const devserver::Bytes& body) {
        peernet::Frame frame;
        frame.id = id;
        frame.body = body;
        social.answer(frame, replier, &ivo, {});
    }
    // Reads four bytes, highest first. at() throws on a body that is too short, so the test fails
    // instead of reading past the end.
    static uint32_t u32At(const devserver::Bytes& b, size_t at) {
        return (uint32_t(b.at(at)) << 24) | (uint32_t(b.at(at + 1)) << 16) | (uint32_t(b.at(at + 2)) << 8) | b.at(at + 3);
    }

    // Members are built in declaration order: now has its value before social gets a clock that
    // reads it, and server exists before replier is built from it.
    uint32_t now = 86400 * 100 + 1000;
    devserver::World world;
    SocialService social;
    peernet::FrameServer server;
    peernet::FrameServer::Replier replier;
    devserver::AccountEntry ivo;
};

TEST_F(DevServerFriendPushes, ATakenGiftComesAgainAndANewDayLetsEnergyBeSentAgain) {
    // The body is a two-byte 1 and then 51 in four bytes: the role of Nod, whose entry has a gift
    // waiting.
    ask(11744, {0, 1, 0, 0, 0, 51});
    now += SocialService::kGiftAgainDelay;
    // The Home Land turns (every half minute) follow the gift pushes.
    auto pushes = tick();
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ(11743, pushes[0].id);
    EXPECT_EQ(51u, u32At(pushes[0].body, 0));
    std::vector<uint16_t> sent = ids(pushes);
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), 11743)) << "one friend's gift";

    // The next midnight: dividing drops the seconds of the day, so a moment in day 100 gives 101 *
    // 86400.
    now = (now / 86400 + 1) * 86400;
    pushes = tick();
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ(11746, pushes[0].id);
    sent = ids(pushes);
    ASSERT_EQ(2, std::count(sent.begin(), sent.end(), 11746)) << "the friend sent to, and the one whose gift was answered";
    EXPECT_EQ(51u, u32At(pushes[0].body, 0));
    EXPECT_EQ(52u, u32At(pushes[1].body, 0));
    EXPECT_EQ(1, pushes[1].body.at(4)) << "may send again";
}

TEST_F(DevServerFriendPushes, FriendsWithAHomeLandGeneralTakeTurnsOnTheirInterval) {
    // These pushes are not looked at; the tick matters because the turn below is counted from it.
    tick();
    now += SocialService::kHomeLandTurn;
    auto pushes = tick();
    ASSERT_EQ(ids(pushes), (std::vector<uint16_t>{20230, 20231, 20232}));
    EXPECT_EQ(51u, u32At(pushes[0].body, 0));
    EXPECT_EQ(now + SocialService::kHomeLandRest, u32At(pushes[0].body, 4));
    EXPECT_EQ(7u, u32At(pushes[1].body, 4));
    EXPECT_EQ(20, pushes[1].body.at(9)) << "rank 19 grows to 20";
    EXPECT_LT(u32At(pushes[2].body, 4), now);
    EXPECT_GT(u32At(pushes[2].body, 8), now) << "the gold window is open";
    // The clock has not moved since the last tick, so the same turn must not be given twice.
    EXPECT_TRUE(tick().empty());
    now += SocialService::kHomeLandTurn;
    pushes = tick();
    ASSERT_EQ(pushes.size(), 3u);
    // Role 52 has no monster in the data, so the turn passes from 51 to 53.
    EXPECT_EQ(53u, u32At(pushes[0].body, 0)) << "the next friend with a general";
}

TEST_F(DevServerFriendPushes, ARoleEnteringTheGameWaitsAFullTurnForTheNextHomeLandTurn) {
    tick();
    now += SocialService::kHomeLandTurn - 1;
    // Entering starts the wait anew. The turn due one second later does not come, and the next one
    // comes exactly kHomeLandTurn after the entry: 1 second and then kHomeLandTurn - 1.
    social.roleEntered(&ivo);  // a new session, a second before a turn was due
    now += 1;
    EXPECT_TRUE(tick().empty()) << "no turn as the session opens";
    now += SocialService::kHomeLandTurn - 1;
    EXPECT_EQ(ids(tick()), (std::vector<uint16_t>{20230, 20231, 20232}));
}

}  // namespace
