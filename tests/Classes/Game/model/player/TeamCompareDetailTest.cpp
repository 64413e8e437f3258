// The detail reply of the team compare: generals, worn items, placements,
// bonuses and lieutenants into six positions, with the shapes the six-position
// model cannot hold and bodies cut at every field boundary.

#include "model/player/TeamCompareDetail.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "support/DirectorStage.h"
#include "model/player/QD_DataTeamCompare.h"

namespace {

using playertest::Bytes;
using playertest::gerRecord;

// Describes a reply by its lists and writes it out in the order the reader expects: header,
// generals, items, placements, the two bonuses, lieutenants. Lists left empty are written as a
// count of 0.
struct Body {
    std::vector<std::pair<uint64_t, uint16_t>> gers;  // uid, type
    std::vector<std::tuple<uint64_t, uint16_t, uint64_t, uint8_t>> items;  // uid, id, wearer, pos
    std::vector<std::pair<uint64_t, uint8_t>> placements;
    std::vector<uint16_t> lieutenants;

    /// The body and the offsets where each field ends.
    Bytes bytes(std::vector<std::size_t>* boundaries = nullptr) const
    {
        Bytes b;
        // Notes the current size as the end of a field. The last mark is taken after the last
        // write, so the final boundary equals the whole body's length.
        auto mark = [&] {
            if (boundaries) boundaries->push_back(b.data.size());
        };
        b.u32(77);
        mark();
        b.u16(4).raw({'R', 'i', 'v', 'a'});
        mark();
        b.u16(30);
        mark();
        b.u64(9000);
        mark();
        b.u16(gers.size());
        mark();
        for (const auto& g : gers) {
            // Generals differ only in uid and kind; the other figures are fixed. The mark follows
            // the whole record, so boundary cuts fall between generals.
            gerRecord(b, g.first, g.second, 12, 40, 500, 3000, 800, 1);
            mark();
        }
        b.u16(items.size());
        mark();
        for (const auto& i : items) {
            b.u64(std::get<0>(i)).u16(std::get<1>(i)).u8(5).u8(2).u64(std::get<2>(i)).u8(std::get<3>(i)).u32(0).u16(0);
            mark();
        }
        b.u16(placements.size());
        mark();
        for (const auto& p : placements) {
            b.u64(p.first).u8(p.second);
            mark();
        }
        // Attack bonus, then hit point bonus. The two share one boundary.
        b.u16(1250).u16(300);
        mark();
        b.u16(lieutenants.size());
        mark();
        for (uint16_t l : lieutenants) {
            b.u16(l);
            mark();
        }
        return b;
    }
};

// Copies the body into a buffer and sets the read position to the start before parsing. The
// pressed value is a general's kind, not its uid, and decides which position ends up selected.
bool readInto(TeamCompareDetail& detail, const Bytes& body, uint16_t pressed)
{
    SerBuffer buffer;
    for (uint8_t byte : body.data) buffer.WriteUINT8(byte);
    buffer.m_nReadPos = 0;
    return detail.read(&buffer, pressed);
}

// The kinds by position, with 0 for an empty one.
std::vector<int> types(const TeamCompareDetail& detail)
{
    std::vector<int> out;
    for (int i = 0; i < TeamCompareDetail::kPositions; ++i)
        out.push_back(detail.position(i).ger ? detail.position(i).ger->getGerTypeID() : 0);
    return out;
}

// Compares the number of live engine objects before and after each test. The details are locals of
// the test body and are gone by TearDown, so an object they failed to release raises the count.
class TeamCompareDetailTest : public ::testing::Test {
protected:
    void SetUp() override { live = engine::CCObject::liveObjectCount(); }
    void TearDown() override { EXPECT_EQ(live, engine::CCObject::liveObjectCount()) << "leaked"; }
    std::size_t live = 0;
};

TEST_F(TeamCompareDetailTest, PlacementsMoveGeneralsWithTheirItems)
{
    Body body;
    body.gers = {{1, 10}, {2, 11}, {3, 12}};
    // Worn slots run from 1 to 11 and are stored one lower, so 50 goes to items[0] and 51 to
    // items[10]. Item 52 names a wearer who is not in the list, and 53 and 54 have slots 0 and 12,
    // just outside the range.
    body.items = {{50, 1001, 2, 1}, {51, 1002, 2, 11}, {52, 1003, 99, 1}, {53, 1003, 1, 0}, {54, 1003, 1, 12}};
    // Generals start at positions 1, 2 and 3 in list order. Number 2 goes to 4, number 1 goes to 6
    // and number 3 stays. Positions 0 and 7 do not exist and uid 404 is unknown, so the last three
    // entries change nothing.
    body.placements = {{2, 4}, {1, 6}, {3, 3}, {3, 0}, {3, 7}, {404, 1}};
    body.lieutenants = {20, 3};
    TeamCompareDetail detail;
    ASSERT_TRUE(readInto(detail, body.bytes(), 11));
    EXPECT_EQ("Riva", detail.getRoleName());
    // 1 and 2 swap places: 2 at position 4, 1 at 6; 3 moves to position 3.
    EXPECT_EQ((std::vector<int>{0, 0, 12, 11, 0, 10}), types(detail));
    // Positions 1 and 2 are empty; one occupied position (12) stands before the pressed kind 11.
    EXPECT_EQ(1, detail.getSelected());
    // Positions in the reply count from 1 and the accessor from 0, so this is position 4, where
    // general 2 arrived with its items.
    const TeamDataStruct& eleven = detail.position(3);
    ASSERT_NE(nullptr, eleven.items[0]);
    EXPECT_EQ(1001, eleven.items[0]->getItemID());
    ASSERT_NE(nullptr, eleven.items[10]);
    EXPECT_EQ(1002, eleven.items[10]->getItemID());
    for (ItemData* item : detail.position(5).items) EXPECT_EQ(nullptr, item);  // bad slots dropped
    EXPECT_EQ(1250, detail.getAttackBonus());
    EXPECT_EQ(300, detail.getHpBonus());
    ASSERT_EQ(2u, detail.getLieutenants()->count());
    EXPECT_EQ(20, static_cast<Lieu_ViewData*>(detail.getLieutenants()->objectAtIndex(0))->getGerType());
}

TEST_F(TeamCompareDetailTest, GeneralCountsOutsideTheSixPositions)
{
    struct Case {
        int count;
        uint16_t pressed;
        int selected;
        std::vector<int> shown;
    };
    // In the last row kind 14 is the fifth of six shown, hence index 4. Where the pressed kind is
    // not shown, the selection falls back to 0.
    const std::vector<Case> cases = {
        {0, 10, 0, {0, 0, 0, 0, 0, 0}},
        {7, 16, 0, {10, 11, 12, 13, 14, 15}},  // the seventh (16) is read and dropped
        {7, 14, 4, {10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        Body body;
        // Uids run from 1 and kinds from 10, so the seventh general is uid 7 of kind 16.
        for (int i = 0; i < c.count; ++i) body.gers.emplace_back(i + 1, 10 + i);
        body.items = {{60, 1001, 7, 1}};  // worn by the dropped seventh
        TeamCompareDetail detail;
        EXPECT_TRUE(readInto(detail, body.bytes(), c.pressed));
        EXPECT_EQ(c.shown, types(detail));
        EXPECT_EQ(c.selected, detail.getSelected());
        // The item's wearer has no position in any of the cases, so it must not turn up on
        // somebody else.
        for (int p = 0; p < TeamCompareDetail::kPositions; ++p)
            for (ItemData* item : detail.position(p).items) EXPECT_EQ(nullptr, item);
    }
    // A count of 65535 over a short body stops at the end, keeping what it read.
    Bytes huge;
    // An empty name and a general count of 65535, followed by a single record. The read has to
    // fail for lack of data, while the general already read stays at the first position.
    huge.u32(1).u16(0).u16(1).u64(0).u16(65535);
    gerRecord(huge, 1, 10, 0, 1, 1, 1);
    TeamCompareDetail detail;
    EXPECT_FALSE(readInto(detail, huge, 10));
    EXPECT_EQ((std::vector<int>{10, 0, 0, 0, 0, 0}), types(detail));
}

TEST_F(TeamCompareDetailTest, BodiesCutAtEveryFieldBoundary)
{
    Body body;
    body.gers = {{1, 10}, {2, 11}};
    body.items = {{50, 1001, 1, 1}};
    body.placements = {{1, 2}};
    body.lieutenants = {20};
    std::vector<std::size_t> boundaries;
    const Bytes whole = body.bytes(&boundaries);
    // Each prefix is read into a fresh detail. Only the last boundary is the full length, so only
    // there may the read succeed.
    for (std::size_t end : boundaries) {
        Bytes cut = whole;
        cut.data.resize(end);
        TeamCompareDetail detail;
        EXPECT_EQ(end == whole.data.size(), readInto(detail, cut, 10)) << end;
        int held = 0;
        for (int p = 0; p < TeamCompareDetail::kPositions; ++p) held += detail.position(p).ger ? 1 : 0;
        // A failed read may leave some generals behind, but not more than the two the body lists.
        EXPECT_LE(held, 2);
        // One byte short of the boundary fails too, and never crashes.
        if (end > 0) {
            cut.data.resize(end - 1);
            TeamCompareDetail shorter;
            EXPECT_FALSE(readInto(shorter, cut, 10)) << end;
        }
    }
}

}  // namespace
