/*
 * Feeds hand-built server reply bodies to the explorer manager and checks what it then holds,
 * shows and sends. Chapter templates come from a table, and replies open, close or reset the
 * records looked up by chapter id; an id without a template is skipped. Dungeon lists are loaded
 * separately, so a 10505 progress reply changes nothing until initDungeonsByChapterID has run for
 * that chapter. Short bodies recur throughout: whole entries before the cut count, a partial one
 * does not. Tests that send requests call connect() first and then compare the frames received,
 * byte by byte.
 */
#include "model/campaign/QD_ExplorerManager.h"

#include <gtest/gtest.h>

#include "Classes/Game/features/campaign/ExplorationFixture.h"
#include "model/player/ItemManager.h"

namespace {

using exploretest::Bytes;
using exploretest::deliver;

// The helpers flatten the manager's object arrays into plain vectors, so one expectation compares
// a whole list, order included, and a failure prints every value.
class ExplorerManager : public exploretest::ExplorationTest {
protected:
    /// Five dungeons 1-5 for chapter 1001 (read before the sample file).
    void fiveDungeons()
    {
        std::string rows;
        // The maxtimes of 4 is what the encounter test expects back as the attempts left before
        // any reply has arrived.
        for (int id = 1; id <= 5; ++id)
            rows += "<Dungeon ID=\"" + std::to_string(id) + "\" Number=\"" + std::to_string(id) +
                    "\" Name=\"d\" activeneedpass=\"0\" costenergy=\"0\" maxtimes=\"4\"/>\n";
        table("chapter/chapter_1001.xml", "Dungeons", rows);
    }
    std::vector<int> states(uint16_t chapter)
    {
        std::vector<int> out;
        engine::CCArray* dungeons = manager()->getDungeonArrayByChapterID(chapter);
        // A chapter whose dungeons are not loaded gives a null array and so an empty vector, while
        // a loaded but reset chapter still gives five values. Expectations of five equal numbers
        // therefore also prove that the list survived.
        for (unsigned int i = 0; dungeons && i < dungeons->count(); ++i)
            out.push_back(static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(i))->getState());
        return out;
    }
    std::vector<int> scores(uint16_t chapter)
    {
        std::vector<int> out;
        engine::CCArray* dungeons = manager()->getDungeonArrayByChapterID(chapter);
        for (unsigned int i = 0; dungeons && i < dungeons->count(); ++i)
            out.push_back(static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(i))->getBestScore());
        return out;
    }
    /// Sell ids of a shop's goods.
    static std::vector<int> goods(QD_ExplorerShop* shop)
    {
        std::vector<int> out;
        // A null shop gives an empty vector, so a missing shop fails the comparison instead of
        // crashing the test.
        engine::CCArray* items = shop ? shop->getShopItems() : nullptr;
        for (unsigned int i = 0; items && i < items->count(); ++i)
            out.push_back(static_cast<QD_ExplorerShopItemData*>(items->objectAtIndex(i))->getSellID());
        return out;
    }
    static Bytes& shopEntry(Bytes& body, uint16_t shop, uint32_t refresh, std::initializer_list<uint16_t> ids)
    {
        // The count is taken from the ids, so an entry written here is consistent in itself. Tests
        // for short input break it afterwards, with cut() on the returned body or by announcing
        // more entries than they append.
        body.u16(shop).u32(refresh).u16(ids.size());
        for (uint16_t id : ids) body.u16(id);
        return body;
    }
    /// Delivers a 10711 list of one entry, the general shop 6666 with goods
    /// 901 and 902 (refresh in 60 s); the shop the manager then holds.
    QD_ExplorerShop* deliverGerShop()
    {
        Bytes list;
        list.u16(1);
        shopEntry(list, 6666, kNow + 60, {901, 902});
        deliver(manager(), 10711, list);
        return manager()->getGerShop();
    }
};

TEST_F(ExplorerManager, TheTemplateTableMakesShopsForTheShopIdsAndKeepsEveryPositionAtMinusOne)
{
    engine::CCArray* templates = manager()->getTempleteArray();
    ASSERT_EQ(templates->count(), 5u);
    // Both shop ids must give the shop subclass and the other three ids must not, because later
    // replies put goods into these same records.
    for (unsigned int i = 0; i < templates->count(); ++i) {
        auto* record = static_cast<QD_ExplorerData*>(templates->objectAtIndex(i));
        EXPECT_EQ(record->getPos(), -1) << record->getID();
        const bool shop = record->getID() == 6666 || record->getID() == 8888;
        EXPECT_EQ(dynamic_cast<QD_ExplorerShop*>(record) != nullptr, shop) << record->getID();
        EXPECT_EQ(record->getCloseTime(), 0);
    }
    QD_ExplorerData* dungeons = manager()->getExplorerInAllDataByID(1001);
    ASSERT_NE(dungeons, nullptr);
    // The streamed text is the attribute's spelling in the table: the words true and false have to
    // arrive as 1 and 0.
    EXPECT_EQ(dungeons->getChapterisgiveup(), 1) << "\"true\"";
    EXPECT_EQ(dungeons->getType(), 1);
    EXPECT_EQ(dungeons->getChapterrate(), 3);
    EXPECT_EQ(dungeons->getChapterCard(), "chapter_card_1.png");
    QD_ExplorerData* treasure = manager()->getExplorerInAllDataByID(5001);
    ASSERT_NE(treasure, nullptr);
    EXPECT_EQ(treasure->getChapterisgiveup(), 0) << "\"false\"";
    EXPECT_EQ(treasure->getCollectType(), 1);
    EXPECT_EQ(treasure->getCollectValue(), 20001);
    EXPECT_EQ(treasure->getCollectNum(), 2);
    EXPECT_EQ(treasure->getCostType1(), 1);
    EXPECT_EQ(treasure->getCostType2(), 50);
    EXPECT_EQ(treasure->getCostType3(), 20);
    EXPECT_EQ(treasure->getItemID(), 21109);
    EXPECT_EQ(manager()->getExplorerInAllDataByID(8888)->getShop(), 8888);
    EXPECT_EQ(manager()->getExplorerInAllDataByID(4242), nullptr);
    EXPECT_TRUE(manager()->getExplorerArray()->count() == 0);
}

TEST_F(ExplorerManager, AMissingOrEmptyTableLeavesNothingToFindAndRepliesNamingChaptersChangeNothing)
{
    // One row has the right element name but no id, the other has an id but the wrong name.
    // Neither may become a template, so the activation that follows finds no record to open.
    table("chapter/adventurelist.xml", "chapters", "<chapter/>\n<other id=\"1001\"/>\n");
    EXPECT_EQ(manager()->getTempleteArray()->count(), 0u);
    activate({1001, 6666});
    EXPECT_TRUE(activeIds().empty());
}

TEST_F(ExplorerManager, ExploreOnceAppendsItsEntriesWithRemindersAndLeavesTheRewardFieldsToTheCaller)
{
    // A reminder of that name set already keeps its time.
    QD_NotificationManager::getInstence()->setLocalTips("old", 7, "chapter5001type5closetime", 0);
    Bytes body;
    // Result 1, then a count of five that includes the entry without a template. That entry has to
    // be consumed in full, or the 5001 and 6666 entries behind it would be read from the wrong
    // offset.
    body.u8(1).u16(5);
    entry(body, 1001, kNow + 100, kNow + 50, 1);
    entry(body, 4001, kNow + 500);
    entry(body, 9999, kNow + 500);  // no template: read whole and skipped
    entry(body, 5001, kNow + 900);
    entry(body, 6666, kNow - 1);    // a past close time schedules nothing
    body.u32(11).u32(22).u32(33).u8(3);
    Frame frame(body);
    EXPECT_EQ(manager()->sc_explore_one(&frame.buffer), 1);
    // The active list keeps the order of the reply, and 9999 leaves no gap in it.
    EXPECT_EQ(activeIds(), (std::vector<int>{1001, 4001, 5001, 6666}));
    QD_ExplorerData* first = manager()->getExplorerDataByID(1001);
    EXPECT_EQ(first->getCloseTime(), static_cast<int>(kNow + 100));
    EXPECT_EQ(first->getCollectEndTime(), static_cast<int>(kNow + 50));
    EXPECT_TRUE(first->getIsCollected());
    EXPECT_FALSE(manager()->getExplorerDataByID(4001)->getIsCollected());
    // Delays are seconds from kNow, and -1 means that no reminder of that name exists. The close
    // 500 s ahead gives 320, three minutes early, while the one 100 s ahead gives the full 100.
    // Chapter 5001 closes at 900 yet stays at 7, because the name was already taken. The last row
    // shows that exploring sets no reminder under the bare key, without the closetime suffix.
    struct Case {
        const char* name;
        int delay;
    } cases[] = {{"chapter1001type1closetime", 100},
                 {"chapter4001type4closetime", 320},
                 {"chapter5001type5closetime", 7},
                 {"chapter6666type2closetime", -1},
                 {"chapter1001type1", -1}};
    for (const Case& c : cases) EXPECT_EQ(reminderDelay(c.name), c.delay) << c.name;
    EXPECT_EQ(QD_NotificationManager::getInstence()->findTips("chapter1001type1closetime")->getText(),
              "训练师，你在探险中探险到的关卡即将关闭了，请速速归来。");
    uint32_t roleExp = 0;
    // Reading 11 here proves that exactly the five entries were consumed. A caller relies on that
    // position to read the rewards from the same buffer.
    ASSERT_TRUE(frame.buffer.ReadUINT32(&roleExp));
    EXPECT_EQ(roleExp, 11u) << "the reader stops before the reward fields";
}

TEST_F(ExplorerManager, CloseTimesAtTheEpochOrBeyondTheSignedRangeScheduleNothingAndFarOnesScheduleFar)
{
    // The close time is held as a signed int. 0x7FFFFFFF is the largest value that stays positive
    // and is scheduled, while 0xFFFFFFFF turns into -1 and counts as past, just as 0 does.
    struct Case {
        uint16_t chapter;
        uint32_t close;
        bool scheduled;
    } cases[] = {{1001, 0, false}, {4001, 0x7FFFFFFFu, true}, {5001, 0xFFFFFFFFu, false}, {6666, kNow + 180, true}};
    Bytes list;
    list.u16(4);
    for (const Case& c : cases) entry(list, c.chapter, c.close, c.close);
    deliver(manager(), 10513, list);
    EXPECT_EQ(activeIds(), (std::vector<int>{1001, 4001, 5001, 6666})) << "all are open whatever their times";
    for (const Case& c : cases) {
        QD_ExplorerData* record = manager()->getExplorerDataByID(c.chapter);
        // The name is built with the manager's own tipKey, so this loop follows the key format;
        // the literal names below it pin that format down.
        const int delay = reminderDelay(QD_ExplorerManager::tipKey(record) + "closetime");
        EXPECT_EQ(delay >= 0, c.scheduled) << c.chapter;
    }
    // With the three minutes taken off, 2147483647 - 180 - kNow must exceed 700000000, so this
    // bound holds only while kNow is below 1447483467.
    EXPECT_GT(reminderDelay("chapter4001type4closetime"), 700000000) << "about 2038 less now";
    // 180 s ahead minus the three minutes leaves 0, which is still a scheduled reminder and must
    // stay distinct from the -1 of none.
    EXPECT_EQ(reminderDelay("chapter6666type2closetime"), 0) << "exactly three minutes ahead rings now";
}

TEST_F(ExplorerManager, ExploreOnceResultSixReadsItsEntriesAndChangesNothing)
{
    Bytes body;
    // Result 6 carries the same entry list as result 1. The entries are read only to move past
    // them, which the final read of 5 confirms, and neither records nor reminders may come of
    // them.
    body.u8(6).u16(2);
    entry(body, 1001, kNow + 100);
    entry(body, 4001, kNow + 100);
    body.u32(5);
    Frame frame(body);
    EXPECT_EQ(manager()->sc_explore_one(&frame.buffer), 6);
    EXPECT_TRUE(activeIds().empty());
    EXPECT_EQ(QD_NotificationManager::getInstence()->getTips()->count(), 0u);
    uint32_t roleExp = 0;
    ASSERT_TRUE(frame.buffer.ReadUINT32(&roleExp));
    EXPECT_EQ(roleExp, 5u);
}

TEST_F(ExplorerManager, ExploreOnceFailuresShowTheirDialog)
{
    struct Case {
        int result;
        const char* text;
    } cases[] = {{2, "激活上限已满"}, {3, "探险次数不足"}, {4, "探险未冷却"}, {5, "未知错误"}, {7, nullptr}};
    // Result 7 has no text and must leave both title and text empty. That check works only because
    // clearPopups() removes the box of the case before it; otherwise the text for 5 would still be
    // found.
    for (const Case& c : cases) {
        Bytes body;
        body.u8(c.result);
        Frame reply(body);
        EXPECT_EQ(manager()->sc_explore_one(&reply.buffer), c.result);
        frame();
        if (c.text) {
            EXPECT_EQ(boxTexts(), std::make_pair(std::string("探险"), std::string(c.text))) << c.result;
        } else {
            EXPECT_EQ(boxTexts(), std::make_pair(std::string(), std::string())) << c.result;
        }
        clearPopups();
    }
    Frame empty(Bytes{});
    // An empty body yields -1, which no result byte from 0 to 255 can be mistaken for.
    EXPECT_EQ(manager()->sc_explore_one(&empty.buffer), -1);
    EXPECT_TRUE(activeIds().empty());
}

TEST_F(ExplorerManager, CountsOverShortBodiesReadWhatIsThere)
{
    Bytes once;
    once.u8(1).u16(3);
    entry(once, 1001, kNow + 100);
    once.u16(4001).u32(kNow);  // cut inside the second entry
    Frame frame(once);
    // The result is still 1 although the second entry breaks off: a short body does not turn a
    // success into a failure, it only ends the list early.
    EXPECT_EQ(manager()->sc_explore_one(&frame.buffer), 1);
    EXPECT_EQ(activeIds(), (std::vector<int>{1001}));

    Bytes list;
    list.u16(0xFFFF);  // a negative count reads nothing
    deliver(manager(), 10513, list);
    // Chapter 1001 was open from the reply above. A 10513 replaces the active list, so it is
    // emptied even when the count lets no entry be read.
    EXPECT_TRUE(activeIds().empty());
    Bytes shortList;
    shortList.u16(2);
    entry(shortList, 5001, kNow + 100);
    deliver(manager(), 10513, shortList);
    EXPECT_EQ(activeIds(), (std::vector<int>{5001}));

    Bytes shops;
    shops.u16(2);
    // Removing one byte splits the last goods id. The shop must not appear with 901 alone, since
    // an entry is applied whole or not at all.
    shopEntry(shops, 6666, kNow, {901, 902}).cut(1);
    deliver(manager(), 10711, shops);
    EXPECT_EQ(manager()->getGerShop(), nullptr) << "an entry cut short is not applied";
}

TEST_F(ExplorerManager, ShopAndDungeonRepliesCutShortApplyTheWholeEntriesBeforeTheCut)
{
    fiveDungeons();
    QD_ExplorerShop* shop = deliverGerShop();
    ASSERT_NE(shop, nullptr);

    // 10702 announcing three entries, the second cut inside its buy times.
    deliver(manager(), 10702, Bytes().u16(3).u16(6666).u16(901).u16(4).u16(6666).u16(902).u8(0));
    // Buy times take two bytes and the entry for 902 has only one of them, so 901 gets its 4 and
    // 902 keeps 0.
    EXPECT_EQ(shop->getItemByID(901)->getBuyTimes(), 4);
    EXPECT_EQ(shop->getItemByID(902)->getBuyTimes(), 0);

    // 10721 announcing two entries, the second cut: the first is applied with its ticket.
    Bytes refresh;
    refresh.u8(1).u16(2);
    shopEntry(refresh, 6666, kNow + 90, {903});
    // The second entry stops after its refresh time, before the goods count, so the item shop must
    // not come into being.
    refresh.u16(8888).u32(kNow);
    deliver(manager(), 10721, refresh);
    EXPECT_EQ(goods(shop), (std::vector<int>{903}));
    EXPECT_EQ(manager()->getItemShop(), nullptr);

    // 10505 cut inside its second entry: the first score stays, no trailing state.
    ASSERT_TRUE(manager()->initDungeonsByChapterID(1001));
    deliver(manager(), 10505, Bytes().u16(1001).u16(3).u16(1).u8(2).u16(2));
    // Dungeon 1 has its score of 2 and therefore state 0. The others keep the 100 they start with,
    // because the state byte that would follow the entries never arrives.
    EXPECT_EQ(scores(1001), (std::vector<int>{2, 0, 0, 0, 0}));
    EXPECT_EQ(states(1001), (std::vector<int>{0, 100, 100, 100, 100}));
}

TEST_F(ExplorerManager, TheExploreListEmptiesTheActiveListClearsBothShopsAndResetsLoadedDungeons)
{
    fiveDungeons();
    activate({1001, 4001});
    Bytes shops;
    shops.u16(2);
    shopEntry(shops, 6666, kNow + 60, {901});
    shopEntry(shops, 8888, kNow + 60, {911});
    deliver(manager(), 10711, shops);
    ASSERT_NE(manager()->getGerShop(), nullptr);
    ASSERT_TRUE(manager()->initDungeonsByChapterID(1001));
    Bytes progress;
    // Dungeons 1 and 2 are passed with scores 3 and 1, so the trailing 40 becomes the state of
    // dungeon 3. This gives the reset below something to undo in both states and scores.
    progress.u16(1001).u16(2).u16(1).u8(3).u16(2).u8(1).u8(40);
    deliver(manager(), 10505, progress);
    ASSERT_EQ(states(1001), (std::vector<int>{0, 0, 40, 100, 100}));

    // A count of zero is a valid list and means that nothing is open, so everything derived from
    // earlier replies has to go.
    deliver(manager(), 10513, Bytes().u16(0));
    EXPECT_TRUE(activeIds().empty());
    EXPECT_EQ(manager()->getGerShop(), nullptr);
    EXPECT_EQ(manager()->getItemShop(), nullptr);
    // The parentheses matter: (5, 100) makes five elements of 100, while braces would make the two
    // elements 5 and 100.
    EXPECT_EQ(states(1001), (std::vector<int>(5, 100)));
    EXPECT_EQ(scores(1001), (std::vector<int>(5, 0)));
    // The records found through the template table must lose their close times too, or a shop
    // would still carry the kNow + 60 it was given above.
    for (uint16_t id : {1001, 4001, 6666, 8888})
        EXPECT_EQ(manager()->getExplorerInAllDataByID(id)->getCloseTime(), 0) << id;
}

TEST_F(ExplorerManager, EncounterDungeonsTakeTheirScoresAndTheTrailingStateGoesAfterTheLastPassed)
{
    fiveDungeons();
    // A listed dungeon with a score above 0 counts as passed and gets state 0; the trailing 5 goes
    // to the one after the last passed. In the first row dungeon 3 is listed with score 0, so the
    // last passed is 2 and the 5 lands on 3. With nobody passed, or only the unknown 77 listed, it
    // lands on dungeon 1. With all five passed there is no next dungeon and the 5 is dropped.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> entries;
        std::vector<int> states;
        std::vector<int> scores;
    } cases[] = {
        {"three listed", {{1, 3}, {2, 2}, {3, 0}}, {0, 0, 5, 100, 100}, {3, 2, 0, 0, 0}},
        {"none listed", {}, {5, 100, 100, 100, 100}, {0, 0, 0, 0, 0}},
        {"unknown dungeon", {{77, 3}}, {5, 100, 100, 100, 100}, {0, 0, 0, 0, 0}},
        {"all passed: past the end", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Dropping and reloading the list gives each case fresh scores and states; otherwise the
        // scores of an earlier row would still count as passed.
        manager()->removeDungeonsByChapterID(1001);
        ASSERT_TRUE(manager()->initDungeonsByChapterID(1001));
        engine::CCArray* dungeons = manager()->getDungeonArrayByChapterID(1001);
        auto* first = static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(0));
        // Loading alone does not make a dungeon touchable. That changes with the 10505 reply, even
        // one that lists no dungeon.
        EXPECT_FALSE(first->getIsCanTouch());
        EXPECT_EQ(first->getLeftTime(), 4) << "attempts start at their maximum";
        Bytes body;
        body.u16(1001).u16(c.entries.size());
        for (auto& e : c.entries) body.u16(e.first).u8(e.second);
        body.u8(5);
        deliver(manager(), 10505, body);
        EXPECT_TRUE(first->getIsCanTouch()) << c.name;
        EXPECT_EQ(states(1001), c.states) << c.name;
        EXPECT_EQ(scores(1001), c.scores) << c.name;
    }
    // Without a loaded list, or without a chapter id, nothing changes.
    deliver(manager(), 10505, Bytes().u16(4001).u16(0).u8(5));
    // A progress reply for a chapter that is not loaded must not create a list as a side effect.
    EXPECT_EQ(manager()->getDungeonArrayByChapterID(4001), nullptr);
    // A single byte is too short for the two-byte chapter id, so the reply is given up before any
    // chapter is looked up.
    deliver(manager(), 10505, Bytes().u8(1));
    EXPECT_FALSE(manager()->initDungeonsByChapterID(4242)) << "no dungeon file";
}

TEST_F(ExplorerManager, ClosingAnEncounterDropsItsRecordAndDungeonsAndRemovalDropsItsReminders)
{
    activate({1001, 4001, 5001});
    ASSERT_TRUE(manager()->initDungeonsByChapterID(1001));
    // A close removes the active record and the loaded dungeon list together, so the chapter's
    // dungeons must be loaded again if it reopens.
    deliver(manager(), 10509, Bytes().u16(1001));
    EXPECT_EQ(activeIds(), (std::vector<int>{4001, 5001}));
    EXPECT_EQ(manager()->getDungeonArrayByChapterID(1001), nullptr);
    deliver(manager(), 10509, Bytes().u16(1001));  // again: nothing
    deliver(manager(), 10509, Bytes().u8(1));     // short: nothing
    EXPECT_EQ(activeIds(), (std::vector<int>{4001, 5001}));

    QD_NotificationManager* tips = QD_NotificationManager::getInstence();
    // Both bare keys are set by hand, because exploring creates only the closetime one. The key of
    // 1001 is the control: removing 4001 must leave it alone.
    tips->setLocalTips("t", 5, "chapter4001type4", 0);
    tips->setLocalTips("t", 5, "chapter1001type1", 0);
    // Without this check the -1 expected after the removal would also pass if the reminder had
    // never been set.
    ASSERT_NE(reminderDelay("chapter4001type4closetime"), -1);
    manager()->removeExplorerByChapterId(4001);
    EXPECT_EQ(activeIds(), (std::vector<int>{5001}));
    EXPECT_EQ(reminderDelay("chapter4001type4closetime"), -1);
    EXPECT_EQ(reminderDelay("chapter4001type4"), -1) << "types 4 and 5 drop the key alone too";
    EXPECT_NE(reminderDelay("chapter1001type1"), -1);
}

TEST_F(ExplorerManager, ShopListsGoToTheirShopsAndPushesFollowTheirRules)
{
    Bytes list;
    list.u16(4);
    shopEntry(list, 6666, kNow + 60, {901, 902});
    shopEntry(list, 8888, kNow + 60, {});  // n = 0: ignored
    shopEntry(list, 4242, kNow + 60, {5});  // unknown shop: ignored
    // The same shop comes twice in one list. The later entry wins for both goods and time, so 903
    // and kNow + 90 are expected, while the shop is listed as active once.
    shopEntry(list, 6666, kNow + 90, {903});
    deliver(manager(), 10711, list);
    QD_ExplorerShop* gerShop = manager()->getGerShop();
    ASSERT_NE(gerShop, nullptr);
    EXPECT_EQ(gerShop->getID(), 6666);
    EXPECT_EQ(goods(gerShop), (std::vector<int>{903}));
    EXPECT_EQ(gerShop->getCloseTime(), static_cast<int>(kNow + 90));
    EXPECT_EQ(manager()->getItemShop(), nullptr);
    EXPECT_EQ(activeIds(), (std::vector<int>{6666})) << "activated once";

    Bytes counts;
    // Only the first of the three entries has a target. Item 999 is not among the goods and shop
    // 8888 is not held yet, so both are passed over without stopping the read.
    counts.u16(3).u16(6666).u16(903).u16(2).u16(6666).u16(999).u16(1).u16(8888).u16(911).u16(1);
    deliver(manager(), 10702, counts);
    EXPECT_EQ(gerShop->getItemByID(903)->getBuyTimes(), 2);
    EXPECT_TRUE(gerShop->getIsInit());

    Bytes pushed;
    // The same body is delivered twice, first as 10713 and then as 10730, so the different outcome
    // comes from the message id alone.
    shopEntry(pushed, 6666, kNow + 500, {904});
    deliver(manager(), 10713, pushed);
    EXPECT_EQ(goods(gerShop), (std::vector<int>{903})) << "10713 for an active shop is ignored";
    Bytes itemPush;
    shopEntry(itemPush, 8888, kNow + 500, {911, 912});
    // Shop 8888 is not active yet, so here the 10713 push opens it, while the one for 6666 above
    // was ignored.
    deliver(manager(), 10713, itemPush);
    ASSERT_NE(manager()->getItemShop(), nullptr);
    EXPECT_EQ(goods(manager()->getItemShop()), (std::vector<int>{911, 912}));

    // Unlike 10713, a 10730 replaces the goods of a shop that is already active. It also sets the
    // new close time and leaves the order of the active list as it was.
    deliver(manager(), 10730, pushed);
    EXPECT_EQ(goods(gerShop), (std::vector<int>{904}));
    EXPECT_EQ(gerShop->getItemByID(904)->getBuyTimes(), 0);
    EXPECT_EQ(gerShop->getCloseTime(), static_cast<int>(kNow + 500));
    EXPECT_EQ(activeIds(), (std::vector<int>{6666, 8888}));
}

TEST_F(ExplorerManager, APurchaseCountsOnlyItsFirstReplyAndFailuresShowTheirDialog)
{
    connect();
    QD_ExplorerShop* shop = deliverGerShop();
    ASSERT_NE(shop, nullptr);

    // A success reply names neither shop nor item; the manager adds what it remembers of its own
    // request. With no request outstanding, there is nothing to add.
    deliver(manager(), 10705, Bytes().u8(1));
    EXPECT_EQ(shop->getItemByID(902)->getBuyTimes(), 0) << "no purchase pending";

    manager()->cs_shop_buy(6666, 902, 3);
    EXPECT_TRUE(manager()->isPurchasePending());
    auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 10704);
    // Numbers go out high byte first: 6666 is 0x1A0A, 902 is 0x0386, and the amount 3 takes one
    // byte.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x1A, 0x0A, 0x03, 0x86, 0x03}));
    manager()->cs_shop_buy(6666, 902, 3);  // a second one in flight
    deliver(manager(), 10705, Bytes().u8(1));
    deliver(manager(), 10705, Bytes().u8(1));
    // Two purchases of 3 were sent and two successes came back, yet the count is 3 and not 6. The
    // first reply clears the pending purchase, so the second finds none.
    EXPECT_EQ(shop->getItemByID(902)->getBuyTimes(), 3) << "only the first reply counts";
    EXPECT_FALSE(manager()->isPurchasePending());

    struct Case {
        int result;
        const char* text;
    } cases[] = {{2, "钻石不足"}, {5, "积分不足"}, {9, "训练师您不拥有该探险"}, {10, "未知错误"}};
    for (const Case& c : cases) {
        // Each failure needs its own request, and none of them may add to the count of 901, which
        // is checked after the loop.
        manager()->cs_shop_buy(6666, 901, 1);
        deliver(manager(), 10705, Bytes().u8(c.result));
        frame();
        EXPECT_EQ(boxTexts(), std::make_pair(std::string("探险"), std::string(c.text))) << c.result;
        clearPopups();
    }
    EXPECT_EQ(shop->getItemByID(901)->getBuyTimes(), 0);
}

TEST_F(ExplorerManager, ARefreshReplacesTheGoodsAndTakesOneTicketPerEntry)
{
    Bytes bag;
    playertest::itemRecord(bag.u16(1), 1, 20003, 0, 0, 5);
    deliver(ItemManager::getInstance(), 10602, bag);
    // The starting stock is asserted so that the 3 expected later can only come from the refresh
    // taking tickets.
    ASSERT_EQ(ItemManager::getInstance()->getItemEntityCount(20003), 5u);
    Bytes body;
    body.u8(1).u16(2);
    shopEntry(body, 6666, kNow + 60, {901});
    shopEntry(body, 8888, kNow + 60, {912, 913});  // any other shop id: the item shop
    deliver(manager(), 10721, body);
    EXPECT_EQ(goods(manager()->getGerShop()), (std::vector<int>{901}));
    EXPECT_EQ(goods(manager()->getItemShop()), (std::vector<int>{912, 913}));
    // Two shops refreshed in one reply cost two tickets: 5 - 2 = 3.
    EXPECT_EQ(ItemManager::getInstance()->getItemEntityCount(20003), 3u);

    struct Case {
        int result;
        const char* toast;
    } cases[] = {{2, "钻石不足"}, {4, "未知错误"}};
    // Refresh failures appear as a toast, not as the titled box that purchases and exploring use.
    for (const Case& c : cases) {
        deliver(manager(), 10721, Bytes().u8(c.result));
        frame();
        EXPECT_EQ(toastText(), c.toast) << c.result;
        clearPopups();
    }
}

TEST_F(ExplorerManager, CostsAreCheckedAgainstTheRolesHoldings)
{
    role()->setGold(4);
    role()->setGoldBoune(6);
    role()->setCoin(30);
    role()->setReputation(60);
    role()->setGoldUsed(2);
    // Type 1 is paid from gold and bonus gold together, 4 + 6 = 10, so 10 is enough and 11 is not.
    // Types 2, 3 and 4 compare with coin 30, reputation 60 and used gold 2. Holding exactly the
    // amount suffices. Types outside 1 to 4 are refused even for an amount of 0.
    struct Case {
        int type;
        int amount;
        bool enough;
    } cases[] = {{1, 10, true}, {1, 11, false}, {2, 30, true}, {2, 31, false}, {3, 60, true},
                 {3, 61, false}, {4, 2, true},   {4, 3, false},  {0, 0, false},  {5, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(manager()->isEngouCost(c.type, c.amount), c.enough) << c.type << "/" << c.amount;
}

TEST_F(ExplorerManager, TheAutoExploreLimitAndThePerfectRewardReplies)
{
    deliver(manager(), 10519, Bytes().u8(4));
    EXPECT_EQ(manager()->getAutoExplorerVipLimit(), 4);
    // A reply without its byte must keep the limit of 4 already known instead of resetting it.
    deliver(manager(), 10519, Bytes());
    EXPECT_EQ(manager()->getAutoExplorerVipLimit(), 4);

    struct Case {
        int result;
        const char* text;
    } cases[] = {{2, "没有这个章节，领取失败！"}, {3, "没有全部通过，领取失败！"}};
    for (const Case& c : cases) {
        Frame reply(Bytes().u8(c.result));
        // The return value tells the caller whether the reward was granted. Results 2 and 3 show a
        // box and return false; result 1 returns true.
        EXPECT_FALSE(manager()->sc_explore_encounter_pass_reward(&reply.buffer));
        frame();
        EXPECT_EQ(boxTexts(), std::make_pair(std::string("失败"), std::string(c.text))) << c.result;
        clearPopups();
    }
    Frame won(Bytes().u8(1));
    EXPECT_TRUE(manager()->sc_explore_encounter_pass_reward(&won.buffer));
}

TEST_F(ExplorerManager, RequestsCarryTheirBodies)
{
    connect();
    manager()->cs_explore_encounter_pass_reward(1001);
    manager()->cs_shop_refresh(8888);
    manager()->cs_explore_list();
    auto frames = receivedFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    // Frames are compared in the order they were sent. The bodies hold just the chapter or shop
    // id, 1001 as 0x03E9 and 8888 as 0x22B8, and the list request has none.
    EXPECT_EQ(frames[0].id, 10520);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x03, 0xE9}));
    EXPECT_EQ(frames[1].id, 10720);
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{0x22, 0xB8}));
    EXPECT_EQ(frames[2].id, 10512);
    EXPECT_TRUE(frames[2].body.empty());
}

}  // namespace
