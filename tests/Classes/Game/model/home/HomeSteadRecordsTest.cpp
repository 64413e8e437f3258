// The Home Land's records: the machine rules against the server clock, the
// wire layouts of machine, information, stead and friend stead, the log's
// date mark, plain and rich texts, and the error texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Classes/Game/features/home/HomeLandKit.h"
#include "cocoa/CCArray.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadError.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "model/home/JN_HomeSteadLog.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "model/player/QD_RoleData.h"
#include "support/LogCapture.h"

namespace {

using hometest::Body;
using hometest::bufferOf;
using hometest::serverNow;

// Both helpers build a wire body with the kit, then fill the record through its own read, so a
// test that starts from them also depends on the byte layout being right. Neither result is
// released by the tests.
class HomeSteadRecords : public hometest::HomeLandTest {
protected:
    /// A machine read from its wire body.
    static JN_HomeSteadMachine* machineOf(const hometest::Machine& m)
    {
        Body b;
        hometest::machine(b, m);
        SerBuffer buffer = bufferOf(b.bytes);
        // new gives the record one reference and autorelease hands it to the pool. A test can use
        // the pointer freely within its body, but must retain it to be sure of it after the pool
        // lets go.
        auto* record = new JN_HomeSteadMachine();
        record->read(&buffer);
        record->autorelease();
        return record;
    }
    static JN_HomeSteadLog* logOf(const hometest::Log& l)
    {
        Body b;
        hometest::log(b, l);
        SerBuffer buffer = bufferOf(b.bytes);
        JN_HomeSteadLog* record = JN_HomeSteadLog::create();
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After a
        // failed read the log still comes back and the test goes on.
        EXPECT_TRUE(record->read(&buffer));
        return record;
    }
};

// The flags are not opposites of one another. A seed that has finished growing but has no harvest
// yet answers no to all five questions, and a growing machine exactly at its stop time is neither
// busy nor chargeable.
TEST_F(HomeSteadRecords, MachineStatesFollowTheServerClock)
{
    constexpr uint32_t kEnd = 2000;
    constexpr uint32_t kStop = 1500;
    struct Case {
        const char* name;
        int seed;
        uint32_t end;
        uint32_t harvest;
        uint32_t stop;
        unsigned int now;
        bool seeding, growing, busy, charge, mature;
    };
    // The columns are seed, end, harvest, stop and now, then the five expected answers. With end
    // 2000, a machine grows at 1999 and no longer at 2000. With stop 1500 it is busy at 1499,
    // neither at 1500, and chargeable at 1501, so both comparisons with the stop time are strict.
    // The row with stop 2147484649 and now 1000 expects neither busy nor chargeable, although the
    // stop time is larger as an unsigned number. A plain unsigned comparison in isBusy would fail
    // there.
    const Case cases[] = {
            {"empty", 0, 0, 0, 0, 1000, true, false, false, false, false},
            {"empty with a stale end", 0, kEnd, 0, 0, 1000, true, false, false, false, false},
            {"growing, end - 1", 7, kEnd, 0, 0, kEnd - 1, false, true, false, true, false},
            {"at the end", 7, kEnd, 0, 0, kEnd, false, false, false, false, false},
            {"end + 1 is finished", 7, kEnd, 0, 0, kEnd + 1, false, false, false, false, false},
            {"charged: stop - 1 is busy", 7, kEnd, 0, kStop, kStop - 1, false, true, true, false, false},
            {"charged: at the stop time", 7, kEnd, 0, kStop, kStop, false, true, false, false, false},
            {"charged: stop + 1 is chargeable", 7, kEnd, 0, kStop, kStop + 1, false, true, false, true, false},
            {"stop 2^31 + 1 ahead is not busy", 7, 0xFFFFFFFFu, 0, 1000u + 0x80000001u, 1000, false, true, false,
             false, false},
            {"seed, end 100, now 200 is finished", 7, 100, 5, 0, 200, false, false, false, false, false},
            {"mature", 7, 0, 50, 0, 200, false, false, false, false, true},
            {"end 0 without harvest is not mature", 7, 0, 0, 0, 200, false, false, false, false, false},
            {"harvest without seed is empty", 0, 0, 50, 0, 200, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The clock is set before the machine is read, so neither the reading nor the questions
        // below can see the time of the previous case.
        serverNow() = c.now;
        // The values go in wire order: number, seed, end, harvest, added energy, stop time,
        // product times. The number, energy and product times stay fixed because the table varies
        // only what the rules are tested on.
        JN_HomeSteadMachine* m = machineOf({1, c.seed, c.end, c.harvest, 0, c.stop, 0});
        EXPECT_EQ(c.seeding, m->canSeeding()) << c.name;
        EXPECT_EQ(c.growing, m->isGrowning()) << c.name;
        EXPECT_EQ(c.busy, m->isBusy()) << c.name;
        EXPECT_EQ(c.charge, m->canAddEnergy()) << c.name;
        EXPECT_EQ(c.mature, m->isMature()) << c.name;
    }
}

// Maturity follows from the record alone: a seed, an end of 0 and a harvest above 0. The first
// half therefore moves the clock between its extremes and expects the same answer.
TEST_F(HomeSteadRecords, MatureReadsNoClockAndResetKeepsOnlyTheNumber)
{
    JN_HomeSteadMachine* m = machineOf({4, 30001, 0, 120, 15, 900, 3});
    for (unsigned int now : {0u, 500u, 0xFFFFFFFFu}) {
        serverNow() = now;
        EXPECT_TRUE(m->isMature()) << now;
    }
    m->reset();
    // The number is what queryHomeSteadMachineByNumber looks for, so a reset that cleared it would
    // make the machine impossible to find in its stead.
    EXPECT_EQ(4, m->getNumber());
    EXPECT_EQ(0, m->getSeedItemID());
    EXPECT_EQ(0u, m->getEndSecond());
    EXPECT_EQ(0u, m->getHarvest());
    EXPECT_EQ(0u, m->getAddEnergy());
    EXPECT_EQ(0u, m->getAddEnergyStopTime());
    EXPECT_EQ(0, m->getProductTimes());
    // The clock still stands at 0xFFFFFFFF from the loop. Seeding is possible because the seed is
    // 0 again, whatever the time.
    EXPECT_TRUE(m->canSeeding());

    JN_HomeSteadMachine copy(9);
    // Assignment, unlike reset, replaces the number too: 9 becomes 2. The seven source values all
    // differ, so two fields swapped in the copy would show.
    copy = *machineOf({2, 30002, 77, 8, 9, 10, 11});
    EXPECT_EQ(2, copy.getNumber());
    EXPECT_EQ(30002, copy.getSeedItemID());
    EXPECT_EQ(77u, copy.getEndSecond());
    EXPECT_EQ(8u, copy.getHarvest());
    EXPECT_EQ(9u, copy.getAddEnergy());
    EXPECT_EQ(10u, copy.getAddEnergyStopTime());
    EXPECT_EQ(11, copy.getProductTimes());
}

TEST_F(HomeSteadRecords, MatingNeedsTheClockPastTheCoolSecond)
{
    auto* info = new JN_HomeSteadInformation();
    info->setMatingCoolSecond(500);
    // The comparison is strict: with the cool second at 500, mating is still refused at 500 and
    // allowed from 501.
    const std::pair<unsigned int, bool> cases[] = {{499, false}, {500, false}, {501, true}};
    for (const auto& [now, can] : cases) {
        serverNow() = now;
        EXPECT_EQ(can, info->getCanMating()) << now;
    }
    info->release();
}

TEST_F(HomeSteadRecords, MachineAndInformationReadTheirWireLayouts)
{
    // The values are picked to expose a wrong width, sign or byte order. 0xBEEF is above 32767 and
    // would turn negative in a signed 16-bit read, 0x01020304 has four different bytes, 0xF0000001
    // has its top bit set, and 250 does not fit a signed byte.
    JN_HomeSteadMachine* m = machineOf({5, 0xBEEF, 0x01020304, 0x0A0B0C0D, 33, 0xF0000001u, 250});
    EXPECT_EQ(5, m->getNumber());
    EXPECT_EQ(0xBEEF, m->getSeedItemID());
    EXPECT_EQ(0x01020304u, m->getEndSecond());
    EXPECT_EQ(0x0A0B0C0Du, m->getHarvest());
    EXPECT_EQ(33u, m->getAddEnergy());
    EXPECT_EQ(0xF0000001u, m->getAddEnergyStopTime());
    EXPECT_EQ(250, m->getProductTimes());

    // update reads the body without the number.
    SerBuffer update = bufferOf(Body().u16(30001).u32(9).u32(8).u32(7).u32(6).u8(5).bytes);
    // The body is 19 bytes: a two-byte seed, four four-byte values and one byte of product times.
    // The number must stay 5 from the earlier read. If update expected a number first, it would
    // take a byte of the seed for it and shift everything after.
    EXPECT_TRUE(m->update(&update));
    EXPECT_EQ(5, m->getNumber());
    EXPECT_EQ(30001, m->getSeedItemID());
    EXPECT_EQ(6u, m->getAddEnergyStopTime());
    EXPECT_EQ(5, m->getProductTimes());

    Body b;
    // The order is role name, energy times, mating times, cool second, mating bonus, monster type,
    // monster uid, quality, level and last refresh. The checks below follow the same order.
    hometest::information(b, {"Lumo", 3, 4, 0x11223344u, 12, 0x1234, 0x0102030405060708ull, 13, 40, 0x55667788u});
    SerBuffer buffer = bufferOf(b.bytes);
    auto* info = new JN_HomeSteadInformation();
    EXPECT_TRUE(info->read(&buffer));
    EXPECT_EQ("Lumo", info->getRoleName());
    EXPECT_EQ(3, info->getEnergyTimes());
    EXPECT_EQ(4, info->getMatingTimes());
    EXPECT_EQ(0x11223344u, info->getMatingCoolSecond());
    EXPECT_EQ(12, info->getMatingAdd());
    EXPECT_EQ(0x1234, info->getMonsterTypeId());
    EXPECT_EQ(0x0102030405060708ull, info->getMonsterUID());
    EXPECT_EQ(13, info->getMonsterQuality());
    EXPECT_EQ(40, info->getMosterLevel());
    EXPECT_EQ(0x55667788u, info->getLastTimeRefreshMating());
    // The read must use up its bytes exactly. In a stead's body the machine count follows the
    // information directly, so one byte too many or too few would spoil every machine after it.
    EXPECT_EQ(0u, buffer.remaining());
    // A null buffer is the case in which read reports false. A buffer that is merely too short
    // still gives true, as the cut tests below show.
    EXPECT_FALSE(info->read(nullptr));
    info->release();
}

TEST_F(HomeSteadRecords, ReadingAgainKeepsTheInformationAndReplacesEveryMachine)
{
    auto* stead = new JN_HomeSteadData();
    // The address is taken before any read, so the later comparison proves that reading fills the
    // existing information object instead of making a new one.
    JN_HomeSteadInformation* info = stead->m_pInformation;
    Body first;
    // Number 3 is left out on purpose. The highest number is then 4 while the count is 3, which
    // tells getMaxMunberUnlocked apart from a plain count, and the lookup of 3 has to give null.
    hometest::stead(first, {"Owner"}, {{1, 30001, 50}, {2}, {4}});
    SerBuffer one = bufferOf(first.bytes);
    ASSERT_TRUE(stead->read(&one));
    ASSERT_EQ(3u, stead->m_pMachines->count());
    JN_HomeSteadMachine* oldFirst = stead->queryHomeSteadMachineByNumber(1);
    EXPECT_EQ(4, stead->getMaxMunberUnlocked());
    EXPECT_EQ(nullptr, stead->queryHomeSteadMachineByNumber(3));
    EXPECT_EQ(30001, oldFirst->getSeedItemID());

    Body second;
    hometest::stead(second, {"Renamed"}, {{1, 0}, {2, 30002}});
    SerBuffer two = bufferOf(second.bytes);
    // The second read drops the old machines from the array. Without this reference the checks on
    // oldFirst would touch a destroyed object, and a new machine could even be given the same
    // address.
    oldFirst->retain();
    ASSERT_TRUE(stead->read(&two));
    EXPECT_EQ(info, stead->m_pInformation);
    EXPECT_EQ("Renamed", info->getRoleName());
    ASSERT_EQ(2u, stead->m_pMachines->count());
    EXPECT_NE(oldFirst, stead->queryHomeSteadMachineByNumber(1));
    // The old object keeps its seed of 30001 while the new number 1 has 0, so the read built a new
    // machine and did not write into the old one.
    EXPECT_EQ(30001, oldFirst->getSeedItemID());
    EXPECT_EQ(0, stead->queryHomeSteadMachineByNumber(1)->getSeedItemID());
    EXPECT_EQ(2, stead->getMaxMunberUnlocked());
    oldFirst->release();

    // The capture is created after the two reads with machines, so the message expected below
    // belongs to the stead with an empty machine list.
    testsupport::LogCapture capture;
    Body empty;
    hometest::stead(empty, {"Owner"}, {});
    SerBuffer none = bufferOf(empty.bytes);
    ASSERT_TRUE(stead->read(&none));
    EXPECT_EQ(0u, stead->m_pMachines->count());
    EXPECT_EQ(0, stead->getMaxMunberUnlocked());
    EXPECT_TRUE(capture.contains("debug here"));
    stead->release();
}

TEST_F(HomeSteadRecords, OwnAndFriendSteadsAnswerWhoseTheyAre)
{
    // The player's uid is set before the stead is built, so the check holds whether the stead
    // takes the uid when it is made or when it is asked.
    QD_RoleData::getInstance()->setUID(4242);
    auto* own = new JN_HomeSteadData();
    EXPECT_TRUE(own->isOwenData());
    EXPECT_EQ(4242u, own->getRoleID());

    auto* other = new JN_HomeSteadFriendData();
    EXPECT_EQ(0u, other->getRoleID());
    Body b;
    // A friend's body is an ordinary stead body with the four-byte role id in front. Before the
    // read the id is 0, and it comes from these bytes, not from the player's own data.
    b.u32(7001);
    hometest::stead(b, {"Pal"}, {{3, 30101, 9}});
    SerBuffer buffer = bufferOf(b.bytes);
    ASSERT_TRUE(other->read(&buffer));
    EXPECT_FALSE(other->isOwenData());
    EXPECT_EQ(7001u, other->getRoleID());
    EXPECT_EQ("Pal", other->m_pInformation->getRoleName());
    ASSERT_NE(nullptr, other->queryHomeSteadMachineByNumber(3));
    EXPECT_EQ(30101, other->queryHomeSteadMachineByNumber(3)->getSeedItemID());

    // hasMonster: the uid first, then the type id.
    struct Case {
        uint64_t uid;
        int type;
        bool has;
    };
    // One value other than zero is enough: uid 9 with type 0 has a monster, and so has uid 0 with
    // type 1001. With both at 0 there is none.
    for (const Case& c : {Case{0, 0, false}, Case{9, 0, true}, Case{0, 1001, true}}) {
        Body s;
        hometest::Information info;
        info.monsterUid = c.uid;
        info.monsterType = c.type;
        hometest::stead(s, info, {{1}});
        SerBuffer sb = bufferOf(s.bytes);
        // The same stead is read three times, so the answer has to come from the newest body and
        // not from an earlier one.
        own->read(&sb);
        EXPECT_EQ(c.has, own->hasMonster()) << c.uid << " " << c.type;
    }
    own->release();
    other->release();
}

// Reading is tolerant here: a body that ends early still gives true, fields without bytes keep
// what they had, and a machine list stops where its bytes stop.
TEST_F(HomeSteadRecords, ShortBodiesKeepEarlierValuesAndBuildNoMachinesFromMissingBytes)
{
    Body full;
    hometest::stead(full, {"Owner", 1, 2, 3, 4, 5, 6, 7, 8, 9}, {{1, 30001, 10, 11, 12, 13, 14}, {2, 30002, 20}});
    // Cut at every byte: never a machine from missing bytes, never a crash.
    Body withId;
    withId.u32(7001);
    withId.bytes.insert(withId.bytes.end(), full.bytes.begin(), full.bytes.end());
    // The loop runs over the friend body, which is four bytes longer than the own one, and
    // includes both the empty and the complete body.
    for (size_t cut = 0; cut <= withId.bytes.size(); ++cut) {
        auto* own = new JN_HomeSteadData();
        // The own body is shorter by the role id, so std::min holds the end iterator inside it. In
        // the last four rounds it is simply read whole.
        SerBuffer buffer = bufferOf(testsupport::ByteVector(full.bytes.begin(), full.bytes.begin() + std::min(cut, full.bytes.size())));
        EXPECT_TRUE(own->read(&buffer)) << cut;
        EXPECT_LE(own->m_pMachines->count(), 2u) << cut;
        own->release();
        auto* other = new JN_HomeSteadFriendData();
        SerBuffer friendBuffer = bufferOf(testsupport::ByteVector(withId.bytes.begin(), withId.bytes.begin() + cut));
        EXPECT_TRUE(other->read(&friendBuffer)) << cut;
        EXPECT_LE(other->m_pMachines->count(), 2u) << cut;
        // With fewer than four bytes the id is incomplete and the test claims nothing about it.
        // From four bytes on it must be right, even if nothing follows.
        if (cut >= 4) {
            EXPECT_EQ(7001u, other->getRoleID()) << cut;
        }
        other->release();
    }

    // A count of 65535 over two machines builds two.
    Body big;
    // The count field claims 65535 machines but bytes for two follow. The loop that builds them
    // has to end with the buffer, or 65533 empty machines would be added.
    hometest::information(big, {"Owner"}).u16(65535);
    hometest::machine(big, {1});
    hometest::machine(big, {2});
    auto* stead = new JN_HomeSteadData();
    SerBuffer buffer = bufferOf(big.bytes);
    ASSERT_TRUE(stead->read(&buffer));
    EXPECT_EQ(2u, stead->m_pMachines->count());
    stead->release();

    // A machine cut after its seed keeps the rest.
    JN_HomeSteadMachine* m = machineOf({3, 30001, 500, 60, 7, 8, 9});
    // Three bytes are sent, the number and the seed. Both are overwritten, while the end of 500
    // and the product times of 9 remain from the first read.
    SerBuffer cut = bufferOf(Body().u8(4).u16(30002).bytes);
    EXPECT_TRUE(m->read(&cut));
    EXPECT_EQ(4, m->getNumber());
    EXPECT_EQ(30002, m->getSeedItemID());
    EXPECT_EQ(500u, m->getEndSecond());
    EXPECT_EQ(9, m->getProductTimes());
}

TEST_F(HomeSteadRecords, ChargeLogReadsAsTheLocalDateAndTheChargeTexts)
{
    // The mark is written in local time, so the test fixes the zone. 1700000000 is 22:13:20 UTC on
    // 14 November 2023, and eight hours more give 06:13:20 on the 15th.
    hometest::ScopedZone zone("Asia/Shanghai");
    // The fields are role name, type, machine number, pet name, added product and time. Type 1 is
    // the charge text, which uses the machine number and leaves the pet name empty.
    JN_HomeSteadLog* log = logOf({"A", 1, 3, "", 5, 1700000000u});
    EXPECT_EQ("A", log->getRoleName());
    EXPECT_EQ(1, log->getType());
    EXPECT_EQ(3, log->getMachineNumber());
    EXPECT_EQ(5, log->getAddProduct());
    EXPECT_EQ(1700000000u, log->getTrigerTime());
    EXPECT_EQ("2023年11月15日 06:13:20", log->getMark());
    EXPECT_EQ("2023年11月15日 06:13:20\t A 为您的3号机进行充能,3号机的产能增加了5%", log->getLogString());
    EXPECT_EQ("您", log->getTarget());
    // The rich text has the same facts as the plain one but breaks the line with /n where the
    // plain text has a tab, and opens a new tag for each change of style.
    EXPECT_EQ("<prop ff00fa7c-26>2023年11月15日 06:13:20/n<prop ffffffff-24>A <prop ff00fdff-24>为<prop ffffffff-24> 您 "
              "<prop ff00fdff-24>的<prop ffffe100-24> 3 <prop ff00fdff-24>号机器 进行充能，<prop ffffffff-24> 您 "
              "<prop ff00fdff-24>的产量增加<prop ffffe100-24> 5%<prop ffff33ff-24>。<prop ffff33ff-24>",
              log->getRichText());

    // The target stands in two places in the text, after 为 and after the comma, and both must
    // follow the setter. The text is therefore made from the current target, not fixed when the
    // log is read.
    log->setTarget("Pal");
    EXPECT_NE(std::string::npos, log->getRichText().find("为<prop ffffffff-24> Pal <prop"));
    EXPECT_NE(std::string::npos, log->getRichText().find("，<prop ffffffff-24> Pal <prop"));
}

TEST_F(HomeSteadRecords, FusionLogNamesThePetAndOtherTypesHaveNoText)
{
    hometest::ScopedZone zone("UTC");
    // Type 2 names the pet and has no use for the machine number, which is 0 here. Time 0 also
    // shows the format of the mark: month and day without leading zeros, hours, minutes and
    // seconds with two digits.
    JN_HomeSteadLog* fusion = logOf({"Bo", 2, 0, "Glimmer", 8, 0});
    EXPECT_EQ("1970年1月1日 00:00:00", fusion->getMark());
    EXPECT_EQ("1970年1月1日 00:00:00\t Bo 为您的Glimmer进行基因融合,您今天炼金工厂的总产量增加8%", fusion->getLogString());
    EXPECT_EQ("<prop ff00fa7c-26>1970年1月1日 00:00:00/n<prop ffffffff-24>Bo <prop ff00fdff-24>为<prop ffffffff-24> 您 "
              "<prop ff00fdff-24>的<prop ffffe100-24> Glimmer <prop ff00fdff-24>进行基因融合，<prop ffffffff-24> 您 "
              "<prop ff00fdff-24>的炼金工厂总产量增加<prop ffffe100-24> 8%<prop ffff33ff-24>。<prop ffff33ff-24>",
              fusion->getRichText());

    // Types on both sides of 1 and 2, and the largest byte, give empty texts but still a mark. The
    // time 4294967295 lands in 2106, which shows it is handled as unsigned; as a signed 32-bit
    // value it would be -1 and fall in 1969.
    for (int type : {0, 3, 255}) {
        JN_HomeSteadLog* other = logOf({"Bo", type, 1, "Glimmer", 8, 4294967295u});
        EXPECT_EQ("", other->getLogString()) << type;
        EXPECT_EQ("", other->getRichText()) << type;
        EXPECT_EQ("2106年2月7日 06:28:15", other->getMark()) << type;
    }
}

// The rich text replaces the characters that could act as markup by their full-width forms, in the
// role name and in the pet name. The reader then sees nearly the same name, and the tags stay
// those of the log itself.
TEST_F(HomeSteadRecords, NamesCannotOpenATagAndAreNeverCut)
{
    hometest::ScopedZone zone("America/New_York");
    const std::string sneaky = "<prop ff000000-99>X";
    JN_HomeSteadLog* log = logOf({sneaky, 2, 0, "<b", 5, 1700000000u});
    const std::string rich = log->getRichText();
    EXPECT_EQ(std::string::npos, rich.find("<prop ff000000-99>"));
    // The three bytes are the full-width less-than sign, U+FF1C. The rest of the name must follow
    // it unchanged.
    EXPECT_NE(std::string::npos, rich.find("\xEF\xBC\x9Cprop ff000000-99>X"));
    // The literal is split because a hex escape takes every hex digit after it, and the b would
    // otherwise become part of \x9C.
    EXPECT_NE(std::string::npos, rich.find("\xEF\xBC\x9C" "b"));
    // Nor can a name break the line.
    JN_HomeSteadLog* twoLines = logOf({"A/nB", 1, 1, "", 5, 1700000000u});
    EXPECT_EQ(std::string::npos, twoLines->getRichText().find("A/nB"));
    EXPECT_NE(std::string::npos, twoLines->getRichText().find("A\xEF\xBC\x8FnB"));
    // One break is the log's own, between the mark and the text. The search goes on two characters
    // after each hit so that no pair is counted twice.
    EXPECT_EQ(1u, [&] {
        const std::string rich = twoLines->getRichText();
        size_t breaks = 0;
        for (size_t at = rich.find("/n"); at != std::string::npos; at = rich.find("/n", at + 2)) ++breaks;
        return breaks;
    }());
    // The plain text is not markup: the name stands as sent.
    EXPECT_NE(std::string::npos, log->getLogString().find(sneaky));
    // New York: standard time in November (UTC-5), daylight saving in July (UTC-4).
    EXPECT_EQ("2023年11月14日 17:13:20", log->getMark());
    // 1690000000 is 04:26:40 UTC, and four hours less give 00:26:40. The offset must be the one
    // valid at the log's own time, since the November log above is five hours behind in the same
    // zone.
    EXPECT_EQ("2023年7月22日 00:26:40", logOf({"S", 1, 1, "", 1, 1690000000u})->getMark());

    // At 2000 characters the name would overrun or be cut by a formatting buffer of ordinary fixed
    // size. The searches include the words after the name, so its end must be there too.
    const std::string longName(2000, 'n');
    JN_HomeSteadLog* big = logOf({longName, 1, 6, "", 100, 1700000000u});
    EXPECT_EQ(longName, big->getRoleName());
    EXPECT_NE(std::string::npos, big->getLogString().find(longName + " 为您的6号机"));
    EXPECT_NE(std::string::npos, big->getRichText().find(longName + " <prop ff00fdff-24>为"));
    EXPECT_GT(big->getRichText().size(), 2000u);

    // Invalid UTF-8 goes through as bytes; nothing is read past the name.
    const std::string broken = "\xC3\x28\xFF";
    // 0xC3 announces a second byte that 0x28 cannot be, and 0xFF does not occur in UTF-8 at all.
    // The machine number after the name still reads as 1, so the name's length is counted in bytes
    // and not in characters.
    JN_HomeSteadLog* odd = logOf({broken, 1, 1, "", 1, 1700000000u});
    EXPECT_EQ(broken, odd->getRoleName());
    EXPECT_EQ(1, odd->getMachineNumber());
}

TEST_F(HomeSteadRecords, LogsCutAtEveryFieldKeepTheirEarlierValues)
{
    Body full;
    hometest::log(full, {"Ann", 1, 2, "Pet", 3, 1700000000u});
    for (size_t cut = 0; cut <= full.bytes.size(); ++cut) {
        JN_HomeSteadLog* log = JN_HomeSteadLog::create();
        SerBuffer buffer = bufferOf(testsupport::ByteVector(full.bytes.begin(), full.bytes.begin() + cut));
        EXPECT_TRUE(log->read(&buffer)) << cut;
        // The name is either complete or still empty. A cut inside it must not leave "A" or "An"
        // behind.
        EXPECT_TRUE(log->getRoleName().empty() || log->getRoleName() == "Ann") << cut;
    }
    EXPECT_FALSE(JN_HomeSteadLog::create()->read(nullptr));
}

TEST_F(HomeSteadRecords, ErrorTextsTakeTheCodeModuloTheTable)
{
    // The table has 28 entries, so 28 and 29 give the texts of 0 and 1, 30 gives that of 2, and
    // 255 gives entry 3, because 9 times 28 is 252.
    const std::pair<int, const char*> cases[] = {
            {0, ""},
            {1, ""},
            {2, "炼金工厂没有开启"},
            {6, "该机器前面还有未开始的机器，不能开启"},
            {8, "钻石不足"},
            {27, "机器还没有收成、不能播种"},
            {28, ""},
            {29, ""},
            {30, "炼金工厂没有开启"},
            {255, "只能请求好友炼金工厂"},
    };
    for (const auto& [code, text] : cases) EXPECT_STREQ(text, getHomeSteadError(code)) << code;
    EXPECT_EQ(getHomeSteadError(13), getHomeSteadError(13));
    // EXPECT_EQ compares the addresses here, not the letters: both codes must lead to the same
    // stored text, which callers do not own.
    EXPECT_EQ(getHomeSteadError(2), getHomeSteadError(30));
    // A negative code wraps to the end of the table, so -1 gives entry 27. A bare C++ remainder
    // would be -1 and point before the table, and a conversion to unsigned 32 bits would give
    // entry 3.
    EXPECT_STREQ("机器还没有收成、不能播种", getHomeSteadError(-1));
}

}  // namespace
