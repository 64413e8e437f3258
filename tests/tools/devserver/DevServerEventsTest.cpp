#include "DevServer.h"
#include "EventsService.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using devtest::Reply;

std::string worshipWorld(int days) {
    return devtest::worldWith(R"(  "social": { "emperor": "Ivo" },
  "activities": { "worship": {
    "sign_rewards": [ { "type": 1, "amount": 500 }, { "type": 6, "id": 1001, "number": 2 } ],
    "box_rewards": [ { "type": 2, "amount": 50 } ],
    "days": [ { "account": "ivo", "days": )" + std::to_string(days) + " } ] } }");
}

struct SignState {
    int signedToday, days, boxTaken, emperor;
    std::string name;
    bool operator==(const SignState& o) const {
        return std::tie(signedToday, days, boxTaken, emperor, name) ==
               std::tie(o.signedToday, o.days, o.boxTaken, o.emperor, o.name);
    }
};

class DevServerWorship : public devtest::LoggedInGame {
protected:
    explicit DevServerWorship(int days = 2) : LoggedInGame(worshipWorld(days)) {}

    SignState state() {
        Reply r = call(11945, 11946);
        SignState s;
        s.signedToday = u8(r);
        s.days = u8(r);
        s.boxTaken = u8(r);
        s.emperor = u8(r);
        s.name = devtest::readString(r.buffer);
        return s;
    }
    /// The result and the {type, value} entries of 11948 or 11950.
    std::pair<int, std::vector<std::pair<int, uint32_t>>> rewards(uint16_t id, uint16_t replyId) {
        Reply r = call(id, replyId);
        const int result = u8(r);
        std::vector<std::pair<int, uint32_t>> entries;
        if (result != 1) return {result, entries};
        for (uint16_t n = u16(r); n > 0; --n) {
            const int type = u8(r);
            u32(r);
            entries.emplace_back(type, u32(r));
        }
        EXPECT_EQ(0u, r.buffer.remaining());
        return {result, entries};
    }
};

class DevServerWorshipFourDays : public DevServerWorship {
protected:
    DevServerWorshipFourDays() : DevServerWorship(4) {}
};

TEST_F(DevServerWorship, TheDaysSignInOnceAndTheBoxWaitsForFiveDays) {
    EXPECT_EQ(state(), (SignState{0, 2, 0, 1, "Ivo"}));
    EXPECT_EQ(rewards(11947, 11948).first, 3) << "the box before five days";

    const auto signedUp = rewards(11949, 11950);
    EXPECT_EQ(signedUp.first, 1);
    EXPECT_EQ(signedUp.second, (std::vector<std::pair<int, uint32_t>>{{1, 500}, {6, (1001u << 16) | 2}}));
    EXPECT_EQ(state(), (SignState{1, 3, 0, 1, "Ivo"}));
    EXPECT_EQ(rewards(11949, 11950).first, 2) << "a second sign-in the same day";
    EXPECT_EQ(state(), (SignState{1, 3, 0, 1, "Ivo"}));
}

TEST_F(DevServerWorshipFourDays, TheFifthDayOpensTheBoxOnce) {
    EXPECT_EQ(rewards(11949, 11950).first, 1);
    const auto box = rewards(11947, 11948);
    EXPECT_EQ(box.first, 1);
    EXPECT_EQ(box.second, (std::vector<std::pair<int, uint32_t>>{{2, 50}}));
    EXPECT_EQ(state(), (SignState{1, 5, 1, 1, "Ivo"}));
    EXPECT_EQ(rewards(11947, 11948).first, 2) << "the box a second time";
}

TEST(DevServerWorshipData, MalformedWorshipDataIsRefused) {
    const char* bad[] = {
        R"("activities": { "worship": { "sign_rewards": [ { "type": 9, "amount": 1 } ] } })",
        R"("activities": { "worship": { "sign_rewards": [ { "type": 6, "amount": 1 } ] } })",
        R"("activities": { "worship": { "days": [ { "account": "ivo", "days": 6 } ] } })",
        R"("activities": { "worship": { "box": [] } })",
        R"("activities": { "worship": [] })",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "world.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

}  // namespace
