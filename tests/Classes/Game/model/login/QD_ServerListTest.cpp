/*
 * Feeds login replies to QD_ServerList and checks the servers parsed, the one selected and the
 * recent ids kept on disk. A reply carries the list as text, one server per line with state, name,
 * id, host and port. initList parses it, picks a server with the help of RecentlyServerList.sl and
 * writes that file back, so a test wanting certain recent ids must write the file before calling
 * it. The instance and the static m_nSelectServerid outlive a single test, and destroying the
 * instance does not reset the id, so SetUp clears both.
 */
#include "model/login/QD_ServerList.h"

#include "DataFilesFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include <string>
#include <vector>

namespace {

// Builds the bytes by shifting, so the result does not depend on the byte order of the machine:
// 70000 is 0x00011170 and gives 70 11 01 00. The unsigned cast turns -1 into four FF bytes.
std::string le32(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return std::string{static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                       static_cast<char>(bits >> 24)};
}

// The count is passed separately so that a file can contradict itself: ids {5} with count 2 gives
// 8 bytes where 12 are promised.
std::string recentFile(const std::vector<int32_t>& ids, int32_t count)
{
    std::string bytes = le32(count);
    for (int32_t id : ids)
        bytes += le32(id);
    return bytes;
}

Json::Value reply(const std::string& serverList, const std::string& ticket = "T-1")
{
    Json::Value value(Json::objectValue);
    value["server_list"] = serverList;
    value["login_ticket"] = ticket;
    return value;
}

// Servers with ids 3, 7 and 5, in that order.
const char kThreeServers[] = "1,Alpha,3,a.example,8001\n2,Beta,7,b.example,8002\n0,Gamma,5,c.example,8003\n";

// Gives each test a new instance with no server selected, and helpers to plant or read the recent
// list.
class ServerList : public datafiles::DataFilesTest {
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        QD_ServerList::destroyInstance();
        // Static, so destroyInstance leaves it alone; without this a test would start with the id
        // chosen by the one before.
        QD_ServerList::m_nSelectServerid = 0;
    }
    void TearDown() override
    {
        QD_ServerList::destroyInstance();
        DataFilesTest::TearDown();
    }

    std::string recentPath() { return roots.writable.path() + "RecentlyServerList.sl"; }
    void writeRecent(const std::string& bytes) { roots.writable.write("RecentlyServerList.sl", bytes); }
    // Reads through the public index getter, so the order checked is the one callers see, newest
    // first.
    std::vector<int> recent(QD_ServerList* list)
    {
        std::vector<int> ids;
        for (int i = 0; i < list->getRecentCount(); ++i)
            ids.push_back(list->getLatestServerIDByIndex(i));
        return ids;
    }
};

// The first recent id wins if it is still offered. If it is gone, the first server of the list is
// taken, and with no usable recent list the largest id. For the offered ids 3, 7 and 5 these rules
// give 5, 3 and 7 in the first three suitable rows.
TEST_F(ServerList, SelectionFollowsTheRecentFile)
{
    struct Case {
        const char* name;
        bool hasFile;
        std::string file;
        int selected;
        std::vector<int> recentAfter;
    };
    // At most two recent ids are kept, so a count of 3 makes the file invalid even though all
    // three ids are present.
    const Case cases[] = {
        {"no recent file: largest id", false, "", 7, {7}},
        {"recent first still offered", true, recentFile({5, 3}, 2), 5, {5, 3}},
        {"recent server gone: first of the list", true, recentFile({9}, 1), 3, {3}},
        {"count 3 counts as none", true, recentFile({5, 3, 7}, 3), 7, {7}},
        {"negative count counts as none", true, recentFile({}, -1), 7, {7}},
        {"short file counts as none", true, recentFile({5}, 2), 7, {7}},
        {"empty file counts as none", true, "", 7, {7}},
        {"empty recent list", true, recentFile({}, 0), 7, {7}},
    };
    for (const Case& c : cases) {
        // The previous case's initList wrote this file, so it has to go before a case that expects
        // none.
        std::remove(recentPath().c_str());
        if (c.hasFile)
            writeRecent(c.file);
        QD_ServerList::destroyInstance();
        QD_ServerList* list = QD_ServerList::getInstance();
        Json::Value value = reply(kThreeServers);
        ASSERT_TRUE(list->initList(value)) << c.name;
        EXPECT_EQ(list->getSelectServerId(), static_cast<unsigned>(c.selected)) << c.name;
        EXPECT_EQ(QD_ServerList::m_nSelectServerid, c.selected) << c.name;
        EXPECT_EQ(recent(list), c.recentAfter) << c.name;
        std::vector<int32_t> ids(c.recentAfter.begin(), c.recentAfter.end());
        // Nothing here calls saveRecentlyServerList, so the file compared is the one initList
        // wrote, with the unusable ids gone.
        EXPECT_EQ(testsupport::readFile(recentPath()), recentFile(ids, static_cast<int32_t>(ids.size()))) << c.name;
    }
}

TEST_F(ServerList, SelectedServerGivesHostPortAndName)
{
    QD_ServerList* list = QD_ServerList::getInstance();
    Json::Value value = reply(kThreeServers, "ticket-42");
    ASSERT_TRUE(list->initList(value));
    // There is no recent file, so the largest id, 7, is selected, and that is the second line of
    // the list.
    EXPECT_EQ(list->getSelectHost(), "b.example");
    EXPECT_EQ(list->getSelectPort(), 8002);
    EXPECT_EQ(list->getNowServerName(), "Beta");
    EXPECT_EQ(list->getNowServerID(), 7u);
    EXPECT_EQ(list->getLoginTicket(), "ticket-42");

    // The name is looked up by the static id at the time of the call. No server has id 99, and the
    // answer is then a single space, not an empty string.
    QD_ServerList::m_nSelectServerid = 99;
    EXPECT_EQ(list->getNowServerName(), " ");
}

TEST_F(ServerList, RecentFileIsLittleEndianCountThenIds)
{
    QD_ServerList* list = QD_ServerList::getInstance();
    Json::Value value = reply("1,Big,300,h,1\n");
    ASSERT_TRUE(list->initList(value));
    // The id 70000 is not among the offered servers, yet it is taken and put first.
    list->addRecentlyServerId(70000);
    ASSERT_TRUE(list->saveRecentlyServerList());
    // Count 2, then 70000 and 300 (0x012C, so 2c 01 00 00). The length 12 is given because the
    // literal contains zero bytes, which would otherwise end the string.
    EXPECT_EQ(testsupport::readFile(recentPath()), std::string("\x02\x00\x00\x00\x70\x11\x01\x00\x2c\x01\x00\x00", 12));
}

TEST_F(ServerList, ChoosingAServerPutsItFirst)
{
    QD_ServerList* list = QD_ServerList::getInstance();
    // Written after getInstance and still honoured, so the file is not read when the instance is
    // created.
    writeRecent(recentFile({5, 7}, 2));
    Json::Value value = reply("1,A,5,h,1\n1,B,7,h,1\n1,C,3,h,1\n");
    ASSERT_TRUE(list->initList(value));
    ASSERT_EQ(recent(list), (std::vector<int>{5, 7}));
    list->addRecentlyServerId(3);
    // Putting 3 in front of {5, 7} pushes out 7, as there is room for two. Adding 3 again changes
    // nothing, so an id is not listed twice.
    EXPECT_EQ(recent(list), (std::vector<int>{3, 5}));
    list->addRecentlyServerId(3);
    EXPECT_EQ(recent(list), (std::vector<int>{3, 5}));
    EXPECT_EQ(list->getLatestServerIDByIndex(2), -1);
    EXPECT_EQ(list->getLatestServerIDByIndex(-1), -1);
}

// Covers text with and without a final line feed; the last line counts either way.
TEST_F(ServerList, ParsesEntriesFieldByField)
{
    const auto one = QD_ServerList::parseServerList("2,Only One,12,host.example,9000");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].state, 2);
    EXPECT_EQ(one[0].name, "Only One");
    EXPECT_EQ(one[0].id, 12);
    EXPECT_EQ(one[0].host, "host.example");
    EXPECT_EQ(one[0].port, 9000) << "the port runs to the end of the text";

    EXPECT_EQ(QD_ServerList::parseServerList(kThreeServers).size(), 3u) << "a final line feed is ignored";
    EXPECT_TRUE(QD_ServerList::parseServerList("").empty());
}

TEST_F(ServerList, UnusableLinesAreSkippedWithALogLine)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> ids;  // of the entries kept, in order
        const char* logged;    // a skipped line's log text; null when nothing is skipped
    };
    // The fifth field runs to the end of the line, so "80,extra" is read as port 80. Numbers too
    // large for an int stop at 2147483647: an id keeps that value, while a port is then refused as
    // out of range.
    const Case cases[] = {
        {"short line between good ones", "1,A,3,h1,80\n2,broken\n1,C,5,h3,82\n", {3, 5}, "line 2 skipped: a field is missing"},
        {"first line one field short", "1,A,3,h1\n1,B,4,h2,81", {4}, "line 1 skipped: a field is missing"},
        {"empty host", "1,A,3,,80\n1,B,4,h2,81\n", {4}, "line 1 skipped: the host is empty"},
        {"port above 65535", "1,A,3,h1,99999\n1,B,4,h2,81\n", {4}, "the port is not in 1-65535"},
        {"port 0", "1,A,3,h1,0\n1,B,4,h2,81\n", {4}, "the port is not in 1-65535"},
        {"negative port", "1,A,3,h1,-80\n1,B,4,h2,81\n", {4}, "the port is not in 1-65535"},
        {"port without digits", "1,A,3,h1,http\n1,B,4,h2,81\n", {4}, "the port is not in 1-65535"},
        {"port past the int range", "1,A,3,h1,99999999999999999999\n1,B,4,h2,81\n", {4}, "the port is not in 1-65535"},
        {"empty line", "1,A,3,h1,80\n\n1,B,4,h2,81\n", {3, 4}, "line 2 skipped: a field is missing"},
        {"port edges", "1,A,3,h1,1\n1,B,4,h2,65535\n", {3, 4}, nullptr},
        {"extra commas run into the port", "1,A,3,h1,80,extra\n", {3}, nullptr},
        {"ids past the int range saturate", "1,A,99999999999,h1,80\n", {2147483647}, nullptr},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        const auto entries = QD_ServerList::parseServerList(c.text);
        std::vector<int> ids;
        // Whatever the case, an entry that is kept must have a host and a port that can be
        // connected to.
        for (const ServerListEntry& entry : entries) {
            ids.push_back(entry.id);
            EXPECT_FALSE(entry.host.empty()) << c.name;
            EXPECT_GE(entry.port, 1) << c.name;
            EXPECT_LE(entry.port, 65535) << c.name;
        }
        EXPECT_EQ(ids, c.ids) << c.name;
        // Null asks for complete silence, so a needless log line about a good list fails too.
        if (c.logged != nullptr)
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        else
            EXPECT_TRUE(log.lines().empty()) << c.name;
    }
}

TEST_F(ServerList, ListWithoutAUsableLineFailsLikeAnEmptyOne)
{
    const std::string texts[] = {
        "1,A,3,h1\n",               // one field short: would select host "" and port 0
        "1,A,3,h1,99999",           // a port no socket can reach
        "1,A,3,,80\n2,B,4,h,0\n",   // every line unusable
        "\n\n\n",
        std::string(16 * 1024, ','),
    };
    for (const std::string& text : texts) {
        QD_ServerList* list = QD_ServerList::getInstance();
        Json::Value good = reply(kThreeServers);
        // A good list is loaded first in each pass, so a count of 0 afterwards proves that the
        // failed one cleared it.
        ASSERT_TRUE(list->initList(good));
        testsupport::LogCapture log;
        Json::Value bad = reply(text);
        // The message is cut to 40 characters because the last text is 16 KiB of commas.
        EXPECT_FALSE(list->initList(bad)) << text.substr(0, 40);
        EXPECT_EQ(list->getServerCount(), 0);
        EXPECT_TRUE(log.contains("no usable server")) << text.substr(0, 40);
    }
}

TEST_F(ServerList, HugeListsAreRefusedOrParsedWithoutBlowUp)
{
    testsupport::LogCapture log;
    // Over the cap: refused whole, whatever it holds.
    std::string tooLong(QD_ServerList::kMaxServerListBytes + 1, ',');
    EXPECT_TRUE(QD_ServerList::parseServerList(tooLong).empty());
    EXPECT_TRUE(log.contains("more than the 1048576 a list may have"));
    std::string goodButTooLong;
    // Adds a valid 11-byte line until the text passes the cap, ending 10 bytes over it at 1048586.
    // Since the lines are good, only the size can be the reason for refusal.
    while (goodButTooLong.size() <= QD_ServerList::kMaxServerListBytes)
        goodButTooLong += "1,A,3,h,80\n";
    EXPECT_TRUE(QD_ServerList::parseServerList(goodButTooLong).empty());

    // At the cap: a list of commas only is one unusable line, not a quarter
    // of a million reserved entries.
    log.clear();
    const std::string commas(QD_ServerList::kMaxServerListBytes, ',');
    EXPECT_TRUE(QD_ServerList::parseServerList(commas).empty());
    // The text is exactly as long as allowed, so it does get parsed. Without a line feed it is one
    // line, and its empty host makes it unusable.
    EXPECT_EQ(log.lines().size(), 1u);

    // Many unusable lines: a few are logged one by one, then their count.
    log.clear();
    std::string manyBroken;
    for (int i = 0; i < 10000; ++i)
        manyBroken += "x\n";
    manyBroken += "1,Last,9,h,80\n";
    // The good line comes last, so it is found only if parsing goes on after the individual
    // logging has stopped.
    const auto entries = QD_ServerList::parseServerList(manyBroken);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Last");
    EXPECT_LE(log.lines().size(), 10u);
    EXPECT_TRUE(log.contains("10000 unusable lines skipped in all"));
}

// A failed initList also drops the servers of an earlier good reply, so callers must check its
// result before using the list.
TEST_F(ServerList, EmptyOrMissingListFailsAndClearsTheServers)
{
    QD_ServerList* list = QD_ServerList::getInstance();
    Json::Value good = reply(kThreeServers, "first");
    ASSERT_TRUE(list->initList(good));

    // An empty list, a missing one, and two values that are not objects. JsonCpp raises an error
    // when a string or an array is indexed by name, so the type has to be checked first.
    const Json::Value replies[] = {reply("", "second"), Json::Value(Json::objectValue), Json::Value("not an object"),
                                   Json::Value(Json::arrayValue)};
    // Looping by value hands initList a modifiable copy, as the array itself is const.
    for (Json::Value bad : replies) {
        EXPECT_FALSE(list->initList(bad));
        EXPECT_EQ(list->getServerCount(), 0);
        EXPECT_EQ(list->getServerListByIndex(0), nullptr);
    }
    Json::Value wrongType(Json::objectValue);
    wrongType["server_list"] = Json::Value(Json::arrayValue);
    EXPECT_FALSE(list->initList(wrongType));
    // The reply with ticket "second" was refused, so it must not have replaced the ticket of the
    // last good one.
    EXPECT_EQ(list->getLoginTicket(), "first") << "a failed list leaves the ticket alone";
}

// Ids and indexes are separate: index 2 is the third line, whose id is 5. Id 6 lies between
// offered ids but matches none, and an index below 0 or past the end gives null.
TEST_F(ServerList, LookupsByIdAndIndex)
{
    QD_ServerList* list = QD_ServerList::getInstance();
    Json::Value value = reply(kThreeServers);
    ASSERT_TRUE(list->initList(value));
    ASSERT_NE(list->getServerListByID(5), nullptr);
    EXPECT_EQ(list->getServerListByID(5)->name, "Gamma");
    EXPECT_EQ(list->getServerListByID(6), nullptr);
    ASSERT_NE(list->getServerListByIndex(2), nullptr);
    EXPECT_EQ(list->getServerListByIndex(2)->id, 5);
    EXPECT_EQ(list->getServerListByIndex(3), nullptr);
    EXPECT_EQ(list->getServerListByIndex(-1), nullptr);
}

TEST_F(ServerList, SelectedIdOutlivesTheRecord)
{
    QD_ServerList* list = QD_ServerList::getInstance();
    Json::Value value = reply(kThreeServers);
    ASSERT_TRUE(list->initList(value));
    // The pointer in list must not be used after this; the instance is fetched again below.
    QD_ServerList::destroyInstance();
    EXPECT_EQ(QD_ServerList::m_nSelectServerid, 7);
    QD_ServerList* fresh = QD_ServerList::getInstance();
    // A new instance does not take over the static id. Its own selection starts at 0xFFFFFFFF,
    // which is -1 as an unsigned number, although the static still holds 7.
    EXPECT_EQ(fresh->getSelectServerId(), 0xFFFFFFFFu);
    EXPECT_FALSE(fresh->getisCreateRole());
    EXPECT_FALSE(fresh->getIsGuest());
    EXPECT_EQ(fresh->getIsShowCode(), 0);
    EXPECT_EQ(fresh->getInviteCode(), "");
}

TEST_F(ServerList, UnwritableRecentFileIsLogged)
{
    QD_ServerList* list = QD_ServerList::getInstance();
    roots.writable.write("RecentlyServerList.sl/blocker", "");  // a folder in the file's place
    testsupport::LogCapture log;
    Json::Value value = reply(kThreeServers);
    // The recent list is a convenience: failing to save it is logged, but the login reply still
    // counts as good.
    EXPECT_TRUE(list->initList(value));
    EXPECT_TRUE(log.contains("read recently server list failed"));
}

}  // namespace
