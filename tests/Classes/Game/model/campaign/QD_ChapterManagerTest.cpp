// The chapter manager: both chapter lists and the dungeon files in their
// fixed attribute order, the pass marks of a progress point, the older
// progress reader it keeps, and its perfect-clear reward boxes.

#include <gtest/gtest.h>

#include "CampaignKit.h"
#include "model/campaign/QD_ChapterData.h"
#include "model/campaign/QD_DungeonData.h"
#include "cocoa/CCArray.h"

namespace {

using campaigntest::Body;
using campaigntest::bufferOf;
using campaigntest::ByteVector;

// Checks how the chapter manager turns the chapter tables and progress replies into chapter and
// dungeon objects. Tables come from the sample data unless a test writes its own, which has to
// happen before the manager first reads that table, because dungeon files are cached per chapter
// and per list. The two chapter lists are kept apart, with the methods ending in 2 serving the
// second. Progress is a point, a current chapter and dungeon, from which the pass marks of the
// chapters are derived. Replies are passed to the reader functions directly, except in the test
// that sends them through the fake server.
class ChapterManager : public campaigntest::CampaignTest {
protected:
    static QD_ChapterManager* manager() { return QD_ChapterManager::getInstance(); }
    // The cast is unchecked, so the array must hold dungeon data and the index must be below its
    // count.
    static QD_DungeonData* dungeonAt(engine::CCArray* dungeons, unsigned int i)
    {
        return static_cast<QD_DungeonData*>(dungeons->objectAtIndex(i));
    }
};

TEST_F(ChapterManager, SampleListsReadEveryChapterAttributeAndTheSecondListIsType12)
{
    engine::CCArray* first = manager()->getChaperArray();
    ASSERT_EQ(3u, first->count());
    QD_ChapterData* chapter = manager()->getChapterDataByID(2);
    ASSERT_NE(nullptr, chapter);
    EXPECT_EQ(2, chapter->getID());
    EXPECT_EQ(2, chapter->getNumber());
    EXPECT_EQ("白溪道场", chapter->name);
    EXPECT_EQ("溪水边的考验", chapter->description);
    EXPECT_EQ("chapter_2_on.png", chapter->icon);
    EXPECT_EQ(1, chapter->getType());
    EXPECT_EQ(5, chapter->getNeedLevel());
    EXPECT_EQ(4, chapter->getNeedPass());
    EXPECT_EQ(0, chapter->getLevelLength());
    EXPECT_EQ(2000, chapter->getCoin());
    EXPECT_EQ(30, chapter->getGoldBonus());
    EXPECT_EQ(20, chapter->getReputation());
    EXPECT_EQ(2, chapter->getPos());
    // With no progress applied, a chapter starts with pass mark 0; this value does not come from
    // the table.
    EXPECT_EQ(0, chapter->getIsPassed());
    EXPECT_FALSE(chapter->getIsNicePass());

    // The file says type 2; the second list is type 12 whatever it says.
    engine::CCArray* second = manager()->getChaperArray2();
    ASSERT_EQ(2u, second->count());
    for (unsigned int i = 0; i < second->count(); ++i)
        EXPECT_EQ(12, static_cast<QD_ChapterData*>(second->objectAtIndex(i))->getType());
    // Chapter id 1 exists in both lists as separate objects, so the lookup has to name the list it
    // means.
    EXPECT_EQ("雾松林·精英", manager()->getChapterDataByID2(1)->name);
    EXPECT_EQ(nullptr, manager()->getChapterDataByID(9));
}

TEST_F(ChapterManager, ChapterAttributesCountOnlyInTheirFixedOrder)
{
    // Attributes are matched against one fixed sequence that only moves forward. A missing name is
    // stepped over, but a name that lies behind the current place, or that the sequence lacks,
    // ends the row. What was read up to there is kept.
    rows("chapter/chapterlist.xml", "chapters",
         // "type" missing: the later ones still count.
         "<chapter id=\"4\" number=\"2\" name=\"a\" activeneedlevel=\"7\" coin=\"9\" pos=\"3\"/>\n"
         // "number" after "name": the reading ends at "number".
         "<chapter id=\"5\" name=\"b\" number=\"3\" coin=\"8\"/>\n"
         // An attribute outside the list ends it too.
         "<chapter id=\"6\" colour=\"red\" coin=\"8\"/>\n"
         // No attributes: no chapter.
         "<chapter/>\n"
         // Values that are not numbers read as 0.
         "<chapter id=\"x\" number=\"2\" coin=\"lots\" reputation=\"12abc\"/>\n"
         "<notachapter id=\"8\"/>\n");
    engine::CCArray* chapters = manager()->getChaperArray();
    // Six elements give four chapters: the one without attributes and the one with another tag are
    // left out, while rows that break off early still count. Index 3 is therefore the row with id
    // "x".
    ASSERT_EQ(4u, chapters->count());
    auto at = [&](unsigned int i) { return static_cast<QD_ChapterData*>(chapters->objectAtIndex(i)); };

    EXPECT_EQ(4, at(0)->getID());
    EXPECT_EQ(2, at(0)->getNumber());
    EXPECT_EQ("a", at(0)->name);
    // The missing type stays 0; the first list does not force a type as the second one does.
    EXPECT_EQ(0, at(0)->getType());
    EXPECT_EQ(7, at(0)->getNeedLevel());
    EXPECT_EQ(9, at(0)->getCoin());
    EXPECT_EQ(3, at(0)->getPos());

    EXPECT_EQ(5, at(1)->getID());
    EXPECT_EQ("b", at(1)->name);
    // "number" comes before "name" in the sequence, so it is already behind when met. Reading ends
    // there, and the coin after it is lost too.
    EXPECT_EQ(0, at(1)->getNumber());
    EXPECT_EQ(0, at(1)->getCoin());

    EXPECT_EQ(6, at(2)->getID());
    EXPECT_EQ(0, at(2)->getCoin());

    // A bad number does not end the row the way a misplaced name does: id reads as 0 and number is
    // still taken.
    EXPECT_EQ(0, at(3)->getID());
    EXPECT_EQ(2, at(3)->getNumber());
    EXPECT_EQ(0, at(3)->getCoin());
    // Leading digits count, so "12abc" gives 12, while "lots" has none and gives 0.
    EXPECT_EQ(12, at(3)->getReputation());
}

TEST_F(ChapterManager, MissingOrBrokenListsLeaveEmptyArrays)
{
    // Two kinds of emptiness: a root element without rows, and a file with no content at all.
    rows("chapter/chapterlist.xml", "chapters", "");
    table("chapter/chapterlist2.xml", "");
    // Both getters return an empty array rather than null, so the count can be asked without a
    // check. Missing dungeon files behave differently.
    EXPECT_EQ(0u, manager()->getChaperArray()->count());
    EXPECT_EQ(0u, manager()->getChaperArray2()->count());
    EXPECT_EQ(nullptr, manager()->getChapterDataByID(1));
}

TEST_F(ChapterManager, DungeonFilesAreReadOncePerChapterAndList)
{
    engine::CCArray* dungeons = manager()->getDungeonArrayByChapterID(1);
    ASSERT_NE(nullptr, dungeons);
    ASSERT_EQ(4u, dungeons->count());
    QD_DungeonData* first = dungeonAt(dungeons, 0);
    EXPECT_EQ(1, first->getID());
    EXPECT_EQ(1, first->getNumber());
    EXPECT_EQ("草丛小径", first->name);
    EXPECT_EQ(0, first->getActiveNeedPass());
    EXPECT_EQ(6, first->getCostEnergy());
    EXPECT_EQ(5, first->getMaxTimes());
    // The remaining attempts have no attribute of their own; they start out equal to maxtimes.
    EXPECT_EQ(5, first->getLeftTime());
    EXPECT_EQ(0, first->getBestScore());
    EXPECT_EQ(11, first->getGeneral1());
    EXPECT_EQ(12, first->getGeneral2());
    EXPECT_EQ(20, first->getGeneral3());
    EXPECT_EQ(0, first->getGeneral6());
    EXPECT_EQ(100, first->getCoin());
    EXPECT_EQ(10, first->getExpRole());
    EXPECT_EQ(20, first->getExpGeneral());
    EXPECT_EQ(1002, first->getDropItem1());
    EXPECT_EQ(4001, first->getDropItem2());
    EXPECT_EQ("000000", first->bossPosition);
    EXPECT_EQ(0, first->getAddMorale());
    EXPECT_EQ(11, first->getDungeon_icon());
    EXPECT_EQ(1, first->getDungeonLevel());
    EXPECT_FALSE(first->getIsCanTouch());
    // Each character stands for one position, and a 1 marks the boss, so here it is the general at
    // position 1.
    EXPECT_EQ("100000", dungeonAt(dungeons, 3)->bossPosition);

    // A changed file is not read again for the first list; the second list
    // keeps its own cache and reads it on its first use.
    rows("chapter/chapter_1.xml", "Dungeons",
         "<Dungeon ID=\"50\" Number=\"1\" Name=\"new\" maxtimes=\"3\" addMorale=\"4\" dungeon_icon=\"10\"/>\n");
    // The same array comes back and its first dungeon still has id 1, not the 50 now in the file.
    EXPECT_EQ(dungeons, manager()->getDungeonArrayByChapterID(1));
    // Initialising a chapter that is already loaded reports success without replacing its
    // dungeons.
    EXPECT_EQ(1, manager()->initDungeonsByChapterID(1));
    EXPECT_EQ(1, dungeonAt(dungeons, 0)->getID());
    engine::CCArray* second = manager()->getDungeonArrayByChapterID2(1);
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(1u, second->count());
    EXPECT_EQ(50, dungeonAt(second, 0)->getID());
    EXPECT_EQ(3, dungeonAt(second, 0)->getLeftTime());
    // "addMorale" is consumed, not kept; the attributes after it still count.
    EXPECT_EQ(0, dungeonAt(second, 0)->getAddMorale());
    EXPECT_EQ(10, dungeonAt(second, 0)->getDungeon_icon());
}

TEST_F(ChapterManager, DungeonFilesMissingEmptyOrOutOfOrder)
{
    // A missing file gives null and a failed init, whereas a file with an empty root gives an
    // array of count 0. Callers must check for null before using the array.
    EXPECT_EQ(nullptr, manager()->getDungeonArrayByChapterID(99));
    EXPECT_EQ(0, manager()->initDungeonsByChapterID(99));
    EXPECT_EQ(nullptr, manager()->getDungeonArrayByChapterID2(99));

    rows("chapter/chapter_7.xml", "Dungeons", "");
    ASSERT_NE(nullptr, manager()->getDungeonArrayByChapterID(7));
    EXPECT_EQ(0u, manager()->getDungeonArrayByChapterID(7)->count());

    // In the first row "Number" follows maxtimes although it belongs before it, so reading stops
    // with id 20 and 4 attempts kept, and neither Number nor coin is set. In the second row each
    // value is unreadable and becomes 0.
    rows("chapter/chapter_8.xml", "Dungeons",
         "<Dungeon ID=\"20\" maxtimes=\"4\" Number=\"2\" coin=\"9\"/>\n"
         "<Dungeon ID=\"x\" costenergy=\"-\" maxtimes=\"two\"/>\n");
    engine::CCArray* dungeons = manager()->getDungeonArrayByChapterID(8);
    ASSERT_NE(nullptr, dungeons);
    ASSERT_EQ(2u, dungeons->count());
    EXPECT_EQ(20, dungeonAt(dungeons, 0)->getID());
    EXPECT_EQ(4, dungeonAt(dungeons, 0)->getMaxTimes());
    EXPECT_EQ(4, dungeonAt(dungeons, 0)->getLeftTime());
    EXPECT_EQ(0, dungeonAt(dungeons, 0)->getNumber());
    EXPECT_EQ(0, dungeonAt(dungeons, 0)->getCoin());
    EXPECT_EQ(0, dungeonAt(dungeons, 1)->getID());
    EXPECT_EQ(0, dungeonAt(dungeons, 1)->getLeftTime());
}

TEST_F(ChapterManager, PassStatusFollowsTheProgressPointAndResetsTheDungeons)
{
    // Six chapters leave one beyond the progress point at 5, so passed, current and later chapters
    // can all be checked.
    rows("chapter/chapterlist.xml", "chapters",
         "<chapter id=\"1\"/><chapter id=\"2\"/><chapter id=\"3\"/><chapter id=\"4\"/>"
         "<chapter id=\"5\"/><chapter id=\"6\"/>\n");
    QD_ChapterData* sixth = manager()->getChapterDataByID(6);
    ASSERT_NE(nullptr, sixth);
    // Set by hand so that the test can tell whether chapters after the current one are reset or
    // left alone.
    sixth->setIsPassed(1);
    QD_DungeonData* fought = dungeonAt(manager()->getDungeonArrayByChapterID(2), 0);
    fought->setBestScore(3);
    fought->setLeftTime(0);

    // The current chapter has to be set first, because the pass marks are worked out by comparing
    // each chapter with it.
    manager()->setNowChaper(5);
    manager()->initChapterPassStatus();
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(1, manager()->getChapterDataByID(id)->getIsPassed()) << id;
    // Mark 2 means the current chapter and 1 a passed one; with the point at 5, chapters 1 to 4
    // get 1 and chapter 5 gets 2.
    EXPECT_EQ(2, manager()->getChapterDataByID(5)->getIsPassed());
    // The mark set above survives: chapters beyond the point are not cleared, so moving the point
    // back would leave old marks standing.
    EXPECT_EQ(1, sixth->getIsPassed());
    // The dungeon is reset in place, even in a chapter that counts as passed, so scores set before
    // this call are lost and held pointers see the change.
    EXPECT_EQ(0, fought->getBestScore());
    EXPECT_EQ(5, fought->getLeftTime());
    // Every chapter file of both lists has been read.
    EXPECT_NE(nullptr, manager()->getDungeonArrayByChapterID(3));
}

TEST_F(ChapterManager, OlderProgressLayoutIsReadByItsFunctionOnly)
{
    // The fields are dungeon 6 and chapter 2 of the first list, dungeon 1 and chapter 1 of the
    // second, then two perfect chapter ids, 3 and 9. The sample list has no chapter 9, so that id
    // must be passed over without harm.
    SerBuffer reply = bufferOf(Body().u16(6).u16(2).u16(1).u16(1).u16(2).u16(3).u16(9).bytes);
    EXPECT_EQ(1, manager()->sc_battle_progress(&reply));
    EXPECT_EQ(6, manager()->getNowDungeon());
    EXPECT_EQ(2, manager()->getNowChaper());
    EXPECT_EQ(1, manager()->getNowDungeon2());
    EXPECT_EQ(1, manager()->getNowChaper2());
    // The reader applies the pass marks itself; no separate initChapterPassStatus() call is needed
    // after it.
    EXPECT_EQ(1, manager()->getChapterDataByID(1)->getIsPassed());
    EXPECT_EQ(2, manager()->getChapterDataByID(2)->getIsPassed());
    EXPECT_EQ(2, manager()->getChapterDataByID2(1)->getIsPassed());
    EXPECT_TRUE(manager()->getChapterDataByID(3)->getIsNicePass());
    EXPECT_FALSE(manager()->getChapterDataByID(2)->getIsNicePass());

    // Without its first two fields the reply is ignored.
    SerBuffer cut = bufferOf(Body().u16(9).u8(1).bytes);
    // The dungeon id 9 is complete but the chapter id is cut to one byte. Neither is stored, so
    // the point stays at 6 and 2 instead of becoming half new.
    EXPECT_EQ(0, manager()->sc_battle_progress(&cut));
    EXPECT_EQ(6, manager()->getNowDungeon());
    EXPECT_EQ(2, manager()->getNowChaper());
    EXPECT_EQ(0, manager()->sc_battle_progress(nullptr));
}

TEST_F(ChapterManager, ListensFor10209AndNotFor10202)
{
    manager()->cs_battle_progress();
    ASSERT_EQ((std::vector<uint16_t>{10201}), sentIds(1));
    EXPECT_TRUE(server.received()[0].body.empty());
    // An older-layout 10202 on the wire changes nothing; the 10209 behind it
    // shows that both have been delivered.
    ASSERT_TRUE(server.push(10202, Body().u16(6).u16(2).u16(0).u16(0).u16(0).bytes));
    ASSERT_TRUE(server.push(10209, Body().u8(2).bytes));
    // The box title serves as the signal that the second reply has been handled; result 2 is used
    // because a granted reward would show no box.
    ASSERT_TRUE(framesUntil([&] { return !boxTexts().first.empty(); }));
    EXPECT_EQ("失败", boxTexts().first);
    // Read directly, the same layout would have moved the chapter to 2.
    EXPECT_EQ(0, manager()->getNowChaper());
    EXPECT_EQ(0, manager()->getChapterDataByID(1)->getIsPassed());
}

TEST_F(ChapterManager, PerfectRewardFailuresShowTheFailureBox)
{
    struct Case {
        ByteVector body;
        bool granted;
        const char* text;  // null: no box
    };
    // Result 1 grants the reward and 2 says it was already taken. Any other value, and also an
    // empty body, falls back to the text for a chapter not perfectly cleared.
    const Case cases[] = {
            {Body().u8(1).bytes, true, nullptr},
            {Body().u8(2).bytes, false, "不能重复领取！"},
            {Body().u8(3).bytes, false, "未完美通关！"},
            {Body().u8(9).bytes, false, "未完美通关！"},
            {{}, false, "未完美通关！"},
    };
    for (const Case& c : cases) {
        // Puts up the waiting box first, so the check below shows that the reply takes it down in
        // every case, even when the body is empty.
        QD_Message::sharedQD_Message()->showMessage("", 15.0f);
        SerBuffer reply = bufferOf(c.body);
        EXPECT_EQ(c.granted, manager()->sc_battle_perfect_reward(&reply));
        EXPECT_FALSE(waiting());
        if (c.text) {
            EXPECT_EQ("失败", boxTexts().first);
            EXPECT_EQ(c.text, boxTexts().second);
        } else {
            // boxTexts() returns empty strings when there is no message box, so this checks that a
            // granted reward opens none.
            EXPECT_EQ("", boxTexts().first);
        }
        // Without this, the box of one case would still be on the scene when the next case is
        // checked.
        clearPopups();
    }
}

}  // namespace
