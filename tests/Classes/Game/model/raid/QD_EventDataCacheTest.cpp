/*
 * Checks how the boss raids' last reports survive on disk. A report delivered to the event manager
 * is saved as an XML document, scrambled into a twin file whose name holds the selected server and
 * the raid's number; the next manager reads it back when it is built. The tests therefore save or
 * plant a file, destroy the manager with rebuild() and look at what a new one restored. The
 * selected server id is shared state: it picks the file name and is also compared with the id
 * inside the document.
 */
#include "model/raid/QD_EventData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "../../../Common/DataFilesFixture.h"
#include "BossEventsFixture.h"
#include "support/LogCapture.h"

namespace {

using bosstest::Bytes;
using bosstest::deliver;
using Rows = std::vector<std::pair<std::string, uint64_t>>;

class RaidReportCache : public bosstest::BossEventsTest {
protected:
    std::string plainName(int eventId) const
    {
        // Drops "xb" but keeps the dot: 7servereventrank1.xb becomes 7servereventrank1.xml.
        const std::string twin = cacheTwin(eventId);
        return twin.substr(0, twin.size() - 2) + "xml";
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    /// Writes a scrambled cache document for the tower raid on the selected server.
    void writeCache(const std::string& xml) { writeTwin(datafiles::scrambled(xml)); }
    // Writes the bytes as they are, for raid 1 of the server selected at that moment. The file is
    // read only when a manager is built, so rebuild() has to follow.
    void writeTwin(const std::string& bytes)
    {
        std::FILE* file = std::fopen(cacheTwin(1).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    /// The tower's last report after a fresh manager read its cache.
    QD_EventLastReport* reloaded()
    {
        rebuild();
        return tower()->getEventLastReport();
    }
    // Looks at the current manager without rebuilding it, so the caller does that first. The saved
    // info id must be 0 too, which shows that nothing of a rejected document was taken over.
    void expectEmpty(const std::string& what)
    {
        QD_EventLastReport* report = tower()->getEventLastReport();
        EXPECT_EQ(report->getHuaInfoList()->count(), 0u) << what;
        EXPECT_EQ(report->getLuckyRoleList()->count(), 0u) << what;
        EXPECT_EQ(tower()->getCurSaveInfoID(), 0) << what;
    }
};

TEST_F(RaidReportCache, ALastReportIsWrittenScrambledAndANewManagerRestoresIt)
{
    // The harms do not fit a signed 32-bit number, and the last name holds characters that XML
    // must escape, so a narrowed value or a raw name would not come back equal.
    const Rows rows = {{"gale", 9000000000ull}, {"moss", 2147483648ull}, {"<wren & \"co\">", 1}};
    testsupport::LogCapture log;
    deliver(manager(), 11213, lastReport(rows, {"pike", "ivy"}, 18446744073709551615ull));
    ASSERT_TRUE(exists(cacheTwin(1)));
    EXPECT_FALSE(exists(plainName(1))) << "no plain file is left beside the twin";
    EXPECT_FALSE(exists(cacheTwin(1) + ".part"));
    EXPECT_FALSE(exists(cacheTwin(2))) << "the lab's cache is written by its own reply";
    // The console names the plain file and its size (the twin adds a terminator).
    const std::string twin = testsupport::readFile(cacheTwin(1));
    // The twin is one byte longer than the plain file, so its size less one is the number the
    // console reports.
    const std::string line = plainName(1) + "被创建，写入" + std::to_string(twin.size() - 1) + "个字节";
    EXPECT_TRUE(log.contains(line)) << line;

    tower()->setCurSaveInfoID(314);
    // The id was set after the report had been saved, so it needs a save of its own to reach the
    // file.
    ASSERT_TRUE(tower()->saveRank());
    QD_EventLastReport* report = reloaded();
    EXPECT_EQ(rowsOf(report->getHuaInfoList()), rows);
    EXPECT_EQ(namesOf(report->getLuckyRoleList()), (std::vector<std::string>{"pike", "ivy"}));
    EXPECT_EQ(report->getBossLevel(), 42);
    EXPECT_EQ(report->getInterValSec(), 610);
    EXPECT_EQ(report->getBossMaxHp(), 18446744073709551615ull);
    EXPECT_EQ(tower()->getCurSaveInfoID(), 314);
    // The lab reads its own file, which does not exist here, and so starts with an empty report.
    EXPECT_EQ(lab()->getEventLastReport()->getHuaInfoList()->count(), 0u);

    // The plain text is the documented form.
    std::string plain;
    // Stops before the last byte, which is the terminator and not part of the text.
    for (size_t i = 0; i + 1 < twin.size(); ++i)
        plain.push_back(static_cast<char>(QD_Aescypt::decodeByte(static_cast<unsigned char>(twin[i]))));
    // The id is still 0 because `twin` was read before 314 was saved.
    EXPECT_NE(plain.find("<EventData serverid=\"7\" cursavedinfoid=\"0\">"), std::string::npos) << plain;
    EXPECT_NE(plain.find("<report bosslevel=\"42\" intervalsec=\"610\" bossmaxhp=\"18446744073709551615\">"),
              std::string::npos);
    EXPECT_NE(plain.find("<rank username=\"gale\" harm=\"9000000000\"/>"), std::string::npos);
    EXPECT_NE(plain.find("<lucky username=\"ivy\"/>"), std::string::npos);
}

TEST_F(RaidReportCache, AnEmptyReportWritesNoRowsAndReadingItEmptiesBothLists)
{
    deliver(manager(), 12413, lastReport({{"gale", 5}}, {"pike"}));
    // This second message has no rows, yet it must replace the full report from 12413, both in
    // memory and in the file.
    deliver(manager(), 12414, Bytes().u16(12).u32(300).u32(0));
    QD_EventLastReport* report = lab()->getEventLastReport();
    EXPECT_EQ(report->getHuaInfoList()->count(), 0u);
    EXPECT_EQ(report->getLuckyRoleList()->count(), 0u);
    rebuild();
    report = lab()->getEventLastReport();
    EXPECT_EQ(report->getBossLevel(), 12);
    EXPECT_EQ(report->getInterValSec(), 300);
    EXPECT_EQ(report->getHuaInfoList()->count(), 0u);
    EXPECT_EQ(report->getLuckyRoleList()->count(), 0u);
}

TEST_F(RaidReportCache, SaveEventWritesBothRaidsAndNothingForTheDungeon)
{
    // No report has arrived yet, so both files are written from empty reports.
    manager()->saveEvent();
    EXPECT_TRUE(exists(cacheTwin(1)));
    EXPECT_TRUE(exists(cacheTwin(2)));
    int caches = 0;
    // Counts by the common part of the names, so a cache of the dungeon under any number would
    // raise the total above 2.
    for (const auto& entry : std::filesystem::directory_iterator(writable.path()))
        caches += entry.path().filename().string().find("servereventrank") != std::string::npos;
    EXPECT_EQ(caches, 2);
}

TEST_F(RaidReportCache, AFailedSaveKeepsTheEarlierCacheByteForByte)
{
    deliver(manager(), 11213, lastReport({{"gale", 5}, {"moss", 4}}, {"pike"}));
    const std::string good = testsupport::readFile(cacheTwin(1));
    ASSERT_FALSE(good.empty());
    // The plain file cannot be made (a folder holds its name), then the twin
    // cannot (a folder holds the temporary name).
    for (const std::string& blocker : {plainName(1), cacheTwin(1) + ".part"}) {
        // A folder cannot be opened as a file for writing, so the save fails at the step that
        // needs this name: first the plain file, then the temporary twin.
        std::filesystem::create_directory(blocker);
        testsupport::LogCapture log;
        deliver(manager(), 11213, lastReport({{"other", 1}}, {}));
        // Applies to the first blocker only. In the second round the plain file can still be made,
        // so its creation line is allowed.
        EXPECT_FALSE(log.contains("被创建") && blocker == plainName(1)) << "no creation line for a failed save";
        EXPECT_TRUE(log.contains("the earlier cache is kept")) << blocker;
        EXPECT_EQ(testsupport::readFile(cacheTwin(1)), good) << blocker;
        std::filesystem::remove(blocker);
        // The plain file must be gone after the second failure as well, when it had been made
        // before the twin failed.
        EXPECT_FALSE(exists(plainName(1)));
    }
    // The new manager finds the first report, not the "other" row that stayed in memory after the
    // failed saves.
    EXPECT_EQ(rowsOf(reloaded()->getHuaInfoList()), (Rows{{"gale", 5}, {"moss", 4}}));
}

TEST_F(RaidReportCache, BadCacheFilesGiveAnEmptyReport)
{
    // A complete document with no value at its default, so anything taken from a damaged copy of
    // it would show.
    const std::string good = "<?xml version=\"1.0\"?>\n<EventData serverid=\"7\" cursavedinfoid=\"9\">"
                             "<report bosslevel=\"3\" intervalsec=\"4\" bossmaxhp=\"5\"><rank username=\"gale\" "
                             "harm=\"6\"/><lucky username=\"pike\"/></report></EventData>\n";
    std::string otherKey;
    for (char c : good) otherKey.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ 0x5A));
    const std::string scrambledGood = datafiles::scrambled(good);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cases break different layers: the length and terminator, the scrambling, the XML, and at
    // last a well-formed document whose server id does not match.
    const Case cases[] = {
            {"truncated", scrambledGood.substr(0, scrambledGood.size() / 2)},
            {"no terminator", scrambledGood.substr(0, scrambledGood.size() - 1)},
            {"plain, not scrambled", good},
            {"another key", otherKey},
            {"empty", ""},
            {"not XML", datafiles::scrambled("just some text")},
            {"cut element", datafiles::scrambled(good.substr(0, good.size() - 20))},
            {"another server", datafiles::scrambled("<EventData serverid=\"8\" cursavedinfoid=\"9\"><report bosslevel=\"3\">"
                                                    "<rank username=\"gale\" harm=\"6\"/></report></EventData>")},
    };
    for (const Case& c : cases) {
        writeTwin(c.bytes);
        rebuild();
        expectEmpty(c.what);
        EXPECT_EQ(tower()->getEventLastReport()->getBossLevel(), 0) << c.what;
    }
    // The same document, whole and scrambled properly, loads. The rejections above are thus due to
    // the damage and not to the document.
    writeTwin(scrambledGood);
    rebuild();
    EXPECT_EQ(rowsOf(tower()->getEventLastReport()->getHuaInfoList()), (Rows{{"gale", 6}}));
    EXPECT_EQ(tower()->getCurSaveInfoID(), 9);
}

TEST_F(RaidReportCache, ACacheOfAnotherServerUnderThisServersNameIsIgnored)
{
    deliver(manager(), 11213, lastReport({{"gale", 5}}, {"pike"}));
    tower()->setCurSaveInfoID(21);
    ASSERT_TRUE(tower()->saveRank());
    const std::string written = testsupport::readFile(cacheTwin(1));
    QD_ServerList::m_nSelectServerid = 8;
    // The name now begins with 8 while the document inside still says serverid 7, and it is the
    // document that decides.
    writeTwin(written);
    rebuild();
    expectEmpty("a cache written on server 7");
    EXPECT_EQ(tower()->getEventLastReport()->getBossMaxHp(), 0u);
}

TEST_F(RaidReportCache, OddAttributesReadAsZeroOrSaturateAndMissingOnesKeepTheDefaults)
{
    // Texts that do not start with a digit read as 0. The second report element has no bosslevel,
    // so that value keeps its default, and its single row replaces those of the first.
    writeCache("<EventData cursavedinfoid=\"abc\" serverid=\"7\"><report bosslevel=\"x\" bossmaxhp=\"-5\">"
               "<rank username=\"gale\" harm=\"1234567890123456789012345678901234567890\"/>"
               "<rank harm=\"12ab\"/><rank username=\"moss\"/><lucky/><other username=\"no\"/></report>"
               "<report intervalsec=\"77\"><rank username=\"last\" harm=\"1\"/></report></EventData>");
    rebuild();
    QD_EventLastReport* report = tower()->getEventLastReport();
    EXPECT_EQ(tower()->getCurSaveInfoID(), 0);
    EXPECT_EQ(report->getBossLevel(), 0);
    EXPECT_EQ(report->getBossMaxHp(), 0u) << "a negative text is no HP";
    EXPECT_EQ(report->getInterValSec(), 77) << "each report element replaces the lists";
    EXPECT_EQ(rowsOf(report->getHuaInfoList()), (Rows{{"last", 1}}));

    // With a single report element the odd rows stay visible. The 40-digit harm stops at the
    // largest 64-bit value, "12ab" gives 12, a missing harm gives 0 and a missing name an empty
    // string. A lucky element without a name still counts as an entry.
    writeCache("<EventData serverid=\"7\"><report><rank username=\"gale\" harm=\"1234567890123456789012345678901234567890\"/>"
               "<rank harm=\"12ab\"/><rank username=\"moss\"/><lucky/></report></EventData>");
    rebuild();
    report = tower()->getEventLastReport();
    EXPECT_EQ(rowsOf(report->getHuaInfoList()),
              (Rows{{"gale", 18446744073709551615ull}, {"", 12}, {"moss", 0}}));
    EXPECT_EQ(namesOf(report->getLuckyRoleList()), (std::vector<std::string>{""}));
}

}  // namespace
