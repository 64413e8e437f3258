// The encounter dungeon list and its reward and give-up rows: rows and
// touchability, the fight road (10507/10508), the perfect prompt and reward
// (10520/10521), removal (10509), the give-up row's countdown and 10510/10511.

#include <functional>

#include "ExplorePanelKit.h"
#include "model/battle/FightRecords.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/campaign/QD_NodeAdventureDetail.h"
#include "features/campaign/QD_NodeDowninfo.h"
#include "features/campaign/QD_NodeDungeonUnit.h"
#include "features/campaign/QD_NodeReword.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/GerData.h"
#include "model/player/QD_TeamData.h"
#include "ui/nav/JN_FunctionActivatedTip.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/RewardTempleteValue.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCSprite.h"
#include "support/GameTestSeams.h"

namespace {

using namespace explorepaneltest;

// The dungeon ids derive from it: the first dungeon is 901 * 10 + 1 = 9011, which still fits the
// 16 bits the messages use.
constexpr uint16_t kChapter = 901;

/// A 10508 body: result 1, an empty fight with `fightResult` (1 won), no
/// reward, score 0 and the trailing state byte.
ByteVector fightReply(uint8_t fightResult, uint8_t state)
{
    // The fields must stay in this order, since the body carries no names or tags: 1 + 6 + 1 + 2 +
    // 1 + 1 = 12 bytes, with the state as the last one.
    return Body().u8(1).u16(0).u16(0).u16(0).u8(fightResult).u16(0).u8(0).u8(state).bytes;
}

// Opens the encounter list over records made for one chapter and replaces the battle with a
// launcher that only counts and collects. Tests then call the list's handlers directly, hand it
// server replies through deliver, and run frames where the outcome depends on a refresh.
class EncounterList : public ExplorePanelTest {
protected:
    void SetUp() override
    {
        ExplorePanelTest::SetUp();
        // The battle owns the records while it plays: kept until the test ends.
        QD_NetStructFight::setBattleLauncher([this](sc_fight* fight, p_reward* reward, unsigned short, const char*,
                                                    bool) {
            ++battles;
            fights.push_back(fight);
            rewards.push_back(reward);
            return true;
        });
    }
    void TearDown() override
    {
        // The test launcher captures this fixture, so it has to be replaced before the fixture is
        // destroyed; a later fight would otherwise call into a dead object.
        installGameTestSeams();  // the game's own battle launcher again
        // The launcher took over both records of each fight, so this is the one place in the
        // fixture where they are freed.
        for (sc_fight* fight : fights) freeFightRecord(fight);
        for (p_reward* reward : rewards) freeRewardRecord(reward);
        ExplorePanelTest::TearDown();
    }
    /// A dungeon encounter with `count` dungeons, pushed in a list on the container.
    QD_NodeDowninfo* openList(int count, bool giveUp)
    {
        record = encounter(kChapter, 1);
        record->setChapterisgiveup(giveUp ? 1 : 0);
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which the give-up row shows as
        // "1:02:05".
        record->setCloseTime(static_cast<int32_t>(kNow + 3725));
        record->setCoin(500);
        // A zero bonus is what keeps the gold line out of the reward row and the gold entry out of
        // the reward popup.
        record->setGoldBonus(0);
        record->setReputation(30);
        // The dungeons are made before the list, so that its row count covers them: three
        // dungeons, a reward row and a give-up row make 5.
        dungeons = dungeonsFor(kChapter, count);
        QD_NodeDowninfo* list = QD_NodeDowninfo::create(record, 1);
        if (list) container->pushLayer(list, false);
        frame();
        return list;
    }
    /// The row built for table index `i` (its cell kept on the scene, so it
    /// is cleaned up with the scene).
    engine::CCNode* rowAt(QD_NodeDowninfo* list, unsigned int i)
    {
        // Asks the list for a fresh cell without going through its table, so a row can be
        // inspected even when the table has not built it. The cell lies on the scene and not in
        // the list, so tests that need the row to find its list take the table's own cell instead.
        engine::extension::CCTableViewCell* cell = list->tableCellAtIndex(nullptr, i);
        cell->setVisible(false);
        scene->addChild(cell);
        return cell->getChildByTag(QD_NodeDowninfo::kCellTag);
    }

    // Set anew by each openList and not retained here. Once the encounter has left the store the
    // pointer must not be used until the next openList.
    QD_ExplorerData* record = nullptr;
    engine::CCArray* dungeons = nullptr;
    int battles = 0;
    std::vector<sc_fight*> fights;
    std::vector<p_reward*> rewards;
};

TEST_F(EncounterList, RowsAreTheDungeonsThenTheRewardRowAndTheGiveUpRowWhenAllowed)
{
    struct Case {
        bool giveUp;
        int rows;
        // Without the give-up row there are 3 + 1 = 4 rows, and the reward row, now the last one,
        // is built with type 7 instead of 1.
        int lastRewardType;
    } cases[] = {{true, 5, 1}, {false, 4, 7}};
    for (const Case& c : cases) {
        QD_NodeDowninfo* list = openList(3, c.giveUp);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getRows(), c.rows);
        EXPECT_EQ(list->numberOfCellsInTableView(nullptr), static_cast<unsigned int>(c.rows));
        EXPECT_EQ(list->getChapterText()->getString(), std::string("遗迹901"));
        for (unsigned int i = 0; i < 3; ++i) {
            auto* unit = dynamic_cast<QD_NodeDungeonUnit*>(rowAt(list, i));
            ASSERT_NE(unit, nullptr) << i;
            EXPECT_EQ(unit->getDungeon(), dungeonAt(dungeons, i));
        }
        auto* reward = dynamic_cast<QD_NodeReword*>(rowAt(list, 3));
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->getType(), c.lastRewardType);
        if (c.giveUp) {
            auto* giveUp = dynamic_cast<QD_NodeReword*>(rowAt(list, 4));
            ASSERT_NE(giveUp, nullptr);
            // Reward and give-up rows share one class, so the cast alone cannot tell them apart;
            // the countdown label does.
            EXPECT_NE(giveUp->getCloseTimeLabel(), nullptr);
        }
        // The list goes before its records, and both go before the next case, which creates the
        // same chapter id again.
        list->popLayer(false);
        manager()->removeExplorerByChapterId(kChapter);
        frame();
    }
}

TEST_F(EncounterList, TheFirstDungeonIsOpenAndEachOtherOneOnceItsPredecessorHasAScore)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    dungeonAt(dungeons, 0)->setBestScore(1);
    // The rows are built for their effect only: the open flags checked next are expected to be
    // worked out while each row is made. Dungeon 1 opens because dungeon 0 has a score, and
    // dungeon 2 stays closed because dungeon 1 has none.
    for (unsigned int i = 0; i < 3; ++i) rowAt(list, i);
    EXPECT_TRUE(dungeonAt(dungeons, 0)->getIsCanTouch());
    EXPECT_TRUE(dungeonAt(dungeons, 1)->getIsCanTouch());
    EXPECT_FALSE(dungeonAt(dungeons, 2)->getIsCanTouch());
}

TEST_F(EncounterList, APassedDungeonIsNotFoughtAgainAndOtherKindsDoNothing)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    dungeonAt(dungeons, 0)->setBestScore(1);
    list->onGoBattle(dungeonAt(dungeons, 0));
    EXPECT_EQ(toastText(), "此关卡已经通过，不能重复决斗.");
    clearPopups();

    // Dungeon 1 has no score, so the "already passed" refusal cannot be what stops this fight;
    // only the changed type is left as the reason.
    record->setType(4);
    list->onGoBattle(dungeonAt(dungeons, 1));
    EXPECT_EQ(toastText(), "");
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(sentOf(10507).empty());
}

TEST_F(EncounterList, AFightGoesOutUnderTheIndicatorAndAWonReplySetsBestScoreAndState)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    list->onGoBattle(dungeonAt(dungeons, 0));
    EXPECT_TRUE(waiting());
    // The list remembers the dungeon id 9011, because the reply body holds no dungeon id to match
    // the result with.
    EXPECT_EQ(list->getLastChallenged(), kChapter * 10 + 1);
    const std::vector<ByteVector> sent = sentOf(10507);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], u16(kChapter * 10 + 1));

    deliver(list, 10508, fightReply(1, 40));
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(dungeonAt(dungeons, 0)->getBestScore(), 1);
    EXPECT_EQ(static_cast<QD_ExpDungeonData*>(dungeonAt(dungeons, 0))->getState(), 40);
    EXPECT_FALSE(record->getIsPerfectPass()) << "not the last dungeon";
    // The reply only marks the list; the rows are rebuilt in a later frame, which this test does
    // not run.
    EXPECT_TRUE(list->isDirty());
}

TEST_F(EncounterList, WinningTheLastDungeonPromptsThePerfectRewardAfterTheRefreshAndALossClearsIt)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    // The earlier dungeons get a score by hand, so that winning the third one completes the
    // encounter.
    dungeonAt(dungeons, 0)->setBestScore(1);
    dungeonAt(dungeons, 1)->setBestScore(1);
    list->onGoBattle(dungeonAt(dungeons, 2));
    deliver(list, 10508, fightReply(1, 0));
    EXPECT_TRUE(record->getIsPerfectPass());
    EXPECT_TRUE(record->getIsNicePass());
    // The prompt waits for the refresh, so until a frame has run only this flag shows that a
    // result is outstanding.
    EXPECT_TRUE(list->isResultPending());
    frames(0.05);  // the refresh
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("完美通关"),
                                         std::string("恭喜训练师！本冒险的所有关卡均以完美告破，您可以领取本冒险的完美通关的奖励了。")));
    clearPopups();

    // The win left a score of 1, and a dungeon with a score is refused; without this reset the
    // second fight would not start.
    dungeonAt(dungeons, 2)->setBestScore(0);
    list->onGoBattle(dungeonAt(dungeons, 2));
    // Fight result 2 is a loss: the score stays 0 and both pass flags set by the win are taken
    // back.
    deliver(list, 10508, fightReply(2, 30));
    EXPECT_EQ(dungeonAt(dungeons, 2)->getBestScore(), 0);
    EXPECT_FALSE(record->getIsPerfectPass());
    EXPECT_FALSE(record->getIsNicePass());
    frames(0.05);
    EXPECT_EQ(boxTexts().first, "");
}

TEST_F(EncounterList, AFightForAnEncounterNoLongerActiveClosesTheList)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    list->onGoBattle(dungeonAt(dungeons, 0));
    // The encounter leaves the store while the fight is still unanswered, so the reply finds no
    // active record.
    manager()->getExplorerArray()->removeObject(record);
    // The reply takes the list off its parent, which may drop the last reference. The extra one
    // keeps the object readable for the checks below and is given back at the end.
    list->retain();
    deliver(list, 10508, fightReply(1, 0));
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_TRUE(exploration->isDirty());
    list->release();
}

TEST_F(EncounterList, ThePerfectRewardShowsItsValuesThenTheReportClosesTheList)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    list->getReward(nullptr);
    EXPECT_TRUE(waiting());
    const std::vector<ByteVector> sent = sentOf(10520);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], u16(kChapter));

    deliver(list, 10521, Body().u8(1).bytes);
    EXPECT_TRUE(record->getPerfectRewarded());
    // The list lets go of the record as soon as the reward is granted, so later steps must not
    // reach the encounter through getChapter.
    EXPECT_EQ(list->getChapter(), nullptr);
    auto* popup = dynamic_cast<QD_LayerRewardMore*>(list->getSubLayer());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getZOrder(), 30);
    ASSERT_EQ(popup->getRewardValues()->count(), 2u) << "no gold bonus";
    auto* coins = static_cast<RewardTempleteValue*>(popup->getRewardValues()->objectAtIndex(0));
    auto* badges = static_cast<RewardTempleteValue*>(popup->getRewardValues()->objectAtIndex(1));
    // The values follow the record set up in openList: 500 coins come first as 20007, then 30
    // reputation as 20006.
    EXPECT_EQ(coins->getValueID(), 20007);
    EXPECT_EQ(coins->getNumber(), 500u);
    EXPECT_EQ(badges->getValueID(), 20006);
    EXPECT_EQ(badges->getNumber(), 30u);

    // Once the reward has been taken, this call shows the battle report; without a reward it does
    // nothing visible, as the test of the "later" answer shows.
    list->showNextChapter(nullptr);
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("战报"), std::string("训练师你已经成功通关了\"遗迹901\".")));
    list->retain();
    list->onDowninfoCloseClick(nullptr);
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_TRUE(exploration->isDirty());
    list->release();
}

TEST_F(EncounterList, ARefusedPerfectRewardChangesNothingHere)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    deliver(list, 10521, Body().u8(3).bytes);
    // An empty body has no result byte at all and must be handled like a refusal, with the record
    // and the list left alone.
    deliver(list, 10521, ByteVector{});
    EXPECT_FALSE(record->getPerfectRewarded());
    EXPECT_EQ(list->getChapter(), record);
    EXPECT_EQ(list->getSubLayer(), nullptr);
}

TEST_F(EncounterList, RemovalOfItsEncounterEmptiesAndClosesTheListButNotAnotherOne)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    // Chapter 902 is not the one on show, so all 5 rows have to stay.
    deliver(list, 10509, u16(kChapter + 1));
    EXPECT_EQ(list->getRows(), 5);
    list->retain();
    // The record is taken out of the store first and the notice follows, so the list has to close
    // without finding its encounter there.
    manager()->getExplorerArray()->removeObject(record);
    deliver(list, 10509, u16(kChapter));
    EXPECT_EQ(list->getRows(), 0);
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_TRUE(exploration->isDirty());
    list->release();
}

TEST_F(EncounterList, TheCurrentListIsKnownWhileItLivesAndTheUnlockNoticeAsksItForThePrompt)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QD_NodeDowninfo::getCurrent(), list);
    // Set by hand, as no fight is played here; the prompt depends on this flag.
    record->setIsPerfectPass(true);
    JN_FunctionActivatedTip* notice = JN_FunctionActivatedTip::create("ccbfiles/obj_function_activate.ccbi");
    ASSERT_NE(notice, nullptr);
    scene->addChild(notice, 4);
    notice->onCloseClick(nullptr);
    EXPECT_EQ(boxTexts().first, "完美通关");
    clearPopups();

    list->popLayer(false);
    frame();
    // The record still carries its perfect pass, so the missing prompt after the second notice
    // comes from there being no current list.
    EXPECT_EQ(QD_NodeDowninfo::getCurrent(), nullptr);
    notice = JN_FunctionActivatedTip::create("ccbfiles/obj_function_activate.ccbi");
    scene->addChild(notice, 4);
    notice->onCloseClick(nullptr);
    EXPECT_EQ(boxTexts().first, "");
}

// ---- Reward and give-up rows ----

TEST_F(EncounterList, TheExplorationRewardRowHidesEmptyLinesAndOpensItsButtonOnceTheLastDungeonIsWon)
{
    // Only the records are needed from this call; the rows under test are created directly and
    // stay outside the list.
    openList(3, true);
    QD_NodeReword* row = QD_NodeReword::create(record, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->getNodeCoin()->isVisible());
    EXPECT_EQ(row->getRewordNum1()->getString(), std::string("500"));
    EXPECT_FALSE(row->getNodeGold()->isVisible());
    EXPECT_TRUE(row->getNodeReputation()->isVisible());
    EXPECT_EQ(row->getRewordText()->getString(), std::string("30"));
    EXPECT_FALSE(row->getRewardButton()->isEnabled());
    EXPECT_EQ(row->getRewardButton()->getCurrentTitle()->getCString(), std::string("不可领取"));
    // Only the last dungeon gets a score while the first two have none, which shows that the
    // button looks at the last one alone. A new row is built because the button is set up at
    // creation.
    dungeonAt(dungeons, 2)->setBestScore(1);
    QD_NodeReword* won = QD_NodeReword::create(record, 7);
    EXPECT_TRUE(won->getRewardButton()->isEnabled());
    EXPECT_EQ(won->getRewardButton()->getCurrentTitle()->getCString(), std::string("领取"));
}

TEST_F(EncounterList, TheCampaignRewardRowOpensOnAPerfectPassAndReadsTakenOnceRewarded)
{
    // The campaign row takes its state from the chapter's two flags and not from dungeon scores,
    // so a bare chapter without dungeons is enough.
    auto* chapter = new QD_ChapterData();
    chapter->autorelease();
    chapter->setCoin(10);
    struct Case {
        bool perfect, rewarded, enabled;
        std::string title;
    } cases[] = {{false, false, false, "不可领取"}, {true, false, true, "领取"}, {true, true, false, "已领取"}};
    for (const Case& c : cases) {
        chapter->setIsPerfectPass(c.perfect);
        chapter->setPerfectRewarded(c.rewarded);
        // Types 0 and 12 have to give the same button and the same coin text in all three states.
        for (uint8_t type : {0, 12}) {
            QD_NodeReword* row = QD_NodeReword::create(chapter, type);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getRewardButton()->isEnabled(), c.enabled) << c.perfect << c.rewarded;
            EXPECT_EQ(row->getRewardButton()->getCurrentTitle()->getCString(), c.title) << c.perfect << c.rewarded;
            EXPECT_EQ(row->getRewordNum1()->getString(), std::string("10"));
        }
    }
}

TEST_F(EncounterList, TheGiveUpRowCountsDownToTheCloseTimeAndThenHidesItsCountdown)
{
    openList(3, true);
    QD_NodeReword* row = QD_NodeReword::createGiveUp(record);
    ASSERT_NE(row, nullptr);
    // The row has to be on the running scene, since a node outside it gets no scheduled updates
    // and the countdown would stand still.
    scene->addChild(row);
    EXPECT_EQ(row->getCloseTimeLabel()->getString(), std::string("1:02:05"));
    EXPECT_TRUE(row->getCloseTimeLabel()->isVisible());
    // One second past the close time, so the remaining time is negative and not just zero; the
    // label must hide instead of showing it.
    serverNow() = kNow + 3725 + 1;
    frames(1.1);
    EXPECT_FALSE(row->getCloseTimeLabel()->isVisible());

    record->setCloseTime(0);
    // A close time of 0 means no countdown: the label is hidden right at creation, without a frame
    // having to pass.
    EXPECT_FALSE(QD_NodeReword::createGiveUp(record)->getCloseTimeLabel()->isVisible());
}

TEST_F(EncounterList, GivingUpAsksFirstThenAnswersByResult)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    // Index 4 follows the three dungeons and the reward row. The table returns null for a cell it
    // has not built, and the test then makes its own row and puts it under the list, because the
    // list has to close at the end.
    auto* row = dynamic_cast<QD_NodeReword*>(list->getTable()->cellAtIndex(4) ? list->getTable()->cellAtIndex(4)->getChildByTag(QD_NodeDowninfo::kCellTag) : nullptr);
    if (!row) {
        row = QD_NodeReword::createGiveUp(record);
        list->addChild(row);
    }
    row->onGiveUpClick(nullptr);
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("放弃探险"),
                                         std::string("训练师，您将放弃这个探险，放弃后探险将不能再被打开，只能通过以后的探险才能")));
    // Called in place of the tap on the box's confirm button; the request goes out only here, not
    // when the question is shown.
    row->onGiveUpGo(nullptr);
    EXPECT_TRUE(waiting());
    const std::vector<ByteVector> sent = sentOf(10510);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], u16(kChapter));

    struct Case {
        uint8_t result;
        std::string text;
    } refusals[] = {{2, "失败"}, {3, "不能放弃"}};
    for (const Case& c : refusals) {
        // Each reply is given its own request, sent directly without the question. A refusal must
        // leave the record in the store, so the same encounter can be tried again.
        row->cs_explore_giveup_encounter(kChapter);
        deliver(row, 10511, Body().u8(c.result).bytes);
        EXPECT_EQ(boxTexts(), std::make_pair(std::string("放弃"), c.text));
        EXPECT_EQ(manager()->getExplorerDataByID(kChapter), record);
        clearPopups();
    }
    list->retain();
    row->cs_explore_giveup_encounter(kChapter);
    // Result 1 is the only one here that removes the record; the list closes with it and the
    // exploration panel is marked for a refresh.
    deliver(row, 10511, Body().u8(1).bytes);
    EXPECT_EQ(manager()->getExplorerDataByID(kChapter), nullptr);
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_TRUE(exploration->isDirty());
    list->release();
}

}  // namespace

namespace {

TEST_F(EncounterList, AnExploredDungeonRowShowsTheRemainingStrengthInsteadOfStarsAndSweeps)
{
    openList(3, true);
    auto* dungeon = static_cast<QD_ExpDungeonData*>(dungeonAt(dungeons, 0));
    // The state counts what has been done, not what is left: 30 leaves 100 - 30 = 70, so the label
    // reads "70%" and the bar is scaled to 0.7.
    dungeon->setState(30);
    dungeon->setIsCanTouch(true);
    QD_NodeDungeonUnit* row = QD_NodeDungeonUnit::create(dungeon, 1, false);
    ASSERT_NE(row, nullptr);
    scene->addChild(row);
    EXPECT_TRUE(row->getHpBar()->isVisible());
    EXPECT_EQ(row->getLabelPercent()->getString(), std::string("70%"));
    EXPECT_FLOAT_EQ(row->getSpritePercent()->getScaleX(), 0.7f);
    EXPECT_FALSE(row->getStarGroup()->isVisible());
    EXPECT_FALSE(row->getSweepGroup()->isVisible());
    EXPECT_EQ(row->getLeftTimes()->getString(), std::string("无限"));
}

}  // namespace

namespace {

TEST_F(EncounterList, ALevelRiseWithAnUnlockNoticeDefersThePromptUntilTheNoticeCloses)
{
    role()->setLevel(9);
    // Called for its effect only: the manager has to exist while the level is still 9, so that it
    // can notice the rise to 10.
    JN_FunctionManager::getInstance();
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    dungeonAt(dungeons, 0)->setBestScore(1);
    dungeonAt(dungeons, 1)->setBestScore(1);
    list->onGoBattle(dungeonAt(dungeons, 2));
    deliver(list, 10508, fightReply(1, 0));
    // The level rises between the reply and the refresh, so the notice is already due when the
    // list would show its prompt.
    role()->setLevel(10);  // the shop opens at 10, with its notice
    frames(0.05);
    EXPECT_EQ(boxTexts().first, "") << "deferred";
    JN_FunctionActivatedTip* notice = nullptr;
    // The notice is added by the game and not by this test, so it has to be looked for among the
    // scene's children.
    for (engine::CCObject* child : *scene->getChildren())
        if (auto* tip = dynamic_cast<JN_FunctionActivatedTip*>(child)) notice = tip;
    ASSERT_NE(notice, nullptr);
    notice->onCloseClick(nullptr);
    EXPECT_EQ(boxTexts().first, "完美通关");
}

TEST_F(EncounterList, LaterKeepsThePanelAsItIs)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    record->setIsPerfectPass(true);
    list->goMessageBox(nullptr);
    ASSERT_NE(box(), nullptr);
    clearPopups();
    // The reward has not been claimed, so no report appears and the list keeps both its parent and
    // its record.
    list->showNextChapter(nullptr);  // "稍后"
    EXPECT_EQ(boxTexts().first, "");
    EXPECT_EQ(list->getParent(), container);
    EXPECT_EQ(list->getChapter(), record);
}

TEST_F(EncounterList, AListOfMoreThanFiveDungeonsScrollsToTheNextOneToFight)
{
    QD_NodeDowninfo* list = openList(6, true);
    ASSERT_NE(list, nullptr);
    for (unsigned int i = 0; i < 4; ++i) dungeonAt(dungeons, i)->setBestScore(1);
    list->dirty();
    frames(1.0, 0.25);
    // Rows of 146 in a view of 730, filled from the top: the fifth dungeon
    // (index 4) is in view once the offset is 146 * (4 - 8 + 2).
    const float rowHeight = list->cellSizeForTable(nullptr).height;
    // Six dungeons and two further rows make 8 rows, 1168 high. The top of the list is at offset
    // 730 - 1168 = -438, and the expected 146 * -2 = -292 lies one row further down.
    EXPECT_FLOAT_EQ(list->getTable()->getContentOffset().y, rowHeight * (4 - 8 + 2));

    QD_NodeDowninfo* small = nullptr;
    list->popLayer(false);
    manager()->removeExplorerByChapterId(kChapter);
    // Five dungeons make 7 rows, 1022 high, which is still more than the view of 730. The table
    // could scroll, so an unchanged offset shows that the list chose not to.
    small = openList(5, true);
    ASSERT_NE(small, nullptr);
    const float before = small->getTable()->getContentOffset().y;
    for (unsigned int i = 0; i < 4; ++i) dungeonAt(dungeons, i)->setBestScore(1);
    small->dirty();
    frames(1.0, 0.25);
    EXPECT_FLOAT_EQ(small->getTable()->getContentOffset().y, before) << "five never scroll by themselves";
}

}  // namespace

namespace {

TEST_F(EncounterList, BackFromTheBattleTheListRefreshesAgainAndPromptsOnItsOwnScene)
{
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    dungeonAt(dungeons, 0)->setBestScore(1);
    dungeonAt(dungeons, 1)->setBestScore(1);
    list->onGoBattle(dungeonAt(dungeons, 2));
    deliver(list, 10508, fightReply(1, 0));
    director()->pushScene(engine::CCScene::create());  // the battle
    frames(0.05);
    // Removes whatever came up while the battle scene was on top, so the box found at the end must
    // have been opened after the return.
    clearPopups();
    director()->popScene();
    frames(0.05);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(boxTexts().first, "完美通关");
}

}  // namespace

namespace {

TEST_F(EncounterList, ADungeonRowsBattleButtonFightsThroughTheListItLiesIn)
{
    auto* ger = new GerData();
    QD_TeamData::getInstance()->setPositionGer(0, ger);
    // The line-up needs a general, or the tap would end in the notice about an empty team and no
    // fight would be sent.
    ger->release();
    QD_NodeDowninfo* list = openList(3, true);
    ASSERT_NE(list, nullptr);
    frames(0.05);
    // Takes the table's own cell and not one from rowAt, because the row has to reach the list
    // through its parents.
    engine::extension::CCTableViewCell* cell = list->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    auto* row = dynamic_cast<QD_NodeDungeonUnit*>(cell->getChildByTag(QD_NodeDowninfo::kCellTag));
    ASSERT_NE(row, nullptr);
    row->onBattleClick(nullptr);
    const std::vector<ByteVector> sent = sentOf(10507);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], u16(kChapter * 10 + 1));
}

TEST_F(EncounterList, ARowOutlivesTheRecordsItShowsAndTheListGoesWithThem)
{
    // Each way the encounter's records leave the store while its list is up;
    // the battle button of a row taken before must then fight nothing.
    struct Case {
        const char* way;
        std::function<void(QD_NodeDowninfo*)> drop;
        // True when the list is off its parent as soon as the drop returns. When the store alone
        // drops the records, the list is still up at that point and goes later, by the end of the
        // tap.
        bool listGoesAtOnce;
    };
    const Case cases[] = {
        {"given up from the detail above the list",
         [this](QD_NodeDowninfo*) {
             // The detail lies on the scene beside the list, so the list has to close without
             // being an ancestor of the node that got the reply.
             QD_NodeAdventureDetail* detail = QD_NodeAdventureDetail::create();
             scene->addChild(detail, 4);
             detail->onGiveUpCilck(nullptr, 0);
             deliver(detail, 10511, Body().u8(1).bytes);
         },
         true},
        {"given up from its own give-up row",
         [this](QD_NodeDowninfo* list) {
             QD_NodeReword* row = QD_NodeReword::createGiveUp(record);
             list->addChild(row);
             row->cs_explore_giveup_encounter(kChapter);
             deliver(row, 10511, Body().u8(1).bytes);
         },
         true},
        {"dropped by the store",
         [](QD_NodeDowninfo*) { manager()->removeExplorerByChapterId(kChapter); }, false},
    };
    // Placed once for all cases: with a general in the line-up, a tap that sends nothing can only
    // be explained by the missing records.
    auto* ger = new GerData();
    QD_TeamData::getInstance()->setPositionGer(0, ger);
    ger->release();
    for (const Case& c : cases) {
        QD_NodeDowninfo* list = openList(3, true);
        ASSERT_NE(list, nullptr) << c.way;
        frames(0.05);
        engine::extension::CCTableViewCell* cell = list->getTable()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr) << c.way;
        auto* row = dynamic_cast<QD_NodeDungeonUnit*>(cell->getChildByTag(QD_NodeDowninfo::kCellTag));
        ASSERT_NE(row, nullptr) << c.way;
        // The finger is on the row while the records go.
        row->retain();
        // The drop may destroy the list and its rows, yet both are used afterwards. These
        // references keep the objects alive, though not the records they showed.
        list->retain();
        c.drop(list);
        EXPECT_EQ(manager()->getDungeonArrayByChapterID(kChapter), nullptr) << c.way;
        EXPECT_EQ(list->getParent() == nullptr, c.listGoesAtOnce) << c.way;
        frame();
        // The tap comes a frame after the drop, when the row's dungeon is gone from the store; it
        // must neither send a fight nor read the old record.
        row->onBattleClick(nullptr);
        frame();
        EXPECT_TRUE(sentOf(10507).empty()) << c.way;
        EXPECT_EQ(list->getParent(), nullptr) << c.way << ": the list is gone after the tap";
        list->release();
        row->release();
        clearPopups();
        frame();
    }
}

}  // namespace
