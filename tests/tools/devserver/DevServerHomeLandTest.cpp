/*
 * Checks the server's Home Land: the stead a player owns, the visits and gifts to a friend's
 * stead, and the data both are loaded from. One fixture plays a small stead without a table and
 * reads the replies byte by byte; the second plays by the client's table, where seeds, prices and
 * growing times come from. A request is answered by its own reply or by the shared refusal frame
 * 20204 with a code, and a body of the wrong length gets no answer. State carries on within a
 * test, so the order of its requests matters. The last tests need no login and check the loader
 * alone.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using devtest::Reply;
using devtest::take;

/// The test world with Ivo's Home Land: two machines, the first growing a
/// seed for 900 s more, a pet, and one log line of each type.
std::string homeLandWorld() {
    // Members left out here, such as the second machine's seed, reach the client as zeros, which
    // the first test below checks.
    return devtest::worldWith(R"(  "homeland": { "steads": [ {
    "account": "ivo", "energy_times": 5, "mating_times": 3, "mating_add": 2,
    "pet": { "type": 10, "uid": 77, "quality": 6, "level": 40 },
    "machines": [ { "number": 1, "seed": 30002, "ripe_in": 900, "add_energy": 4, "product_times": 1 }, { "number": 2 } ],
    "logs": [ { "name": "Nod", "type": 1, "machine": 1, "add": 5, "ago": 100 },
              { "name": "Tam", "type": 2, "monster": "Pip", "add": 3, "ago": 10 } ] } ] })");
}

// Whole seconds of the system clock in 32 bits, the form in which the replies carry times.
uint32_t nowSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

class DevServerHomeLand : public devtest::LoggedInGame {
protected:
    DevServerHomeLand() : LoggedInGame(homeLandWorld()) {}
};

TEST_F(DevServerHomeLand, TheSteadIsTheDatasWithItsSeedGrowing) {
    // The server reads its clock between these two readings, so the end second must lie between
    // them plus 900, however long the exchange takes.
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
    // The count of machines, then 20 bytes for each: number, seed, four u32 and the product times.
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
    // Machine 2 has nothing sown, so everything after its number is zero.
    EXPECT_EQ(0, take<uint16_t>(r));
    EXPECT_EQ(0u, take<uint32_t>(r));
    EXPECT_EQ(0u, take<uint32_t>(r));
    EXPECT_EQ(0u, take<uint32_t>(r));
    EXPECT_EQ(0u, take<uint32_t>(r));
    EXPECT_EQ(0, take<uint8_t>(r));
    // Nothing may follow the last machine: a field added to the reply shows up here.
    EXPECT_EQ(0u, r.buffer.remaining());

    // The end second stays what the first request fixed.
    Reply again = call(20205, 20206);
    devtest::readString(again.buffer);
    // Skips the 30 bytes between the name and the first machine's end second: 25 of stead and pet,
    // the count of machines, then the machine's number and seed.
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
    // The line was written 100 seconds before the server's reading, which is not earlier than
    // `before`. Adding to the left side keeps the unsigned numbers from being subtracted.
    EXPECT_GE(first + 100, before);
    EXPECT_EQ("Tam", devtest::readString(r.buffer));
    EXPECT_EQ(2, take<uint8_t>(r));
    // A fusion names a monster and no machine; a charge, above, names a machine and leaves the
    // monster's name empty.
    EXPECT_EQ(0, take<uint8_t>(r));
    EXPECT_EQ("Pip", devtest::readString(r.buffer));
    EXPECT_EQ(3, take<uint8_t>(r));
    // Exactly 90, the difference of the two ages (100 - 10), so both lines are dated from one
    // clock reading.
    EXPECT_EQ(first + 90, take<uint32_t>(r));
    EXPECT_EQ(0u, r.buffer.remaining());
}

TEST_F(DevServerHomeLand, ARequestWithABodyIsNotAnswered) {
    // Sent without waiting, as no reply belongs to them.
    client->send(20205, [](SerBuffer& b) { b.WriteUINT8(1); });
    client->send(20226, [](SerBuffer& b) { b.WriteUINT32(9); });
    // The next reply is the one of a well-formed request sent after them.
    Reply r = call(20226, 20227);
    EXPECT_EQ(20227, r.id);
    EXPECT_EQ(2, take<uint16_t>(r));
}

TEST_F(DevServerHomeLand, UprootingEmptiesAnOwnMachineAndRefusesOneTheSteadLacks) {
    client->send(20211, nullptr);  // no machine number: logged, not answered
    // 0 and 255 are the ends of the number's range, and 3 is the first machine past the two this
    // stead has.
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
    // The 25 bytes between the name and the count of machines.
    stead.buffer.m_nReadPos += 1 + 1 + 4 + 1 + 2 + 8 + 2 + 2 + 4;
    ASSERT_EQ(2, take<uint16_t>(stead));
    EXPECT_EQ(1, take<uint8_t>(stead));
    EXPECT_EQ(0, take<uint16_t>(stead));
    EXPECT_EQ(0u, take<uint32_t>(stead));
}

/// The client's own Home Land table, beside the shipped world.
std::string homeLandTable() {
    const std::string world = DEVSERVER_WORLD;
    return world.substr(0, world.rfind('/')) + "/../xml/homeland.xml";
}

/// Ivo's Home Land played by the client's table: machine 1 empty, machine 2
/// growing the free coin seed that ripens a second after the server starts;
/// and a friend, Nod (role 13), whose machine 1 grows and whose pet may fuse.
std::string playWorld() {
    // Ivo has a single charge and a single fusion, so one of each brings his counters to 0 in the
    // test of the friend's stead.
    std::string text = devtest::worldWith(R"(  "homeland": { "table": ")" + homeLandTable() + R"(", "steads": [
    { "account": "ivo", "energy_times": 1, "mating_times": 1, "mating_add": 0,
      "pet": { "type": 10, "uid": 77, "quality": 6, "level": 40 },
      "machines": [ { "number": 1 }, { "number": 2, "seed": 30001, "ripe_in": 1 } ] },
    { "account": "nod", "pet": { "type": 11, "uid": 88 },
      "machines": [ { "number": 1, "seed": 30001, "ripe_in": 500 } ],
      "logs": [ { "name": "Tam", "type": 1, "machine": 1, "add": 5, "ago": 10 } ] } ] })");
    // The second stead needs an account called "nod", as the loader refuses a stead whose account
    // the world lacks. It is added right behind liora's entry, which has to match to the letter.
    const std::string liora = R"({ "account": "liora", "password": "pebble", "accid": 12, "invite": 2, "role": null })";
    const size_t at = text.find(liora);
    EXPECT_NE(std::string::npos, at);
    text.insert(at + liora.size(), R"(,
    { "account": "nod", "password": "moss", "accid": 13, "invite": 0, "role": { "name": "Nod", "level": 20 } })");
    return text;
}

class DevServerHomeLandPlay : public devtest::LoggedInGame {
protected:
    DevServerHomeLandPlay() : LoggedInGame(playWorld()) {}

    /// The refusal code a request gets.
    uint8_t refusal(uint16_t id, const std::function<void(SerBuffer&)>& write) {
        // The refusal is the last frame of the exchange; pushes may stand before it.
        Reply r = exchange(id, 20204, write).back();
        EXPECT_EQ(20204, r.id) << id;
        // Any other frame is not read as a code. It gives 0, which none of the tests expects, so
        // the caller's check fails as well.
        return r.id == 20204 ? take<uint8_t>(r) : 0;
    }
    static std::function<void(SerBuffer&)> u8Body(uint8_t v) {
        return [v](SerBuffer& b) { b.WriteUINT8(v); };
    }
    static std::function<void(SerBuffer&)> u32Body(uint32_t v) {
        return [v](SerBuffer& b) { b.WriteUINT32(v); };
    }
    /// The ids of the frames an exchange brought, the reply last.
    static std::vector<uint16_t> ids(const std::vector<Reply>& frames) {
        std::vector<uint16_t> out;
        // Kept in the order of arrival, so that comparing the list also checks that the pushes
        // come before the reply.
        for (const Reply& r : frames) out.push_back(r.id);
        return out;
    }
};

TEST_F(DevServerHomeLandPlay, MachinesUnlockInNumberOrderForTheirDiamonds) {
    struct Case {
        uint8_t number;
        uint8_t code;
    };
    // 4 is refused because 3 is still locked, 1 because it is unlocked already, and 7 and 0
    // because there are no such machines.
    for (const Case c : {Case{4, 6}, Case{1, 5}, Case{7, 7}, Case{0, 7}})
        EXPECT_EQ(c.code, refusal(20209, u8Body(c.number))) << int(c.number);
    // Machine 3 costs 100 of Ivo's 300 + 20 diamonds, machine 4 the 200 + 20
    // left but for 20, and machine 5's 400 are more than he has.
    std::vector<Reply> third = exchange(20209, 20210, u8Body(3));
    EXPECT_EQ((std::vector<uint16_t>{10111, 10112, 20210}), ids(third));
    // The 300 diamonds pay first and fall to 200. The second pile of 20 is pushed too, though
    // nothing was taken from it.
    EXPECT_EQ(200u, take<uint32_t>(third[0]));
    EXPECT_EQ(3, take<uint8_t>(third.back()));
    EXPECT_EQ(0, take<uint16_t>(third.back())) << "an empty machine";
    std::vector<Reply> fourth = exchange(20209, 20210, u8Body(4));
    // 200 of the 200 + 20 left: the first pile is emptied and the second keeps its 20.
    EXPECT_EQ(0u, take<uint32_t>(fourth[0]));
    EXPECT_EQ(20u, take<uint32_t>(fourth[1]));
    EXPECT_EQ(8, refusal(20209, u8Body(5)));
}

TEST_F(DevServerHomeLandPlay, ASownSeedRipensIntoAPushAndIsHarvested) {
    call(10101, 10102);  // in the game: the pushes start
    struct Refusal {
        uint8_t number;
        uint16_t seed;
        uint8_t code;
    };
    // In order: no such machine, a seed the table lacks, and a machine with a seed still growing.
    // The last holds only until machine 2 ripens, a second in; from then on the same request gets
    // 27, as checked further down.
    for (const Refusal r : {Refusal{7, 30001, 7}, Refusal{1, 999, 13}, Refusal{2, 30001, 12}}) {
        EXPECT_EQ(r.code, refusal(20215, [r](SerBuffer& b) {
                      b.WriteUINT8(r.number);
                      b.WriteUINT16(r.seed);
                  })) << int(r.number) << " " << r.seed;
    }
    const uint32_t before = nowSeconds();
    Reply sown = call(20215, 20216, [](SerBuffer& b) {
        b.WriteUINT8(1);
        b.WriteUINT16(30001);  // free
    });
    EXPECT_EQ(1, take<uint8_t>(sown));
    EXPECT_EQ(30001, take<uint16_t>(sown));
    const uint32_t end = take<uint32_t>(sown);
    // Bracketed by two readings of the clock, as in the stead test; the 600 seconds are the
    // growing time of seed 30001.
    EXPECT_GE(end, before + 600) << "the table's growing time";
    EXPECT_LE(end, nowSeconds() + 600);
    EXPECT_EQ(14, refusal(20213, u8Body(1))) << "a growing seed is not ripe";

    // Machine 2 ripens: the push brings end 0 and the harvest at Ivo's level
    // (the table's first product row, 1,000 coins).
    Reply push;
    do {
        // Frames that come before the ripening push are passed over. The assertion ends the loop
        // when nothing more arrives.
        ASSERT_TRUE(client->receive(push));
    } while (push.id != 20217);
    EXPECT_EQ(2, take<uint8_t>(push));
    EXPECT_EQ(30001, take<uint16_t>(push));
    EXPECT_EQ(0u, take<uint32_t>(push));
    EXPECT_EQ(1000u, take<uint32_t>(push));
    // A ripe machine stays taken until its harvest is fetched.
    EXPECT_EQ(27, refusal(20215, [](SerBuffer& b) {
                  b.WriteUINT8(2);
                  b.WriteUINT16(30001);
              })) << "harvest first";

    std::vector<Reply> harvest = exchange(20213, 20214, u8Body(2));
    ASSERT_EQ((std::vector<uint16_t>{10109, 20214}), ids(harvest));
    // The push carries the new total of coins, the reply below only the gain.
    EXPECT_EQ(6000u, take<uint32_t>(harvest[0])) << "5,000 coins and the harvest";
    Reply& reply = harvest.back();
    EXPECT_EQ(2, take<uint8_t>(reply));
    EXPECT_EQ(0, take<uint16_t>(reply)) << "empty again";
    // Passes over the end second, the harvest, the added energy and the stop time.
    reply.buffer.m_nReadPos += 4 * 4;
    EXPECT_EQ(1, take<uint8_t>(reply)) << "one more harvest";
    EXPECT_EQ(1, take<uint8_t>(reply)) << "coins";
    EXPECT_EQ(1000u, take<uint32_t>(reply));
    // The harvest emptied the machine, so a second request finds nothing to fetch.
    EXPECT_EQ(10, refusal(20213, u8Body(2))) << "nothing sown";
}

TEST_F(DevServerHomeLandPlay, AFriendsSteadIsVisitedChargedAndFusedWithAndItsLogGrows) {
    // The number is a role's: 11 is Ivo himself, and 99 belongs to nobody.
    EXPECT_EQ(3, refusal(20207, u32Body(11))) << "one's own stead";
    EXPECT_EQ(26, refusal(20207, u32Body(99)));
    Reply visit = call(20207, 20208, u32Body(13));
    EXPECT_EQ(13u, take<uint32_t>(visit));
    EXPECT_EQ("Nod", devtest::readString(visit.buffer));

    const auto charge = [](uint8_t number) {
        return [number](SerBuffer& b) {
            b.WriteUINT32(13);
            b.WriteUINT8(number);
        };
    };
    EXPECT_EQ(19, refusal(20223, charge(2))) << "a machine the friend has not unlocked";
    // Taken before the charge and used for the fusion too; as the earlier moment it is a valid
    // lower bound for both.
    const uint32_t before = nowSeconds();
    std::vector<Reply> charged = exchange(20223, 20224, charge(1));
    ASSERT_EQ((std::vector<uint16_t>{10109, 20224}), ids(charged));
    Reply& c = charged.back();
    EXPECT_EQ(13u, take<uint32_t>(c));
    EXPECT_EQ(1, take<uint8_t>(c));
    EXPECT_EQ(0, take<uint8_t>(c)) << "Ivo's last charge";
    // The energy this charge added to the friend's machine.
    EXPECT_EQ(5u, take<uint32_t>(c));
    EXPECT_GE(take<uint32_t>(c), before + 600);
    // A list of one reward follows: its kind (1 for coins, as in the harvest) and its amount.
    EXPECT_EQ(1, take<uint16_t>(c));
    EXPECT_EQ(1, take<uint8_t>(c));
    EXPECT_EQ(100u, take<uint32_t>(c));
    // Ivo has no charge left by now either, and the answer is still the one about the machine.
    EXPECT_EQ(18, refusal(20223, charge(1))) << "busy";

    std::vector<Reply> fused = exchange(20220, 20221, u32Body(13));
    // The fusion's reward is of kind 3, and its push is 10110 where the coins of the charge came
    // with 10109.
    ASSERT_EQ((std::vector<uint16_t>{10110, 20221}), ids(fused));
    Reply& f = fused.back();
    EXPECT_EQ(0, take<uint8_t>(f)) << "Ivo's last fusion";
    EXPECT_EQ(1, take<uint16_t>(f));
    EXPECT_EQ(3, take<uint8_t>(f));
    EXPECT_EQ(20u, take<uint32_t>(f));
    EXPECT_EQ(13u, take<uint32_t>(f));
    // The pet rests for an hour from the fusion. Until then the next request gets 17, though Ivo's
    // fusions are used up as well.
    EXPECT_GE(take<uint32_t>(f), before + 3600);
    EXPECT_EQ(1, take<uint8_t>(f));
    EXPECT_EQ(17, refusal(20220, u32Body(13))) << "the pet rests";

    Reply log = call(20228, 20229, u32Body(13));
    EXPECT_EQ(13u, take<uint32_t>(log));
    // The new lines went into the friend's log, not into Ivo's, and stand behind the older one.
    ASSERT_EQ(3, take<uint16_t>(log)) << "the data's line, the charge and the fusion";
    EXPECT_EQ("Tam", devtest::readString(log.buffer));
    // Type and machine number are passed over here, and the amount and the time after the
    // monster's name.
    log.buffer.m_nReadPos += 1 + 1;
    devtest::readString(log.buffer);
    log.buffer.m_nReadPos += 1 + 4;
    EXPECT_EQ("Ivo", devtest::readString(log.buffer));
    EXPECT_EQ(1, take<uint8_t>(log));
}

TEST_F(DevServerHomeLandPlay, ThePetIsAnOwnedGeneralOrTakenOut) {
    const auto pet = [](uint64_t uid) { return [uid](SerBuffer& b) { b.WriteUINT64(uid); }; };
    // The current pet is answered as such; a uid that is neither the pet nor a general of the role
    // gets 16.
    EXPECT_EQ(25, refusal(20218, pet(77))) << "the pet already";
    EXPECT_EQ(16, refusal(20218, pet(999)));
    Reply chosen = call(20218, 20219, pet(501));
    EXPECT_EQ(501u, take<uint64_t>(chosen));
    // Uid 0 takes the pet out, which works once: the second time there is none.
    Reply out = call(20218, 20219, pet(0));
    EXPECT_EQ(0u, take<uint64_t>(out));
    EXPECT_EQ(24, refusal(20218, pet(0))) << "no pet to take out";
}

TEST_F(DevServerHomeLandPlay, RequestsCutShortAreNotAnswered) {
    // Each body stops short of a field: no seed, no machine number, and four of a uid's eight
    // bytes. The last two requests have no body at all.
    client->send(20215, [](SerBuffer& b) { b.WriteUINT8(1); });
    client->send(20223, [](SerBuffer& b) { b.WriteUINT32(13); });
    client->send(20218, [](SerBuffer& b) { b.WriteUINT32(1); });
    client->send(20207, nullptr);
    client->send(20209, nullptr);
    // The next reply is the one of a well-formed request sent after them.
    Reply r = call(20226, 20227);
    EXPECT_EQ(20227, r.id);
}

TEST(DevServerHomeLandData, ItsDataIsCheckedKeyByKey) {
    devserver::World world = devtest::world(homeLandWorld());
    ASSERT_EQ(1u, world.homeland.steads.size());
    EXPECT_EQ(2u, world.homeland.steads[0].machines.size());
    EXPECT_EQ(2u, world.homeland.steads[0].logs.size());

    // With the client's table a machine ripens within its seed's growing
    // time (the free coin seed's is 600 s): at most that far off.
    const auto growing = [](uint32_t ripeIn) {
        // Only the ripening time varies, so 600 passing and 601 failing pins the limit to the
        // second.
        return R"("homeland": { "table": ")" + homeLandTable() +
               R"(", "steads": [ { "account": "ivo", "machines": [ { "number": 1, "seed": 30001, "ripe_in": )" +
               std::to_string(ripeIn) + " } ] } ] }";
    };
    {
        devserver::World w;
        std::vector<std::string> errors;
        EXPECT_TRUE(devserver::parseWorld(devtest::worldWith(growing(600)), "world.json", w, errors))
                << (errors.empty() ? "" : errors[0]);
    }
    // After the ripening time come an unknown account, a machine number past the six, a number
    // given twice, a log type other than 1 and 2, an unknown key, two steads for one account, and
    // a pet type above 65535, more than 16 bits hold.
    const std::string bad[] = {
            growing(601),
            R"("homeland": { "steads": [ { "account": "nobody" } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "machines": [ { "number": 7 } ] } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "machines": [ { "number": 1 }, { "number": 1 } ] } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "logs": [ { "name": "x", "type": 3 } ] } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "colour": 1 } ] })",
            R"("homeland": { "steads": [ { "account": "ivo" }, { "account": "ivo" } ] })",
            R"("homeland": { "steads": [ { "account": "ivo", "pet": { "type": 70000, "uid": 1 } } ] })",
    };
    for (const std::string& members : bad) {
        // A fresh world and error list for each text, so an error left from one cannot vouch for
        // the next.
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
    const auto veteran = std::find_if(world.homeland.steads.begin(), world.homeland.steads.end(),
                                      [](const devserver::HomeLandStead& s) { return s.account == "veteran"; });
    // An assertion, because the iterator is dereferenced on the next line.
    ASSERT_NE(world.homeland.steads.end(), veteran);
    const devserver::HomeLandStead& stead = *veteran;
    // The client's own table: its seeds with their growing times and prices.
    ASSERT_FALSE(world.homeland.seeds.empty());
    EXPECT_EQ(30001, world.homeland.seeds[0].item);
    EXPECT_EQ(600u, world.homeland.seeds[0].ripeTime);
    EXPECT_EQ(6u, world.homeland.machines.size());
    EXPECT_FALSE(world.homeland.products.empty());
    ASSERT_EQ(2u, stead.machines.size());
    EXPECT_NE(0, stead.machines[0].seed);
    EXPECT_GT(stead.machines[0].ripeIn, 0u);
    EXPECT_EQ(0, stead.machines[1].seed);
    // The order and number of the log lines are left open: one of each type is enough.
    bool charge = false, fusion = false;
    for (const devserver::HomeLandLog& log : stead.logs) {
        charge = charge || log.type == 1;
        fusion = fusion || log.type == 2;
    }
    EXPECT_TRUE(charge && fusion);
}

}  // namespace
