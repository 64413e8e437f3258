// The campaign's server records and messages: progress (10202, newer
// layout) with the perfect chapter set, a chapter's battle info (10204) and
// its stars, and the requests 10201, 10203 and 10206.

#include <gtest/gtest.h>

#include "CampaignKit.h"
#include "model/campaign/JN_BattleInfo.h"
#include "model/campaign/JN_ChapterProgress.h"
#include "model/campaign/JN_DungeonInfo.h"
#include "cocoa/CCArray.h"

namespace {

using campaigntest::battleInfoBody;
using campaigntest::Body;
using campaigntest::bufferOf;
using campaigntest::ByteVector;
using campaigntest::Dungeon;
using campaigntest::progressBody;

// Feeds hand-built reply bodies to the campaign's records and to its interface, and checks the
// bytes its requests send. The record classes read straight from a SerBuffer, while the interface
// gets a body through deliver() or, in the last test, from the fake server over the connection. A
// progress reply passes through three pieces of interface state: the record list is replaced, the
// perfect ids accumulate, and the current page follows the record of the current type. Bodies cut
// short are part of the contract: whole records count and the rest is dropped.
class CampaignMessages : public campaigntest::CampaignTest {};

TEST_F(CampaignMessages, ChapterStarsCountAgainstTheServersTotal)
{
    // Each score becomes one dungeon record, while the total travels as a field of its own, so a
    // case can list fewer dungeons than the chapter has.
    struct Case {
        const char* name;
        int perfect;
        std::vector<int> scores;
        int total;
        int stars;
    };
    // A chapter rates above 1 only when as many dungeons have a score as the total says; the
    // lowest score then decides, so 3, 3, 3, 2 of 4 gives 2. Records with score 0 count as
    // unfought: 3, 3, 0, 0 gives 1, not 0. A set perfect flag overrides the scores, so a single 1
    // of 4 still gives 3.
    const Case cases[] = {
            {"one dungeon at 2", 0, {3, 3, 3, 2}, 4, 2},
            {"all at 3", 0, {3, 3, 3, 3}, 4, 3},
            {"two fought of four", 0, {3, 3}, 4, 1},
            {"two fought, two listed unfought", 0, {3, 3, 0, 0}, 4, 1},
            {"no records", 0, {}, 4, 1},
            {"reward taken", 1, {1}, 4, 3},
            {"all fought, list shorter than total", 0, {3, 3, 3}, 4, 1},
    };
    for (const Case& c : cases) {
        std::vector<Dungeon> dungeons;
        // Ids run from 1 and the remaining attempts are the same everywhere, so only the scores,
        // the total and the perfect flag can change the result.
        for (size_t i = 0; i < c.scores.size(); ++i) dungeons.push_back({static_cast<int>(i + 1), 5, c.scores[i]});
        SerBuffer reply = bufferOf(battleInfoBody(1, 2, c.perfect, dungeons, c.total));
        auto* info = new JN_BattleInfo();
        EXPECT_TRUE(info->read(&reply)) << c.name;
        EXPECT_EQ(c.stars, info->getBattleStar()) << c.name;
        info->release();
    }
}

TEST_F(CampaignMessages, BattleInfoReadsItsLayoutAndKeepsWholeRecordsOfAShortBody)
{
    auto* info = new JN_BattleInfo();
    EXPECT_EQ(0u, info->getDungeonInfoArray()->count());
    // Nearly every field has a different value, so two fields read in the wrong order would show
    // up below.
    SerBuffer reply = bufferOf(battleInfoBody(2, 3, 1, {{8, 4, 3}, {9, 0, 1}}, 5));
    ASSERT_TRUE(info->read(&reply));
    EXPECT_EQ(2, info->getType());
    EXPECT_EQ(3, info->getChapterId());
    EXPECT_EQ(1, info->getPerfect());
    EXPECT_EQ(5, info->getTotalDungeon());
    ASSERT_EQ(2u, info->getDungeonInfoArray()->count());
    JN_DungeonInfo* second = info->queryDungeonInfoByDungeonId(9);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0, second->getRestTimes());
    EXPECT_EQ(1, second->getBestScore());
    EXPECT_EQ(4, info->queryDungeonInfoByDungeonId(8)->getRestTimes());
    EXPECT_EQ(nullptr, info->queryDungeonInfoByDungeonId(10));

    // 300 records announced, one and a byte sent: the whole one replaces the
    // list; the total cannot be read and stays.
    SerBuffer shortBody = bufferOf(Body().u8(0).u16(300).u16(11).u16(2).u8(2).u8(12).bytes);
    // updateInfo() takes a body that starts at the perfect flag, without the type and chapter that
    // read() expects first. The last byte, 12, is only half of a second dungeon id, so no record
    // comes from it.
    ASSERT_TRUE(info->updateInfo(&shortBody));
    EXPECT_EQ(0, info->getPerfect());
    ASSERT_EQ(1u, info->getDungeonInfoArray()->count());
    EXPECT_EQ(11, info->queryDungeonInfoByDungeonId(11)->getDungeonID());
    EXPECT_EQ(5, info->getTotalDungeon());

    // A null buffer is reported as a failure, unlike a short one, which still counts as read.
    EXPECT_FALSE(info->read(nullptr));
    info->release();
}

TEST_F(CampaignMessages, RecordsKeepWhatAShortBufferCannotSupply)
{
    auto* progress = new JN_ChapterProgress();
    SerBuffer whole = bufferOf(Body().u8(1).u16(12).u16(3).u16(5).bytes);
    ASSERT_TRUE(progress->read(&whole));
    EXPECT_EQ(1, progress->getType());
    EXPECT_EQ(12, progress->getDungeonId());
    EXPECT_EQ(3, progress->getChapterId());
    EXPECT_EQ(5, progress->getDungeonCount());
    SerBuffer cut = bufferOf(Body().u8(2).u16(14).u8(0).bytes);
    // The cut body ends after one byte of the two-byte chapter id. Type and dungeon are
    // overwritten with 2 and 14, the chapter keeps its 3 from the first read, and the result is
    // still true, so true does not mean that the record was complete.
    ASSERT_TRUE(progress->read(&cut));
    EXPECT_EQ(2, progress->getType());
    EXPECT_EQ(14, progress->getDungeonId());
    EXPECT_EQ(3, progress->getChapterId());
    EXPECT_FALSE(progress->read(nullptr));
    progress->release();

    auto* dungeon = new JN_DungeonInfo();
    EXPECT_EQ(0, dungeon->getDungeonID());
    EXPECT_EQ(0, dungeon->getRestTimes());
    EXPECT_EQ(0, dungeon->getBestScore());
    SerBuffer partial = bufferOf(Body().u16(7).u8(1).bytes);
    // One byte is left for the two-byte remaining attempts, so they keep the 0 the constructor
    // gave them.
    ASSERT_TRUE(dungeon->read(&partial));
    EXPECT_EQ(7, dungeon->getDungeonID());
    EXPECT_EQ(0, dungeon->getRestTimes());
    dungeon->release();
}

TEST_F(CampaignMessages, ProgressRepliesReplaceTheRecordsAndGrowThePerfectSet)
{
    JN_AbsolvedInterface* function = campaign();
    ASSERT_NE(nullptr, function);
    EXPECT_EQ(303, function->getFunctionType());
    // The page checks below rest on this starting type: only the progress record of type 1 can
    // move the page.
    EXPECT_EQ(1, function->getCurrentType());
    EXPECT_EQ(0, function->getCurrentPage());

    mainscenetest::deliver(function, 10202, progressBody({{1, 9, 3, 12}, {2, 2, 1, 5}}, {7, 9}));
    ASSERT_EQ(2u, function->getChapterProgressArray()->count());
    ASSERT_NE(nullptr, function->getChapterProgressByType(2));
    EXPECT_EQ(2, function->getChapterProgressByType(2)->getDungeonId());
    EXPECT_EQ(nullptr, function->getChapterProgressByType(3));
    // Chapter 3 of the normal difficulty stands on page 2.
    EXPECT_EQ(2, function->getCurrentPage());

    // This reply has no type 2 record, so the earlier one must disappear; records are not merged
    // by type.
    mainscenetest::deliver(function, 10202, progressBody({{1, 10, 3, 12}}, {8}));
    ASSERT_EQ(1u, function->getChapterProgressArray()->count());
    EXPECT_EQ(10, function->getChapterProgressByType(1)->getDungeonId());
    // 7 and 9 came with the first reply and 8 with the second: a later id list adds to the set and
    // removes nothing.
    for (int id : {7, 8, 9}) EXPECT_TRUE(function->isDungeonPerfect(id)) << id;
    EXPECT_FALSE(function->isDungeonPerfect(3));

    // Two records and no ids.
    mainscenetest::deliver(function, 10202, progressBody({{1, 4, 1, 4}, {3, 1, 1, 4}}, {}));
    EXPECT_EQ(2u, function->getChapterProgressArray()->count());
    // The type 1 record went back from chapter 3 to chapter 1, and the page follows it backwards
    // as well.
    EXPECT_EQ(1, function->getCurrentPage());
}

TEST_F(CampaignMessages, CurrentPageStaysWithoutProgressOfTheShownDifficulty)
{
    JN_AbsolvedInterface* function = campaign();
    // Page 2 differs from the initial 0 and from page 1, where a type 1 record at chapter 1 would
    // lead, so an unwanted move would be seen.
    function->setCurrentPage(2);
    function->setCurrentType(2);
    mainscenetest::deliver(function, 10202, progressBody({{1, 1, 1, 4}}, {}));
    EXPECT_EQ(2, function->getCurrentPage());
    // A chapter in no page leaves it too.
    function->setCurrentType(1);
    mainscenetest::deliver(function, 10202, progressBody({{1, 99, 40, 4}}, {}));
    EXPECT_EQ(2, function->getCurrentPage());
}

TEST_F(CampaignMessages, ProgressCutInsideARecordKeepsTheWholeOnes)
{
    JN_AbsolvedInterface* function = campaign();
    // A whole record takes 7 bytes. The second one stops after its type and dungeon id, so it is
    // dropped even though 500 were announced.
    mainscenetest::deliver(function, 10202, Body().u16(500).u8(1).u16(5).u16(2).u16(4).u8(2).u16(1).bytes);
    ASSERT_EQ(1u, function->getChapterProgressArray()->count());
    EXPECT_EQ(2, function->getChapterProgressByType(1)->getChapterId());
    // Perfect ids announced beyond the body.
    mainscenetest::deliver(function, 10202, Body().u16(0).u16(400).u16(6).bytes);
    // A count of zero empties the list, and the one id that did arrive of the 400 announced is
    // still kept.
    EXPECT_EQ(0u, function->getChapterProgressArray()->count());
    EXPECT_TRUE(function->isDungeonPerfect(6));
    mainscenetest::deliver(function, 10202, {});
    EXPECT_EQ(0u, function->getChapterProgressArray()->count());
}

TEST_F(CampaignMessages, RequestsCarryTheirBodiesAndTheProgressReplyArrivesOnTheWire)
{
    JN_AbsolvedInterface* function = campaign();
    function->onLoadingScene();
    JN_AbsolvedInterface::cs_battle_info(2, 0x0103);
    JN_AbsolvedInterface::cs_battle_challenge(3, 0x0a0b);
    ASSERT_EQ((std::vector<uint16_t>{10201, 10203, 10206}), sentIds(3));
    EXPECT_EQ(ByteVector{}, sentBody(10201));
    // The two bytes of each chapter id differ, which pins the order on the wire: the high byte
    // goes first.
    EXPECT_EQ((ByteVector{2, 0x01, 0x03}), sentBody(10203));
    EXPECT_EQ((ByteVector{3, 0x0a, 0x0b}), sentBody(10206));

    ASSERT_TRUE(server.push(10202, progressBody({{1, 6, 2, 12}}, {1})));
    // Unlike deliver(), push() only puts the reply on the connection; frames have to run before
    // the interface takes it in.
    ASSERT_TRUE(framesUntil([&] { return function->getChapterProgressByType(1) != nullptr; }));
    EXPECT_EQ(6, function->getChapterProgressByType(1)->getDungeonId());
    EXPECT_TRUE(function->isDungeonPerfect(1));
}

}  // namespace
