// The perfect race's service of the dev server on its own clock: the
// scripted edition's steps from the sign-up to the semi-final's waiting
// step, the accounts the data signs up at a later step, the group history
// paged by 20, the live room's pushes and the refusal of malformed requests.
// The service answers a real game socket through a frame server of its own;
// the test moves its clock and runs its once-a-second tick itself.

#include "RaceService.h"

#include "DevServerTestKit.h"
#include "net/FrameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using devtest::Reply;

/// A level-12 Ivo, sign-up from level 10, a move two seconds after it; Liora
/// starts signed up at the quarter-final's live step.
std::string raceWorld(const std::string& startStep = "19")
{
    return devtest::worldWith(R"(  "arena": { "rank": 1, "players": [], "replays": [],
    "fight": { "hex": "00 0F 00 2A 35  01  00 01  00 00  00 00  01  00 00" }, "replay": { "hex": "00 0B 00 2A 3A  01  00 00  00 00  01" } },
  "race": { "sign_ends_in": 600, "sign_level": 10, "move_after": 2, "last_champion": "Quill",
    "finalists": [
      { "role_id": 31, "name": "F1" }, { "role_id": 32, "name": "F2" }, { "role_id": 33, "name": "F3" },
      { "role_id": 34, "name": "F4" }, { "role_id": 35, "name": "F5" }, { "role_id": 36, "name": "F6" },
      { "role_id": 37, "name": "F7" }, { "role_id": 38, "name": "F8" } ],
    "quarter_winners": [2, 3, 5, 8], "coins": [100, 500],
    "signed_up": [ { "account": "ivo", "step": )" + startStep + R"( } ] })");
}

/// The data with its "signed_up" list emptied: Ivo starts at the sign-up.
std::string freshWorld()
{
    std::string text = raceWorld();
    const std::size_t at = text.find(",\n    \"signed_up\"");
    return text.substr(0, at) + " }\n}";
}

/// One 13401 or 13405 match record as the service writes it.
struct Match {
    std::string atk;
    std::string def;
    std::vector<uint64_t> replays;
    uint8_t step = 0;
    uint8_t group = 0;
    std::vector<uint8_t> flags;
};

template <typename T>
T field(SerBuffer& b)
{
    T v{};
    bool read = false;
    if constexpr (sizeof(T) == 1) read = b.ReadUINT8(&v);
    else if constexpr (sizeof(T) == 2) read = b.ReadUINT16(&v);
    else if constexpr (sizeof(T) == 4) read = b.ReadUINT32(&v);
    else read = b.ReadUINT64(&v);
    EXPECT_TRUE(read);
    return v;
}

Match readMatch(SerBuffer& b)
{
    Match m;
    m.atk = devtest::readString(b);
    m.def = devtest::readString(b);
    for (uint16_t n = field<uint16_t>(b); n > 0; --n) m.replays.push_back(field<uint64_t>(b));
    field<uint32_t>(b);
    field<uint32_t>(b);
    field<uint64_t>(b);
    field<uint64_t>(b);
    m.step = field<uint8_t>(b);
    m.group = field<uint8_t>(b);
    for (int i = 0; i < 4; ++i) field<uint8_t>(b);
    field<uint32_t>(b);
    field<uint32_t>(b);
    for (uint16_t n = field<uint16_t>(b); n > 0; --n) m.flags.push_back(field<uint8_t>(b));
    return m;
}

/// A one-fight match's winner and loser: the fight's flag is set where the attacker won.
std::string winnerOf(const Match& m) { return !m.flags.empty() && m.flags[0] == 1 ? m.atk : m.def; }
std::string loserOf(const Match& m) { return !m.flags.empty() && m.flags[0] == 1 ? m.def : m.atk; }

SerBuffer bufferOf(const devserver::Bytes& bytes)
{
    SerBuffer b;
    b.m_vecData.assign(bytes.begin(), bytes.end());
    b.m_nReadPos = 0;
    return b;
}

/// The info (13413) as far as the tests read it.
struct Info {
    uint8_t step = 0;
    uint32_t end = 0;
    uint8_t signedUp = 0;
    std::vector<std::pair<uint32_t, uint8_t>> placed;  // role id, position
    std::string champion;
    uint8_t group = 0;
};

Info readInfo(SerBuffer& b)
{
    Info i;
    i.step = field<uint8_t>(b);
    i.end = field<uint32_t>(b);
    EXPECT_EQ(1, field<uint16_t>(b)) << "the edition";
    i.signedUp = field<uint8_t>(b);
    for (uint16_t n = field<uint16_t>(b); n > 0; --n) {
        const uint32_t id = field<uint32_t>(b);
        devtest::readString(b);
        field<uint8_t>(b);
        field<uint8_t>(b);
        field<uint32_t>(b);
        i.placed.emplace_back(id, field<uint8_t>(b));
    }
    i.champion = devtest::readString(b);
    i.group = field<uint8_t>(b);
    field<uint8_t>(b);
    EXPECT_EQ(0u, b.remaining());
    return i;
}

class DevServerRace : public ::testing::Test {
protected:
    void start(const std::string& worldText)
    {
        world = devtest::world(worldText);
        account.account = world.accounts.front();
        race = std::make_unique<devserver::RaceService>(
                world,
                [this](const std::string& line) {
                    std::lock_guard<std::mutex> lock(logMutex);
                    logs.push_back(line);
                },
                [this] { return now; });
        server = std::make_unique<peernet::FrameServer>(
                [this](const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
                    std::lock_guard<std::mutex> lock(mutex);
                    race->answer(frame, replier, &account);
                });
        ASSERT_TRUE(server->listening());
        client = std::make_unique<devtest::GameClient>(server->port());
        ASSERT_TRUE(client->connected());
    }
    void TearDown() override
    {
        client.reset();
        server.reset();
    }

    /// The frames up to and including `replyId` (at most 8).
    std::vector<Reply> exchange(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr)
    {
        return devtest::exchange(*client, id, replyId, write);
    }
    Reply call(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr)
    {
        return client->call(id, replyId, write);
    }
    /// The pushes of one tick.
    std::vector<devserver::PlayerPush> tick()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<devserver::PlayerPush> out;
        race->tick({&account}, out);
        return out;
    }
    /// Sends a request the service takes without an answer (13414, 13415), then
    /// the open flag's request, whose answer comes next once the first is handled.
    void sendQuietly(uint16_t id)
    {
        client->send(id);
        call(13421, 13422);
    }
    std::vector<std::string> logLines()
    {
        std::lock_guard<std::mutex> lock(logMutex);
        return logs;
    }
    Info info()
    {
        Reply r = call(13412, 13413);
        return readInfo(r.buffer);
    }
    /// The number of matches of the role's own record (13428), all of them read.
    size_t ownRecordSize()
    {
        Reply r = call(13427, 13428);
        std::vector<Match> matches;
        for (uint16_t n = field<uint16_t>(r.buffer); n > 0; --n) matches.push_back(readMatch(r.buffer));
        EXPECT_EQ(0u, r.buffer.remaining());
        return matches.size();
    }
    static uint16_t ids(const std::vector<Reply>& frames, size_t i) { return i < frames.size() ? frames[i].id : 0; }

    devserver::World world;
    devserver::AccountEntry account;
    uint32_t now = 100000;
    /// Guards the service (its handler runs on the server's thread).
    std::mutex mutex;
    std::mutex logMutex;
    std::vector<std::string> logs;
    std::unique_ptr<devserver::RaceService> race;
    std::unique_ptr<peernet::FrameServer> server;
    std::unique_ptr<devtest::GameClient> client;
};

TEST_F(DevServerRace, TheEditionGoesFromTheSignUpThroughTheGroupToTheSemiFinalsWaitingStep)
{
    start(freshWorld());
    Reply open = call(13421, 13422);
    EXPECT_EQ(1, field<uint8_t>(open.buffer));

    Info first = info();
    EXPECT_EQ(devserver::RaceService::kSignUpStep, first.step);
    EXPECT_EQ(now + 600, first.end) << "the sign-up's end";
    EXPECT_EQ(0, first.signedUp);
    EXPECT_TRUE(first.placed.empty());
    EXPECT_EQ("Quill", first.champion);
    EXPECT_EQ(0, first.group);

    // Before the sign-up the role plays in no group and no group has played
    // yet: its own record is empty, and the own group's bracket does not
    // name it.
    EXPECT_EQ(0u, ownRecordSize()) << "at the sign-up, unsigned";
    Reply unsignedGroup = call(13404, 13405, [](SerBuffer& b) {
        b.WriteUINT8(0);
        b.WriteUINT8(3);
        b.WriteUINT16(0);
        b.WriteUINT16(20);
    });
    unsignedGroup.buffer.m_nReadPos += 1 + 1;
    const uint16_t playedAtSignUp = field<uint16_t>(unsignedGroup.buffer);
    EXPECT_EQ(0, playedAtSignUp) << "no group plays before the sign-up ends";
    for (uint16_t n = playedAtSignUp; n > 0; --n) {
        const Match m = readMatch(unsignedGroup.buffer);
        EXPECT_NE("Ivo", m.atk);
        EXPECT_NE("Ivo", m.def);
    }

    Reply signedUp = call(13410, 13411);
    EXPECT_EQ(0, field<uint8_t>(signedUp.buffer));
    Reply again = call(13410, 13411);
    EXPECT_EQ(3, field<uint8_t>(again.buffer)) << "already signed";

    // Two seconds later the edition moves to the first group's waiting step,
    // which ends when the sign-up would have: no group has played yet.
    now += 1;
    EXPECT_TRUE(tick().empty());
    now += 1;
    std::vector<devserver::PlayerPush> moved = tick();
    ASSERT_EQ(2u, moved.size());
    EXPECT_EQ(13420, moved[0].id);
    SerBuffer step = bufferOf(moved[0].body);
    EXPECT_EQ(devserver::RaceService::kFirstGroupWaiting, field<uint8_t>(step));
    EXPECT_EQ(first.end, field<uint32_t>(step)) << "the first group plays as the sign-up closes";
    EXPECT_EQ(13413, moved[1].id);
    SerBuffer waitingBody = bufferOf(moved[1].body);
    const Info waiting = readInfo(waitingBody);
    EXPECT_EQ(1, waiting.signedUp);
    EXPECT_EQ(3, waiting.group);
    EXPECT_TRUE(waiting.placed.empty()) << "no group has played yet";
    EXPECT_TRUE(tick().empty()) << "one move";
    EXPECT_EQ(0u, ownRecordSize()) << "signed, the own group waiting to play";

    // Looking at the own group's players brings its live step.
    std::vector<Reply> players = exchange(13408, 13413, [](SerBuffer& b) { b.WriteUINT8(3); });
    ASSERT_EQ(3u, players.size());
    EXPECT_EQ(13409, players[0].id);
    EXPECT_EQ(3, field<uint8_t>(players[0].buffer));
    ASSERT_EQ(8, field<uint16_t>(players[0].buffer));
    // The role is one of the group's last eight, listed with its own power.
    bool listed = false;
    for (int i = 0; i < 8; ++i) {
        field<uint32_t>(players[0].buffer);
        const std::string name = devtest::readString(players[0].buffer);
        const uint64_t power = field<uint64_t>(players[0].buffer);
        players[0].buffer.m_nReadPos += 2 + 1 + 1 + 4;
        if (name == "Ivo") {
            listed = true;
            EXPECT_EQ(devserver::lineupPower(*account.account.role), power);
        }
    }
    EXPECT_TRUE(listed) << "the role among its group's players";
    EXPECT_EQ(13420, players[1].id);
    EXPECT_EQ(devserver::RaceService::kGroupLive, field<uint8_t>(players[1].buffer));
    EXPECT_EQ(7u, ownRecordSize()) << "the own group's rounds before the quarter-finals won, then the fall";

    // A replay watched from the live room moves on to the quarter-final's
    // live step, whose info places the eight finalists.
    sendQuietly(13414);
    EXPECT_FALSE(tick().empty());
    std::vector<Reply> replay = exchange(13406, 13413, [](SerBuffer& b) { b.WriteUINT64(5000); });
    ASSERT_EQ(3u, replay.size());
    EXPECT_EQ(13407, replay[0].id);
    EXPECT_EQ(0, field<uint8_t>(replay[0].buffer));
    EXPECT_EQ(5u, replay[0].buffer.remaining()) << "the data's replay fight";
    EXPECT_EQ(devserver::RaceService::kQuarterFinalLive, field<uint8_t>(replay[1].buffer));
    const Info quarter = readInfo(replay[2].buffer);
    ASSERT_EQ(8u, quarter.placed.size());
    EXPECT_EQ(std::make_pair(31u, uint8_t{1}), quarter.placed.front());

    // Undecided positions are not answered.
    client->send(13417, [](SerBuffer& b) { b.WriteUINT8(9); });
    call(13421, 13422);

    // The quarter-final's replay, from the room again, decides positions 9-12.
    sendQuietly(13415);
    sendQuietly(13414);
    sendQuietly(13415);
    sendQuietly(13414);
    std::vector<Reply> semi = exchange(13406, 13413, [](SerBuffer& b) { b.WriteUINT64(901); });
    ASSERT_EQ(3u, semi.size());
    EXPECT_EQ(devserver::RaceService::kSemiFinalWaiting, field<uint8_t>(semi[1].buffer));
    const Info waitingSemi = readInfo(semi[2].buffer);
    ASSERT_EQ(12u, waitingSemi.placed.size());
    EXPECT_EQ(std::make_pair(32u, uint8_t{9}), waitingSemi.placed[8]) << "position 2 won the first quarter-final";

    Reply decided = call(13417, 13418, [](SerBuffer& b) { b.WriteUINT8(9); });
    EXPECT_EQ(9, field<uint8_t>(decided.buffer));
    const Match quarterFinal = readMatch(decided.buffer);
    EXPECT_EQ("F1", quarterFinal.atk);
    EXPECT_EQ((std::vector<uint64_t>{901, 902}), quarterFinal.replays);
    // The sides take turns attacking; each flag is set where the fight's attacker won.
    EXPECT_EQ((std::vector<uint8_t>{0, 1}), quarterFinal.flags) << "won 2 to 0 by the defender";
    Reply byAttacker = call(13417, 13418, [](SerBuffer& b) { b.WriteUINT8(10); });
    EXPECT_EQ(10, field<uint8_t>(byAttacker.buffer));
    EXPECT_EQ((std::vector<uint8_t>{1, 0}), readMatch(byAttacker.buffer).flags) << "position 3 won 2 to 0";
    // Every fight row of a decided quarter-final (the two sides' wins after
    // that fight) shows the fight's winner ahead, and the last names the
    // position's holder.
    for (uint8_t pos = 9; pos <= 12; ++pos) {
        Reply r = call(13417, 13418, [pos](SerBuffer& b) { b.WriteUINT8(pos); });
        ASSERT_EQ(pos, field<uint8_t>(r.buffer));
        const Match m = readMatch(r.buffer);
        ASSERT_EQ(m.replays.size(), m.flags.size()) << int(pos);
        int atkWins = 0, defWins = 0;
        std::string fightWinner;
        for (size_t i = 0; i < m.flags.size(); ++i) {
            const bool atkSideAttacks = i % 2 == 0;
            const bool atkSideWon = atkSideAttacks == (m.flags[i] != 0);
            (atkSideWon ? atkWins : defWins) += 1;
            fightWinner = atkSideWon ? m.atk : m.def;
            EXPECT_GT(atkSideWon ? atkWins : defWins, atkSideWon ? defWins : atkWins)
                    << "position " << int(pos) << ", fight " << i << ": " << atkWins << " to " << defWins;
        }
        const uint32_t holder = waitingSemi.placed[pos - 1].first;
        EXPECT_EQ(holder == 31 + 2 * (pos - 9u) ? m.atk : m.def, fightWinner) << int(pos);
    }

    // The guess: its info, then one guess on a finalist with an offered coin.
    Reply guessInfo = call(13429, 13430);
    EXPECT_EQ(0u, field<uint32_t>(guessInfo.buffer));
    EXPECT_EQ(0u, field<uint32_t>(guessInfo.buffer));
    EXPECT_EQ(2, field<uint16_t>(guessInfo.buffer));
    struct Guess {
        uint32_t coin;
        uint32_t role;
        uint8_t result;
    };
    // F1 lost his quarter-final to F2: no longer a finalist to bet on.
    for (const Guess& g : {Guess{100, 99, 4}, Guess{100, 31, 4}, Guess{300, 32, 5}, Guess{500, 32, 0}, Guess{100, 33, 3}}) {
        // A placed guess pushes the purse (10109) before its answer.
        std::vector<Reply> frames = exchange(13431, 13432, [&](SerBuffer& b) {
            b.WriteUINT32(g.coin);
            b.WriteUINT32(g.role);
        });
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(g.result, field<uint8_t>(frames.back().buffer)) << g.coin << " on " << g.role;
    }
    Reply guessed = call(13429, 13430);
    EXPECT_EQ(500u, field<uint32_t>(guessed.buffer));
    EXPECT_EQ(32u, field<uint32_t>(guessed.buffer));
}

TEST_F(DevServerRace, AGuessTakesItsStakeFromThePurseAndOneAboveThePurseIsRefused)
{
    start(raceWorld(std::to_string(devserver::RaceService::kSemiFinalWaiting)));
    const auto guess = [this](uint32_t coin) {
        return exchange(13431, 13432, [coin](SerBuffer& b) {
            b.WriteUINT32(coin);
            b.WriteUINT32(32);
        });
    };
    {
        std::lock_guard<std::mutex> lock(mutex);
        account.account.role->coin = 300;
    }
    std::vector<Reply> refused = guess(500);
    ASSERT_EQ(1u, refused.size()) << "no purse change is pushed";
    EXPECT_EQ(1, field<uint8_t>(refused[0].buffer)) << "too few coins";
    Reply info = call(13429, 13430);
    EXPECT_EQ(0u, field<uint32_t>(info.buffer)) << "no guess placed";

    {
        std::lock_guard<std::mutex> lock(mutex);
        account.account.role->coin = 600;
    }
    std::vector<Reply> placed = guess(500);
    ASSERT_EQ(2u, placed.size());
    EXPECT_EQ(10109, placed[0].id);
    EXPECT_EQ(100u, field<uint32_t>(placed[0].buffer)) << "the purse after the stake";
    EXPECT_EQ(0, field<uint8_t>(placed[1].buffer));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(100u, account.account.role->coin);
}

TEST_F(DevServerRace, AnAccountTheDataSignsUpStartsAtItsStep)
{
    start(raceWorld());
    const Info i = info();
    EXPECT_EQ(devserver::RaceService::kQuarterFinalLive, i.step);
    EXPECT_EQ(now + 1800, i.end);
    EXPECT_EQ(1, i.signedUp);
    EXPECT_EQ(3, i.group);
    EXPECT_EQ(8u, i.placed.size());
    Reply sign = call(13410, 13411);
    EXPECT_EQ(1, field<uint8_t>(sign.buffer)) << "not at the sign-up";
    EXPECT_TRUE(tick().empty()) << "nothing moves before the player does";
}

TEST_F(DevServerRace, TheGroupHistoryPagesItsFortyMatchesNewestFirst)
{
    start(raceWorld());
    auto page = [this](uint16_t start) {
        return call(13404, 13405, [start](SerBuffer& b) {
            b.WriteUINT8(0);
            b.WriteUINT8(5);
            b.WriteUINT16(start);
            b.WriteUINT16(20);
        });
    };
    std::vector<Match> all;
    std::vector<uint8_t> lastSteps;
    for (uint16_t start : {0, 20, 40}) {
        Reply r = page(start);
        lastSteps.push_back(field<uint8_t>(r.buffer));
        EXPECT_EQ(5, field<uint8_t>(r.buffer)) << "the group asked for";
        const uint16_t n = field<uint16_t>(r.buffer);
        EXPECT_EQ(start < 40 ? 20 : 0, n) << start;
        for (uint16_t i = 0; i < n; ++i) all.push_back(readMatch(r.buffer));
        EXPECT_EQ(0u, r.buffer.remaining());
    }
    // The final, two semi-finals, four quarter-finals, ...: each page's last
    // step is the round of the match before it.
    EXPECT_EQ((std::vector<uint8_t>{0, 5, 6}), lastSteps);
    ASSERT_EQ(40u, all.size());
    std::vector<uint8_t> steps;
    for (const Match& m : all) steps.push_back(m.step);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 2, 3, 3, 3, 3}), std::vector<uint8_t>(steps.begin(), steps.begin() + 7));
    EXPECT_EQ(6, steps.back());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(5, all[i].group);
        EXPECT_EQ((std::vector<uint64_t>{5000 + i}), all[i].replays);
    }
    EXPECT_EQ("F5", winnerOf(all[0])) << "group 5's finalist, seated on position 5, wins its final";

    // Each listed match replays; an id outside them has expired.
    Reply known = call(13406, 13407, [](SerBuffer& b) { b.WriteUINT64(5039); });
    EXPECT_EQ(0, field<uint8_t>(known.buffer));
    Reply expired = call(13406, 13407, [](SerBuffer& b) { b.WriteUINT64(5040); });
    EXPECT_EQ(2, field<uint8_t>(expired.buffer));
    EXPECT_EQ(0u, expired.buffer.remaining());
}

TEST_F(DevServerRace, EachGroupsHistoryIsOneBracketWonByItsFinalistAndTheRolesOwnRecordFitsIt)
{
    start(raceWorld());
    // The forty listed matches of every group.
    std::vector<std::vector<Match>> groups;
    for (uint8_t group = 1; group <= 8; ++group) {
        std::vector<Match> all;
        for (uint16_t first : {0, 20}) {
            Reply r = call(13404, 13405, [&](SerBuffer& b) {
                b.WriteUINT8(0);
                b.WriteUINT8(group);
                b.WriteUINT16(first);
                b.WriteUINT16(20);
            });
            field<uint8_t>(r.buffer);
            field<uint8_t>(r.buffer);
            for (uint16_t n = field<uint16_t>(r.buffer); n > 0; --n) all.push_back(readMatch(r.buffer));
        }
        ASSERT_EQ(40u, all.size()) << int(group);
        groups.push_back(all);
    }
    std::set<std::string> fallen;
    // Group g's winner is the finalist of position g.
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::vector<Match>& all = groups[g];
        const std::string group = "group " + std::to_string(g + 1);
        EXPECT_EQ("F" + std::to_string(g + 1), winnerOf(all[0])) << group;
        for (size_t i = 0; 2 * i + 2 < all.size(); ++i) {
            // Newest first: the two matches a round earlier sent their winners here.
            const std::set<std::string> sides{all[i].atk, all[i].def};
            const std::set<std::string> came{winnerOf(all[2 * i + 1]), winnerOf(all[2 * i + 2])};
            EXPECT_EQ(came, sides) << group << ", match " << i;
        }
        for (const Match& m : all) {
            EXPECT_TRUE(fallen.insert(loserOf(m)).second) << group << ": " << loserOf(m) << " falls twice";
            // A player is named as the data names it: no count appended to a finalist's name.
            for (const std::string& name : {m.atk, m.def})
                EXPECT_TRUE(name.size() == 2 ? name[0] == 'F' : name.find_first_of("0123456789") == std::string::npos)
                        << name;
        }
    }
    EXPECT_EQ("Ivo", loserOf(groups[2][devserver::RaceService::kOwnFall])) << "the role falls in the own group";

    // The role's own record: three early wins over players the brackets never
    // list, then its wins the own group's history lists (a match each round,
    // each leading to the next), then the quarter-final it falls in.
    Reply own = call(13427, 13428);
    ASSERT_EQ(7, field<uint16_t>(own.buffer));
    for (int round = 9; round >= 7; --round) {
        const Match won = readMatch(own.buffer);
        EXPECT_EQ(round, won.step);
        EXPECT_EQ("Ivo", winnerOf(won));
        EXPECT_EQ(0u, fallen.count(loserOf(won))) << loserOf(won) << " also plays in a group's listed matches";
        for (int f = 1; f <= 8; ++f) EXPECT_NE("F" + std::to_string(f), loserOf(won));
    }
    for (int round = 6; round >= 4; --round) {
        const Match won = readMatch(own.buffer);
        EXPECT_EQ(round, won.step);
        EXPECT_EQ("Ivo", winnerOf(won));
        const auto inHistory = std::find_if(groups[2].begin(), groups[2].end(), [&](const Match& m) {
            return m.atk == won.atk && m.def == won.def && m.replays == won.replays;
        });
        EXPECT_NE(groups[2].end(), inHistory) << "round " << round << " as the group's history lists it";
    }
    const Match lost = readMatch(own.buffer);
    const Match& listed = groups[2][devserver::RaceService::kOwnFall];
    EXPECT_EQ(listed.atk, lost.atk);
    EXPECT_EQ(listed.def, lost.def);
    EXPECT_EQ(listed.replays, lost.replays);
    EXPECT_EQ("Ivo", loserOf(lost));
    EXPECT_EQ(0u, own.buffer.remaining());

    // The group's player list is its last eight: the finalist, then the
    // players who fell in its final, semi-finals and quarter-finals. The
    // client's table shows the last row on top, so the list goes out weakest
    // first and the player reads the finalist at the top.
    Reply players = call(13408, 13409, [](SerBuffer& b) { b.WriteUINT8(3); });
    field<uint8_t>(players.buffer);
    std::vector<std::string> listedPlayers;
    std::vector<uint64_t> powers;
    for (uint16_t n = field<uint16_t>(players.buffer); n > 0; --n) {
        field<uint32_t>(players.buffer);
        listedPlayers.push_back(devtest::readString(players.buffer));
        const uint64_t power = field<uint64_t>(players.buffer);
        // The role, one of the last eight, comes with its own lineup's power.
        if (listedPlayers.back() == "Ivo") EXPECT_EQ(devserver::lineupPower(*account.account.role), power);
        else powers.push_back(power);
        players.buffer.m_nReadPos += 2 + 1 + 1 + 4;
    }
    EXPECT_TRUE(std::is_sorted(powers.begin(), powers.end())) << "the strongest, shown on top, goes out last";
    std::vector<std::string> lastEight{"F3"};
    for (size_t i = 0; i < 7; ++i) lastEight.push_back(loserOf(groups[2][i]));
    std::reverse(lastEight.begin(), lastEight.end());
    EXPECT_EQ(lastEight, listedPlayers);
}

/// The matches of group `group` the history lists, paged by 20 as the client asks.
std::vector<Match> playedOf(const std::function<Reply(uint8_t, uint16_t)>& page, uint8_t group,
                            std::vector<uint8_t>* lastSteps = nullptr)
{
    std::vector<Match> all;
    // A group's history holds forty matches at most: three pages, the last empty.
    for (uint16_t start = 0; start <= 40; start += 20) {
        Reply r = page(group, start);
        const uint8_t lastStep = field<uint8_t>(r.buffer);
        if (lastSteps) lastSteps->push_back(lastStep);
        EXPECT_EQ(group, field<uint8_t>(r.buffer));
        const uint16_t n = field<uint16_t>(r.buffer);
        for (uint16_t i = 0; i < n; ++i) all.push_back(readMatch(r.buffer));
        if (n < 20) break;
    }
    return all;
}

using Placed = std::vector<std::pair<uint32_t, uint8_t>>;

class DevServerRaceGroups : public DevServerRace {
protected:
    Reply page(uint8_t group, uint16_t first)
    {
        return call(13404, 13405, [&](SerBuffer& b) {
            b.WriteUINT8(0);
            b.WriteUINT8(group);
            b.WriteUINT16(first);
            b.WriteUINT16(20);
        });
    }
    std::vector<Match> played(uint8_t group, std::vector<uint8_t>* lastSteps = nullptr)
    {
        return playedOf([this](uint8_t g, uint16_t first) { return page(g, first); }, group, lastSteps);
    }
    /// The final positions the info fills, by role id.
    Placed placed()
    {
        Placed ids = info().placed;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(DevServerRaceGroups, WaitingForItsLiveStepAGroupListsNoMatchAndHoldsNoFinalPosition)
{
    // Step 6: groups 1 and 2 have played, group 3 waits.
    start(raceWorld(std::to_string(devserver::RaceService::kGroupWaiting)));
    EXPECT_EQ(40u, played(2).size());
    EXPECT_TRUE(played(3).empty());
    EXPECT_TRUE(played(8).empty());
    EXPECT_EQ((Placed{{31, 1}, {32, 2}}), placed());
}

TEST_F(DevServerRaceGroups, AtItsLiveStepAGroupShowsItsLastEightOnlyOnceTheyHavePlayedInTheRoom)
{
    // The own group's live step (7): its rounds before the last eight have
    // played, so its history shows no quarter-final, semi-final or final
    // and names no group winner; later groups have not played.
    start(raceWorld(std::to_string(devserver::RaceService::kGroupLive)));
    std::vector<uint8_t> lastSteps;
    const std::vector<Match> live = played(3, &lastSteps);
    ASSERT_EQ(33u, live.size());
    EXPECT_EQ(4, live.front().step) << "the newest played round: sixteen to eight";
    EXPECT_EQ(3, lastSteps.front()) << "the page's first match opens its round's heading";
    for (const Match& m : live) EXPECT_GE(m.step, 4) << m.atk << " - " << m.def;
    EXPECT_EQ((std::vector<uint64_t>{5007}), live.front().replays) << "the bracket's own match numbers";
    EXPECT_EQ("Ivo", winnerOf(live[8 - 7])) << "the role has won its way to the quarter-finals";
    EXPECT_TRUE(played(4).empty());
    EXPECT_EQ(40u, played(2).size());
    EXPECT_EQ((Placed{{31, 1}, {32, 2}}), placed());

    // In the live room the last eight play; then the history holds the
    // group's whole bracket, won by its finalist, who holds position 3: the
    // client places finalists in position order up to the first empty one,
    // so positions 1 to 3 are filled now.
    sendQuietly(13414);
    EXPECT_EQ(11u, tick().size());
    const std::vector<Match> over = played(3);
    ASSERT_EQ(40u, over.size());
    EXPECT_EQ(1, over.front().step);
    EXPECT_EQ("F3", winnerOf(over.front()));
    for (size_t i = 7; i < over.size(); ++i) EXPECT_EQ(live[i - 7].replays, over[i].replays) << i;
    EXPECT_EQ("Ivo", loserOf(over[devserver::RaceService::kOwnFall])) << "the role falls in a quarter-final";
    EXPECT_EQ((Placed{{31, 1}, {32, 2}, {33, 3}}), placed());
    EXPECT_TRUE(played(4).empty()) << "group 4 plays at step 9";
}

TEST_F(DevServerRace, TheLiveRoomGetsMatchesOnlyWhileThePlayerIsInIt)
{
    start(raceWorld("7"));
    EXPECT_TRUE(tick().empty()) << "outside the room";

    // The group's live step: entering catches up with one match of each
    // round down to the group's final, won by its attacker.
    sendQuietly(13414);
    std::vector<devserver::PlayerPush> caughtUp = tick();
    // Once the final has played, the group's finalist takes its seat, position 3.
    ASSERT_FALSE(caughtUp.empty());
    ASSERT_EQ(13419, caughtUp.back().id);
    SerBuffer first = bufferOf(caughtUp.back().body);
    EXPECT_EQ(33u, field<uint32_t>(first));
    EXPECT_EQ("F3", devtest::readString(first));
    first.m_nReadPos += 1 + 1 + 4;
    EXPECT_EQ(3, field<uint8_t>(first)) << "the position";
    EXPECT_EQ(0u, first.remaining());
    caughtUp.pop_back();
    std::vector<uint8_t> rounds;
    for (const devserver::PlayerPush& push : caughtUp) {
        EXPECT_EQ(13401, push.id);
        SerBuffer b = bufferOf(push.body);
        const Match m = readMatch(b);
        EXPECT_EQ(3, m.group);
        rounds.push_back(m.step);
        if (m.step == 1) {
            EXPECT_EQ((std::vector<uint8_t>{1}), m.flags) << "the group's final, won by its attacker";
        }
    }
    EXPECT_EQ((std::vector<uint8_t>{6, 5, 4, 3, 3, 3, 3, 2, 2, 1}), rounds);
    // One bracket: every match's winner plays a later one, to the group's
    // finalist; the role falls in the first.
    std::vector<Match> shown;
    for (const devserver::PlayerPush& push : caughtUp) {
        SerBuffer b = bufferOf(push.body);
        shown.push_back(readMatch(b));
    }
    ASSERT_EQ(10u, shown.size());
    EXPECT_EQ("Ivo", winnerOf(shown.front())) << "the role's early wins come first";
    EXPECT_EQ("Ivo", loserOf(shown[3])) << "then it falls in the first quarter-final";
    EXPECT_EQ("F3", winnerOf(shown.back()));
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        const std::string winner = winnerOf(shown[i]);
        const bool playsOn = std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(i) + 1, shown.end(),
                                         [&](const Match& m) { return m.atk == winner || m.def == winner; });
        EXPECT_TRUE(playsOn) << winner << " won a round-" << int(shown[i].step) << " match and plays no later one";
    }
    EXPECT_TRUE(tick().empty()) << "the group is decided";
    sendQuietly(13415);
    EXPECT_TRUE(tick().empty());
    sendQuietly(13414);
    EXPECT_EQ(10u, tick().size()) << "a player back in the room catches up again, the finalist known";
    sendQuietly(13415);
    EXPECT_TRUE(tick().empty());
}

TEST_F(DevServerRace, TheQuarterFinalsComeOneATickWhileInTheRoom)
{
    start(raceWorld());
    sendQuietly(13414);
    std::vector<std::string> atk;
    for (int i = 0; i < 2; ++i) {
        std::vector<devserver::PlayerPush> pushes = tick();
        ASSERT_EQ(1u, pushes.size());
        SerBuffer b = bufferOf(pushes[0].body);
        atk.push_back(readMatch(b).atk);
    }
    sendQuietly(13415);
    EXPECT_TRUE(tick().empty()) << "left the room";
    sendQuietly(13414);
    for (int i = 0; i < 4; ++i) {
        std::vector<devserver::PlayerPush> pushes = tick();
        if (pushes.empty()) break;
        SerBuffer b = bufferOf(pushes[0].body);
        atk.push_back(readMatch(b).atk);
    }
    EXPECT_EQ((std::vector<std::string>{"F1", "F3", "F1", "F3", "F5", "F7"}), atk)
            << "a room entered again starts with the first quarter-final";
    EXPECT_TRUE(tick().empty()) << "four quarter-finals";
}

TEST_F(DevServerRace, MalformedRequestsAreLoggedAndLeftUnanswered)
{
    start(raceWorld());
    struct Case {
        uint16_t id;
        std::vector<uint8_t> body;
    };
    const Case cases[] = {
        {13412, {0}},
        {13410, {1}},
        {13421, {0}},
        {13423, {0}},
        {13427, {0}},
        {13429, {0}},
        {13414, {0}},
        {13408, {}},
        {13408, {0}},
        {13408, {9}},
        {13408, {3, 0}},
        {13404, {0, 3, 0, 0, 0}},
        {13404, {0, 9, 0, 0, 0, 20}},
        {13404, {0, 0, 0, 0, 0, 20}},
        {13404, {0, 3, 0, 0, 0, 20, 0}},
        {13417, {}},
        {13417, {8}},
        {13417, {16}},
        {13417, {9, 9}},
        {13406, {0, 0, 0, 0, 0, 0, 19}},
        {13406, {0, 0, 0, 0, 0, 0, 3, 133, 0}},
        {13431, {0, 0, 1, 244, 0, 0, 0}},
        {13431, {0, 0, 1, 244, 0, 0, 0, 32, 0}},
    };
    for (const Case& c : cases) {
        const size_t before = logLines().size();
        client->send(c.id, [&c](SerBuffer& b) {
            for (uint8_t byte : c.body) b.WriteUINT8(byte);
        });
        std::vector<Reply> frames = exchange(13421, 13422);
        ASSERT_EQ(1u, frames.size()) << c.id << " with " << c.body.size() << " bytes was answered";
        const std::vector<std::string> lines = logLines();
        ASSERT_EQ(before + 1, lines.size()) << c.id << " with " << c.body.size() << " bytes";
        EXPECT_NE(std::string::npos, lines.back().find("not answered")) << lines.back();
        EXPECT_NE(std::string::npos, lines.back().find(std::to_string(c.id))) << lines.back();
    }
    EXPECT_EQ(devserver::RaceService::kQuarterFinalLive, info().step) << "the edition is where it was";
}

TEST(DevServerRaceData, ASignedUpAccountNamesARoleAndAStep)
{
    const std::vector<devserver::RaceStart> starts = devtest::world(raceWorld("20")).race.starts;
    ASSERT_EQ(1u, starts.size());
    EXPECT_EQ("ivo", starts[0].account);
    EXPECT_EQ(20, starts[0].step);
    const char* bad[] = {
        R"("race": { "signed_up": [ { "account": "ivo", "step": 0 } ] })",
        R"("race": { "signed_up": [ { "account": "ivo", "step": 25 } ] })",
        R"("race": { "signed_up": [ { "account": "ivo" } ] })",
        R"("race": { "signed_up": [ { "account": "nobody", "step": 6 } ] })",
        R"("race": { "signed_up": [ { "account": "liora", "step": 6 } ] })",
        R"("race": { "signed_up": [ { "account": "ivo", "step": 6, "group": 2 } ] })",
        R"("race": { "signed_up": { "account": "ivo", "step": 6 } })",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "w.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

}  // namespace
