// The World King records read straight from wire bytes: every field of the
// ladder rows, the battlefield info, the sign-up and guess records and the
// record lines; the own entry and the list rules; bodies cut at every field
// boundary, oversized counts and stakes, long and broken names.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/features/worldking/WorldKingKit.h"
#include "cocoa/CCArray.h"
#include "model/worldking/JN_WorldKingFighter.h"
#include "model/worldking/JN_WorldKingFighter2.h"
#include "model/worldking/JN_WorldKingFighter3.h"
#include "model/worldking/JN_WorldKingGuessInfo.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "model/worldking/JN_WorldKingKillRank.h"
#include "model/worldking/JN_WorldKingMuiltKillRank.h"
#include "model/worldking/JN_WorldKingRecord.h"
#include "model/worldking/JN_WorldKingSelfRecord.h"
#include "model/worldking/JN_WorldKingSignInfo.h"
#include "model/worldking/JN_WorldKingTopFive.h"

namespace {

using worldkingtest::Body;
using worldkingtest::bufferOf;
using worldkingtest::ByteVector;
using worldkingtest::Fighter;

// Builds message bodies field by field, reads them into the World King records and compares the
// getters with the values written. readInto() expects read to answer true for whatever it is
// given, cut and empty bodies included, so the tests judge a record by its fields and not by that
// answer. SetUp names the player because the info record picks out the own entry by that name, and
// TearDown destroys the role singleton so the name does not outlive the test. rowAt() fetches one
// typed row of a list that was read.
class WorldKingRecords : public ::testing::Test {
protected:
    void SetUp() override { QD_RoleData::getInstance()->setName("石岳"); }
    void TearDown() override { QD_RoleData::destroyInstance(); }

    template <typename Record>
    static void readInto(Record& record, const ByteVector& bytes)
    {
        // The buffer ends with this call, so the checks made afterwards see only what the record
        // itself has kept.
        SerBuffer buffer = bufferOf(bytes);
        EXPECT_TRUE(record.read(&buffer));
    }
    template <typename Row>
    static Row* rowAt(engine::CCArray* rows, unsigned int i)
    {
        // An index past the end gives null, which the callers assert on. The cast is unchecked, so
        // Row has to be the type the record really puts in its list.
        return i < rows->count() ? static_cast<Row*>(rows->objectAtIndex(i)) : nullptr;
    }
};

TEST_F(WorldKingRecords, LadderRowsReadEveryFieldAndSignedFieldsKeepTheirBits)
{
    Fighter f;
    // Each byte differs, so a wrong byte order or a half-read value cannot pass by chance; the
    // same holds for the power below.
    f.roleId = 0x01020304;
    f.power = 0x0102030405060708ull;
    f.sex = 1;
    // One byte read as signed: 254 - 256 = -2.
    f.title = 0xFE;
    f.head = 10000010;
    f.level = 0xFFFF;
    f.name = "阿岚";
    f.rank = 12;
    // 0x8001 is 32769, which as a signed 16-bit number is 32769 - 65536 = -32767.
    f.server = 0x8001;
    f.hp = 0xFF;
    f.canBeAttacked = 1000300;

    Body one;
    worldkingtest::fighter(one, f);
    JN_WorldKingFighter fighter;
    readInto(fighter, one.bytes);
    EXPECT_EQ(0x01020304u, fighter.getRoleID());
    EXPECT_EQ(0x0102030405060708ull, fighter.getFightPower());
    EXPECT_TRUE(fighter.getIsMale());
    EXPECT_EQ(-2, fighter.getTitle());
    EXPECT_EQ(10000010u, fighter.getHead());
    EXPECT_EQ(-1, fighter.getLevel());
    EXPECT_EQ("阿岚", fighter.getRoleName());
    EXPECT_EQ(12, fighter.getRank());
    EXPECT_EQ(static_cast<int16_t>(0x8001), fighter.getServerID());
    EXPECT_EQ(-1, fighter.getHpPercent());
    EXPECT_EQ(1000300, fighter.getCanBeAtkTime());

    Body two;
    // A killer row is the shared head followed by a 16-bit kill count; 0xFFFE reads as 65534 -
    // 65536 = -2.
    worldkingtest::head(two, f).u16(0xFFFE);
    JN_WorldKingFighter2 killer;
    readInto(killer, two.bytes);
    EXPECT_EQ(12, killer.getRank());
    EXPECT_EQ("阿岚", killer.getRoleName());
    EXPECT_EQ(-2, killer.getKillCount());

    Body three;
    // 1 was read as male above; 2 must give the other answer.
    f.sex = 2;
    // A streak row has the same head, then a 16-bit count and a one-byte flag.
    worldkingtest::head(three, f).u16(7).u8(1);
    JN_WorldKingFighter3 streak;
    readInto(streak, three.bytes);
    EXPECT_FALSE(streak.getIsMale());
    EXPECT_EQ(7, streak.getMuiltKillCount());
    EXPECT_TRUE(streak.getIsInContinuous());
}

TEST_F(WorldKingRecords, InfoSignUpAndGuessFollowTheirWireOrder)
{
    worldkingtest::Info info;
    info.open = 0;
    info.end = 2000000;
    info.group = 0xFF;
    info.sign = 1;
    info.left = 4;
    // Two rows come before the price, which ends the body, so the price below is right only if
    // each row took exactly its own bytes.
    info.ladder = {Fighter{}, Fighter{}};
    info.resetTime = 1200000;
    info.resetPrice = 0xFFFF;
    info.total = 12;
    // The price is a signed byte: 128 - 256 = -128.
    info.price = 0x80;
    JN_WorldKingInfo record;
    readInto(record, worldkingtest::infoBody(info));
    EXPECT_FALSE(record.getisOpen());
    EXPECT_EQ(2000000, record.getEndTimestamp());
    EXPECT_EQ(-1, record.getGroupID());
    EXPECT_TRUE(record.getIsSign());
    EXPECT_EQ(4, record.getLeftTimes());
    EXPECT_EQ(2u, record.getFighters()->count());
    EXPECT_EQ(1200000, record.getResetTimestamp());
    EXPECT_EQ(-1, record.getResetNeedGold());
    EXPECT_EQ(12, record.getTotalTimes());
    EXPECT_EQ(-128, record.getPrice());

    JN_WorldKingSignInfo sign;
    readInto(sign, worldkingtest::signInfoBody(6, 30, 1, 1003661));
    EXPECT_EQ(6, sign.getNeedVipLevel());
    EXPECT_EQ(30, sign.getNeedLevel());
    EXPECT_TRUE(sign.getIsSign());
    EXPECT_EQ(1003661, sign.getSignEndTimestamp());

    JN_WorldKingGuessInfo guess;
    // The order is coin, type byte, odd number, even number, a 16-bit count and then that many
    // 32-bit stakes, here three.
    readInto(guess, Body().u32(500).u8(1).u32(40).u32(60).u16(3).u32(100).u32(200).u32(300).bytes);
    EXPECT_EQ(500, guess.getGuessCoin());
    EXPECT_TRUE(guess.getGuessType());
    EXPECT_EQ(40, guess.getGuessOddNum());
    EXPECT_EQ(60, guess.getGuessEvenNum());
    EXPECT_EQ(100, guess.m_nStakes[0]);
    EXPECT_EQ(300, guess.m_nStakes[2]);
    // A slot past the count keeps 0, so a reader of the stakes sees no leftovers.
    EXPECT_EQ(0, guess.m_nStakes[3]);
}

TEST_F(WorldKingRecords, StakesPastSixAreReadAndDroppedSoTheSlotsStayWhole)
{
    struct Case {
        unsigned count;
        unsigned onWire;
        int lastSlot;
    };
    // A guard value stands after the stakes in the buffer; the slot 5 shows
    // how far the stakes were stored.
    for (const Case& c : {Case{0, 0, 0}, Case{6, 6, 6}, Case{7, 7, 6}, Case{65535, 9, 6}}) {
        Body b;
        b.u32(1).u8(0).u32(2).u32(3).u16(c.count);
        // Stake i carries i + 1, so slot 5 must hold 6 as soon as six stakes arrive. With seven,
        // the value 7 has no slot and is dropped; with a count of 65535 only nine stakes follow,
        // and reading has to end with the data.
        for (unsigned i = 0; i < c.onWire; ++i) b.u32(i + 1);
        JN_WorldKingGuessInfo guess;
        readInto(guess, b.bytes);
        EXPECT_EQ(c.lastSlot, guess.m_nStakes[5]) << c.count;
        EXPECT_EQ(c.count == 0 ? 0 : 1, guess.m_nStakes[0]) << c.count;
    }
}

TEST_F(WorldKingRecords, TheOwnEntryIsFoundByNameWhateverItsServer)
{
    JN_WorldKingInfo info;
    // Before a page is read there is no own entry: the rank is -1, which no ladder place uses, and
    // the times are 0.
    EXPECT_EQ(-1, info.getMyRank());
    EXPECT_EQ(0, info.getRestoreTimes());
    EXPECT_EQ(0, info.getNewSelfRecord());

    Fighter other;
    other.name = "Rival";
    other.rank = 1;
    Fighter own;
    own.name = "石岳";
    own.rank = 7;
    own.server = 99;  // another server's entry of the same name
    own.canBeAttacked = 1000500;
    Body page;
    // The own entry comes second, so the search has to go past the rival's row to find rank 7.
    worldkingtest::fighters(page, {other, own});
    SerBuffer buffer = bufferOf(page.bytes);
    EXPECT_TRUE(info.readFightersOnly(&buffer));
    EXPECT_EQ(7, info.getMyRank());
    EXPECT_EQ(1000500, info.getCanAtkTime());

    Body without;
    worldkingtest::fighters(without, {other});
    // The new page goes into the same record, so what is left of the first page can be told from
    // what is replaced: the rows change, the own rank and time stay.
    buffer = bufferOf(without.bytes);
    info.readFightersOnly(&buffer);
    EXPECT_EQ(1u, info.getFighters()->count());
    EXPECT_EQ(7, info.getMyRank()) << "a page without the player keeps the rank";
    EXPECT_EQ(1000500, info.getCanAtkTime());

    buffer = bufferOf(Body().u16(0).bytes);
    info.readFightersOnly(&buffer);
    EXPECT_EQ(0u, info.getFighters()->count()) << "the ladder is emptied also for count 0";
}

TEST_F(WorldKingRecords, ListClearingRulesAndOversizedCounts)
{
    // The count and the number of rows are given separately, so a page can announce more rows than
    // its body holds.
    auto killPage = [](unsigned count, int rows) {
        Body b;
        b.u16(count);
        Fighter f;
        for (int i = 0; i < rows; ++i) worldkingtest::head(b, f).u16(i);
        return b.bytes;
    };
    JN_WorldKingKillRank kills;
    readInto(kills, killPage(2, 2));
    // Here an empty page leaves the list alone, unlike the ladder of the info record, which count
    // 0 empties.
    readInto(kills, killPage(0, 0));
    EXPECT_EQ(2u, kills.getFighters()->count()) << "a page with no rows keeps the rows";
    // 32768 is 0x8000, the first count that is negative as a signed 16-bit number. It is not 0, so
    // the list is emptied, yet the one row that follows is not read.
    readInto(kills, killPage(32768, 1));
    EXPECT_EQ(0u, kills.getFighters()->count()) << "32768 empties and reads nothing";

    JN_WorldKingMuiltKillRank streaks;
    Body s;
    worldkingtest::head(s.u16(1), Fighter{}).u16(3).u8(0);
    readInto(streaks, s.bytes);
    readInto(streaks, Body().u16(0).bytes);
    EXPECT_EQ(1u, streaks.getFighters()->count());

    JN_WorldKingTopFive five;
    Body t;
    worldkingtest::fighters(t, {Fighter{}, Fighter{}});
    readInto(five, t.bytes);
    readInto(five, Body().u16(0).bytes);
    EXPECT_EQ(0u, five.getFighters()->count()) << "the top five is always emptied first";

    // Counts over bodies too short for them build only the whole rows' starts.
    struct Case {
        unsigned count;
        int rows;
        unsigned expected;
    };
    // One announced row with no bytes gives none. 32767 is the largest positive signed count: the
    // two rows present are read and the reading ends with the data. 32768 and 65535 are negative
    // when signed, so even the rows present are left out.
    for (const Case& c : {Case{1, 0, 0}, Case{32767, 2, 2}, Case{32768, 2, 0}, Case{65535, 2, 0}}) {
        JN_WorldKingSelfRecord own;
        Body b;
        b.u16(c.count);
        // One own record on the wire: two single bytes, the enemy's name, a 16-bit rank, a 64-bit
        // replay id and a 32-bit time.
        for (int i = 0; i < c.rows; ++i) b.u8(1).u8(1).str("敌").u16(3).u64(77).u32(900);
        readInto(own, b.bytes);
        EXPECT_EQ(c.expected, own.getRecords()->count()) << c.count;
    }
}

TEST_F(WorldKingRecords, RecordLinesFollowTheirTables)
{
    JN_WorldKingSelfRecord own;
    // The replay id has its highest and lowest bits set, so a read through 32 bits or a lost top
    // bit would change it.
    readInto(own, Body().u16(1).u8(1).u8(0).str("阿岚").u16(0xFFFF).u64(0x8000000000000001ull).u32(999000).bytes);
    auto* line = rowAt<JN_WorldKingRecordData>(own.getRecords(), 0);
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(1, line->getAtkOrDef());
    EXPECT_EQ(0, line->getIsWin());
    EXPECT_EQ("阿岚", line->getEnemyName());
    EXPECT_EQ(-1, line->getNewRank());
    EXPECT_EQ(static_cast<int64_t>(0x8000000000000001ull), line->getReplayUID());
    EXPECT_EQ(999000, line->getTimestamp());

    JN_WorldKingRecord global;
    // A global line has one type byte and two names, attacker first, then the streak count before
    // the kill count. The values 5 and 9 differ so that swapped counts would show.
    readInto(global, Body().u16(1).u8(3).str("甲").str("乙").u16(5).u16(9).u64(42).u32(998000).bytes);
    auto* row = rowAt<JN_WorldKingRecord2Data>(global.getRecords(), 0);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(3, row->getType());
    EXPECT_EQ("甲", row->getAtkName());
    EXPECT_EQ("乙", row->getDefName());
    EXPECT_EQ(5, row->getMuiltKillCount());
    EXPECT_EQ(9, row->getKillCount());
    EXPECT_EQ(42, row->getReplayUID());
    EXPECT_EQ(998000, row->getTimestamp());
}

TEST_F(WorldKingRecords, BodiesCutAtEveryBoundaryKeepWhatIsMissing)
{
    Fighter own;
    own.name = "石岳";
    own.rank = 9;
    worldkingtest::Info full;
    full.ladder = {own};
    full.price = 8;
    const ByteVector info = worldkingtest::infoBody(full);
    // The loop includes the full size, so its last round is the only one with a whole body.
    for (size_t cut = 0; cut <= info.size(); ++cut) {
        JN_WorldKingInfo record;
        // A price set beforehand tells a field that was left alone from one that was read as 0.
        record.setPrice(-5);
        readInto(record, ByteVector(info.begin(), info.begin() + cut));
        EXPECT_EQ(cut == info.size() ? 8 : -5, record.getPrice()) << cut;
        // A cut may fall before, inside or after the only row, so just the upper bound holds for
        // every round.
        EXPECT_LE(record.getFighters()->count(), 1u) << cut;
    }
    const ByteVector sign = worldkingtest::signInfoBody(6, 30, 1, 5000);
    for (size_t cut = 0; cut <= sign.size(); ++cut) {
        JN_WorldKingSignInfo record;
        readInto(record, ByteVector(sign.begin(), sign.begin() + cut));
        // The time ends the body. Cuts inside its four bytes must leave 0 too, so a partly present
        // number is not taken over.
        EXPECT_EQ(cut == sign.size() ? 5000 : 0, record.getSignEndTimestamp()) << cut;
    }
    // Two stakes are announced and the second ends the body, so slot 1 is filled only when nothing
    // is cut.
    const ByteVector guess = Body().u32(1).u8(1).u32(2).u32(3).u16(2).u32(4).u32(5).bytes;
    for (size_t cut = 0; cut <= guess.size(); ++cut) {
        JN_WorldKingGuessInfo record;
        readInto(record, ByteVector(guess.begin(), guess.begin() + cut));
        EXPECT_EQ(cut == guess.size() ? 5 : 0, record.m_nStakes[1]) << cut;
    }
}

TEST_F(WorldKingRecords, LongAndBrokenNamesAreKeptAsBytes)
{
    // The second name is not valid UTF-8 and gets its length of 3 explicitly. Both names must come
    // back byte for byte, neither shortened nor repaired, and the rank is compared too so that an
    // odd name cannot upset another field unnoticed.
    for (const std::string& name : {std::string(2000, 'x'), std::string("\xff\xfe\xc3", 3)}) {
        Fighter f;
        f.name = name;
        f.rank = 4;
        Body b;
        worldkingtest::fighter(b, f);
        JN_WorldKingFighter fighter;
        readInto(fighter, b.bytes);
        EXPECT_EQ(name, fighter.getRoleName());
        EXPECT_EQ(4, fighter.getRank());
    }
}

}  // namespace
