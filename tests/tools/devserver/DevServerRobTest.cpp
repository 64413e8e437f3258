/*
 * Tests the development server's answer to request 10901 and the parsing of the world's "rob"
 * member that fills it. The fixture logs a client in to a world with a protection of 90 and two
 * compose states; the last test calls parseWorld directly, with no server running.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;

class DevServerRob : public devtest::LoggedInGame {
protected:
    DevServerRob()
        : LoggedInGame(devtest::worldWith(R"(  "rob": { "protection": 90, "states": [
    { "compose_id": 1 }, { "compose_id": 3, "state": 2, "value": 600 } ] })")) {}
};

TEST_F(DevServerRob, TheBarriersRequestGetsTheProtectionAndEveryComposeState) {
    Reply r = call(10901, 10902);
    EXPECT_EQ(90u, u32(r));
    ASSERT_EQ(2, u16(r));
    // State and value are left out of the first entry in the world, so they must arrive as 0.
    const int expected[][3] = {{1, 0, 0}, {3, 2, 600}};
    for (const auto& state : expected) {
        EXPECT_EQ(state[0], u8(r));
        EXPECT_EQ(state[1], u8(r));
        EXPECT_EQ(static_cast<uint32_t>(state[2]), u32(r));
    }
    EXPECT_EQ(0u, r.buffer.remaining());
}

TEST_F(DevServerRob, ARequestWithABodyIsNotAnswered) {
    // Two requests go out, this one with a stray byte and then the empty one exchange sends, so a
    // single 10902 shows that the first got none.
    client->send(10901, [](SerBuffer& out) { out.WriteUINT8(1); });
    std::vector<Reply> frames = exchange(10901, 10902);
    int infos = 0;
    for (const Reply& frame : frames) infos += frame.id == 10902 ? 1 : 0;
    EXPECT_EQ(1, infos) << "only the empty request is answered";
}

TEST(DevServerRobData, ComposeIdsAreBytesAndUnknownKeysAreRefused) {
    devserver::World plain = devtest::world();
    EXPECT_TRUE(plain.rob.states.empty());

    const char* bad[] = {
        R"("rob": { "states": [ { "compose_id": 256 } ] })",
        R"("rob": { "states": [ { "state": 1 } ] })",
        R"("rob": { "protection": -1 })",
        R"("rob": { "states": [ { "compose_id": 1, "owner": 2 } ] })",
        R"("rob": [])",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "w.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

}  // namespace
