// The perfect race's records: their wire layouts, a match split into its
// fights and scored, the step texts, and records cut at every field.

#include "features/race/JN_PerfectRaceProtocol.h"

#include <gtest/gtest.h>

#include "RaceKit.h"
#include "cocoa/CCArray.h"

namespace {

using racetest::Body;
using racetest::ByteVector;
using racetest::bufferOf;

// The bytes are returned by value, so they outlive the local body they were written into.
ByteVector matchBytes(const racetest::Match& m)
{
    Body b;
    return racetest::match(b, m).bytes;
}

TEST(PerfectRaceRecords, APositionAndAFighterReadInWireOrder)
{
    // The values differ from field to field, so two fields read in the wrong order show up. The
    // head, 20000005, needs more than 16 bits, so a narrower read fails too.
    racetest::Pos p{77, "青岚", 0, 3, 20000005, 9};
    Body b;
    SerBuffer buf = bufferOf(racetest::pos(b, p).bytes);
    auto* pos = new JN_RacePos();
    EXPECT_TRUE(pos->read(&buf));
    EXPECT_EQ(77u, pos->getRoleId());
    EXPECT_EQ("青岚", pos->getRoleName());
    EXPECT_EQ(0, pos->getIsMale());
    EXPECT_EQ(3, pos->getTitle());
    EXPECT_EQ(20000005u, pos->getHead());
    EXPECT_EQ(9, pos->getPos());
    // Nothing may be left over: a field read too narrow, or not at all, would leave bytes here
    // even if the getters looked right.
    EXPECT_EQ(0u, buf.remaining());
    // The test owns a record it made with new, so each one ends with a release.
    pos->release();

    // The fight power, 123456789012, is above the 32-bit limit of 4294967295, so it comes back
    // whole only if all eight bytes are read and kept.
    SerBuffer fbuf = bufferOf(Body().u32(5).str("墨川").u64(123456789012ull).u16(45).u8(1).u8(2).u32(3).bytes);
    auto* fighter = new JN_RaceFighter();
    EXPECT_TRUE(fighter->read(&fbuf));
    EXPECT_EQ(5u, fighter->getRoleId());
    EXPECT_EQ("墨川", fighter->getRoleName());
    EXPECT_EQ(123456789012ull, fighter->getFightPower());
    EXPECT_EQ(45, fighter->getRoleLevel());
    EXPECT_EQ(1, fighter->getIsMale());
    EXPECT_EQ(2, fighter->getTitle());
    EXPECT_EQ(3u, fighter->getHead());
    fighter->release();
}

TEST(PerfectRaceRecords, AMatchReadsInWireOrderAndSplitsIntoItsFights)
{
    racetest::Match m;
    m.step = 4;
    m.group = 6;
    m.atkHead = 31;
    m.defHead = 32;
    SerBuffer buf = bufferOf(matchBytes(m));
    auto* record = new JN_RaceRecord();
    ASSERT_TRUE(record->read(&buf));
    EXPECT_EQ(0u, buf.remaining());
    EXPECT_EQ("P", record->getAtkName());
    EXPECT_EQ("Q", record->getDefName());
    EXPECT_EQ((std::vector<uint64_t>{11, 12, 13}), record->getReplayIds());
    EXPECT_EQ(201u, record->getAtkRoleId());
    EXPECT_EQ(202u, record->getDefRoleId());
    EXPECT_EQ(5000u, record->getAtkFightPower());
    EXPECT_EQ(4000u, record->getDefFightPower());
    EXPECT_EQ(4, record->getStep());
    EXPECT_EQ(6, record->getGroupId());
    EXPECT_EQ(1, record->getAtkIsMale());
    EXPECT_EQ(0, record->getDefIsMale());
    EXPECT_EQ(1, record->getAtkTitle());
    EXPECT_EQ(2, record->getDefTitle());
    EXPECT_EQ(31u, record->getAtkHead());
    EXPECT_EQ(32u, record->getDefHead());
    EXPECT_EQ((std::vector<bool>{true, true, false}), record->getWinFlags());

    // P attacks and wins; Q attacks and wins; P attacks and Q wins.
    engine::CCArray* rounds = engine::CCArray::create();
    // The rounds are added to the caller's array, which is passed by the address of its pointer.
    EXPECT_TRUE(record->resolvRaceRecord(&rounds));
    ASSERT_EQ(3u, rounds->count());
    struct Expected {
        const char* atk;
        const char* def;
        uint32_t atkId;
        uint32_t atkHead;
        bool atkWon;
        uint64_t uid;
        int atkScore;
        int defScore;
    };
    // Names, ids and scores are given from the side of that fight's attacker, and the sides swap
    // each fight. The scores are running totals that include the fight itself. After fight 1 both
    // have one win; in fight 2 P attacks and loses, so the attacker's score stays 1 and Q's goes
    // to 2.
    const Expected expected[3] = {
            {"P", "Q", 201, 31, true, 11, 1, 0},
            {"Q", "P", 202, 32, true, 12, 1, 1},
            {"P", "Q", 201, 31, false, 13, 1, 2},
    };
    for (unsigned int i = 0; i < 3; ++i) {
        // The cast is unchecked and relies on the array holding nothing but round records; the
        // count asserted above keeps the index in range.
        auto* round = static_cast<JN_RaceRoundRecord*>(rounds->objectAtIndex(i));
        const Expected& e = expected[i];
        EXPECT_EQ(e.atk, round->getAtkName()) << i;
        EXPECT_EQ(e.def, round->getDefName()) << i;
        EXPECT_EQ(e.atkId, round->getAtkRoleId()) << i;
        EXPECT_EQ(e.atkHead, round->getAtkHead()) << i;
        EXPECT_EQ(e.atkWon, round->getIsAtkWin()) << i;
        EXPECT_EQ(e.uid, round->getRecordUID()) << i;
        EXPECT_EQ(e.atkScore, round->getAtkScore()) << i;
        EXPECT_EQ(e.defScore, round->getDefScore()) << i;
        EXPECT_EQ(4, round->getStep());
        EXPECT_EQ(6, round->getGroupId());
    }

    int more = 0, fewer = 0;
    std::string winner, loser, first, second;
    // The result is ordered by wins, not by side: Q won fights 1 and 2 and P only fight 0, so Q
    // comes first with 2 to 1 although P is the match's attacker.
    record->getResult(more, fewer, winner, loser);
    EXPECT_EQ(2, more);
    EXPECT_EQ(1, fewer);
    EXPECT_EQ("Q", winner);
    EXPECT_EQ("P", loser);
    record->getName(first, second);
    EXPECT_EQ("Q", first);
    EXPECT_EQ("P", second);
    record->getScore(more, fewer);
    EXPECT_EQ(2, more);
    EXPECT_EQ(1, fewer);
    record->release();
}

TEST(PerfectRaceRecords, AMatchWithoutFightsAddsNoRoundAndTiesTheTwoWays)
{
    auto* record = new JN_RaceRecord();
    record->setNames("P", "Q");
    engine::CCArray* rounds = engine::CCArray::create();
    EXPECT_FALSE(record->resolvRaceRecord(&rounds));
    EXPECT_EQ(0u, rounds->count());
    // Both null forms are covered: a valid address holding a null array, and no address at all.
    // Each gives false, and no array is made for the caller to own.
    engine::CCArray* none = nullptr;
    EXPECT_FALSE(record->resolvRaceRecord(&none));
    EXPECT_FALSE(record->resolvRaceRecord(nullptr));

    // Starting from -1 shows that the zeros below were written by the call and not left from
    // before.
    int a = -1, b = -1;
    std::string winner, loser, first, second;
    record->getResult(a, b, winner, loser);
    EXPECT_EQ(0, a);
    EXPECT_EQ(0, b);
    EXPECT_EQ("P", winner) << "a tie puts atk first in the result";
    EXPECT_EQ("Q", loser);
    // The two getters agree on the order when somebody leads, but not on a tie, so names from one
    // must not be paired with the order of the other.
    record->getName(first, second);
    EXPECT_EQ("Q", first) << "and def first in the names";
    EXPECT_EQ("P", second);
    record->release();
}

TEST(PerfectRaceRecords, AnAbsentWinFlagCountsAsALossOfThatFightsAttacker)
{
    // Two fights, one flag: fight 1 (Q attacking) has no flag, so P won it.
    auto* record = new JN_RaceRecord();
    record->setNames("P", "Q");
    record->setFights({1, 2}, {true});
    engine::CCArray* rounds = engine::CCArray::create();
    ASSERT_TRUE(record->resolvRaceRecord(&rounds));
    auto* second = static_cast<JN_RaceRoundRecord*>(rounds->objectAtIndex(1));
    EXPECT_FALSE(second->getIsAtkWin());
    // P won fight 0 as attacker and fight 1 as defender. Seen from Q, who attacks in fight 1, that
    // is 0 to 2.
    EXPECT_EQ(0, second->getAtkScore()) << "Q";
    EXPECT_EQ(2, second->getDefScore()) << "P";
    int more = 0, fewer = 0;
    record->getScore(more, fewer);
    EXPECT_EQ(2, more);
    EXPECT_EQ(0, fewer);
    // More flags than fights: the extra flags count for nothing.
    record->setFights({1}, {false, true, true});
    // The new fights replace the earlier two. P attacks and loses the only one, giving Q 1 to 0;
    // had the two extra flags counted, the score would be 2 to 1.
    record->getScore(more, fewer);
    EXPECT_EQ(1, more);
    EXPECT_EQ(0, fewer);
    record->release();
}

TEST(PerfectRaceRecords, StepTextsAndLiveRounds)
{
    // The samples take both ends of the preliminaries, steps 2 and 17, and values just outside the
    // known steps: -1 and 24. 255 is the largest value a one-byte step can hold.
    const struct {
        int step;
        const char* text;
    } texts[] = {{0, "下次报名倒计时:"}, {1, "火热报名中..."},     {2, "等待预选赛第一场:"}, {17, "预选赛第八场直播中:"},
                 {18, "四强赛准备:"},   {23, "决赛场直播中:"},     {24, "未知状态"},          {-1, "未知状态"},
                 {255, "未知状态"}};
    for (const auto& t : texts) EXPECT_EQ(t.text, getStatusString(t.step)) << t.step;
    // Only the live steps 19, 21 and 23 name a round. The steps between them give an empty text,
    // even 18, which has a status text of its own.
    for (int step = -1; step <= 25; ++step) {
        const char* expected = step == 19 ? "四强赛" : step == 21 ? "半决赛" : step == 23 ? "决赛" : "";
        EXPECT_EQ(expected, getMatchRound(step)) << step;
    }
}

TEST(PerfectRaceRecords, RecordsCutAtEveryFieldAreNotWholeAndReadNoMissingBytes)
{
    const ByteVector whole = matchBytes(racetest::Match());
    // Every proper prefix is tried, from the empty buffer to one byte short of the whole, so cuts
    // inside a field are covered as well as those between fields.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SerBuffer buf = bufferOf(ByteVector(whole.begin(), whole.begin() + cut));
        auto* record = new JN_RaceRecord();
        EXPECT_FALSE(record->read(&buf)) << cut;
        // A failed read may stop early, but its position must never pass the bytes that were
        // there.
        EXPECT_LE(buf.m_nReadPos, cut);
        record->release();
    }
    Body p;
    const ByteVector pos = racetest::pos(p, racetest::Pos()).bytes;
    for (size_t cut = 0; cut < pos.size(); ++cut) {
        SerBuffer buf = bufferOf(ByteVector(pos.begin(), pos.begin() + cut));
        auto* record = new JN_RacePos();
        EXPECT_FALSE(record->read(&buf)) << cut;
        record->release();
    }
    // Counts of 65535 over short bodies take no list.
    SerBuffer ids = bufferOf(Body().str("P").str("Q").u16(65535).u64(1).bytes);
    auto* record = new JN_RaceRecord();
    // The count promises 65535 ids of eight bytes, 524280 bytes in all, but only eight follow. The
    // read has to give up at the count, before taking even the one id that would fit.
    EXPECT_FALSE(record->read(&ids));
    EXPECT_TRUE(record->getReplayIds().empty());
    EXPECT_EQ(0u, record->getAtkRoleId()) << "nothing is read from the list's bytes";
    racetest::Match m;
    ByteVector flags = matchBytes(m);
    // The flags end the record, so this drops the three one-byte flags and their two-byte count.
    // The new count is 0xFFFF, the same in either byte order, with a single flag behind it.
    flags.resize(flags.size() - 3 - 2);
    flags.push_back(0xFF);
    flags.push_back(0xFF);
    flags.push_back(1);
    SerBuffer shortFlags = bufferOf(flags);
    EXPECT_FALSE(record->read(&shortFlags));
    EXPECT_TRUE(record->getWinFlags().empty());
    // A failed read does not undo what it has already stored, so a caller must go by the returned
    // value and not by whether the fields look filled.
    EXPECT_EQ(201u, record->getAtkRoleId()) << "the fields before the flags are read";
    EXPECT_FALSE(record->read(nullptr));
    record->release();
}

}  // namespace
