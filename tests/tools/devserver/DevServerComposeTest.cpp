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
    EXPECT_GT(frames.back().buffer.remaining(), 8u);
}

TEST(DevServerComposeData, WithoutTheSectionThereIsNoEventAndBadStarsAreRefused) {
    devserver::World plain = devtest::world();
    EXPECT_EQ(0u, plain.compose.luckySeconds);
    EXPECT_TRUE(plain.compose.luckyGeneralStars.empty());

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

}  // namespace
