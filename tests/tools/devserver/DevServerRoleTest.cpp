// The role's own requests: daily purchases, reminder switches, the settings
// and invite lists, and the line-up lists the loading barrier asks for.

#include "DevServer.h"
#include "DevServerTestKit.h"
#include "support/TempDirs.h"

#include <gtest/gtest.h>

#include <regex>

#include <ctime>
#include <map>
#include <utility>
#include <vector>

namespace {

using devtest::Reply;

// The test world's role has 300 diamonds and 20 bonus ones, 88 energy,
// 9 explore times and 5000 coins.
std::string purchaseWorld() {
    // A price list is also the daily limit: the first purchase of the day costs the first price,
    // the next one the second, and after the last price the kind is closed for the day. Energy can
    // be bought three times here, coins once.
    return devtest::worldWith(R"("purchases": [
        { "kind": 1, "gain": 60, "prices": [ 50, 100, 200 ] },
        { "kind": 2, "gain": 5, "prices": [ 400 ] },
        { "kind": 5, "gain": 10000, "prices": [ 10 ] } ])");
}

class DevServerRole : public devtest::LoggedInGame {
protected:
    DevServerRole() : LoggedInGame(purchaseWorld()) {}

    // The answer to one purchase, with the ids of the pushes that came along, in arrival order. A
    // refusal leaves now and count at 0.
    struct Bought {
        std::vector<uint16_t> pushes;
        uint8_t result = 0;
        uint8_t kind = 0;
        uint16_t now = 0;
        uint16_t count = 0;
    };
    Bought buy(uint8_t kind) {
        Bought out;
        for (Reply& r : exchange(10105, 10106, [kind](SerBuffer& b) { b.WriteUINT8(kind); })) {
            if (r.id != 10106) {
                out.pushes.push_back(r.id);
                continue;
            }
            EXPECT_TRUE(r.buffer.ReadUINT8(&out.result) && r.buffer.ReadUINT8(&out.kind));
            // The two 16-bit fields follow only a result of 1. A refusal ends after result and
            // kind, and the remaining check below holds both forms to their exact length.
            if (out.result == 1) {
                EXPECT_TRUE(r.buffer.ReadUINT16(&out.now) && r.buffer.ReadUINT16(&out.count));
            }
            EXPECT_EQ(0u, r.buffer.remaining()) << "kind " << int(kind);
        }
        return out;
    }
    uint32_t u32Push(uint16_t request, uint16_t reply) {
        Reply r = call(request, reply);
        uint32_t value = 0;
        EXPECT_TRUE(r.buffer.ReadUINT32(&value));
        return value;
    }
};

TEST_F(DevServerRole, EnergyPurchasesTakeBonusDiamondsFirstUpToTheDaysPrices) {
    struct Case {
        uint8_t result;
        uint16_t energy;
        uint16_t count;
    };
    // 50 (20 bonus + 30), then 100, then 200 > 170 left: short; the day has three.
    const Case cases[] = {{1, 148, 1}, {1, 208, 2}, {2, 0, 0}};
    // The same client buys three times, so the cases build on one another and cannot be reordered.
    // Energy goes 88 + 60 = 148 and then 208, past the cap of 100. The diamonds go from 320 to 270
    // to 170, less than the third price of 200, so that purchase answers 2 and pushes nothing.
    for (const Case& c : cases) {
        Bought b = buy(1);
        EXPECT_EQ(c.result, b.result);
        EXPECT_EQ(1, b.kind);
        EXPECT_EQ(c.energy, b.now);
        EXPECT_EQ(c.count, b.count);
        const std::vector<uint16_t> pushes =
            c.result == 1 ? std::vector<uint16_t>{10111, 10112} : std::vector<uint16_t>{};
        EXPECT_EQ(pushes, b.pushes);
    }
    // The role information carries the new energy, its purchases and diamonds.
    Reply info = call(10101, 10102);
    uint32_t id = 0, clan = 0, coin = 0, badges = 0, gold = 0, bonus = 0, used = 0, pay = 0;
    uint8_t sex = 0, vip = 0;
    uint16_t level = 0, energy = 0, bought = 0;
    uint64_t exp = 0;
    info.buffer.ReadUINT32(&id);
    devtest::readString(info.buffer);
    info.buffer.ReadUINT8(&sex);
    devtest::readString(info.buffer);
    // The reads follow the record's field order and the chain stops at the first that fails, so a
    // body that is too short is caught here and not as a wrong figure below.
    ASSERT_TRUE(info.buffer.ReadUINT32(&clan) && info.buffer.ReadUINT16(&level) && info.buffer.ReadUINT64(&exp) &&
                info.buffer.ReadUINT32(&coin) && info.buffer.ReadUINT32(&badges) && info.buffer.ReadUINT32(&gold) &&
                info.buffer.ReadUINT32(&bonus) && info.buffer.ReadUINT32(&used) && info.buffer.ReadUINT8(&vip) &&
                info.buffer.ReadUINT32(&pay) && info.buffer.ReadUINT16(&energy) && info.buffer.ReadUINT16(&bought));
    // 300 - 30 - 100 = 170: the first purchase used up the 20 bonus diamonds before it touched the
    // others.
    EXPECT_EQ(170u, gold);
    EXPECT_EQ(0u, bonus);
    EXPECT_EQ(208, energy);
    EXPECT_EQ(2, bought);
}

TEST_F(DevServerRole, EachCounterBelowItsCapCarriesTheSecondItGrowsNextAndAFullOneNone) {
    // {next energy point, next explore time, next ladder fight, next plunder}
    // of the role record, each as seconds from now (-1 for none).
    auto nextTimes = [this] {
        Reply info = call(10101, 10102);
        SerBuffer& b = info.buffer;
        // One scratch variable per width takes the skipped fields. They still have to be read at
        // the right width, or the four times would come from the wrong bytes.
        uint32_t u32v = 0, next[4] = {};
        uint16_t u16v = 0;
        uint8_t u8v = 0;
        uint64_t u64v = 0;
        b.ReadUINT32(&u32v);
        devtest::readString(b);
        b.ReadUINT8(&u8v);
        devtest::readString(b);
        b.ReadUINT32(&u32v);                                                   // clan
        b.ReadUINT16(&u16v);                                                   // level
        b.ReadUINT64(&u64v);                                                   // experience
        for (int i = 0; i < 5; ++i) b.ReadUINT32(&u32v);                       // coin .. diamonds used
        b.ReadUINT8(&u8v);                                                     // VIP
        b.ReadUINT32(&u32v);                                                   // paid
        b.ReadUINT16(&u16v);                                                   // energy
        b.ReadUINT16(&u16v);                                                   // energy bought
        EXPECT_TRUE(b.ReadUINT32(&next[0]));
        b.ReadUINT8(&u8v);                                                     // explore times
        EXPECT_TRUE(b.ReadUINT32(&next[1]));
        for (int i = 0; i < 8; ++i) b.ReadUINT8(&u8v);                         // fights .. switches
        for (int i = 0; i < 4; ++i) b.ReadUINT16(&u16v);                       // purchases
        b.ReadUINT8(&u8v);                                                     // shares
        EXPECT_TRUE(b.ReadUINT32(&next[2]) && b.ReadUINT32(&next[3]));
        const auto now = static_cast<int64_t>(std::time(nullptr));
        std::vector<int64_t> out;
        // A time of 0 on the wire means the counter has no next step. The subtraction is done in
        // 64 bits because now is int64_t, so a time already past gives a small negative number
        // instead of wrapping.
        for (uint32_t t : next) out.push_back(t == 0 ? -1 : t - now);
        return out;
    };
    auto near = [](int64_t got, int64_t want) { return got >= want - 5 && got <= want; };
    // Energy, explore times and ladder fights count down to the end of the
    // running interval of the one server clock: within one interval.
    auto within = [](int64_t got, int64_t interval) { return got > -5 && got <= interval; };
    std::vector<int64_t> before = nextTimes();
    ASSERT_EQ(4u, before.size());
    EXPECT_TRUE(within(before[0], 1800)) << "88 of 100 energy: " << before[0];
    EXPECT_TRUE(within(before[1], 360)) << "9 of 20 explore times: " << before[1];
    EXPECT_TRUE(within(before[2], 600)) << before[2];
    // The plunder time alone is held to near: it must be a whole 600 seconds ahead, less the five
    // allowed, and not just somewhere inside an interval.
    EXPECT_TRUE(near(before[3], 600)) << before[3];
    ASSERT_EQ(1, buy(1).result);  // 148 energy: above the cap
    EXPECT_EQ(-1, nextTimes()[0]) << "a full counter grows no further";
}

TEST_F(DevServerRole, APurchaseBeyondTheDaysOrOfAnUnsoldKindIsRefused) {
    // Coins have one price, so the second purchase answers 3 although 310 diamonds are left and it
    // costs 10. Those 310 also explain the last check, where explore times cost 400 and the answer
    // is 2. A kind the world does not list answers 4.
    EXPECT_EQ(1, buy(5).result);
    Bought again = buy(5);
    EXPECT_EQ(3, again.result) << "one coin purchase a day";
    EXPECT_EQ(5, again.kind);
    EXPECT_EQ(4, buy(3).result) << "the data sells no ladder fights";
    EXPECT_EQ(4, buy(9).result);
    EXPECT_EQ(2, buy(2).result) << "400 diamonds for explore times";
}

TEST(DevServerSampleRole, AnEnergyPurchaseRestoresWhatTheShortageBoxAndTheVipTableSay) {
    // A fight's energy-shortage box offers "补充10点体力" whatever the data;
    // the sample world's purchase and the client's table must give as much.
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    // Points into world.purchases, so the world must not change while it is used. It stays null if
    // the sample world sells no energy, which the assertion catches before the pointer is read.
    const devserver::Purchase* energy = nullptr;
    for (const devserver::Purchase& p : world.purchases)
        if (p.kind == 1) energy = &p;
    ASSERT_NE(nullptr, energy);
    EXPECT_EQ(10u, energy->gain);
    const std::string worldPath = DEVSERVER_WORLD;
    const std::string table =
            testsupport::readFile(worldPath.substr(0, worldPath.rfind('/')) + "/../xml/role_vip_config.xml");
    std::smatch found;
    // The match refers into table, so that text has to live as long as found is used. The
    // assertion keeps found[1] from being read without a match.
    ASSERT_TRUE(std::regex_search(table, found, std::regex("energyrecovery=\"([0-9]+)\"")));
    EXPECT_EQ(std::to_string(energy->gain), found[1].str()) << "the header's 购买体力 box names the table's figure";
}

TEST_F(DevServerRole, ACoinPurchasePushesTheCoinsAndItsCountAndTheValueIsAsked) {
    EXPECT_EQ(10000u, u32Push(10128, 10129)) << "coins one purchase gives";
    Bought b = buy(5);
    EXPECT_EQ(1, b.result);
    EXPECT_EQ((std::vector<uint16_t>{10111, 10112, 10109}), b.pushes);
    // For coins this field is what one purchase gives and not the new total, which is 5000 +
    // 10000. For energy it was the new total.
    EXPECT_EQ(10000, b.now);
    EXPECT_EQ(1, b.count);
}

TEST_F(DevServerRole, ReminderSwitchesAreKeptAndAnUnknownOneIsRefused) {
    struct Case {
        uint8_t kind;
        uint16_t value;
        uint8_t result;
    };
    // Kind 7 is refused with 2, yet the answer still echoes the kind and value that were sent, so
    // all three fields are checked in each case.
    const Case cases[] = {{2, 1, 1}, {1, 0, 1}, {7, 1, 2}};
    for (const Case& c : cases) {
        Reply r = call(10150, 10151, [&](SerBuffer& b) {
            b.WriteUINT8(c.kind);
            b.WriteUINT16(c.value);
        });
        uint8_t result = 0, kind = 0;
        uint16_t value = 0;
        ASSERT_TRUE(r.buffer.ReadUINT8(&result) && r.buffer.ReadUINT8(&kind) && r.buffer.ReadUINT16(&value));
        EXPECT_EQ(c.result, result) << int(c.kind);
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(c.value, value);
    }
}

TEST_F(DevServerRole, SettingsAndInviteListsCarryTheirWholeLayout) {
    // Without settings in the data the role lists no rows.
    Reply settings = call(10124, 10125);
    uint16_t count = 9;
    ASSERT_TRUE(settings.buffer.ReadUINT16(&count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0u, settings.buffer.remaining());

    // Checks an untouched invite record and returns its taken flag for the caller to judge. The
    // variables start at 9 so that a field left unfilled cannot pass for the expected 0.
    auto invite = [&] {
        Reply r = call(11801, 11802);
        uint8_t bound = 9, taken = 9;
        uint16_t invitees = 9, reward = 9;
        EXPECT_TRUE(r.buffer.ReadUINT8(&bound) && r.buffer.ReadUINT8(&taken) && r.buffer.ReadUINT16(&invitees));
        EXPECT_EQ("", devtest::readString(r.buffer));
        EXPECT_TRUE(r.buffer.ReadUINT16(&reward));
        EXPECT_EQ(0u, r.buffer.remaining());
        EXPECT_EQ(0, bound);
        EXPECT_EQ(0, invitees);
        return taken;
    };
    EXPECT_EQ(0, invite());
    call(11820, 11821, [](SerBuffer& b) { devtest::writeString(b, "CODE42"); });
    EXPECT_EQ(0, invite()) << "a code of the wrong form is not taken";
}

TEST_F(DevServerRole, TheLineUpListCarriesEachStandingGeneralWithWhatItWears) {
    Reply before = call(10411, 10412);
    uint16_t n = 9;
    ASSERT_TRUE(before.buffer.ReadUINT16(&n));
    EXPECT_EQ(0, n);
    // Stands general 501 in position 3. This general wears item 702 in the test world, so the list
    // below must show one worn item with it.
    call(10407, 10408, [](SerBuffer& b) {
        b.WriteUINT8(3);
        b.WriteUINT64(501);
    });
    Reply after = call(10411, 10412);
    uint64_t uid = 0, item = 0;
    uint8_t pos = 0;
    uint16_t worn = 0;
    ASSERT_TRUE(after.buffer.ReadUINT16(&n) && after.buffer.ReadUINT64(&uid) && after.buffer.ReadUINT8(&pos) &&
                after.buffer.ReadUINT16(&worn) && after.buffer.ReadUINT64(&item));
    EXPECT_EQ(1, n);
    EXPECT_EQ(501u, uid);
    EXPECT_EQ(3, pos);
    EXPECT_EQ(1, worn);
    EXPECT_EQ(702u, item);
    EXPECT_EQ(0u, after.buffer.remaining());
}

TEST_F(DevServerRole, LieutenantListsAreEmptyListsNotEmptyBodies) {
    // Each of these requests has its reply at the next id. An empty body would fail the read of
    // the count, which is how the test tells a list of none from no list at all.
    for (uint16_t id : {10450, 10459, 10469, 10472}) {
        Reply r = call(id, static_cast<uint16_t>(id + 1));
        uint16_t n = 9;
        EXPECT_TRUE(r.buffer.ReadUINT16(&n)) << id;
        EXPECT_EQ(0, n) << id;
        EXPECT_EQ(0u, r.buffer.remaining()) << id;
    }
}

TEST(DevServerRoleWorld, ALineUpNamesOwnedGeneralsAndPurchasesAreWellFormed) {
    const struct {
        const char* members;
        const char* fault;
    } cases[] = {
        {R"("purchases": [ { "kind": 6, "gain": 1, "prices": [] } ])", "is 1 to 5"},
        {R"("purchases": [ { "kind": 1, "gain": 1, "prices": [1] }, { "kind": 1, "gain": 2, "prices": [] } ])",
         "a second purchase of kind 1"},
        {R"("purchases": [ { "kind": 1, "prices": [1] } ])", "needs \"gain\""},
        {R"("accounts": [ { "account": "vet", "password": "p", "accid": 3, "role": { "name": "V",
            "generals": [ { "uid": 5, "type": 1 } ], "lineup": [ 0, 6 ] } } ])",
         "a line-up position holds 0 or the uid"},
    };
    for (const auto& c : cases) {
        std::string text = devtest::kWorld;
        // rfind with position 0 is a starts-with test. The accounts case takes its own path
        // because kWorld already has a member of that name.
        if (std::string(c.members).rfind("\"accounts\"", 0) == 0) {
            // A world whose only account is the one under test.
            const size_t from = text.find("\"accounts\"");
            const size_t to = text.find("\"new_role\"");
            // Cuts from the accounts key up to the new_role key and puts the case in between with
            // its own comma. This relies on kWorld having accounts before new_role.
            text = text.substr(0, from) + c.members + ",\n  " + text.substr(to);
        } else {
            text = devtest::worldWith(c.members);
        }
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(text, "world.json", world, errors)) << c.members;
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(std::string::npos, errors.front().find(c.fault)) << errors.front();
    }
}

}  // namespace

namespace {

// Goes the whole way of a new player: a guest account from the HTTP port, the game login, a new
// role, the choice of starter 10 and then both lists. The starter's uid is not known beforehand,
// so it is read from the general list and looked for in the line-up.
TEST(DevServerStarter, TheChosenStarterStandsInTheFirstPosition) {
    devserver::DevServer server{devtest::world(), devtest::testSalts(), [](const std::string&) {}};
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    devtest::GameClient client(server.gamePort());
    const auto guest = devtest::get(server.httpPort(), "/guest?macaddr=0&devid=0&version=1.2");
    ASSERT_EQ(1, guest.json["result"].asInt());
    devtest::login(server, client, guest.json["account"].asString(), guest.json["password"].asString(), true);
    client.call(10003, 10004, [](SerBuffer& b) {
        devtest::writeString(b, "Newbie");
        b.WriteUINT8(2);
    });
    client.call(10182, 10183, [](SerBuffer& b) { b.WriteUINT16(10); });
    Reply generals = client.call(10401, 10402);
    uint16_t count = 0;
    uint64_t starter = 0;
    ASSERT_TRUE(generals.buffer.ReadUINT16(&count) && generals.buffer.ReadUINT64(&starter));
    Reply lineup = client.call(10411, 10412);
    uint16_t n = 0, worn = 9;
    uint64_t uid = 0;
    uint8_t pos = 0;
    ASSERT_TRUE(lineup.buffer.ReadUINT16(&n) && lineup.buffer.ReadUINT64(&uid) && lineup.buffer.ReadUINT8(&pos) &&
                lineup.buffer.ReadUINT16(&worn));
    EXPECT_EQ(1, n);
    EXPECT_EQ(starter, uid);
    EXPECT_EQ(1, pos);
    EXPECT_EQ(0, worn);
}

}  // namespace

namespace {

/// Ivo with general 501 (wearing item 702 in slot 2) in position 1, general
/// 502 off the line-up and item 701 in the bag.
class DevServerRoleBench : public devtest::LoggedInGame {
protected:
    // benchWorld is static because it runs before the base class is constructed, to supply its
    // argument.
    DevServerRoleBench() : LoggedInGame(benchWorld()) {}

    static std::string benchWorld() {
        std::string text = devtest::withIvoLineup(devtest::kWorld);
        const std::string lineup = R"("lineup": [ 501, 0, 502 ])";
        // The line-up from withIvoLineup has 502 in position 3, and the tests need that general
        // free, so its entry becomes 0. If the text is not found, replace throws out_of_range
        // instead of letting the test run on the wrong world.
        text.replace(text.find(lineup), lineup.size(), R"("lineup": [ 501, 0, 0 ])");
        return text;
    }

    /// The wearer and slot of each worn item, by uid (10605).
    std::map<uint64_t, std::pair<uint64_t, uint8_t>> worn() {
        Reply r = call(10604, 10605);
        std::map<uint64_t, std::pair<uint64_t, uint8_t>> out;
        const uint16_t n = u16(r);
        for (uint16_t i = 0; i < n; ++i) {
            const uint64_t uid = u64(r);
            // These fields are read and dropped to bring the buffer to the wearer. The two after
            // the slot, and those in the bag rows, are consumed for the same reason: the next row
            // starts right behind them.
            u16(r), u8(r), u8(r);
            const uint64_t general = u64(r);
            out[uid] = {general, u8(r)};
            u32(r), u16(r);
        }
        return out;
    }
    /// The uids in the bag (10602).
    std::vector<uint64_t> bag() {
        Reply r = call(10601, 10602);
        std::vector<uint64_t> out;
        const uint16_t n = u16(r);
        for (uint16_t i = 0; i < n; ++i) {
            out.push_back(u64(r));
            u16(r), u8(r), u8(r), u16(r), u32(r), u16(r);
        }
        return out;
    }
};

TEST_F(DevServerRoleBench, AGeneralStoodUpInAPositionTakesOverItsEquipmentAsTheClientShowsIt) {
    // Position 1 is held by 501, so this replaces a general and does not fill a gap. Item 702 must
    // change its wearer and keep slot 2.
    call(10407, 10408, [](SerBuffer& b) {
        b.WriteUINT8(1);
        b.WriteUINT64(502);
    });
    const auto wornNow = worn();
    ASSERT_EQ(1u, wornNow.count(702));
    EXPECT_EQ((std::pair<uint64_t, uint8_t>{502, 2}), wornNow.at(702)) << "the position's item passes to the newcomer";

    // Equipping the newcomer's slot 2 sends the item the client shows there back to the bag.
    Reply equipped = call(10611, 10612, [](SerBuffer& b) {
        b.WriteUINT64(502);
        b.WriteUINT8(2);
        b.WriteUINT64(701);
        b.WriteUINT64(0);
    });
    EXPECT_EQ(1, u8(equipped));
    // 701 has left the bag and 702 has come back to it, so slot 2 still holds one item.
    EXPECT_EQ(std::vector<uint64_t>{702}, bag());
    EXPECT_EQ((std::pair<uint64_t, uint8_t>{502, 2}), worn().at(701));
}

}  // namespace
