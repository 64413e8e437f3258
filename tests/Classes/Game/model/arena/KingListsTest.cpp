// The readers of the king tournament's report and rank replies: the stage
// headers and champion line around the fights, every stage byte, replies
// announcing more than they carry, empty names, and score counts larger than
// the body.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/features/arena/KingKit.h"
#include "model/arena/detail/KingLists.h"
#include "cocoa/CCArray.h"

namespace {

using kingtest::Fight;
using mainscenetest::Body;
using testsupport::ByteVector;

// A header without a stage name is two runs of 17 dashes joined, hence 34. The tests build report
// and rank bodies, hand them to the readers in kinglists and inspect the array those fill. Both
// readers return the count announced in the body, which can exceed the number of entries listed.
// The helpers also check after each read that the position has not passed the end of the buffer.
const std::string kDashes(34, '-');

class KingLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The array is made with new, so the fixture owns a reference and gives it back with
        // release in TearDown.
        list = new engine::CCArray();
        list->init();
    }
    void TearDown() override { list->release(); }

    unsigned int history(const ByteVector& body)
    {
        SerBuffer buffer;
        buffer.m_vecData.assign(body.begin(), body.end());
        const unsigned int announced = kinglists::readHistory(&buffer, list);
        EXPECT_LE(buffer.m_nReadPos, buffer.m_vecData.size());
        return announced;
    }
    unsigned int ranks(const ByteVector& body)
    {
        SerBuffer buffer;
        buffer.m_vecData.assign(body.begin(), body.end());
        const unsigned int announced = kinglists::readRank(&buffer, list);
        EXPECT_LE(buffer.m_nReadPos, buffer.m_vecData.size());
        return announced;
    }
    /// The list as text: fights "A-B", lines their text.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < list->count(); ++i) {
            engine::CCObject* entry = list->objectAtIndex(i);
            if (auto* fight = dynamic_cast<QD_KingFightUnit*>(entry))
                out.push_back(fight->nameA + "-" + fight->nameB);
            else if (auto* line = dynamic_cast<QD_KingFightUnitDescrible*>(entry))
                out.push_back(std::to_string(line->getType()) + ":" + line->text);
        }
        return out;
    }
    QD_KingRankUnit* rank(unsigned int i) const { return dynamic_cast<QD_KingRankUnit*>(list->objectAtIndex(i)); }

    engine::CCArray* list = nullptr;
};

// Headers come after the fights of their stage, because the list is displayed from the bottom up.
// Bit 7 of the type byte says that the first fighter won, and the low seven bits are the stage.
TEST_F(KingLists, AReportFromTheFinalUpwardsReadsTopDownWhenShownBottomUp)
{
    const struct {
        std::vector<Fight> fights;
        std::vector<std::string> expected;
    } cases[] = {
            {{{"Ash", "Birch", 0x81, 1}},
             {"3:经过一场大战，本轮的冠军得主是Ash", "Ash-Birch", "2:" + kingtext::stageHeader(1)}},
            {{{"Ash", "Birch", 0x01, 1}, {"Ash", "Cedar", 0x82, 2}, {"Dune", "Birch", 0x02, 3}},
             {"3:经过一场大战，本轮的冠军得主是Birch", "Ash-Birch", "2:" + kingtext::stageHeader(1), "Ash-Cedar",
              "Dune-Birch", "2:" + kingtext::stageHeader(2)}},
            // Stages of no real bracket: headers of dashes alone.
            {{{"A", "B", 0, 1}}, {"2:" + kDashes, "A-B", "2:" + kDashes}},
            {{{"A", "B", 31, 1}}, {"2:" + kingtext::stageHeader(30), "A-B", "2:" + kDashes}},
            {{{"A", "B", 0x7F, 1}}, {"2:" + kDashes, "A-B", "2:" + kDashes}},
            // Empty names are read.
            {{{"", "", 0x83, 1}}, {"2:" + kingtext::stageHeader(2), "-", "2:" + kingtext::stageHeader(3)}},
    };
    for (const auto& c : cases) {
        list->removeAllObjects();
        EXPECT_EQ(c.fights.size(), history(kingtest::historyBody(c.fights)));
        EXPECT_EQ(c.expected, rows());
    }
}

TEST_F(KingLists, AReportCarryingFewerFightsThanItAnnouncesListsTheWholeOnes)
{
    ByteVector body = kingtest::historyBody({{"Ash", "Birch", 0x81, 1}, {"Ash", "Cedar", 0x82, 2}});
    // The count is two bytes with the high one first, so changing the second turns 2 into 200.
    body[1] = 200;  // 200 announced
    body.resize(body.size() - 4);  // the second fight's id cut
    EXPECT_EQ(200u, history(body));
    // The half-read fight is dropped, but the stage of the last whole fight still gets its closing
    // header.
    EXPECT_EQ((std::vector<std::string>{"3:经过一场大战，本轮的冠军得主是Ash", "Ash-Birch",
                                        "2:" + kingtext::stageHeader(1)}),
              rows());
    list->removeAllObjects();
    EXPECT_EQ(0u, history({}));
    EXPECT_EQ(0u, history(Body().u16(0).bytes));
    // The announced count comes back unchanged even when no fight follows it, while a body too
    // short for a count gives 0.
    EXPECT_EQ(5u, history(Body().u16(5).bytes));
    EXPECT_EQ(0u, list->count());
}

TEST_F(KingLists, RankRowsKeepTheirFirstThreeScoresAndEndWithTheBody)
{
    // The second row has five scores. The last two are not kept but must still be read, or its
    // empty name and the row of Cedar would start at the wrong byte.
    EXPECT_EQ(3u, ranks(kingtest::rankBody({{90, {40, 50}, "Ash"}, {80, {1, 2, 3, 4, 0xFFFF}, ""}, {7, {}, "Cedar"}})));
    ASSERT_EQ(3u, list->count());
    EXPECT_EQ(90u, rank(0)->getToatlScore());
    EXPECT_EQ(40, rank(0)->getScore1());
    EXPECT_EQ(50, rank(0)->getScore2());
    // A score the row does not carry reads as -1, which sets it apart from a score of 0.
    EXPECT_EQ(-1, rank(0)->getScore3());
    EXPECT_EQ(3, rank(1)->getScore3());
    EXPECT_EQ("", rank(1)->name);
    EXPECT_EQ(-1, rank(2)->getScore1());
    EXPECT_EQ("Cedar", rank(2)->name);

    // A row announcing 65,535 scores over a short body: read to the end, not listed.
    list->removeAllObjects();
    // The first row claims 65535 scores and only two follow. The reader runs out of bytes inside
    // that row and lists neither of the two announced.
    EXPECT_EQ(2u, ranks(Body().u8(0).u16(2).u32(9).u16(0xFFFF).u16(1).u16(2).bytes));
    EXPECT_EQ(0u, list->count());
    // Scores stored as signed values.
    list->removeAllObjects();
    // 0x8000 comes back as -32768 and 0x7FFF as 32767, the two ends of a signed 16-bit number.
    ranks(kingtest::rankBody({{1, {0x8000, 0x7FFF}, "Dune"}}));
    EXPECT_EQ(-32768, rank(0)->getScore1());
    EXPECT_EQ(32767, rank(0)->getScore2());
}

}  // namespace
