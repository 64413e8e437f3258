/*
 * Checks the parser of the world data and the sample world that is shipped with it. The
 * parameterised cases feed small faulty texts to parseWorld and compare the first error, with its
 * file, line and column. The sample tests load the world anew with readWorld and follow references
 * between its parts, such as players to line-ups, tasks to won dungeons and pieces to the items
 * that complete them, so an edit in one place that breaks another is noticed. The last tests cover
 * encoded broadcasts, resource checksums and the comparison of versions.
 */
#include "WorldData.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace {

/// The sample world's veteran: the account with a level-40 role the walks
/// log in with; null when the world has none.
const devserver::Account* sampleVeteran(const devserver::World& world) {
    // The predicate asks for a role as well as the name, so callers may dereference role without a
    // check of their own. The returned pointer leads into world.accounts and is good as long as
    // that world lives and its accounts are not changed.
    const auto veteran = std::find_if(world.accounts.begin(), world.accounts.end(),
                                      [](const devserver::Account& a) { return a.name == "veteran" && a.role; });
    return veteran == world.accounts.end() ? nullptr : &*veteran;
}

// One faulty text with the start of the error it must produce.
struct BadWorld {
    // Becomes part of the test's name in GoogleTest, so it must be unique among the cases and hold
    // only letters and digits.
    const char* name;
    std::string text;
    /// The start of the first error line.
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadWorld. Without it a failing case would be printed as raw bytes of the struct.
void PrintTo(const BadWorld& c, std::ostream* os) { *os << c.name; }

/// A minimal valid world with `extra` members added at the top level.
std::string minimal(const std::string& extra, const std::string& servers = R"([{"name": "a", "id": 1}])") {
    return "{\"version_gate\": {\"type\": \"0\", \"version\": \"1\", \"url\": \"u\"},\n"
           "\"resources\": {\"version\": \"1\"},\n"
           "\"servers\": " + servers + extra + "}";
}

/// A minimal world with a two-dungeon campaign in normal difficulty and an
/// account whose role has won the campaign dungeons `won`.
std::string wonCampaign(const std::string& won) {
    return minimal(",\n\"campaign\": {\"types\": [1], \"fights\": [{\"name\": \"f\", \"hex\": "
                   "\"00 10 00 27 DF 01 00 00 00 00 00 00 00 00 00 00\"}],"
                   " \"chapters\": [{\"id\": 1, \"dungeons\": [{\"id\": 1, \"max_times\": 5}, {\"id\": 2}]}]},"
                   "\n\"accounts\": [{\"account\": \"x\", \"password\": \"p\", \"accid\": 3,"
                   " \"role\": {\"name\": \"r\", \"campaign\": [" + won + "]}}]");
}

// Has no state of its own; it ties the case type to the test body below.
class WorldDataBad : public ::testing::TestWithParam<BadWorld> {};

TEST_P(WorldDataBad, IsRefusedNamingTheFilePlaceAndFault) {
    devserver::World world;
    std::vector<std::string> errors;
    EXPECT_FALSE(devserver::parseWorld(GetParam().text, "w.json", world, errors));
    // Must stop here when the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    // A find result of 0 means the message begins with the expected text, so a case may leave out
    // the rest of a long message, or all but the line as TrailingComma does.
    EXPECT_EQ(0u, errors.front().find(GetParam().expected)) << "got: " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldDataBad,
    ::testing::Values(
        BadWorld{"SyntaxError", "{\n  \"notice\": \"x\",\n  oops\n}", "w.json:3:3: syntax error"},
        BadWorld{"TrailingComma", "{\"notice\": \"x\",}", "w.json:1:"},
        BadWorld{"UnknownTopKey", minimal(",\n\"colour\": 1"), "w.json:4:11: unknown key \"colour\" in the world"},
        BadWorld{"WrongType", minimal(",\n\"notice\": 5"), "w.json:4:11: \"notice\" of the world must be a string"},
        BadWorld{"ServerWithoutId", minimal("", "[{\"name\": \"a\"}]"), "w.json:3:13: a server needs \"id\""},
        BadWorld{"ServerIdOutOfRange", minimal("", "[{\"name\": \"a\", \"id\": 70000}]"),
                 "w.json:3:33: \"id\" of a server must be a whole number from 0 to 65535"},
        BadWorld{"ServerNameWithComma", minimal("", "[{\"name\": \"a,b\", \"id\": 1}]"),
                 "w.json:3:22: a server name must be non-empty"},
        BadWorld{"AccountWithoutPassword", minimal(",\n\"accounts\": [{\"account\": \"x\", \"accid\": 3}]"),
                 "w.json:4:14: an account needs \"password\""},
        BadWorld{"DuplicateAccid",
                 minimal(",\n\"accounts\": [{\"account\": \"x\", \"password\": \"p\", \"accid\": 3},"
                         " {\"account\": \"y\", \"password\": \"p\", \"accid\": 3}]"),
                 "w.json:4:104: a second account with accid 3"},
        BadWorld{"UnknownRoleKey",
                 minimal(",\n\"accounts\": [{\"account\": \"x\", \"password\": \"p\", \"accid\": 3,"
                         " \"role\": {\"name\": \"r\", \"colour\": 1}}]"),
                 "w.json:4:92: unknown key \"colour\" in a role"},
        BadWorld{"WonDungeonsSkipTheFirst", wonCampaign("{\"type\": 1, \"dungeon\": 2, \"stars\": 3}"),
                 "w.json:5:118: the won dungeons of a difficulty are the campaign's in order: dungeon 1 comes next"},
        BadWorld{"WonDungeonOfADifficultyTheCampaignLacks", wonCampaign("{\"type\": 2, \"dungeon\": 1, \"stars\": 3}"),
                 "w.json:5:104: a won dungeon's difficulty is one the campaign has"},
        BadWorld{"WonDungeonWithFourStars", wonCampaign("{\"type\": 1, \"dungeon\": 1, \"stars\": 4}"),
                 "w.json:5:130: a won dungeon has 1 to 3 stars"},
        BadWorld{"WonDungeonWithMoreAttemptsThanADay",
                 wonCampaign("{\"type\": 1, \"dungeon\": 1, \"stars\": 3, \"left\": 6}"),
                 "w.json:5:141: a won dungeon has no more attempts left than its \"max_times\""},
        BadWorld{"RoleCoinsOutOfRange",
                 minimal(",\n\"accounts\": [{\"account\": \"x\", \"password\": \"p\", \"accid\": 3,"
                         " \"role\": {\"name\": \"r\", \"coin\": 4294967296}}]"),
                 "w.json:4:90: \"coin\" of a role must be a whole number from 0 to 4294967295"},
        BadWorld{"NewRoleWithAName", minimal(",\n\"new_role\": {\"level\": 2, \"name\": \"r\"}"),
                 "w.json:4:34: unknown key \"name\" in \"new_role\""},
        BadWorld{"NewRoleWithGenerals", minimal(",\n\"new_role\": {\"generals\": []}"),
                 "w.json:4:26: unknown key \"generals\" in \"new_role\""},
        BadWorld{"NewRoleNotAnObject", minimal(",\n\"new_role\": 3"),
                 "w.json:4:13: \"new_role\" must be an object"},
        BadWorld{"NegativeLevel",
                 minimal(",\n\"accounts\": [{\"account\": \"x\", \"password\": \"p\", \"accid\": 3,"
                         " \"role\": {\"name\": \"r\", \"generals\": [{\"uid\": 1, \"type\": 2, \"level\": -1}]}}]"),
                 "w.json:4:126: \"level\" of a general must be a whole number"},
        BadWorld{"ResourceEscapingItsFolder",
                 "{\"version_gate\": {\"type\": \"0\", \"version\": \"1\", \"url\": \"u\"}, \"resources\": {\"version\": "
                 "\"1\", \"files\": [{\"name\": \"../x\", \"text\": \"\"}]}, \"servers\": [{\"name\": \"a\", \"id\": 1}]}",
                 "w.json:1:110: resource name \"../x\" must be a relative path"},
        BadWorld{"BroadcastParameterOfUnknownKind",
                 minimal(",\n\"broadcasts\": {\"messages\": [{\"template\": 1, \"params\": [{\"colour\": 1}]}]}"),
                 "w.json:4:67: unknown key \"colour\" in a broadcast parameter"},
        BadWorld{"ExploreFightNotHex", minimal(",\n\"exploration\": {\"fight\": \"01 0\"}"),
                 "w.json:4:26: \"fight\" of \"exploration\" must be hex byte pairs"},
        BadWorld{"ExploreChapterType", minimal(",\n\"exploration\": {\"chapters\": [{\"id\": 5, \"type\": 9}]}"),
                 "w.json:4:30: the type of an explored chapter runs 1 to 5"},
        BadWorld{"ExploreDungeonRewardsShort",
                 minimal(",\n\"exploration\": {\"chapters\": [{\"id\": 5, \"dungeons\": [1, 2], \"dungeon_rewards\": [[1, 2]]}]}"),
                 "w.json:4:79: \"dungeon_rewards\" of an explored chapter holds one [coins, experience] per dungeon"},
        BadWorld{"ExploreDungeonRewardNotAPair",
                 minimal(",\n\"exploration\": {\"chapters\": [{\"id\": 5, \"dungeons\": [1], \"dungeon_rewards\": [[1]]}]}"),
                 "w.json:4:77: a dungeon's reward is [coins, experience] or [coins, experience, general experience], whole numbers"},
        BadWorld{"ExploreDungeonDropsShort",
                 minimal(",\n\"exploration\": {\"chapters\": [{\"id\": 5, \"dungeons\": [1, 2], \"dungeon_rewards\": [[1, 2], [3, 4]], "
                         "\"dungeon_drops\": [[[20001, 1]]]}]}"),
                 "w.json:4:114: \"dungeon_drops\" of an explored chapter holds one list of [item, count] per dungeon"},
        BadWorld{"ExploreDungeonDropsWithoutRewards",
                 minimal(",\n\"exploration\": {\"chapters\": [{\"id\": 5, \"dungeons\": [1], \"dungeon_drops\": [[[20001, 1]]]}]}"),
                 "w.json:4:74: \"dungeon_drops\" of an explored chapter come with its \"dungeon_rewards\""},
        BadWorld{"ExploreDungeonDropOfNone",
                 minimal(",\n\"exploration\": {\"chapters\": [{\"id\": 5, \"dungeons\": [1], \"dungeon_rewards\": [[1, 2]], "
                         "\"dungeon_drops\": [[[20001, 0]]]}]}"),
                 "w.json:4:104: a drop of a dungeon's drops counts 1 to 65535 of item 20001"},
        BadWorld{"ExploreShopTemplate", minimal(",\n\"exploration\": {\"shops\": [{\"shop\": 5, \"template\": 1}]}"),
                 "w.json:4:27: the template of an explore shop is 6666 or 8888"},
        BadWorld{"TaskOfNoKind", minimal(",\n\"new_role\": {\"tasks\": [{\"id\": 1, \"kind\": 4}]}"),
                 "w.json:4:42: a task's \"kind\" must be 1 (main), 2 (daily) or 3 (achievement)"},
        BadWorld{"TaskTwiceInOneKind",
                 minimal(",\n\"new_role\": {\"tasks\": [{\"id\": 1, \"kind\": 2}, {\"id\": 1, \"kind\": 2}]}"),
                 "w.json:4:53: a task id appears once per kind"},
        BadWorld{"TaskPayWithoutNumber",
                 minimal(",\n\"new_role\": {\"tasks\": [{\"id\": 1, \"kind\": 3, \"pays\": [{\"item\": 5}]}]}"),
                 "w.json:4:54: a task's pay needs \"number\""},
        BadWorld{"DailyPayWithoutNumber",
                 minimal(",\n\"new_role\": {\"daily\": [{\"type\": 2, \"pays\": [{\"general\": 5}]}]}"),
                 "w.json:4:45: a daily reward's pay needs \"number\""},
        BadWorld{"SdkAccountWithoutPassword", minimal(",\n\"sdk\": {\"accounts\": [{\"name\": \"k\"}]}"),
                 "w.json:4:22: an SDK account needs \"password\""},
        BadWorld{"SdkPayMessageNotText", minimal(",\n\"sdk\": {\"pay_messages\": [{\"url\": 1, \"message\": \"m\"}]}"),
                 "w.json:4:34: \"url\" of a pay message must be a string"},
        BadWorld{"ActivityCostOfUnknownKind",
                 minimal(",\n\"activities\": {\"list\": [{\"id\": 1, \"name\": \"a\", \"type\": 1, \"entries\": "
                         "[{\"draw_id\": 1, \"costs\": [{\"kind\": 9}]}]}]}"),
                 "w.json:4:96: the kind of an activity cost must be 1 to 7"},
        BadWorld{"ActivitiesSharingAnId",
                 minimal(",\n\"activities\": {\"list\": [{\"id\": 1, \"name\": \"a\", \"type\": 1}, "
                         "{\"id\": 1, \"name\": \"b\", \"type\": 2}]}"),
                 "w.json:4:67: two activities share the id 1"},
        BadWorld{"ActivityMaxOutOfRange",
                 minimal(",\n\"activities\": {\"list\": [{\"id\": 1, \"name\": \"a\", \"type\": 2, \"entries\": "
                         "[{\"draw_id\": 1, \"max\": 40000}]}]}"),
                 "w.json:4:93: \"max\" of an activity entry must be a whole number from -32768 to 32767"},
        BadWorld{"GrowthKindWithoutStar", minimal(",\n\"growth\": {\"kinds\": [{\"type\": 3}]}"),
                 "w.json:4:22: a growth kind needs \"star\""},
        BadWorld{"GrowthCostNotAPair", minimal(",\n\"growth\": {\"kinds\": [{\"type\": 3, \"star\": 1, \"god\": [[20007]]}]}"),
                 "w.json:4:53: a cost of a growth kind is [item id 1 to 65535, number]"},
        BadWorld{"SharingUnknownPeer", minimal(",\n\"sharing\": {\"weibo\": 1}"),
                 "w.json:4:22: unknown key \"weibo\" in \"sharing\""},
        BadWorld{"SharingPeerWithoutSecret", minimal(",\n\"sharing\": {\"sina\": {\"app_key\": \"k\"}}"),
                 "w.json:4:21: \"sharing\" \"sina\" needs \"app_secret\""},
        BadWorld{"MissingGate", "{\"resources\": {\"version\": \"1\"}, \"servers\": [{\"name\": \"a\", \"id\": 1}]}",
                 "w.json:1:1: the world needs \"version_gate\""}),
    [](const ::testing::TestParamInfo<BadWorld>& info) { return std::string(info.param.name); });

TEST(WorldData, ReadsTheSampleWorld) {
    devserver::World world;
    std::vector<std::string> errors;
    // The first error is printed on failure; the check for an empty list keeps the message itself
    // from reading a missing element.
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    EXPECT_FALSE(world.servers.empty());
    // The sample must offer each situation a login can meet: a server in maintenance, an account
    // that already has a role, and one that has yet to create it.
    EXPECT_TRUE(std::any_of(world.servers.begin(), world.servers.end(), [](const auto& s) { return s.state == 1; }));
    EXPECT_TRUE(std::any_of(world.accounts.begin(), world.accounts.end(), [](const auto& a) { return a.role; }));
    EXPECT_TRUE(std::any_of(world.accounts.begin(), world.accounts.end(), [](const auto& a) { return !a.role; }));
}

TEST(WorldData, EveryItemOfTheSampleWorldIsAtLevelOneOrMore) {
    // An equipment's detail shows its level; none is shown as "Lv.0".
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    for (const devserver::Account& account : world.accounts) {
        // Accounts without a role own no items, and role must not be dereferenced for them.
        if (!account.role) continue;
        for (const devserver::Item& item : account.role->items) EXPECT_GE(item.level, 1) << account.name << " " << item.uid;
        // Worn equipment is kept in a list apart from the other items, so checking the items alone
        // would miss it.
        for (const devserver::WornItem& item : account.role->worn) EXPECT_GE(item.level, 1) << account.name << " " << item.uid;
    }
}

TEST(WorldData, EveryPlayerTheSampleWorldListsHasALineupToCompare) {
    // Every list the client offers "compare" from names a role of an
    // account or a player whose line-up the view shows.
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    // Holds a label and a role id for each listed player. The label ends in a space and the
    // player's name, and the last check of this test cuts the name back out of it, so this form
    // must be kept when a list is added.
    std::vector<std::pair<std::string, uint32_t>> named;
    for (const auto& p : world.arena.players) named.emplace_back("arena " + p.name, p.roleId);
    for (const auto& f : world.worldking.ladder) named.emplace_back("World King " + f.name, f.roleId);
    // The three lists have the same type, which the braced list of pointers needs; pointers also
    // avoid copying the vectors.
    for (const auto* members : {&world.teamMatch.mates, &world.teamMatch.rivals, &world.teamMatch.ladder})
        for (const auto& m : *members) named.emplace_back("3v3 " + m.name, m.roleId);
    for (const auto& book : world.social.friendBooks)
        for (const auto& f : book.friends) named.emplace_back("friend " + f.name, f.role);
    for (const auto& p : world.social.players) named.emplace_back("player " + p.name, p.role);
    // The chat lines repeat their speakers, so one role may be checked several times, which does
    // no harm.
    for (const auto* lines : {&world.social.speaker, &world.social.recent})
        for (const auto& line : *lines) named.emplace_back("chat " + line.name, line.role);
    for (const auto& f : world.race.finalists) named.emplace_back("race " + f.name, f.roleId);
    for (const auto& p : world.tournaments.emperor.players) named.emplace_back("emperor " + p.name, p.roleId);
    // Guards against a hollow pass: with the lists emptied, the loop below would have nothing to
    // check and would succeed.
    ASSERT_GT(named.size(), 40u);
    for (const auto& [who, roleId] : named) {
        // The role id is copied into a new name for the lambda because a structured binding cannot
        // be captured directly before C++20.
        const auto account = std::find_if(world.accounts.begin(), world.accounts.end(),
                                          [id = roleId](const devserver::Account& a) { return a.accid == id && a.role; });
        const std::optional<devserver::ListedPlayer> listed = devserver::listedPlayer(world, roleId);
        // An account's own role takes precedence, and its generals are what a comparison shows.
        // Other players must be found by listedPlayer, or the test stops before reading the
        // missing value.
        if (account != world.accounts.end()) {
            EXPECT_FALSE(account->role->generals.empty()) << who;
            continue;
        }
        ASSERT_TRUE(listed.has_value()) << who << " (" << roleId << ") has no line-up to compare";
        EXPECT_FALSE(listed->generals.empty()) << who;
        // Compares the name in this list with the one listedPlayer gives, so a role id used for
        // two different players is noticed. For "World King Kest" the text after the last space is
        // "Kest"; a name with a space in it would not survive the cut.
        EXPECT_EQ(who.substr(who.rfind(' ') + 1), listed->name) << "one name for role " << roleId;
    }
}

TEST(WorldData, TheSampleWorldsOpponentsFieldTeamsOfTheirOwn) {
    // The veteran fights the arena ladder, the World King battlefield and the
    // dungeon: none of them may meet its own line-up, and what they field are
    // kinds of the general table, at levels their trainers could hold.
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    const devserver::Account* veteran = sampleVeteran(world);
    ASSERT_NE(nullptr, veteran);
    // A multiset makes the comparison independent of the order of the seats but still counts a
    // kind that is fielded twice.
    std::multiset<uint16_t> own;
    // The line-up names generals by uid, so their kinds have to be looked up among the role's
    // generals. A uid of 0 is passed over and matches no general.
    for (uint64_t uid : veteran->role->lineup)
        for (const devserver::General& g : veteran->role->generals)
            if (uid != 0 && g.uid == uid) own.insert(g.type);
    // With an empty set the comparisons below would hold for any team and prove nothing.
    ASSERT_FALSE(own.empty());
    // The team is a generic parameter because the callers pass lists of different types; each
    // entry needs its kind at index 0 and its level at index 1.
    auto expectOwnTeam = [&](const std::string& who, uint16_t level, const auto& team) {
        std::multiset<uint16_t> kinds;
        for (const auto& g : team) {
            kinds.insert(g[0]);
            EXPECT_EQ(1u, world.growth.kindBase.count(g[0])) << who << " fields kind " << g[0];
            // No general may be of a higher level than the player who fields it.
            EXPECT_LE(g[1], level) << who << "'s general of kind " << g[0];
        }
        EXPECT_FALSE(kinds.empty()) << who;
        // This forbids the whole line-up, not a single kind: an arena player may share some
        // generals with the veteran as long as the teams differ somewhere.
        EXPECT_NE(own, kinds) << who << " fields the veteran's own line-up";
    };
    for (const devserver::ArenaPlayer& p : world.arena.players) expectOwnTeam(p.name, p.level, p.generals);
    for (const devserver::WorldKingFighter& f : world.worldking.ladder) expectOwnTeam(f.name, f.level, f.generals);
    for (const auto& offered : world.dungeon.stages)
        for (uint16_t stage : offered) {
            const auto foes = world.dungeon.foes.find(stage);
            // A stage that is offered without foes ends the test here, before the iterator is
            // dereferenced.
            ASSERT_NE(world.dungeon.foes.end(), foes) << "dungeon stage " << stage;
            // A stage has no trainer with a level, so the largest 16-bit number is passed and the
            // level check holds for any foe.
            expectOwnTeam("dungeon stage " + std::to_string(stage), 65535, foes->second);
            // Stricter than for players: a dungeon stage may not hold even one kind from the
            // veteran's line-up.
            for (const auto& foe : foes->second) EXPECT_EQ(0u, own.count(foe[0])) << "dungeon stage " << stage;
        }
}

TEST(WorldData, TheSampleVeteransCampaignIsTheOneItsTasksCount) {
    // The level-40 veteran has won the first chapter (its main task is handed
    // in), at least the dungeons its clears achievement counts, and used at
    // least today's clears of its daily task of today's attempts.
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    const devserver::Account* veteran = sampleVeteran(world);
    ASSERT_NE(nullptr, veteran);
    const devserver::Role& role = *veteran->role;
    // Finds a task by its id alone and returns a copy. It uses EXPECT because the ASSERT macros
    // return without a value and do not compile in a function that returns one. A missing task is
    // reported, and an empty state goes back so that the test can carry on.
    auto task = [&](uint32_t id) {
        const auto found = std::find_if(role.tasks.begin(), role.tasks.end(), [id](const auto& t) { return t.id == id; });
        EXPECT_NE(role.tasks.end(), found) << "task " << id;
        return found != role.tasks.end() ? *found : devserver::TaskState{};
    };
    std::set<uint16_t> won;
    uint32_t usedToday = 0;
    for (const devserver::CampaignClear& clear : role.campaign) {
        // Only difficulty 1 is counted; a dungeon won again in another difficulty would otherwise
        // add its attempts to the sum.
        if (clear.type != 1) continue;
        won.insert(clear.dungeon);
        // A clear names its dungeon by number, so the chapters are searched for its daily maximum.
        // With 5 attempts a day and 3 left, 2 are added; a clear that does not say what is left
        // counts as unused and adds 0. The parser refuses more left than the maximum, so the
        // unsigned difference cannot wrap.
        for (const devserver::CampaignChapter& chapter : world.campaign.chapters)
            for (const devserver::CampaignDungeon& d : chapter.dungeons)
                if (d.id == clear.dungeon) usedToday += d.maxTimes - clear.left.value_or(d.maxTimes);
    }
    ASSERT_FALSE(world.campaign.chapters.empty());
    // Status 4 is the state of a task whose reward has been taken, which presumes that each
    // dungeon of the first chapter is won, as the loop below checks.
    EXPECT_EQ(4u, task(1001).status) << "the first chapter's task is handed in";
    for (const devserver::CampaignDungeon& d : world.campaign.chapters.front().dungeons)
        EXPECT_EQ(1u, won.count(d.id)) << "dungeon " << d.id << " of the first chapter";
    // At least, not exactly: the role may have won more than its task counts. The other direction
    // would show progress that no won dungeon explains.
    EXPECT_GE(won.size(), task(3001).value) << "the dungeons cleared";
    EXPECT_GE(usedToday, task(2001).value) << "today's clears";
}

TEST(WorldData, TheSampleWorldsNewestServerIsOpenAndAnOlderOneIsInMaintenance) {
    // A first login picks the largest id; the walks choose server 1. Both can
    // be logged into (state 1 is maintenance), and the server in maintenance
    // is an older one.
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    ASSERT_FALSE(world.servers.empty());
    // The largest id stands for the newest server. The list is not assumed to be sorted, so it is
    // searched.
    const auto newest = std::max_element(world.servers.begin(), world.servers.end(),
                                         [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_NE(1, newest->state) << "the first login's server " << newest->id << " is in maintenance";
    const auto first = std::find_if(world.servers.begin(), world.servers.end(), [](const auto& s) { return s.id == 1; });
    ASSERT_NE(world.servers.end(), first) << "the walks' server 1";
    EXPECT_NE(1, first->state) << "the walks' server 1 is in maintenance";
    // Finds the first server in maintenance in list order; that there is one at all is required,
    // since the sample is meant to show this state.
    const auto maintained =
            std::find_if(world.servers.begin(), world.servers.end(), [](const auto& s) { return s.state == 1; });
    ASSERT_NE(world.servers.end(), maintained);
    // Strictly smaller, so the server in maintenance is a different one from the server a first
    // login picks.
    EXPECT_LT(maintained->id, newest->id);
}

TEST(WorldData, TheSampleFirecrackersRankersAccountForEveryFireTheServerCounts) {
    // The ranking lists everyone who blessed while it holds fewer players
    // than its places: their fires add up to the server's count, and a role
    // that blesses once comes after all of them, past the rewarded places.
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(world.treasureEvents.hasFireCracker);
    const devserver::FireCrackerEvent& fire = world.treasureEvents.fireCracker;
    // Summed in the same pass that checks each ranker, then compared with the server's own count.
    uint32_t fires = 0;
    for (const devserver::EventRanker& r : fire.rankers) {
        fires += r.mark;
        // One fire each would tie with a role that has just blessed once. At two or more, the
        // newcomer is behind every listed ranker.
        EXPECT_GT(r.mark, 1u) << r.name;
    }
    EXPECT_EQ(fire.serverCount, fires);
    // With as many rankers as rewarded places, the next role to enter falls just outside: behind
    // five rankers and five rewards it would be sixth.
    EXPECT_GE(fire.rankers.size(), fire.rankRewards.size());
}

TEST(WorldData, TheSamplePiecesStackAndTheirStarNamesTheUniversalPieceThatCompletesThem) {
    // The union window names a piece's universal piece by the piece's star
    // (general pieces 2-4: 21141-21143, others 2-4: 21144-21146); the dev
    // server completes a stack with the one its data names.
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    ASSERT_FALSE(world.bag.pieces.empty());
    for (const auto& piece : world.bag.pieces) {
        // The map leads from an item to a pair of type and star, and the star is the second part.
        // An item missing from it ends the test before the pair is read.
        const auto typeStar = world.itemGrowth.itemTypeStar.find(piece.item);
        ASSERT_NE(world.itemGrowth.itemTypeStar.end(), typeStar) << piece.item;
        const int star = typeStar->second.second;
        // The numbers run upwards from star 2: a general's piece of star 3 gives 21141 + 3 - 2 =
        // 21142, and another piece of star 4 gives 21144 + 4 - 2 = 21146.
        EXPECT_EQ((piece.general ? 21141 : 21144) + star - 2, piece.universal) << piece.item;
        // A piece must also be listed as stacking, since completing one works on a stack of them.
        EXPECT_EQ(1u, world.itemGrowth.stacking.count(piece.item)) << piece.item;
    }
}

TEST(WorldData, EncodesBroadcastsAndChecksumsResources) {
    const devserver::World world = devtest::world();
    ASSERT_EQ(2u, world.broadcasts.size());
    EXPECT_EQ(10301, world.broadcasts[0].id);
    // A string goes out as its length in two bytes, high byte first, followed by its characters:
    // "hi all" has 6.
    EXPECT_EQ(devserver::Bytes({0, 6, 'h', 'i', ' ', 'a', 'l', 'l'}), world.broadcasts[0].body);
    EXPECT_EQ(10308, world.broadcasts[1].id);
    // template 4, three parameters: u8 9, string "x", item record 10616.
    EXPECT_EQ(devserver::Bytes({0, 4, 0, 3, 241, 9, 246, 0, 1, 'x', 0x29, 0x78, 0x4E, 0x21, 1, 2, 0, 3}),
              world.broadcasts[1].body);
    ASSERT_EQ(1u, world.resourceFiles.size());
    // The checksum is worked out from the content while the world is read, so the data does not
    // state it and cannot fall out of step with the text.
    EXPECT_EQ(devtest::md5("<a/>"), world.resourceFiles[0].checksum);
}

TEST(WorldData, ComparesVersionsByNumber) {
    // Parts are compared as numbers: 9 is less than 10, although as text "1.9" would sort after
    // "1.10".
    EXPECT_LT(devserver::compareVersions("1.9", "1.10"), 0);
    // A part that is missing counts as zero, so versions of different length can be equal.
    EXPECT_EQ(0, devserver::compareVersions("1.2", "1.2.0"));
    // The first part that differs decides, however large the later ones are.
    EXPECT_GT(devserver::compareVersions("2", "1.99"), 0);
    EXPECT_LT(devserver::compareVersions("", "1"), 0);
    // Text that is not a number ranks below "0" and is not taken for zero.
    EXPECT_LT(devserver::compareVersions("x", "0"), 0);
}

}  // namespace
