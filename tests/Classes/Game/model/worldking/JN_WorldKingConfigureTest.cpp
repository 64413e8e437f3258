// The World King settings of "xml/worldekill.xml": the rule, level and VIP
// of the first "WorldKing" node, the kill titles in file order and the title
// a number of kills earns; missing and malformed files.

#include "model/worldking/JN_WorldKingConfigure.h"

#include <gtest/gtest.h>

#include "Classes/Game/features/worldking/WorldKingKit.h"
#include "cocoa/CCArray.h"
#include "model/worldking/JN_WorldKingTitle.h"

namespace {

// Writes small XML documents, reads them through init and compares the parsed level, VIP, rule and
// titles with what the text holds; one test goes through the shared instance instead. settings()
// builds a configuration from a document and hands on init's answer, and titleOf() asks that
// configuration for the title a kill count earns. The configurations are autoreleased, so the
// tests use them without releasing them.
class WorldKingConfigure : public worldkingtest::WorldKingTest {
protected:
    /// The settings read from `xml` written as "xml/wk.xml"; `read` is init's answer.
    JN_WorldKingConfigure* settings(const std::string& xml, bool* read = nullptr)
    {
        table("wk.xml", xml);
        auto* configure = new JN_WorldKingConfigure();
        configure->autorelease();
        const bool ok = configure->init("xml/wk.xml");
        if (read) *read = ok;
        return configure;
    }
    static std::string titleOf(JN_WorldKingConfigure* configure, unsigned short kills, JN_WorldKingTitle* before)
    {
        // The out value starts as the caller's title, so a query that reaches no title shows up as
        // that title unchanged; the query is expected to answer true even then.
        JN_WorldKingTitle* out = before;
        EXPECT_TRUE(configure->queryTitleByNumber(kills, &out));
        return out ? out->getTitle() : "(none)";
    }
};

TEST_F(WorldKingConfigure, TheShippedFileGivesRuleLevelVipAndRisingTitles)
{
    JN_WorldKingConfigure* shipped = JN_WorldKingConfigure::getInstance();
    EXPECT_EQ(30, shipped->getLimitLevel());
    EXPECT_EQ(6, shipped->getLimitVip());
    EXPECT_NE(std::string::npos, shipped->getRule().find("{prop "));
    ASSERT_EQ(4u, shipped->getTitles()->count());
    EXPECT_EQ("异星之王", titleOf(shipped, 60, nullptr));
    EXPECT_EQ(shipped, JN_WorldKingConfigure::getInstance());
}

TEST_F(WorldKingConfigure, TheLastTitleInFileOrderAtOrBelowTheCountWins)
{
    JN_WorldKingConfigure* configure = settings(
            "<WorldKing Rule=\"r\" level=\"12abc\" vip=\"x\"><Titles><Title kill=\"10\" name=\"A\"/>"
            "<Title kill=\"5\" name=\"B\"/><Title kill=\"65537\" name=\"C\"/></Titles></WorldKing>");
    EXPECT_EQ(12, configure->getLimitLevel()) << "the leading number";
    EXPECT_EQ(0, configure->getLimitVip()) << "no number reads 0";
    ASSERT_EQ(3u, configure->getTitles()->count());
    // 65537 does not fit 16 bits: 65537 - 65536 leaves 1.
    EXPECT_EQ(1, static_cast<JN_WorldKingTitle*>(configure->getTitles()->objectAtIndex(2))->getNumber());
    struct Case {
        unsigned short kills;
        const char* title;
    };
    // C's 65537 is kept as 1, so it is reached from one kill on and is last.
    for (const Case& c : {Case{12, "C"}, Case{0, "(none)"}}) EXPECT_EQ(c.title, titleOf(configure, c.kills, nullptr));

    JN_WorldKingConfigure* two = settings(
            "<WorldKing><Titles><Title kill=\"10\" name=\"A\"/><Title kill=\"5\" name=\"B\"/></Titles></WorldKing>");
    // 12 kills reach both A (10) and B (5); B wins by standing later, although A asks for more
    // kills.
    EXPECT_EQ("B", titleOf(two, 12, nullptr)) << "out of order: the last listed reached title";
    // 4 kills reach neither 10 nor 5. Starting from A rather than null tells an untouched out
    // value from one that was reset.
    EXPECT_EQ("A", titleOf(two, 4, static_cast<JN_WorldKingTitle*>(two->getTitles()->objectAtIndex(0))))
            << "below every title the out value stays";
    EXPECT_FALSE(two->queryTitleByNumber(12, nullptr));
}

TEST_F(WorldKingConfigure, MissingOrMalformedFilesLeaveTheDefaults)
{
    auto* missing = new JN_WorldKingConfigure();
    missing->autorelease();
    EXPECT_FALSE(missing->init("xml/none.xml"));
    EXPECT_EQ(0, missing->getLimitLevel());
    EXPECT_EQ("", missing->getRule());
    EXPECT_EQ(0u, missing->getTitles()->count());

    // Starts as true so that the false below can only be init's answer.
    bool read = true;
    JN_WorldKingConfigure* other = settings("<Other level=\"5\"/>", &read);
    EXPECT_FALSE(read);
    EXPECT_EQ(0, other->getLimitLevel());

    // The loose text inside Titles must not become a title, so one entry is expected. Its kill
    // count "k" has no leading number and reads 0.
    JN_WorldKingConfigure* text = settings(
            "<WorldKing level=\"7\"><Titles>some text<Title kill=\"k\" name=\"N\"/></Titles></WorldKing>", &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(7, text->getLimitLevel());
    ASSERT_EQ(1u, text->getTitles()->count());
    EXPECT_EQ(0, static_cast<JN_WorldKingTitle*>(text->getTitles()->objectAtIndex(0))->getNumber());
}

}  // namespace
