#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using devtest::Reply;
using devtest::take;

/// The test world with Ivo's Home Land: two machines, the first growing a
/// seed for 900 s more, a pet, and one log line of each type.
std::string homeLandWorld() {
    return devtest::worldWith(R"(  "homeland": { "steads": [ {
    "account": "ivo", "energy_times": 5, "mating_times": 3, "mating_add": 2,
    "pet": { "type": 10, "uid": 77, "quality": 6, "level": 40 },
    "machines": [ { "number": 1, "seed": 30002, "ripe_in": 900, "add_energy": 4, "product_times": 1 }, { "number": 2 } ],
    "logs": [ { "name": "Nod", "type": 1, "machine": 1, "add": 5, "ago": 100 },
              { "name": "Tam", "type": 2, "monster": "Pip", "add": 3, "ago": 10 } ] } ] })");
}

uint32_t nowSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

class DevServerHomeLand : public devtest::LoggedInGame {
protected:
    DevServerHomeLand() : LoggedInGame(homeLandWorld()) {}
};

TEST_F(DevServerHomeLand, TheSteadIsTheDatasWithItsSeedGrowing) {
    const uint32_t before = nowSeconds();
    Reply r = call(20205, 20206);
    const uint32_t after = nowSeconds();
    EXPECT_EQ("Ivo", devtest::readString(r.buffer));
    EXPECT_EQ(5, take<uint8_t>(r));       // energy times
    EXPECT_EQ(3, take<uint8_t>(r));       // mating times
    EXPECT_EQ(0u, take<uint32_t>(r));     // mating cool second
    EXPECT_EQ(2, take<uint8_t>(r));       // mating add
    EXPECT_EQ(10, take<uint16_t>(r));     // pet type
    EXPECT_EQ(77u, take<uint64_t>(r));    // pet uid
    EXPECT_EQ(6, take<uint16_t>(r));      // quality
    EXPECT_EQ(40, take<uint16_t>(r));     // level
    EXPECT_EQ(0u, take<uint32_t>(r));     // last refresh
    ASSERT_EQ(2, take<uint16_t>(r));
    EXPECT_EQ(1, take<uint8_t>(r));
    EXPECT_EQ(30002, take<uint16_t>(r));
    const uint32_t end = take<uint32_t>(r);
    EXPECT_GE(end, before + 900);
    EXPECT_LE(end, after + 900);
    EXPECT_EQ(0u, take<uint32_t>(r));  // harvest
    EXPECT_EQ(4u, take<uint32_t>(r));  // add energy
    EXPECT_EQ(0u, take<uint32_t>(r));  // stop time
    EXPECT_EQ(1, take<uint8_t>(r));
    EXPECT_EQ(2, take<uint8_t>(r));
    EXPECT_EQ(0, take<uint16_t>(r));
    EXPECT_EQ(0u, take<uint32_t>(r));
    EXPECT_EQ(0u, take<uint32_t>(r));
    EXPECT_EQ(0u, take<uint32_t>(r));
    EXPECT_EQ(0u, take<uint32_t>(r));
    EXPECT_EQ(0, take<uint8_t>(r));
    EXPECT_EQ(0u, r.buffer.remaining());

    // The end second stays what the first request fixed.
    Reply again = call(20205, 20206);
    devtest::readString(again.buffer);
    again.buffer.m_nReadPos += 1 + 1 + 4 + 1 + 2 + 8 + 2 + 2 + 4 + 2 + 1 + 2;
    EXPECT_EQ(end, take<uint32_t>(again));
}

TEST_F(DevServerHomeLand, TheLogListsTheDatasLinesOldestFirst) {
    const uint32_t before = nowSeconds();
    Reply r = call(20226, 20227);
    ASSERT_EQ(2, take<uint16_t>(r));
    EXPECT_EQ("Nod", devtest::readString(r.buffer));
    EXPECT_EQ(1, take<uint8_t>(r));
    EXPECT_EQ(1, take<uint8_t>(r));
    EXPECT_EQ("", devtest::readString(r.buffer));
    EXPECT_EQ(5, take<uint8_t>(r));
    const uint32_t first = take<uint32_t>(r);
    EXPECT_GE(first + 100, before);
    EXPECT_EQ("Tam", devtest::readString(r.buffer));
    EXPECT_EQ(2, take<uint8_t>(r));
    EXPECT_EQ(0, take<uint8_t>(r));
    EXPECT_EQ("Pip", devtest::readString(r.buffer));
    EXPECT_EQ(3, take<uint8_t>(r));
    EXPECT_EQ(first + 90, take<uint32_t>(r));
    EXPECT_EQ(0u, r.buffer.remaining());
}

TEST_F(DevServerHomeLand, ARequestWithABodyIsNotAnswered) {
    client->send(20205, [](SerBuffer& b) { b.WriteUINT8(1); });
    client->send(20226, [](SerBuffer& b) { b.WriteUINT32(9); });
    // The next reply is the one of a well-formed request sent after them.
    Reply r = call(20226, 20227);
    EXPECT_EQ(20227, r.id);
    EXPECT_EQ(2, take<uint16_t>(r));
}

TEST_F(DevServerHomeLand, UprootingEmptiesAnOwnMachineAndRefusesOneTheSteadLacks) {
    client->send(20211, nullptr);  // no machine number: logged, not answered
    for (uint8_t number : {0, 3, 7, 255}) {
        Reply refused = call(20211, 20204, [number](SerBuffer& b) { b.WriteUINT8(number); });
        EXPECT_EQ(7, take<uint8_t>(refused)) << int(number);
    }
    Reply r = call(20211, 20212, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(1, take<uint8_t>(r));
    EXPECT_EQ(0u, r.buffer.remaining());
    // The stead now shows machine 1 empty and still unlocked.
    Reply stead = call(20205, 20206);
    devtest::readString(stead.buffer);
    stead.buffer.m_nReadPos += 1 + 1 + 4 + 1 + 2 + 8 + 2 + 2 + 4;
    ASSERT_EQ(2, take<uint16_t>(stead));
    EXPECT_EQ(1, take<uint8_t>(stead));
    EXPECT_EQ(0, take<uint16_t>(stead));
    EXPECT_EQ(0u, take<uint32_t>(stead));
}

TEST(DevServerHomeLandData, ItsDataIsCheckedKeyByKey) {
    devserver::World world = devtest::world(homeLandWorld());
    ASSERT_EQ(1u, world.homeland.steads.size());
    EXPECT_EQ(2u, world.homeland.steads[0].machines.size());
    EXPECT_EQ(2u, world.homeland.steads[0].logs.size());

    const char* bad[] = {
            R"("homeland": { "steads": [ { "account": "nobody" } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "machines": [ { "number": 7 } ] } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "machines": [ { "number": 1 }, { "number": 1 } ] } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "logs": [ { "name": "x", "type": 3 } ] } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "colour": 1 } ] })",
            R"("homeland": { "steads": [ { "account": "ivo" }, { "account": "ivo" } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "pet": { "type": 70000, "uid": 1 } } ] })",
    };
    for (const char* members : bad) {
        devserver::World w;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "world.json", w, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

TEST(DevServerHomeLandData, TheShippedWorldGivesTheVeteranTwoMachinesOneGrowing) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(1u, world.homeland.steads.size());
    const devserver::HomeLandStead& stead = world.homeland.steads[0];
    EXPECT_EQ("veteran", stead.account);
    ASSERT_EQ(2u, stead.machines.size());
    EXPECT_NE(0, stead.machines[0].seed);
    EXPECT_GT(stead.machines[0].ripeIn, 0u);
    EXPECT_EQ(0, stead.machines[1].seed);
    bool charge = false, fusion = false;
    for (const devserver::HomeLandLog& log : stead.logs) {
        charge = charge || log.type == 1;
        fusion = fusion || log.type == 2;
    }
    EXPECT_TRUE(charge && fusion);
}

}  // namespace
