/*
 * Feeds hand-built server replies to the raid event manager and checks what each one stores in the
 * tower raid, the endless dungeon and the lab raid. Most tests pass a body straight to the manager
 * with deliver(); two use a connected socket and a frame pump, so that sending and dispatching are
 * exercised too. Both raids share one message layout at the id bases 11200 and 12400, so several
 * tests run the same steps for each base. dump() turns a record into text, and comparing two such
 * texts shows whether a message touched it. The last three tests read the dungeon and reward
 * tables.
 */
#include "model/raid/QD_EventManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "BossEventsFixture.h"
#include "Common/SocketClient.h"
#include "model/campaign/QD_DungeonData.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"

namespace {

using bosstest::Bytes;
using bosstest::deliver;
using bosstest::text;

// Adds text snapshots of the three records to the shared fixture, and fillEverything(), which
// gives them values that a wrongly applied or half-read reply would visibly change.
class BossEventManager : public bosstest::BossEventsTest {
protected:
    /// Every field of a raid record, its ranking and its last report.
    static std::string dump(QD_EventData* r)
    {
        // The int() casts keep byte-sized values from being streamed as characters.
        std::ostringstream out;
        out << int(r->getEventID()) << ' ' << r->getIsOpen() << ' ' << r->isOfflinePlay() << ' ' << r->getMaxHp()
            << ' ' << r->getbossLevel() << ' ' << r->getIsBuffed() << ' ' << r->getBuffNum() << ' '
            << r->getBuffNumYuanJun() << ' ' << r->getCurHp() << ' ' << r->getCurHarm() << ' ' << r->getCurRank()
            << ' ' << r->getRebornTime() << ' ' << r->getCurSaveInfoID() << ' ' << r->getBeginTime() << " |";
        for (const auto& row : rowsOf(r->getHarmList())) out << ' ' << row.first << '=' << row.second;
        // The report is used without a null check, so a raid record has to own one even before any
        // report reply has come.
        QD_EventLastReport* report = r->getEventLastReport();
        out << " | " << report->getBossLevel() << ' ' << report->getInterValSec() << ' ' << report->getBossMaxHp();
        for (const auto& row : rowsOf(report->getHuaInfoList())) out << ' ' << row.first << '=' << row.second;
        for (const auto& name : namesOf(report->getLuckyRoleList())) out << " lucky=" << name;
        return out.str();
    }
    static std::string dump(QD_EventData2* d)
    {
        // DungeonRepliesStoreTheirFieldsAndPurchasesShowTheirFailures compares this text with a
        // literal and cuts it at the first '|'. Changing the field order or the separators here
        // means changing that test as well.
        std::ostringstream out;
        out << int(d->getChallengeTimes()) << ' ' << d->getBestScore() << ' ' << d->getRank() << ' '
            << int(d->getStar()) << ' ' << int(d->getCurStar()) << ' ' << int(d->getLastStar()) << ' '
            << d->getBeginTime() << ' ' << d->getAttackAdd() << ' ' << d->getCurDungeonNum() << ' ' << d->getHpAdd()
            << ' ' << d->getMorale() << ' ' << d->getDungeonID1() << ' ' << d->getDungeonID2() << ' '
            << d->getDungeonID3() << ' ' << d->getIsHaveSyccReward() << ' ' << int(d->getLastFightResult());
        // The current ranking comes first, then the last one. Each opens with its own bar even
        // when it has no rows, so two empty rankings read "| |".
        for (engine::CCArray* list : {d->curRankList(), d->lastRankList()}) {
            out << " |";
            for (unsigned int i = 0; i < list->count(); ++i) {
                // The cast is unchecked: both lists may hold nothing but QD_EventRole objects.
                auto* row = static_cast<QD_EventRole*>(list->objectAtIndex(i));
                out << ' ' << row->name << '/' << row->getSore() << '/' << row->getRoleID();
            }
        }
        return out.str();
    }
    std::string everything() { return dump(tower()) + " || " + dump(dungeon()) + " || " + dump(lab()); }

    /// A state in every record, so that a reply which changed anything shows.
    void fillEverything()
    {
        // Added to a base, 2 is the raid's state, 3 its hit points and harm, 18 its ranking and 13
        // its last report.
        for (uint16_t base : {11200, 12400}) {
            deliver(manager(), base + 2, Bytes().u8(1).u64(900).u16(3).u8(0).u16(20).u8(0).u32(1234));
            deliver(manager(), base + 3, Bytes().u64(800).u64(70).u32(5).u32(0));
            Bytes ranking;
            deliver(manager(), base + 18, harmRows(ranking, {{"gale", 70}, {"moss", 60}}));
            deliver(manager(), base + 13, lastReport({{"amber", 500}}, {"pike"}));
        }
        Bytes rows;
        // One body serves both dungeon rankings: star 2, then a single row with name, score and
        // role id. 11312 stores it as the last ranking and 11314 as the current one.
        rows.u8(2).u16(1);
        text(rows, "reed").u16(9).u32(77);
        deliver(manager(), 11312, rows);
        deliver(manager(), 11314, rows);
        deliver(manager(), 11305, Bytes().u16(4).u16(5).u16(6).u32(700).u16(1).u16(2).u16(3).u16(1).u8(2).u8(1));
        // Leaves no box behind, so a later box() check sees only what the test itself caused.
        clearPopups();
    }
};

TEST_F(BossEventManager, TheListHoldsTheTowerTheDungeonAndTheLabWithTheirNamesAndRegistersFortyIds)
{
    engine::CCArray* list = manager()->getEvenlist();
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(tower()->getEventID(), 1);
    EXPECT_EQ(lab()->getEventID(), 2);
    EXPECT_EQ(dungeon()->getEventName(), "无尽深渊");
    EXPECT_EQ(lab()->getEventName(), "战南蛮");
    EXPECT_FALSE(tower()->getEventName().empty());
    // dynamic_cast tests the real type of the object, so this fails if a raid record ever takes
    // the dungeon's place at index 1.
    EXPECT_NE(dynamic_cast<QD_EventData2*>(list->objectAtIndex(1)), nullptr);
    EXPECT_FALSE(manager()->getIsHulaoOnLine());
    EXPECT_FALSE(manager()->getIsNanMOnLine());

    const std::vector<uint16_t>& ids = QD_EventManager::replyIds();
    ASSERT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids.front(), 11202);
    EXPECT_EQ(ids.back(), 11371);
    for (uint16_t stop : {11225, 12425, 11232, 12432})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), stop), 0) << stop << " belongs to the raid window";
    // adjacent_find compares neighbours only, so 11202, 11203, 11202 would pass unsorted. The list
    // is a const reference, hence the sorted copy.
    std::vector<uint16_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each id once";
}

TEST_F(BossEventManager, RequestsReachTheServerAndRepliesReachTheRecordsThroughTheDispatcher)
{
    connect();
    testsupport::FramePump pump([this](float) { frame(); });
    // The manager's own requests, in the order sent, with their bodies.
    manager()->cs_hula_open_time();
    manager()->cs_hula_close();
    manager()->cs_nanm_open_time();
    manager()->cs_nanm_close();
    manager()->cs_hron_open_time();
    manager()->cs_hron_info();
    manager()->cs_hron_last_rank_list(3);
    manager()->cs_hron_cur_rank_list(4);
    manager()->cs_hron_buy(2);
    manager()->cs_hron_succ_reward();
    const auto frames = receivedFrames(10);
    // Entries are matched by index, so they must stay in the order of the calls above. Only the
    // two ranking requests and the purchase carry a body, one byte holding their argument.
    const std::vector<std::pair<uint16_t, std::vector<uint8_t>>> expected = {
            {11250, {}}, {11204, {}}, {12450, {}}, {12404, {}}, {11360, {}},
            {11301, {}}, {11311, {3}}, {11313, {4}}, {11321, {2}}, {11370, {}}};
    // The sizes have to match before the loop runs, because it indexes frames up to the length of
    // expected.
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(frames[i].id, expected[i].first) << i;
        EXPECT_EQ(frames[i].body, expected[i].second) << i;
    }

    // The tower's message and the lab's twin land on their own records; the
    // stop push is the window's and changes nothing here.
    ASSERT_TRUE(server.push(11202, Bytes().u8(1).u64(1000).u16(9).u8(1).u16(15).u8(1).u32(4321).data));
    ASSERT_TRUE(server.push(12402, Bytes().u8(0).u64(2000).u16(8).u8(0).u16(0).u8(0).u32(8765).data));
    ASSERT_TRUE(server.push(11225, Bytes().u8(1).u64(5).u32(6).u32(7).data));
    // Kind 2 with state 1 puts the lab online. This push goes last on purpose: the wait below
    // watches for its flag, and the test relies on the earlier pushes having been handled by then.
    ASSERT_TRUE(server.push(12501, Bytes().u8(2).u8(1).data));
    ASSERT_TRUE(pump.runUntil([&] { return manager()->getIsNanMOnLine(); }));
    EXPECT_TRUE(tower()->getIsOpen());
    EXPECT_EQ(tower()->getMaxHp(), 1000u);
    EXPECT_EQ(tower()->getBeginTime(), 4321);
    EXPECT_EQ(lab()->getMaxHp(), 2000u);
    EXPECT_EQ(lab()->getBeginTime(), 8765);
    // The tower was pushed as open and the lab as closed, so equal flags would mean that one
    // message had reached the wrong record.
    EXPECT_FALSE(lab()->getIsOpen());
    EXPECT_FALSE(manager()->getIsHulaoOnLine());
}

TEST_F(BossEventManager, TheDungeonStateRequestIsSettledByWhicheverOfItsThreeRepliesComes)
{
    connect();
    testsupport::FramePump pump([this](float) { frame(); });
    SocketClient* socket = SocketClient::getInstance();
    // A run not started, one under way, one between stages: the request
    // waits for 11302, and each of the three answers it.
    const std::pair<uint16_t, Bytes> answers[] = {
            {11302, Bytes().u8(3).u16(40).u8(2)},
            {11303, Bytes().u32(5000)},
            {11305, Bytes().u16(4).u16(5).u16(6).u32(700).u16(1).u16(2).u16(3).u16(1).u8(2).u8(1)},
    };
    // receivedFrames() is asked for the running total of frames, not for those of one round, so
    // back() is the request just sent.
    size_t sent = 0;
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.first);
        // The socket's counters run on through the loop, so each round measures from its own
        // starting value.
        const unsigned long long before = socket->getTraffic().requests;
        manager()->cs_hron_info();
        ASSERT_EQ(socket->getTraffic().requests, before + 1);
        ASSERT_EQ(receivedFrames(++sent).back().id, 11301);
        ASSERT_TRUE(server.push(answer.first, answer.second.data));
        EXPECT_TRUE(pump.runUntil([&] {
            // One copy of the counters serves both conditions, so they describe the same moment.
            const SocketClient::Traffic traffic = socket->getTraffic();
            return traffic.settled == traffic.requests && traffic.undelivered == 0;
        })) << "the state request still waits after its answer";
    }
}

TEST_F(BossEventManager, TheRaidRepliesStoreTheirFieldsOnTheirOwnRecord)
{
    for (uint16_t base : {11200, 12400}) {
        QD_EventData* raid = base == 11200 ? tower() : lab();
        QD_EventData* other = base == 11200 ? lab() : tower();
        // The other raid must read the same after every message of this round. In the second round
        // that is the tower, which still holds the values of the first, so a stray write of zeros
        // would show as well.
        const std::string untouched = dump(other);
        SCOPED_TRACE(base);
        // Without a box put up beforehand, the null check after the delivery would pass even if
        // the reply removed nothing.
        QD_Message::sharedQD_Message()->showMessage("t", "a box 11202 removes", "确定");
        deliver(manager(), base + 2, Bytes().u8(1).u64(6000000000ull).u16(31).u8(1).u16(25).u8(1).u32(99999));
        EXPECT_EQ(box(), nullptr);
        EXPECT_TRUE(raid->getIsOpen());
        // The value needs more than 32 bits: cut to 32 it would read 1705032704.
        EXPECT_EQ(raid->getMaxHp(), 6000000000ull);
        EXPECT_EQ(raid->getbossLevel(), 31);
        EXPECT_TRUE(raid->getIsBuffed());
        EXPECT_EQ(raid->getBuffNum(), 25);
        // The body holds no such number. It follows from the offline byte: 1 gives 100, and the 2
        // in the next body gives 0.
        EXPECT_EQ(raid->getBuffNumYuanJun(), 100);
        EXPECT_TRUE(raid->isOfflinePlay());
        EXPECT_EQ(raid->getBeginTime(), 99999);
        // The is-open byte is 1 only for 1; the other fields are still stored.
        deliver(manager(), base + 2, Bytes().u8(2).u64(10).u16(1).u8(2).u16(0).u8(2).u32(5));
        EXPECT_FALSE(raid->getIsOpen());
        EXPECT_FALSE(raid->getIsBuffed());
        EXPECT_FALSE(raid->isOfflinePlay());
        EXPECT_EQ(raid->getBuffNumYuanJun(), 0);
        EXPECT_EQ(raid->getBeginTime(), 5);

        deliver(manager(), base + 3, Bytes().u64(4000000000ull).u64(3000000000ull).u32(0x00050007).u32(777));
        EXPECT_EQ(raid->getCurHp(), 4000000000ull);
        EXPECT_EQ(raid->getCurHarm(), 3000000000ull);
        EXPECT_EQ(raid->getCurRank(), 7) << "the low 16 bits of the rank";
        EXPECT_EQ(raid->getRebornTime(), 777);

        struct Step {
            uint16_t offset;
            Bytes body;
            std::function<bool()> holds;
        };
        // The steps build on each other and on the 11203 or 12403 reply above, so their order
        // matters. Offset 42 with a 2 leaves the reborn time at 777 and with a 1 clears it. The
        // ranking-shaped body at offset 21 must leave the hit points at the 123 stored by offset
        // 20.
        const std::vector<Step> steps = {
                {20, Bytes().u64(123), [&] { return raid->getCurHp() == 123; }},
                {24, Bytes().u16(40), [&] { return raid->getBuffNum() == 40; }},
                {27, Bytes().u16(12), [&] { return raid->getCurRank() == 12; }},
                {51, Bytes().u32(55555), [&] { return raid->getBeginTime() == 55555; }},
                {42, Bytes().u8(2), [&] { return raid->getRebornTime() == 777; }},
                {42, Bytes().u8(1), [&] { return raid->getRebornTime() == 0; }},
                {6, Bytes().u8(1).u8(2), [&] { return !raid->getIsBuffed(); }},
                {6, Bytes().u8(1).u8(1), [&] { return raid->getIsBuffed(); }},
                {44, Bytes().u8(1).u8(1), [&] { return raid->getBuffNumYuanJun() == 100 && raid->isOfflinePlay(); }},
                {44, Bytes().u8(1).u8(0), [&] { return raid->getBuffNumYuanJun() == 0 && !raid->isOfflinePlay(); }},
                {21, Bytes().u16(1).u16(4).raw({'g', 'a', 'l', 'e'}).u64(1), [&] { return raid->getCurHp() == 123; }},
        };
        // Each condition is checked right after its own delivery, because later steps overwrite
        // the same fields: the buff flag is first cleared, then set.
        for (const Step& step : steps) {
            deliver(manager(), base + step.offset, step.body);
            EXPECT_TRUE(step.holds()) << base + step.offset;
        }
        Bytes ranking;
        // The first harm value is beyond 32 bits, so the rows have to keep all 64. The expected
        // rows also fix their order as the one sent.
        deliver(manager(), base + 18, harmRows(ranking, {{"gale", 9000000000ull}, {"moss", 2}}));
        EXPECT_EQ(rowsOf(raid->getHarmList()),
                  (std::vector<std::pair<std::string, uint64_t>>{{"gale", 9000000000ull}, {"moss", 2}}));
        deliver(manager(), base + 18, Bytes().u16(0));
        EXPECT_EQ(raid->getHarmList()->count(), 0u) << "an empty ranking replaces the list";
        EXPECT_EQ(dump(other), untouched);
    }
}

TEST_F(BossEventManager, OfflinePlayFailuresShowTheirBoxAndOtherResultsNothing)
{
    // A null text marks a result that opens no box. 0 and 6 lie outside the results with a text,
    // and 1, the success, is covered by the offset 44 steps of the previous test.
    struct Case {
        uint8_t result;
        const char* text;
    } cases[] = {{2, "设置以后将不能关闭"}, {3, "vip等级不足"}, {4, "钻石不足"}, {5, "未知错误"}, {6, nullptr}, {0, nullptr}};
    for (uint16_t id : {11244, 12444}) {
        for (const Case& c : cases) {
            const std::string before = everything();
            // The second byte is 1, so a handler that stored it in spite of the failure would turn
            // offline play on, and the comparison with before would catch that.
            deliver(manager(), id, Bytes().u8(c.result).u8(1));
            // A frame passes before the check, so a box that appeared only on the next frame would
            // be noticed too.
            frame();
            if (c.text) {
                EXPECT_EQ(boxTexts(), std::make_pair(std::string("失败"), std::string(c.text))) << id;
                ASSERT_NE(box(), nullptr);
            } else {
                EXPECT_EQ(box(), nullptr) << id << " result " << int(c.result);
            }
            EXPECT_EQ(everything(), before);
            clearPopups();
        }
    }
}

TEST_F(BossEventManager, OnlinePushesSetTheirRaidsFlagAndAnotherKindReadsNoState)
{
    struct Case {
        Bytes body;
        bool tower;
        bool lab;
    };
    // The flags carry over from row to row, so the order counts. Rows one and two put the tower
    // and then the lab online, and state 2 takes the tower off. Kind 3 changes nothing with or
    // without a state byte, a lone kind 2 lacks its state and leaves the lab online, and state 0
    // finally takes it off.
    const Case cases[] = {
            {Bytes().u8(1).u8(1), true, false}, {Bytes().u8(2).u8(1), true, true}, {Bytes().u8(1).u8(2), false, true},
            {Bytes().u8(3), false, true},       {Bytes().u8(3).u8(0), false, true}, {Bytes().u8(2), false, true},
            {Bytes().u8(2).u8(0), false, false},
    };
    for (const Case& c : cases) {
        deliver(manager(), 12501, c.body);
        EXPECT_EQ(manager()->getIsHulaoOnLine(), c.tower);
        EXPECT_EQ(manager()->getIsNanMOnLine(), c.lab);
    }
}

TEST_F(BossEventManager, DungeonRepliesStoreTheirFieldsAndPurchasesShowTheirFailures)
{
    QD_EventData2* d = dungeon();
    deliver(manager(), 11361, Bytes().u32(1700000000).u8(3));
    EXPECT_EQ(d->getBeginTime(), 1700000000);
    EXPECT_EQ(d->getStar(), 3);
    // Star 3 from the previous reply gives way to 4, and the begin time falls from 1700000000 to 0
    // although this body carries no time.
    deliver(manager(), 11302, Bytes().u8(2).u16(350).u8(4));
    EXPECT_EQ(d->getChallengeTimes(), 2);
    EXPECT_EQ(d->getBestScore(), 350);
    EXPECT_EQ(d->getStar(), 4);
    EXPECT_EQ(d->getBeginTime(), 0) << "the state reply means the dungeon runs";
    deliver(manager(), 11303, Bytes().u32(1700003600));
    EXPECT_EQ(d->getBeginTime(), 1700003600);
    deliver(manager(), 11305, Bytes().u16(3).u16(15).u16(25).u32(70000).u16(30001).u16(30002).u16(30003).u16(1).u8(1).u8(2));
    // The text follows dump()'s order, not the body's, so attack 15 stands before dungeon number
    // 3. The challenge count drops from 2 to 1, while score 350, star 4 and the time from 11303
    // stay as they were.
    EXPECT_EQ(dump(d), "1 350 0 4 0 0 1700003600 15 3 25 70000 30001 30002 30003 1 2 | |");
    deliver(manager(), 11341, Bytes().u16(420).u16(6));
    EXPECT_EQ(d->getBestScore(), 420);
    EXPECT_EQ(d->getRank(), 6);
    // 11305 left the reward flag at 1. Result 1 must keep it, and only result 0 below clears it.
    deliver(manager(), 11371, Bytes().u8(1));
    EXPECT_EQ(d->getIsHaveSyccReward(), 1) << "a refused draw keeps the reward waiting";
    deliver(manager(), 11371, Bytes().u8(0).u16(0));
    EXPECT_EQ(d->getIsHaveSyccReward(), 0);

    // Both rankings get the same rows; the star byte tells them apart, 2 going to the last star
    // and 3 to the current one.
    for (uint16_t id : {11312, 11314}) {
        Bytes body;
        body.u8(id == 11312 ? 2 : 3).u16(2);
        text(body, "reed").u16(90).u32(1001);
        // A role id with all 32 bits set reads back as -1, so the record keeps it as a signed
        // number.
        text(body, "fern").u16(80).u32(0xFFFFFFFF);
        deliver(manager(), id, body);
    }
    EXPECT_EQ(dump(d).substr(dump(d).find('|')), "| reed/90/1001 fern/80/-1 | reed/90/1001 fern/80/-1");
    EXPECT_EQ(d->getLastStar(), 2);
    EXPECT_EQ(d->getCurStar(), 3);

    QD_Message::sharedQD_Message()->showMessage("t", "a box a purchase removes", "确定");
    // Morale, attack and hit points replace the 70000, 15 and 25 from 11305; they are not added to
    // them.
    deliver(manager(), 11322, Bytes().u8(1).u8(9).u32(65000).u16(11).u16(22));
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(d->getMorale(), 65000u);
    EXPECT_EQ(d->getAttackAdd(), 11);
    EXPECT_EQ(d->getHpAdd(), 22);
    struct Case {
        uint8_t result;
        const char* text;
    } cases[] = {{2, "勇气不足"}, {3, "活动已经结束"}, {4, "你已经结束挑战"}, {5, nullptr}};
    for (const Case& c : cases) {
        const std::string before = dump(d);
        // A refusal is only its result byte. The handler must settle on that byte and not go
        // looking for the values of a successful purchase.
        deliver(manager(), 11322, Bytes().u8(c.result));
        if (c.text) EXPECT_EQ(boxTexts(), std::make_pair(std::string("购买失败"), std::string(c.text)));
        else EXPECT_EQ(box(), nullptr);
        EXPECT_EQ(dump(d), before);
        clearPopups();
    }
}

TEST_F(BossEventManager, ABodyCutAtAnyFieldChangesNothingAndLogsWhereItEnded)
{
    // Several rows make the cuts fall inside a row as well as between rows, where the part already
    // read looks complete.
    Bytes ranking;
    harmRows(ranking, {{"gale", 9}, {"moss", 8}, {"wren", 7}});
    Bytes ranks;
    ranks.u8(4).u16(2);
    text(ranks, "reed").u16(90).u32(1001);
    text(ranks, "fern").u16(80).u32(1002);
    // These are all complete messages; the loop shortens them. Most values differ from those of
    // fillEverything(), so a field stored too early changes the snapshot.
    const std::vector<std::pair<uint16_t, Bytes>> whole = {
            {11202, Bytes().u8(1).u64(6000).u16(31).u8(1).u16(25).u8(1).u32(99999)},
            {12403, Bytes().u64(4000).u64(3000).u32(2).u32(777)},
            {11213, lastReport({{"ash", 1}, {"elm", 2}, {"oak", 3}}, {"ivy", "yew"})},
            {12418, ranking},
            {11305, Bytes().u16(3).u16(15).u16(25).u32(70000).u16(1).u16(2).u16(3).u16(1).u8(1).u8(2)},
            {11312, ranks},
            {11314, ranks},
            {11322, Bytes().u8(1).u8(0).u32(5).u16(6).u16(7)},
            {11244, Bytes().u8(1).u8(1)},
            {12501, Bytes().u8(1).u8(1)},
    };
    fillEverything();
    const std::string before = everything();
    // The fixture's cached file must survive the cut reports too, so its bytes are kept here and
    // compared at the end of the test.
    const std::vector<uint8_t> cacheBefore = [&] {
        std::string bytes = testsupport::readFile(cacheTwin(1));
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }();
    // If the file were missing or empty, the final comparison would hold without proving anything.
    ASSERT_FALSE(cacheBefore.empty());
    for (const auto& message : whole) {
        // keep stops one short of the full size, so the complete message is never sent. 11202 has
        // 19 bytes and is tried with 0 to 18 of them.
        for (size_t keep = 0; keep < message.second.data.size(); ++keep) {
            Bytes cut = message.second;
            cut.cut(cut.data.size() - keep);
            // The capture lasts for one delivery, so the log line found below comes from this cut
            // and not from an earlier one.
            testsupport::LogCapture log;
            deliver(manager(), message.first, cut);
            // A change here would make every later comparison fail as well, so the test stops at
            // the first.
            ASSERT_EQ(everything(), before) << message.first << " cut to " << keep << " bytes";
            EXPECT_TRUE(log.contains("reply " + std::to_string(message.first) + " cut short at byte"))
                    << message.first << " cut to " << keep;
        }
    }
    // Counts far beyond the body read what is there and stop.
    for (uint16_t id : {11213, 11218, 12418, 11312, 11221}) {
        Bytes body;
        // 11213 has 14 bytes ahead of its row count and 11312 has the star byte; the other three
        // begin with the count. It claims 65535 rows where one follows, and even that row must not
        // be stored.
        if (id == 11213) body.u16(1).u32(2).u64(3);
        if (id == 11312) body.u8(1);
        body.u16(65535);
        text(body, "gale").u64(1);
        deliver(manager(), id, body);
    }
    EXPECT_EQ(everything(), before);
    const std::string cacheAfter = testsupport::readFile(cacheTwin(1));
    EXPECT_EQ(std::vector<uint8_t>(cacheAfter.begin(), cacheAfter.end()), cacheBefore);
}

TEST_F(BossEventManager, TheDungeonTablesFollowTheirFixedOrderAndBounds)
{
    // The attributes are read in one fixed order. Row 2 lacks Number, so Name is tried against the
    // next expected name and fits. Row 3 has Name first, so Number comes too late: reading ends
    // there and its coin stays 0. Rows 4 and 5 have position strings of 3 and 9 characters, and
    // the last element is no Dungeon.
    table("huarong_dungeon.xml", "Dungeons",
          "<Dungeon ID=\"1\" Number=\"2\" Name=\"a\" activeneedpass=\"3\" costenergy=\"4\" maxtimes=\"5\" coin=\"6\" "
          "exprole=\"7\" expgeneral=\"8\" dropitem=\"9\" dropitem1=\"10\" dropitem2=\"11\" boss_postion=\"010010\" "
          "addMorale=\"12\" dungeon_icon=\"13\"/>\n"
          "<Dungeon ID=\"2\" Name=\"no number\" maxtimes=\"x\" coin=\"60\"/>\n"
          "<Dungeon ID=\"3\" Name=\"out of order\" Number=\"4\" coin=\"70\"/>\n"
          "<Dungeon ID=\"4\" boss_postion=\"111\"/>\n"
          "<Dungeon ID=\"5\" boss_postion=\"101010101\"/>\n"
          "<other ID=\"6\"/>\n");
    // Only stars 1 to 4 and ranks 1 to 10 have a place. A star must have num as its first
    // attribute, and in a reward gold must come right after rank. The other entries are passed
    // over without stopping those behind them: "tenth" follows three unusable rewards.
    table("huarong_star_reward.xml", "rewards",
          "<star num=\"1\"><reward rank=\"1\" gold=\"first\"/><reward rank=\"11\" gold=\"too low\"/>"
          "<reward gold=\"no rank\"/><reward rank=\"2\" other=\"x\" gold=\"late\"/><reward rank=\"10\" gold=\"tenth\"/></star>\n"
          "<star num=\"5\"><reward rank=\"1\" gold=\"no such star\"/></star>\n"
          "<star other=\"1\" num=\"2\"><reward rank=\"1\" gold=\"num not first\"/></star>\n"
          "<star num=\"4\"><reward rank=\"3\" gold=\"fourth\"/></star>\n");
    QD_EventData2* d = dungeon();
    ASSERT_EQ(d->dungeonList()->count(), 5u);
    QD_DungeonData* full = d->getDungeonByID(1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getNumber(), 2);
    EXPECT_EQ(full->name, "a");
    EXPECT_EQ(full->getMaxTimes(), 5);
    EXPECT_EQ(full->getCoin(), 6);
    EXPECT_EQ(full->getExpGeneral(), 8);
    EXPECT_EQ(full->getDropItem1(), 10) << "\"dropitem1\" overwrites \"dropitem\"";
    EXPECT_EQ(full->getDropItem2(), 11);
    EXPECT_EQ(full->bossPosition, "010010");
    EXPECT_EQ(full->getAddMorale(), 12);
    EXPECT_EQ(full->getDungeon_icon(), 13);
    EXPECT_EQ(full->getBestScore(), 0);
    QD_DungeonData* noNumber = d->getDungeonByID(2);
    EXPECT_EQ(noNumber->name, "no number") << "a missing attribute passes to the next name";
    EXPECT_EQ(noNumber->getMaxTimes(), 0) << "non-numeric reads 0";
    EXPECT_EQ(noNumber->getCoin(), 60);
    QD_DungeonData* late = d->getDungeonByID(3);
    EXPECT_EQ(late->name, "out of order");
    EXPECT_EQ(late->getNumber(), 0) << "an attribute out of order ends the row";
    EXPECT_EQ(late->getCoin(), 0);
    EXPECT_EQ(d->getDungeonByID(4)->bossPosition, "111");
    EXPECT_EQ(d->getDungeonByID(5)->bossPosition, "101010101");
    EXPECT_EQ(d->getDungeonByID(6), nullptr);

    // getReward() counts from 0, so star 1 with rank 1 is (0, 0), and star 4 with rank 3 is (3,
    // 2).
    EXPECT_EQ(d->getReward(0, 0), "first");
    EXPECT_EQ(d->getReward(0, 9), "tenth");
    EXPECT_EQ(d->getReward(0, 1), "") << "the attribute after the rank must be \"gold\"";
    EXPECT_EQ(d->getReward(1, 0), "");
    EXPECT_EQ(d->getReward(3, 2), "fourth");
    // Each pair breaks one bound: valid stars are 0 to 3 and valid ranks 0 to 9.
    for (auto index : {std::make_pair(-1, 0), std::make_pair(4, 0), std::make_pair(0, 10), std::make_pair(0, -1)})
        EXPECT_EQ(d->getReward(index.first, index.second), "");
}

TEST_F(BossEventManager, MissingOrBrokenTablesLeaveTheDungeonEmpty)
{
    brokenTable("huarong_dungeon.xml");
    brokenTable("huarong_star_reward.xml");
    // The list still exists when nothing could be read; it is merely empty, so callers can ask for
    // its count.
    EXPECT_EQ(dungeon()->dungeonList()->count(), 0u);
    EXPECT_EQ(dungeon()->getDungeonByID(30001), nullptr);
    EXPECT_EQ(dungeon()->getReward(0, 0), "");
}

TEST_F(BossEventManager, TheSampleTablesGiveSixStagesAndTheStarRewards)
{
    // No table is replaced here, so the sample files themselves are checked. An edit that removes
    // a stage, or a star's first-rank reward, fails in this test.
    QD_EventData2* d = dungeon();
    ASSERT_EQ(d->dungeonList()->count(), 6u);
    for (unsigned int i = 0; i < 6; ++i) {
        auto* stage = static_cast<QD_DungeonData*>(d->dungeonList()->objectAtIndex(i));
        EXPECT_EQ(stage->bossPosition.size(), 6u);
        EXPECT_FALSE(stage->name.empty());
    }
    for (int star = 0; star < 4; ++star) EXPECT_FALSE(d->getReward(star, 0).empty()) << star;
}

}  // namespace
