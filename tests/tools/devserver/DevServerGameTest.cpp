/*
 * Tests the dev server from the client's side: most tests start a real server on a free port,
 * connect a client and compare reply bodies field by field. A test usually logs in first, because
 * the server ties the role to the connection, then sends requests by number and reads the replies
 * in order. Pushes arrive on the same stream and have to be taken or skipped between replies. What
 * a request changes is checked by asking for the lists again or by logging in on another
 * connection. A few tests call the recovery functions or the world reader directly, without a
 * client.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"
#include "GameService.h"
#include "SystemClock.h"
#include "support/TempDirs.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

namespace {

using devtest::GameClient;
using devtest::Reply;
using devtest::readString;
using devtest::writeString;

// googletest builds a new fixture for each test, so each one has its own server, log and
// connection, and a role changed in one test does not show in the next.
class DevServerGame : public ::testing::Test {
protected:
    // The server and the client are set up by member initialisers, where a fatal assertion cannot
    // stop the test; the results are checked here, before the body runs.
    void SetUp() override {
        ASSERT_TRUE(started);
        ASSERT_TRUE(client.connected());
    }
    // Runs as the initialiser of started. EXPECT is used because a fatal ASSERT returns without a
    // value, which a function returning bool does not allow.
    bool startServer() {
        std::string error;
        const bool ok = server.start(error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Returns a copy made under the lock, so a test can search it while the server's log callback
    // goes on appending.
    std::vector<std::string> logLines() {
        std::lock_guard<std::mutex> lock(logMutex);
        return lines;
    }

    // The mutex and the lines stand before the server because its log callback uses both: they
    // exist before it can log and are destroyed only after it. The client, declared last, goes
    // first.
    std::mutex logMutex;
    std::vector<std::string> lines;
    devserver::DevServer server{devtest::world(), devtest::testSalts(), [this](const std::string& line) {
                                    std::lock_guard<std::mutex> lock(logMutex);
                                    lines.push_back(line);
                                }};
    // Members start in declaration order: the server listens before the client connects.
    bool started = startServer();
    GameClient client{server.gamePort()};
};

// A read from a TCP stream may end anywhere, so the server has to collect bytes until the length
// at the front is reached. The frame is ten bytes: length 10, which counts itself, a zero byte,
// the id 0x300D (12301), then the text's two-byte length 3 and its three characters.
TEST_F(DevServerGame, FramesSplitAcrossWritesAreCutWhole) {
    // 12301 with "1.2", sent as three writes that split the length and the body.
    const std::vector<uint8_t> whole = {0, 10, 0, 0x30, 0x0D, 0, 3, '1', '.', '2'};
    // The first write ends between the two length bytes, the second after the text's first
    // character, and the third brings the last two characters.
    client.sendRaw({whole.begin(), whole.begin() + 1});
    client.sendRaw({whole.begin() + 1, whole.begin() + 8});
    client.sendRaw({whole.begin() + 8, whole.end()});
    Reply reply;
    ASSERT_TRUE(client.receive(reply));
    EXPECT_EQ(12302, reply.id);
    uint8_t result = 0;
    ASSERT_TRUE(reply.buffer.ReadUINT8(&result));
    EXPECT_EQ(1, result);
}

TEST_F(DevServerGame, AFrameShorterThanItsHeaderEndsTheConnectionAndTheNextIsServed) {
    // The header alone takes five bytes: two of length, one zero byte and two of id. A length of 3
    // cannot be a frame, and after it there is no telling where the next one starts, so the
    // connection has to end.
    client.sendRaw({0, 3, 0});
    EXPECT_TRUE(client.closedByPeer());
    GameClient next(server.gamePort());
    // Only the bad connection is lost; a heartbeat on a new one is still answered.
    next.call(10013, 10014);
}

TEST(DevServerRecovery, ACounterCountsDownToOneMomentHoweverOftenItIsAsked) {
    // Asked at the start of a launch, seconds later and in a later launch, a
    // counter below its cap names one and the same moment; once that has
    // passed, the next interval's end.
    const uint32_t interval = devserver::kLadderRecoverySeconds;
    const uint32_t start = 1700000000u + 7u;
    // The count decides only whether something is due at all. Below the cap it does not move the
    // moment, which is why 14 here and 13 in the loop below must give the same second.
    const uint32_t due = devserver::nextRecovery(14, devserver::kLadderFightsMax, start, interval);
    EXPECT_GT(due, start);
    EXPECT_LE(due, start + interval);
    for (uint32_t later : {start + 1, start + 8, due - 1})
        EXPECT_EQ(due, devserver::nextRecovery(13, devserver::kLadderFightsMax, later, interval)) << later - start;
    // Asked on the due second itself, that moment counts as passed and the answer is one interval
    // on.
    EXPECT_EQ(due + interval, devserver::nextRecovery(14, devserver::kLadderFightsMax, due, interval));
    EXPECT_EQ(0u, devserver::nextRecovery(15, devserver::kLadderFightsMax, start, interval)) << "a full counter";
}

TEST_F(DevServerGame, HeartbeatCarriesTheServerTime) {
    // Read on the server's own clock: std::time reads the coarse clock, which
    // can still show the last second a few milliseconds into the next one.
    const uint32_t before = devserver::systemNow();
    Reply reply = client.call(10013, 10014);
    uint32_t time = 0;
    ASSERT_TRUE(reply.buffer.ReadUINT32(&time));
    // Both bounds allow equality, because the times are whole seconds and the request usually
    // starts and ends within one.
    EXPECT_LE(before, time);
    EXPECT_GE(devserver::systemNow(), time);
}

TEST_F(DevServerGame, VersionIsAcceptedFromTheLowestVersionOn) {
    // The parts are compared as numbers: 1.10 is above 1.2, though as text it would sort below it.
    // 1.1.9 is lower in its second part, and its third part does not help it. Result 1 accepts the
    // version, 2 refuses it.
    const std::pair<const char*, uint8_t> cases[] = {{"1.2", 1}, {"1.10", 1}, {"2.0", 1}, {"1.1.9", 2}, {"", 2}};
    for (const auto& c : cases) {
        Reply reply = client.call(12301, 12302, [&](SerBuffer& b) { writeString(b, c.first); });
        uint8_t result = 0;
        ASSERT_TRUE(reply.buffer.ReadUINT8(&result));
        EXPECT_EQ(c.second, result) << "version \"" << c.first << "\"";
    }
}

TEST_F(DevServerGame, AccountLoginNeedsTheTicketIssuedOverHttp) {
    // A ticket the server never issued.
    Reply refused = client.call(10001, 10002, [](SerBuffer& b) {
        b.WriteUINT32(11);
        b.WriteUINT32(0);
        writeString(b, "ivo");
        writeString(b, "not-a-ticket");
        writeString(b, "");
        b.WriteUINT16(1);
        writeString(b, "0");
        b.WriteUINT16(0);
    });
    uint16_t result = 0;
    ASSERT_TRUE(refused.buffer.ReadUINT16(&result));
    EXPECT_EQ(2, result);
    // A short body is refused the same way.
    Reply shortBody = client.call(10001, 10002, [](SerBuffer& b) { b.WriteUINT32(11); });
    ASSERT_TRUE(shortBody.buffer.ReadUINT16(&result));
    EXPECT_EQ(2, result);

    Reply accepted = devtest::login(server, client, "ivo", "spark");
    // The starting values differ from the expected ones, so a field that was not filled in cannot
    // pass for a right answer.
    uint8_t hasRole = 0, entry = 0, invite = 9;
    ASSERT_TRUE(accepted.buffer.ReadUINT16(&result));
    ASSERT_TRUE(accepted.buffer.ReadUINT8(&hasRole));
    ASSERT_TRUE(accepted.buffer.ReadUINT8(&entry));
    ASSERT_TRUE(accepted.buffer.ReadUINT8(&invite));
    EXPECT_EQ(1, result);
    EXPECT_EQ(1, hasRole);
    EXPECT_EQ(1, entry);
    EXPECT_EQ(0, invite);
}

TEST_F(DevServerGame, BarrierRepliesCarryTheRolesStores) {
    devtest::login(server, client, "ivo", "spark");

    Reply generals = client.call(10401, 10402);
    uint16_t count = 0;
    uint64_t uid = 0, power = 0, exp = 0;
    uint16_t type = 0, rank = 0, level = 0;
    uint32_t attack = 0, hp = 0;
    ASSERT_TRUE(generals.buffer.ReadUINT16(&count));
    ASSERT_EQ(1, count);
    // && evaluates from left to right and stops at the first failure, so this chain is the
    // record's wire order. Moving a read would shift each field after it.
    ASSERT_TRUE(generals.buffer.ReadUINT64(&uid) && generals.buffer.ReadUINT16(&type) &&
                generals.buffer.ReadUINT16(&rank) && generals.buffer.ReadUINT16(&level) &&
                generals.buffer.ReadUINT32(&attack) && generals.buffer.ReadUINT32(&hp) &&
                generals.buffer.ReadUINT64(&power) && generals.buffer.ReadUINT64(&exp));
    EXPECT_EQ((std::vector<uint64_t>{501, 1001, 2, 5, 10, 20, 30, 40}),
              (std::vector<uint64_t>{uid, type, rank, level, attack, hp, power, exp}));
    // Nothing may be left over: a field too many in the record would not show in the values
    // compared above.
    EXPECT_EQ(0u, generals.buffer.remaining());

    Reply items = client.call(10601, 10602);
    uint16_t id = 0, number = 0, itemExp = 0;
    uint8_t itemLevel = 0, itemRank = 0;
    uint32_t expiry = 0;
    ASSERT_TRUE(items.buffer.ReadUINT16(&count));
    ASSERT_EQ(1, count);
    ASSERT_TRUE(items.buffer.ReadUINT64(&uid) && items.buffer.ReadUINT16(&id) && items.buffer.ReadUINT8(&itemLevel) &&
                items.buffer.ReadUINT8(&itemRank) && items.buffer.ReadUINT16(&number) &&
                items.buffer.ReadUINT32(&expiry) && items.buffer.ReadUINT16(&itemExp));
    EXPECT_EQ((std::vector<uint64_t>{701, 20001, 1, 2, 5, 9, 3}),
              (std::vector<uint64_t>{uid, id, itemLevel, itemRank, number, expiry, itemExp}));
    EXPECT_EQ(0u, items.buffer.remaining());

    // A worn item's record differs from a bag item's: where the bag has a two-byte number, this
    // one has the wearer's eight-byte uid and a one-byte position.
    Reply worn = client.call(10604, 10605);
    uint64_t wearer = 0;
    uint8_t pos = 0;
    ASSERT_TRUE(worn.buffer.ReadUINT16(&count));
    ASSERT_EQ(1, count);
    ASSERT_TRUE(worn.buffer.ReadUINT64(&uid) && worn.buffer.ReadUINT16(&id) && worn.buffer.ReadUINT8(&itemLevel) &&
                worn.buffer.ReadUINT8(&itemRank) && worn.buffer.ReadUINT64(&wearer) && worn.buffer.ReadUINT8(&pos) &&
                worn.buffer.ReadUINT32(&expiry) && worn.buffer.ReadUINT16(&itemExp));
    EXPECT_EQ((std::vector<uint64_t>{702, 30001, 4, 5, 501, 2, 6, 7}),
              (std::vector<uint64_t>{uid, id, itemLevel, itemRank, wearer, pos, expiry, itemExp}));

    Reply use = client.call(10637, 10638);
    uint8_t left = 0;
    ASSERT_TRUE(use.buffer.ReadUINT16(&count) && use.buffer.ReadUINT16(&id) && use.buffer.ReadUINT8(&left));
    EXPECT_EQ((std::vector<int>{1, 20001, 3}), (std::vector<int>{count, id, left}));

    Reply daily = client.call(11001, 11002);
    uint8_t dailyType = 0, value = 0, got = 0;
    ASSERT_TRUE(daily.buffer.ReadUINT16(&count) && daily.buffer.ReadUINT8(&dailyType) &&
                daily.buffer.ReadUINT8(&value) && daily.buffer.ReadUINT8(&got));
    EXPECT_EQ((std::vector<int>{1, 1, 2, 1}), (std::vector<int>{count, dailyType, value, got}));

    Reply notices = client.call(10302, 10303, [](SerBuffer& b) { b.WriteUINT32(0); });
    uint32_t top = 0, content = 0, noticeId = 0;
    // The reply has two parts: a count of 2 with the four-byte values 1 and 2, then a second count
    // of 2 before the records themselves. Of the records only the first is read: id 1, its title
    // and its text.
    ASSERT_TRUE(notices.buffer.ReadUINT16(&count) && notices.buffer.ReadUINT32(&top) &&
                notices.buffer.ReadUINT32(&content));
    EXPECT_EQ(2, count);
    EXPECT_EQ(1u, top);
    EXPECT_EQ(2u, content);
    ASSERT_TRUE(notices.buffer.ReadUINT16(&count));
    ASSERT_EQ(2, count);
    ASSERT_TRUE(notices.buffer.ReadUINT32(&noticeId));
    EXPECT_EQ(1u, noticeId);
    EXPECT_EQ("t1", readString(notices.buffer));
    EXPECT_EQ("top text", readString(notices.buffer));
}

/// The role information reply's fields in wire order, as numbers; the two
/// texts apart. False when the body is shorter than the record or longer.
struct RoleInfo {
    std::string name;
    std::string text;
    // All numbers are widened to 64 bits and the texts are left out, so an index here counts
    // numeric fields only. The sex is the third item on the wire but fields[1], because the name
    // before it is not counted.
    std::vector<uint64_t> fields;
};
// Walks the table of widths and reads one field for each entry. The table has 42 entries, two of
// them texts, so a whole record gives 40 numbers.
bool readRoleInfo(Reply& reply, RoleInfo& info) {
    SerBuffer& b = reply.buffer;
    // Widths of the record's fields; 0 marks the two texts.
    const int widths[] = {4, 0, 1, 0, 4, 2, 8, 4, 4, 4, 4, 4, 1, 4, 2, 2, 4, 1, 4, 1, 1,
                          1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 4, 4, 2, 2, 4, 4, 4, 1, 1, 4};
    // The first entry of width 0 fills the name and the second the other text; the flag is what
    // tells them apart.
    bool firstText = true;
    for (int width : widths) {
        uint8_t u8 = 0;
        uint16_t u16 = 0;
        uint32_t u32 = 0;
        uint64_t u64 = 0;
        switch (width) {
            case 0:
                (firstText ? info.name : info.text) = readString(b);
                firstText = false;
                // Inside the switch, continue goes on with the loop over the widths; a text adds
                // nothing to fields.
                continue;
            case 1: if (!b.ReadUINT8(&u8)) return false; info.fields.push_back(u8); break;
            case 2: if (!b.ReadUINT16(&u16)) return false; info.fields.push_back(u16); break;
            case 4: if (!b.ReadUINT32(&u32)) return false; info.fields.push_back(u32); break;
            default: if (!b.ReadUINT64(&u64)) return false; info.fields.push_back(u64); break;
        }
    }
    return b.remaining() == 0;
}

TEST_F(DevServerGame, RoleInformationCarriesTheRolesRecordInWireOrder) {
    Reply none = client.call(10101, 10102);
    EXPECT_EQ(0u, none.buffer.remaining()) << "no role logged in";

    devtest::login(server, client, "ivo", "spark");
    Reply reply = client.call(10101, 10102);
    // The role's caps follow as a push: energy, then explore times.
    Reply caps;
    // The push comes on the same stream as the replies, so it is taken off here before anything
    // else is read.
    ASSERT_TRUE(client.receive(caps));
    EXPECT_EQ(10186, caps.id);
    uint8_t energyMax = 0, discoveryMax = 0;
    ASSERT_TRUE(caps.buffer.ReadUINT8(&energyMax) && caps.buffer.ReadUINT8(&discoveryMax));
    EXPECT_EQ(100, energyMax) << "the data's default";
    EXPECT_EQ(20, discoveryMax);
    RoleInfo info;
    ASSERT_TRUE(readRoleInfo(reply, info));
    EXPECT_EQ("Ivo", info.name);
    EXPECT_EQ("", info.text);
    // id (the account's), sex, clan, level, exp, coin, badges, diamonds, bonus,
    // spending points, VIP, bought, energy, its purchases, next point,
    // exploration counts, next count, ladder fights, plunders, crusade,
    // single PVP, title, free encounters, two switches, four purchase
    // counts, shares, next ladder fight, next plunder, challenge fights,
    // bought ones, last share, head, pay information, campaign lost,
    // world-king fights, restore time.
    // Every counter is below its cap, so each next-recovery second lies
    // within its interval from now; they are checked apart and compared as 0.
    ASSERT_EQ(40u, info.fields.size());
    // Read after the reply has arrived, so it can be later than the time the server worked with.
    const uint64_t now = static_cast<uint64_t>(std::time(nullptr));
    const struct {
        size_t field;
        uint64_t interval;
    } nextOnes[] = {{14, devserver::kEnergyRecoverySeconds},
                    {16, devserver::kDiscoveryRecoverySeconds},
                    {30, devserver::kLadderRecoverySeconds},
                    {31, devserver::kPlunderRecoverySeconds}};
    for (const auto& next : nextOnes) {
        // Five seconds of slack on both sides: a due second may pass between the server's answer
        // and the reading of now, and std::time can still show the second before.
        EXPECT_GT(info.fields[next.field] + 5, now) << next.field;
        EXPECT_LE(info.fields[next.field], now + next.interval + 5) << next.field;
        // Set to 0 once checked, so that the whole record can be compared with fixed numbers
        // below.
        info.fields[next.field] = 0;
    }
    const std::vector<uint64_t> expected = {11, 1, 0, 12, 3400, 5000, 70, 300, 20, 15, 2, 600, 88, 0,
                                            0,  9, 0, 14, 13,   0,    0,  4,   0,  0,  0, 0,   0,  0,
                                            0,  0, 0, 0,  0,    0,    0,  20001001, 0, 0, 0, 0};
    EXPECT_EQ(expected, info.fields);
}

TEST_F(DevServerGame, EveryCountedBarrierRequestIsAnswered) {
    devtest::login(server, client, "ivo", "spark");
    // Request and counted reply of the loading barrier whose bodies come later: empty.
    // (Exploration's 10512, 10518, 10701 and 10710 carry their lists: DevServerExplorationTest;
    // the campaign's 10201 its progress: DevServerCampaignTest; the line-up lists: DevServerRoleTest;
    // the ladder's 10801 its list: DevServerArenaTest; the summon boxes'
    // 12007: DevServerShopTest; the treasures' 10901: DevServerRobTest; the
    // king tournament's 12101: DevServerKingTest.)
    const uint16_t emptyOnes[] = {11601};
    for (uint16_t id : emptyOnes) {
        // For these pairs the reply's id is the request's plus one. 11601 goes out without its
        // kind byte here and gets an empty body; with a kind it answers a list.
        Reply reply = client.call(id, static_cast<uint16_t>(id + 1));
        EXPECT_EQ(0u, reply.buffer.remaining()) << id;
    }
}

TEST_F(DevServerGame, TheTutorialsPartIsTheRolesAndASetPartIsKept) {
    auto part = [&] {
        Reply reply = client.call(10153, 10154);
        // Starts at a value the test does not expect, so a failed read cannot look like part 0,
        // the answer before login.
        uint16_t value = 0xFFFF;
        EXPECT_TRUE(reply.buffer.ReadUINT16(&value));
        EXPECT_EQ(0u, reply.buffer.remaining());
        return static_cast<int>(value);
    };
    EXPECT_EQ(0, part()) << "no role logged in";
    devtest::login(server, client, "ivo", "spark");
    EXPECT_EQ(3, part());
    // The step log is taken without a reply: the next frame is the heartbeat's.
    client.send(10136, [](SerBuffer& b) { b.WriteUINT16(1203); });
    client.call(10013, 10014);
    Reply set = client.call(10155, 10156, [](SerBuffer& b) { b.WriteUINT16(7); });
    uint8_t result = 0;
    EXPECT_TRUE(set.buffer.ReadUINT8(&result));
    EXPECT_EQ(1, result);
    EXPECT_EQ(7, part());
    // A copy of the log, searched after the later replies have come. No line may say unknown:
    // 10136 gets no answer, but the server has to know it.
    const auto lines = logLines();
    EXPECT_EQ(0, std::count_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.find("unknown") != std::string::npos; }));
}

TEST_F(DevServerGame, TheRolesCityIsTakenWithoutAReply) {
    devtest::login(server, client, "ivo", "spark");
    client.send(10159, [](SerBuffer& b) { writeString(b, "北京"); });
    client.call(10013, 10014);  // the next frame is the heartbeat's
    // The log is read only after the heartbeat's reply. Right after send, the server might not
    // have taken the frame yet and its line could be missing.
    const auto lines = logLines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "tcp 10159"));
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "tcp unknown message id 10159, not answered"));
}

TEST_F(DevServerGame, UnknownIdsAreLoggedOnceAndNotAnswered) {
    client.send(10999);
    client.send(10999);
    Reply reply = client.call(10013, 10014);  // the next frame is the heartbeat's
    const auto lines = logLines();
    // std::count compares whole lines. The note about the unknown id is written once for the two
    // frames, while the plain line with the id appears for each; the note does not add to the
    // second count because its text is longer.
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "tcp unknown message id 10999, not answered"));
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "tcp 10999"));
}

// Walks a new account through its steps in order, with refusals in between: 10016 checks a name,
// 10003 creates the role and 10182 gives the starter. Each depends on the state left by the one
// before, so the calls cannot be reordered without changing the expected results.
TEST_F(DevServerGame, AccountWithoutRoleCreatesOneAndTakesAStarter) {
    Reply login = devtest::login(server, client, "liora", "pebble");
    uint16_t result = 0;
    uint8_t hasRole = 9, entry = 9, invite = 0;
    ASSERT_TRUE(login.buffer.ReadUINT16(&result) && login.buffer.ReadUINT8(&hasRole) &&
                login.buffer.ReadUINT8(&entry) && login.buffer.ReadUINT8(&invite));
    EXPECT_EQ(1, result);
    EXPECT_EQ(0, hasRole);
    EXPECT_EQ(2, invite);

    // Sends a request whose reply begins with a result byte and returns that byte as an int, so
    // that a failure prints a number and not a character.
    auto u8Reply = [&](uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write) {
        Reply reply = client.call(id, replyId, write);
        uint8_t value = 0;
        EXPECT_TRUE(reply.buffer.ReadUINT8(&value));
        return static_cast<int>(value);
    };
    EXPECT_EQ(3, u8Reply(10016, 10017, [](SerBuffer& b) { writeString(b, "Ivo"); }));  // taken
    // Nine letters are too many: result 5, the same as for a malformed name, where 3 above means
    // the name is taken.
    EXPECT_EQ(5, u8Reply(10016, 10017, [](SerBuffer& b) { writeString(b, "ABCDEFGHI"); }));
    // A character padded with continuation bytes is no short name: it would
    // go out in every chat line and list that names the role.
    const std::string padded = "\xE6\x9E\x97" + std::string(60000, '\x80');
    EXPECT_EQ(5, u8Reply(10016, 10017, [&](SerBuffer& b) { writeString(b, padded); }));
    // Creation has to check the name itself, because a client can send 10003 without asking 10016
    // first.
    EXPECT_EQ(5, u8Reply(10003, 10004, [&](SerBuffer& b) {
                  writeString(b, padded);
                  b.WriteUINT8(2);
              }));
    EXPECT_EQ(1, u8Reply(10016, 10017, [](SerBuffer& b) { writeString(b, "林汐"); }));
    EXPECT_EQ(4, u8Reply(10182, 10183, [](SerBuffer& b) { b.WriteUINT16(1001); }));  // no role yet
    EXPECT_EQ(1, u8Reply(10003, 10004, [](SerBuffer& b) {
                  writeString(b, "林汐");
                  b.WriteUINT8(2);
              }));
    // The name is a new one, so the refusal can only come from the account having a role already.
    EXPECT_EQ(6, u8Reply(10003, 10004, [](SerBuffer& b) {
                  writeString(b, "林汐2");
                  b.WriteUINT8(2);
              }));
    EXPECT_EQ(1, u8Reply(10182, 10183, [](SerBuffer& b) { b.WriteUINT16(1004); }));
    // The starter is given once: the same choice again answers 2, and the list below still has one
    // general.
    EXPECT_EQ(2, u8Reply(10182, 10183, [](SerBuffer& b) { b.WriteUINT16(1004); }));

    Reply generals = client.call(10401, 10402);
    uint16_t count = 0, type = 0;
    uint64_t uid = 0;
    ASSERT_TRUE(generals.buffer.ReadUINT16(&count) && generals.buffer.ReadUINT64(&uid) &&
                generals.buffer.ReadUINT16(&type));
    EXPECT_EQ(1, count);
    EXPECT_EQ(1004, type);
    // The data's own general has uid 501. A new one with the same number could not be told from
    // it.
    EXPECT_GT(uid, 501u);  // not one of the data's ids

    // The created role starts from the data's new role, with its name and sex.
    Reply info = client.call(10101, 10102);
    Reply caps;
    // The caps' push that follows the role information; left in the stream, it would stand before
    // the item list's reply.
    ASSERT_TRUE(client.receive(caps));
    EXPECT_EQ(10186, caps.id);
    RoleInfo record;
    ASSERT_TRUE(readRoleInfo(info, record));
    EXPECT_EQ("林汐", record.name);
    ASSERT_EQ(40u, record.fields.size());
    EXPECT_EQ(12u, record.fields[0]) << "the account's id";
    EXPECT_EQ(2u, record.fields[1]) << "sex";
    EXPECT_EQ(1u, record.fields[3]) << "level";
    EXPECT_EQ(1000u, record.fields[5]) << "coins";
    EXPECT_EQ(50u, record.fields[7]) << "diamonds";
    EXPECT_EQ(60u, record.fields[12]) << "energy";
    Reply items = client.call(10601, 10602);
    uint16_t itemId = 0;
    ASSERT_TRUE(items.buffer.ReadUINT16(&count) && items.buffer.ReadUINT64(&uid) && items.buffer.ReadUINT16(&itemId));
    EXPECT_EQ(1, count);
    EXPECT_EQ(20006, itemId);

    // A new connection logs in again and finds the role.
    GameClient again(server.gamePort());
    Reply second = devtest::login(server, again, "liora", "pebble");
    ASSERT_TRUE(second.buffer.ReadUINT16(&result) && second.buffer.ReadUINT8(&hasRole));
    EXPECT_EQ(1, hasRole);
}

// The entry byte of the login follows the starter, not the role: hasRole is 1 on both later
// logins, while entry is 0 until a starter has been chosen and 1 after that. This covers a player
// who leaves between creating the role and choosing.
TEST_F(DevServerGame, ARoleMadeWithoutItsStarterYetGoesThroughTheStoryOnItsNextLogin) {
    auto loginEntry = [&](GameClient& connection) {
        Reply login = devtest::login(server, connection, "liora", "pebble");
        uint16_t result = 0;
        uint8_t hasRole = 9, entry = 9, invite = 0;
        EXPECT_TRUE(login.buffer.ReadUINT16(&result) && login.buffer.ReadUINT8(&hasRole) &&
                    login.buffer.ReadUINT8(&entry) && login.buffer.ReadUINT8(&invite));
        EXPECT_EQ(1, result);
        EXPECT_EQ(1, hasRole);
        return static_cast<int>(entry);
    };
    // This login comes before the role exists, so it does not go through loginEntry, which expects
    // hasRole to be 1.
    devtest::login(server, client, "liora", "pebble");
    Reply created = client.call(10003, 10004, [](SerBuffer& b) {
        writeString(b, "林汐");
        b.WriteUINT8(2);
    });
    uint8_t result = 0;
    ASSERT_TRUE(created.buffer.ReadUINT8(&result));
    ASSERT_EQ(1, result);
    {
        // The connection lives only in this block and is closed before the third one logs in, so
        // the starter has to be kept with the account.
        GameClient again(server.gamePort());
        EXPECT_EQ(0, loginEntry(again)) << "no starter yet: the opening story first";
        Reply starter = again.call(10182, 10183, [](SerBuffer& b) { b.WriteUINT16(1004); });
        ASSERT_TRUE(starter.buffer.ReadUINT8(&result));
        EXPECT_EQ(1, result);
    }
    GameClient third(server.gamePort());
    EXPECT_EQ(1, loginEntry(third)) << "the starter chosen: straight into the game";
}

TEST_F(DevServerGame, TheDemoFightIsRefusedWhenTheDataNamesNone) {
    devtest::login(server, client, "ivo", "spark");
    Reply reply = client.call(10184, 10185, [](SerBuffer& b) { b.WriteUINT8(1); });
    // Starts at 9 because the expected refusal is 0, which an untouched zero would imitate.
    uint8_t result = 9;
    ASSERT_TRUE(reply.buffer.ReadUINT8(&result));
    EXPECT_EQ(0, result);
}

TEST(DevServerDemoFight, TheSampleWorldAnswersTheStorysDemoFightWithItsRecord) {
    devserver::World world;
    std::vector<std::string> errors;
    // Reads the sample world from disk, unlike the small test world the fixture uses; the first
    // reading error is shown if it fails.
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    ASSERT_FALSE(world.demoFight.empty());
    EXPECT_EQ(1, world.demoFight[0]) << "result 1, then the fight";
    devserver::DevServer server{world, devtest::testSalts(), [](const std::string&) {}};
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    GameClient client{server.gamePort()};
    ASSERT_TRUE(client.connected());
    // Sent without a login: the demo fight comes from the world's data and needs no role.
    Reply reply = client.call(10184, 10185, [](SerBuffer& b) { b.WriteUINT8(1); });
    uint8_t result = 0;
    ASSERT_TRUE(reply.buffer.ReadUINT8(&result));
    EXPECT_EQ(1, result);
    // demoFight holds the reply's whole body with the result byte in front. That byte has just
    // been read, so one less than its size must remain. Only the length is compared, not the
    // bytes.
    EXPECT_EQ(world.demoFight.size() - 1, reply.buffer.m_vecData.size() - reply.buffer.m_nReadPos)
            << "the whole record follows";
}

// The file holds a complete frame, header included. 27 C9 is 10185, the id the reply must have,
// and 27 DF is 10207. A length of 9 over six bytes and a result byte of 0 are refused with the
// same message as a wrong id.
TEST(DevServerDemoFight, ADemoFightThatIsNotAWholeWonFrameIsRefusedWithItsPlace) {
    struct Case {
        const char* name;
        const char* hex;
        const char* message;
    };
    const Case cases[] = {
            {"not hex", "0g", "must be hex byte pairs"},
            {"a frame of another id", "00 06 00 27 DF 01", "one whole frame of 10185"},
            {"a length that lies", "00 09 00 27 C9 01", "one whole frame of 10185"},
            {"a refusal", "00 06 00 27 C9 00", "one whole frame of 10185"},
            {"no file", nullptr, "cannot read"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        // The case without hex writes nothing, so the name in the world leads to a file that does
        // not exist.
        if (c.hex) dir.write("demo.hex", c.hex);
        std::string text = devtest::kWorld;
        // Cuts the world's text at its last closing brace, then adds the new field and closes the
        // object again.
        text.erase(text.rfind('}'));
        text += ", \"demo_fight\": \"demo.hex\"}";
        devserver::World world;
        std::vector<std::string> errors;
        // The text is passed in directly and world.json is never written. Its path only tells the
        // parser the folder in which demo.hex is looked for.
        EXPECT_FALSE(devserver::parseWorld(text, dir.path() + "world.json", world, errors)) << c.name;
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_NE(std::string::npos, errors.front().find(c.message)) << c.name << ": " << errors.front();
        // A refused file must leave no part of its bytes behind in the world.
        EXPECT_TRUE(world.demoFight.empty()) << c.name;
    }
}

TEST_F(DevServerGame, AnInviteCodeOfTheWrongFormIsRefused) {
    for (const char* code : {"FRIEND1", ""}) {
        // Asked without a login: a code of the wrong form is refused with 2 whatever the
        // connection's state.
        Reply r = client.call(11820, 11821, [&](SerBuffer& b) { writeString(b, code); });
        uint8_t result = 0;
        ASSERT_TRUE(r.buffer.ReadUINT8(&result));
        EXPECT_EQ(2, result) << code;
    }
}

TEST_F(DevServerGame, BroadcastsArePushedOnceTheRoleIsInTheGame) {
    client.keepBroadcasts();
    Reply none;
    // Waits a second and a half, so a broadcast sent to a connection without a role would have
    // time to arrive and fail the test.
    EXPECT_FALSE(client.receive(none, std::chrono::milliseconds(1500)));  // nothing before login
    devtest::login(server, client, "ivo", "spark");
    client.call(10101, 10102);
    Reply caps;
    // The caps' push comes before the broadcasts. The two that follow are expected in this order:
    // the text first, then the one that carries a template's number.
    ASSERT_TRUE(client.receive(caps));
    EXPECT_EQ(10186, caps.id);
    Reply first, second;
    ASSERT_TRUE(client.receive(first));
    ASSERT_TRUE(client.receive(second));
    EXPECT_EQ(10301, first.id);
    EXPECT_EQ("hi all", readString(first.buffer));
    EXPECT_EQ(10308, second.id);
    uint16_t templateId = 0;
    ASSERT_TRUE(second.buffer.ReadUINT16(&templateId));
    EXPECT_EQ(4, templateId);
}

// Goes the way of a first launch: a guest account over HTTP, the version, login, name, role and
// starter, then the loading barrier. The requests of the barrier are all sent before a reply is
// read, so the server has to cope with many frames waiting on one connection.
TEST_F(DevServerGame, AGuestWalksTheRoadThroughRoleCreationAndTheWholeBarrier) {
    const auto guest = devtest::get(server.httpPort(), "/guest?macaddr=0&devid=0&version=1.2");
    ASSERT_EQ(1, guest.json["result"].asInt());
    client.call(12301, 12302, [](SerBuffer& b) { writeString(b, "1.2"); });
    Reply login = devtest::login(server, client, guest.json["account"].asString(),
                                 guest.json["password"].asString(), true);
    uint16_t result = 0;
    uint8_t hasRole = 9;
    ASSERT_TRUE(login.buffer.ReadUINT16(&result) && login.buffer.ReadUINT8(&hasRole));
    EXPECT_EQ(1, result);
    EXPECT_EQ(0, hasRole);
    client.call(10016, 10017, [](SerBuffer& b) { writeString(b, "Dunro"); });
    client.call(10003, 10004, [](SerBuffer& b) {
        writeString(b, "Dunro");
        b.WriteUINT8(1);
    });
    client.call(10182, 10183, [](SerBuffer& b) { b.WriteUINT16(1007); });

    // The loading barrier's requests in its order; 11601 goes three times.
    const uint16_t requests[] = {10101, 11801, 10401, 10601, 10604, 10411, 10201, 10512, 10710, 10701, 12007,
                                 12101, 10901, 11001, 10302, 11420, 11901, 11943, 11360, 11250, 12450, 11301,
                                 11601, 11601, 11601, 11701, 10153, 10124, 10518, 10450, 10459, 10469, 10472,
                                 12606, 12608, 12608, 12801, 11945, 10128, 12920, 10637, 10801};
    const std::set<uint16_t> counted = {10102, 10154, 10202, 10303, 10402, 10412, 10451, 10460, 10470, 10513, 10519, 10602,
                                        10605, 10638, 10702, 10711, 10802, 10902, 11002, 11102, 11602, 12008, 12102, 12103};
    // 10302 carries a u32 and 12920 its list byte; the others no body.
    for (uint16_t id : requests)
        client.send(id, id == 10302   ? [](SerBuffer& b) { b.WriteUINT32(0); }
                        : id == 12920 ? [](SerBuffer& b) { b.WriteUINT8(0); }
                                      : std::function<void(SerBuffer&)>());
    int countedReplies = 0;
    Reply reply;
    // The loop has no step of its own: i grows only for replies to requests. A push is skipped
    // without using up one of the 42 expected replies; counting it would end the loop while a
    // reply was still to come.
    for (size_t i = 0; i < std::size(requests);) {
        ASSERT_TRUE(client.receive(reply)) << "reply " << i;
        // The caps' push follows the role information and the emperor
        // tournament's state its opening time.
        if (reply.id == 10186 || reply.id == 12804) continue;
        countedReplies += counted.count(reply.id) != 0 ? 1 : 0;
        ++i;
    }
    // Counts replies, not different ids: 11602 adds three because its request goes out three
    // times. That the set also holds 24 ids is chance, as not each of them has to appear.
    EXPECT_EQ(24, countedReplies);
}

/// The bytes left in a reply, in order.
std::vector<uint8_t> rest(Reply& reply) {
    std::vector<uint8_t> bytes;
    uint8_t b = 0;
    while (reply.buffer.ReadUINT8(&b)) bytes.push_back(b);
    return bytes;
}

// Writes the low size bytes of a number, highest first, as they stand on the wire: be(501, 2)
// takes 501 >> 8 = 1 and then the low byte 245. Higher bits are dropped by the cast.
std::vector<uint8_t> be(uint64_t v, int size) {
    std::vector<uint8_t> bytes;
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    return bytes;
}

// Joins parts, so that an expected body can be written field by field. A part such as {1} is one
// byte with the value 1, not a vector of one zero.
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(DevServerGame, StandUpAndMoveAnswerTheLineUpAsTheClientReadsIt) {
    devtest::login(server, client, "ivo", "spark");
    auto standUp = [&](uint8_t pos, uint64_t uid) {
        Reply reply = client.call(10407, 10408, [&](SerBuffer& b) {
            b.WriteUINT8(pos);
            b.WriteUINT64(uid);
        });
        return rest(reply);
    };
    // {result, pos, uid} on success; only the result on a refusal.
    EXPECT_EQ(cat({{1, 3}, be(501, 8)}), standUp(3, 501));
    // Each refusal has its own result byte: 3 for the general, 2 for the position and 4 for a kind
    // that already stands. The last two depend on 501 standing in position 3 from the call above.
    EXPECT_EQ(std::vector<uint8_t>{3}, standUp(1, 999)) << "a general the role does not own";
    EXPECT_EQ(std::vector<uint8_t>{2}, standUp(7, 501)) << "a position outside 1-6";
    EXPECT_EQ(std::vector<uint8_t>{4}, standUp(1, 501)) << "the same kind already stands";
    EXPECT_EQ(cat({{1, 3}, be(501, 8)}), standUp(3, 501)) << "its own position again";

    auto move = [&](uint8_t a, uint8_t b) {
        Reply reply = client.call(10409, 10410, [&](SerBuffer& buf) {
            buf.WriteUINT8(a);
            buf.WriteUINT8(b);
        });
        return rest(reply);
    };
    EXPECT_EQ((std::vector<uint8_t>{1, 3, 5}), move(3, 5));
    // Unlike standing up, a refused move still names both positions after its result.
    EXPECT_EQ((std::vector<uint8_t>{2, 0, 5}), move(0, 5));
    // The general now stands in 5: putting it into 3 again is the same kind elsewhere.
    EXPECT_EQ(std::vector<uint8_t>{4}, standUp(3, 501));

    // The data unlocks no lieutenant box.
    Reply lieutenant = client.call(10452, 10453, [](SerBuffer& b) {
        b.WriteUINT8(1);
        b.WriteUINT64(501);
    });
    EXPECT_EQ(std::vector<uint8_t>{5}, rest(lieutenant));
    // The general's uid is missing: the short body answers 2, while the complete request above
    // gets as far as the locked box and answers 5.
    Reply truncated = client.call(10452, 10453, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(std::vector<uint8_t>{2}, rest(truncated));
}

TEST_F(DevServerGame, EquippingMovesTheItemOntoTheGeneralAndTheLoginListsShowIt) {
    devtest::login(server, client, "ivo", "spark");
    auto equip = [&](uint64_t general, uint8_t pos, uint64_t item) {
        Reply reply = client.call(10611, 10612, [&](SerBuffer& b) {
            b.WriteUINT64(general);
            b.WriteUINT8(pos);
            b.WriteUINT64(item);
            b.WriteUINT64(0);
        });
        return rest(reply);
    };
    // The three refusals share one result, and each has a single wrong value among otherwise
    // usable ones, so none hides behind another. They must also change nothing, or the lists read
    // below would not fit.
    EXPECT_EQ(std::vector<uint8_t>{2}, equip(501, 2, 999)) << "an item the role does not have";
    EXPECT_EQ(std::vector<uint8_t>{2}, equip(999, 2, 701)) << "a general the role does not own";
    EXPECT_EQ(std::vector<uint8_t>{2}, equip(501, 0, 701)) << "a slot outside 1-6";
    // 701 goes into slot 2, where 702 was: 702 returns to the bag.
    EXPECT_EQ(cat({{1}, be(501, 8), {2}, be(701, 8)}), equip(501, 2, 701));

    Reply bag = client.call(10601, 10602);
    uint16_t count = 0;
    uint64_t uid = 0;
    ASSERT_TRUE(bag.buffer.ReadUINT16(&count) && bag.buffer.ReadUINT64(&uid));
    // One item before and one after: 701 has left the bag and 702 has taken its place. With the
    // worn list below this shows an exchange, with nothing copied or lost.
    EXPECT_EQ(1, count);
    EXPECT_EQ(702u, uid);
    Reply worn = client.call(10604, 10605);
    ASSERT_TRUE(worn.buffer.ReadUINT16(&count) && worn.buffer.ReadUINT64(&uid));
    EXPECT_EQ(1, count);
    EXPECT_EQ(701u, uid);
}

TEST_F(DevServerGame, HandbookHeadAndOtherLineUpCarryTheRolesData) {
    devtest::login(server, client, "ivo", "spark");
    auto gather = [&](uint8_t kind) {
        Reply reply = client.call(11601, 11602, [&](SerBuffer& b) { b.WriteUINT8(kind); });
        return rest(reply);
    };
    // {kind, count, shape * 10000000 + id}: the owned general in its first form.
    EXPECT_EQ(cat({{1}, be(1, 2), be(10001001, 4)}), gather(1));
    EXPECT_EQ(cat({{3}, be(0, 2)}), gather(3));

    auto head = [&](uint32_t value) {
        Reply reply = client.call(10157, 10158, [&](SerBuffer& b) { b.WriteUINT32(value); });
        return rest(reply);
    };
    // The value is made like the handbook's: 4 * 10000000 + 1002 names type 1002, which the role
    // lacks, and 40001001 names 1001, which it owns. A refusal also sends the value back; 0 is
    // accepted without a general.
    EXPECT_EQ(cat({{2}, be(40001002, 4)}), head(40001002)) << "a general type the role does not own";
    EXPECT_EQ(cat({{1}, be(40001001, 4)}), head(40001001));
    EXPECT_EQ(cat({{1}, be(0, 4)}), head(0));

    auto other = [&](uint32_t roleId) {
        Reply reply = client.call(10419, 10420, [&](SerBuffer& b) {
            b.WriteUINT32(roleId);
            b.WriteUINT16(1);
        });
        return rest(reply);
    };
    // {id, name, level, power, count, {rank, level, type}}; with no line-up set, the owned generals.
    EXPECT_EQ(cat({be(11, 4), be(3, 2), {'I', 'v', 'o'}, be(12, 2), be(30, 8), be(1, 2), be(2, 2), be(5, 2),
                   be(1001, 2)}),
              other(11));
    // An account without a role still gets a full reply: the id asked for, an empty name, and
    // zeros for the level, the power and the count.
    EXPECT_EQ(cat({be(12, 4), be(0, 2), be(0, 2), be(0, 8), be(0, 2)}), other(12)) << "an account without a role";
}

// Moves the counters by handing in the time, without a server. The role is carried from step to
// step, so the steps have to stay in order of time.
TEST(DevServerCounters, ExploresAndLadderFightsComeBackOnTheSecondTheClientWasTold) {
    devserver::World world;  // 20 explores and 100 energy at most
    devserver::Role role;
    role.energy = 100;
    role.discovery = 16;
    role.pvp = 11;
    // The first look sets each due second; a full counter has none.
    EXPECT_TRUE(devserver::regainCounters(role, world, 1000).empty());
    // Explores come back every 360 seconds and ladder fights every 600, so from 1000 the first are
    // due at 1360 and 1600. Energy is at its cap and has no due second.
    EXPECT_EQ(1360u, devserver::discoveryDue(role, world, 1000));
    EXPECT_EQ(1600u, devserver::pvpDue(role, 1000));
    EXPECT_EQ(0u, devserver::energyDue(role, world, 1000));
    struct Step {
        uint32_t now;
        std::vector<uint16_t> pushes;  // id, count, next second
    };
    // The next second is counted from the last due one, not from the time of the call. At 2440 the
    // explores due at 1720, 2080 and 2440 come together, and the fight due at 2200 sets the next
    // to 2800, not to 3040. A late call therefore loses no time.
    const Step steps[] = {
            {1359, {}},
            {1360, {10115, 17, 1720}},
            {1600, {10116, 12, 2200}},
            {2440, {10115, 20, 0, 10116, 13, 2800}},  // three at once, to the cap: nothing due
            {3400, {10116, 15, 0}},
            {9999, {}},
    };
    for (const Step& step : steps) {
        std::vector<uint32_t> got;
        for (const devserver::Broadcast& push : devserver::regainCounters(role, world, step.now)) {
            SerBuffer body;
            body.m_vecData = push.body;
            uint8_t count = 0;
            uint32_t next = 0;
            ASSERT_TRUE(body.ReadUINT8(&count) && body.ReadUINT32(&next)) << step.now;
            // Laid out flat as id, count and next second, so several pushes of one step compare as
            // a single list and their order is checked too.
            got.insert(got.end(), {push.id, count, next});
        }
        // The expected numbers are widened to the 32 bits of got, because vectors of different
        // element types cannot be compared.
        EXPECT_EQ(std::vector<uint32_t>(step.pushes.begin(), step.pushes.end()), got) << "at " << step.now;
    }
    EXPECT_EQ(20, role.discovery);
    EXPECT_EQ(15, role.pvp);
}

TEST(DevServerStart, APortInUseIsAClearError) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in the address is 0, so the system picks a free one. getsockname then writes the
    // chosen port back into the address, and the test needs no fixed number that might be taken.
    ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ASSERT_EQ(0, ::listen(fd, 1));
    ASSERT_EQ(0, ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length));
    const int busy = ntohs(address.sin_port);
    devserver::DevServer server(devtest::world(), devtest::testSalts(), [](const std::string&) {});
    std::string error;
    // Only the HTTP port is the busy one; the game port is left to the system with 0. The error
    // therefore has to name the HTTP port.
    EXPECT_FALSE(server.start(error, 0, busy));
    EXPECT_EQ("HTTP port: cannot bind 127.0.0.1:" + std::to_string(busy) + ": Address already in use", error);
    // The game port could have been opened before the HTTP port failed; a failed start has to
    // report none.
    EXPECT_EQ(0, server.gamePort());  // nothing stays open
    ::close(fd);
}

}  // namespace
