#include "features/campaign/JN_LayerChapterWnd.h"

#include <gtest/gtest.h>

#include "CampaignWindowKit.h"
#include "model/campaign/JN_DungeonInfo.h"
#include "features/campaign/JN_LayerStoryPlayer.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/campaign/QD_LayerSweep.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "features/campaign/JN_LayerAbsolvedPage.h"
#include "model/player/GerData.h"
#include "model/player/QD_TeamData.h"

namespace {

using namespace campaignwindowtest;

class ChapterWindow : public CampaignWindowTest {
protected:
    /// Chapter 1 (dungeons 1-4) with progress at dungeon `reached` of chapter 1.
    JN_LayerChapterWnd* openFirstChapter(uint16_t reached, const std::vector<Record>& records = {})
    {
        progress({{1, reached, 1}});
        return openChapter(1, records, 4);
    }
    /// The 10206 bodies the server got so far.
    std::vector<ByteVector> battleRequests()
    {
        std::vector<ByteVector> bodies;
        sent();
        for (const auto& frame : server.received())
            if (frame.id == 10206) bodies.push_back(frame.body);
        return bodies;
    }
    static bool blocked() { return QD_TutorialManager::getInstance()->getBlockingTable()["JN_LayerChapterWnd"]; }
    /// The plot dialogue the scene shows, or null.
    JN_LayerStoryPlayer* shownPlot()
    {
        JN_LayerStoryPlayer* plot = nullptr;
        for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
            if (auto* found = dynamic_cast<JN_LayerStoryPlayer*>(scene->getChildren()->objectAtIndex(i))) plot = found;
        return plot;
    }
    /// Taps the middle of the plot's skip button (its only control button);
    /// false when it has none.
    bool tapSkipOf(engine::CCNode* plot)
    {
        engine::extension::CCControlButton* skip = nullptr;
        std::vector<engine::CCNode*> nodes{plot};
        while (!nodes.empty() && !skip) {
            engine::CCNode* node = nodes.back();
            nodes.pop_back();
            skip = dynamic_cast<engine::extension::CCControlButton*>(node);
            if (engine::CCArray* children = node->getChildren())
                for (unsigned int i = 0; i < children->count(); ++i)
                    nodes.push_back(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
        }
        if (!skip) return false;
        const engine::CCSize size = skip->getContentSize();
        const engine::CCPoint centre = skip->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
        tap(centre.x, centre.y);
        return true;
    }
};

TEST_F(ChapterWindow, TheTableFillsFromTheBottomWithTheFirstDungeonOnTopAndOneTutorialRow)
{
    JN_LayerChapterWnd* window = openFirstChapter(2);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->numberOfCellsInTableView(window->getTable()), 4u);
    const int tutorialRow = QD_TutorialManager::getInstance()->getCellIndex();
    // The view holds three whole rows from the top; the last dungeon's row,
    // the bottom cell, is built once the list is scrolled to its bottom.
    EXPECT_EQ(row(window, 0), nullptr) << "the fourth row lies under the view";
    for (unsigned int idx : {3u, 2u, 1u, 0u}) {
        if (idx == 0) window->getTable()->setContentOffset(engine::CCPointZero, false);
        QD_NodeDungeonUnit* unit = row(window, idx);
        ASSERT_NE(unit, nullptr) << idx;
        const int k = 3 - static_cast<int>(idx);
        EXPECT_EQ(unit->getDungeon()->getID(), k + 1) << "cell " << idx << " shows dungeon " << k + 1;
        EXPECT_EQ(unit->getShowTutorial(), k == tutorialRow) << idx;
    }
    EXPECT_EQ(window->getTitle()->getString(), std::string("雾松林"));
    EXPECT_EQ(window->getCellSize().height, 146);
    EXPECT_FLOAT_EQ(window->getTable()->getViewSize().height, 3 * 146.0f) << "the view holds whole rows";
}

TEST_F(ChapterWindow, DungeonsTakeTheirStateFromTheBattleInfoAndTheProgress)
{
    JN_LayerChapterWnd* window = openFirstChapter(2, {{1, 3, 2}});
    ASSERT_NE(window, nullptr);
    struct Case {
        uint16_t id;
        int best, left;
        bool open;
    } cases[] = {{1, 2, 3, true}, {2, 0, 5, true}, {3, 0, 5, false}, {4, 0, 5, false}};
    for (const Case& c : cases) {
        QD_DungeonData* d = dungeon(window, c.id);
        ASSERT_NE(d, nullptr) << c.id;
        EXPECT_EQ(d->getBestScore(), c.best) << c.id;
        EXPECT_EQ(d->getLeftTime(), c.left) << c.id;
        EXPECT_EQ(d->getIsCanTouch(), c.open) << c.id;
    }
}

TEST_F(ChapterWindow, OpeningWritesPreLevelAndQueuesTheUnlockPopUpsOfANewLevel)
{
    QD_RoleData::getInstance()->setLevel(10);
    engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("PreLevel", 9);
    JN_GlobelModalDlgMsgQueue::getInstance()->clearMsg();
    progress({{1, 1, 1}});
    JN_ChapterInterface* interface = chapter(1);
    ASSERT_NE(interface, nullptr);
    // Building the window directly: entering would empty the queue first and
    // show the front window.
    JN_LayerChapterWnd* window = buildWindow(interface);
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getIntegerForKey("PreLevel"), 10);
    const int tips = JN_GlobelModalDlgMsgQueue::getInstance()->msgCount();
    EXPECT_EQ(tips, JN_FunctionManager::getInstance()->getFunctionLevelUpTips(10)->count());
    EXPECT_GT(tips, 0);

    // The same level again queues nothing.
    JN_GlobelModalDlgMsgQueue::getInstance()->clearMsg();
    window = buildWindow(interface);
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    EXPECT_EQ(JN_GlobelModalDlgMsgQueue::getInstance()->msgCount(), 0);
}

TEST_F(ChapterWindow, GoMessageShowHoldsTheBlockingEntryWhileTheQueueHasWindows)
{
    JN_LayerChapterWnd* window = openFirstChapter(1);
    ASSERT_NE(window, nullptr);
    JN_GlobelModalDlgMsgQueue* queue = JN_GlobelModalDlgMsgQueue::getInstance();
    queue->clearMsg();
    queue->addMsgWnd(QD_Message::sharedQD_Message()->createMessageBox1("一", "a", "确定", nullptr, nullptr));
    window->goMessageShow();
    EXPECT_TRUE(blocked());
    EXPECT_EQ(queue->msgCount(), 0);
    EXPECT_EQ(boxTexts().first, "一");
    window->goMessageShow();
    EXPECT_FALSE(blocked());
}

TEST_F(ChapterWindow, AFirstTryPlaysTheMomentOnePlotAndSendsTheBattleWhenItEnds)
{
    JN_LayerChapterWnd* window = openFirstChapter(1);
    ASSERT_NE(window, nullptr);
    engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("PreLevel", 1);
    window->onBattleClicked(dungeon(window, 1));
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getIntegerForKey("PreLevel"), 5);
    JN_LayerStoryPlayer* plot = shownPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->getZOrder(), JN_LayerChapterWnd::kPlotZOrder);
    EXPECT_TRUE(blocked());
    EXPECT_TRUE(battleRequests().empty()) << "the request waits for the plot";

    // The plot's box takes the player's tap over the window's list (its first
    // tap completes the line being typed); nothing under it is touched.
    tap(320, 254);
    frame();
    EXPECT_EQ(plot->getParent(), scene) << "the plot stays after a tap on its box";
    EXPECT_TRUE(battleRequests().empty()) << "nothing under the box took the tap";
    // Its skip button, outside the window's touch shield, ends it.
    ASSERT_TRUE(tapSkipOf(plot));
    frame();
    const std::vector<ByteVector> requests = battleRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (ByteVector{1, 0, 1}));
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1) << "the waiting indicator";
    EXPECT_TRUE(QD_TutorialManager::getInstance()->getIsPause());
    // Without a reply the indicator goes after 20 seconds.
    frames(19.5, 0.5);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1) << "still waiting at 19.5 s";
    frames(1.0, 0.5);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0);
}

TEST_F(ChapterWindow, TapsOnThePlotsBoxOverTheWindowReadEveryLineThenSendTheBattle)
{
    JN_LayerChapterWnd* window = openFirstChapter(1);
    ASSERT_NE(window, nullptr);
    window->onBattleClicked(dungeon(window, 1));
    JN_LayerStoryPlayer* plot = shownPlot();
    ASSERT_NE(plot, nullptr);
    plot->retain();
    // The box lies over the window's touch shield: its first tap shows the
    // line being typed whole, the next shows the next line.
    frame();
    tap(320, 254);
    frame();
    EXPECT_EQ(std::string(plot->getLabel()->getString()), "雾松林到了，草丛里好像有什么在动。");
    tap(320, 254);
    frames(1.0);
    EXPECT_EQ(std::string(plot->getLabel()->getString()), "第一场战斗，让你的伙伴上吧！");
    EXPECT_TRUE(battleRequests().empty()) << "nothing under the box took the taps";
    // After the last line a tap ends the plot and the battle goes out.
    tap(320, 254);
    frame();
    EXPECT_EQ(plot->getParent(), nullptr);
    plot->release();
    EXPECT_EQ(battleRequests().size(), 1u);
}

TEST_F(ChapterWindow, WhileThePlotPlaysNothingUnderItTakesATapAndItsSkipEndsIt)
{
    JN_LayerChapterWnd* window = openFirstChapter(1);
    ASSERT_NE(window, nullptr);
    engine::CCNode* holder = window->getParent();
    window->onBattleClicked(dungeon(window, 1));
    JN_LayerStoryPlayer* plot = shownPlot();
    ASSERT_NE(plot, nullptr);
    plot->retain();
    frame();
    // The window's close (590, 795) and a spot of its list outside the box.
    tap(590, 795);
    frame();
    tap(320, 600);
    frame();
    EXPECT_EQ(window->getParent(), holder) << "the window under the plot stays open";
    EXPECT_EQ(plot->getParent(), scene);
    EXPECT_TRUE(battleRequests().empty());
    // Its skip ends it over a shield that claims the whole screen.
    JN_LayerShielding* cover = JN_LayerShielding::create(640, 960);
    ASSERT_NE(cover, nullptr);
    scene->addChild(cover, JN_LayerChapterWnd::kPlotZOrder - 1);
    frame();
    ASSERT_TRUE(tapSkipOf(plot));
    frame();
    EXPECT_EQ(plot->getParent(), nullptr) << "the skip ended the plot";
    EXPECT_EQ(battleRequests().size(), 1u);
    plot->release();
}

TEST_F(ChapterWindow, WithoutAPlotOrWithoutEnergyTheBattleGoesOutAtOnce)
{
    JN_LayerChapterWnd* window = openFirstChapter(2, {{1, 4, 3}});
    ASSERT_NE(window, nullptr);
    window->onBattleClicked(dungeon(window, 2));  // no plot for dungeon 2
    QD_RoleData::getInstance()->setEnergy(0);
    window->onBattleClicked(dungeon(window, 1));  // scored: no plot either way
    window->onBattleClicked(window);              // not a dungeon: ignored
    const std::vector<ByteVector> requests = battleRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (ByteVector{1, 0, 2}));
    EXPECT_EQ(requests[1], (ByteVector{1, 0, 1}));
}

TEST_F(ChapterWindow, AFirstWinCreatesTheRecordRaisesScoresOpensTheNextDungeonAndQueuesThePlot)
{
    JN_LayerChapterWnd* window = openFirstChapter(1);
    ASSERT_NE(window, nullptr);
    QD_RoleData::getInstance()->setEnergy(0);  // no plot before the fight
    window->onBattleClicked(dungeon(window, 1));
    JN_GlobelModalDlgMsgQueue::getInstance()->addMsgWnd(
        QD_Message::sharedQD_Message()->createMessageBox1("旧", "a", "确定", nullptr, nullptr));
    mainscenetest::deliver(window, 10207, fightBody(2));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(lastBackground, "chapter_page1_battlebg.png");

    QD_DungeonData* first = dungeon(window, 1);
    EXPECT_EQ(first->getLeftTime(), 4);
    EXPECT_EQ(first->getBestScore(), 2);
    JN_DungeonInfo* record = window->getDungeonInfoById(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getRestTimes(), 4);
    EXPECT_EQ(record->getBestScore(), 2);
    EXPECT_EQ(chapter(1)->getChapterProgress()->getDungeonId(), 2);
    EXPECT_TRUE(dungeon(window, 2)->getIsCanTouch());
    EXPECT_FALSE(dungeon(window, 3)->getIsCanTouch());
    // The old queue went; the moment-2 plot was queued and is shown now.
    EXPECT_EQ(JN_GlobelModalDlgMsgQueue::getInstance()->msgCount(), 0);
    EXPECT_TRUE(blocked());

    // A second win at 3 stars: one attempt less on the record, scores rise.
    window->onBattleClicked(dungeon(window, 1));
    mainscenetest::deliver(window, 10207, fightBody(3));
    EXPECT_EQ(first->getLeftTime(), 3);
    EXPECT_EQ(record->getRestTimes(), 3);
    EXPECT_EQ(first->getBestScore(), 3);
    EXPECT_EQ(record->getBestScore(), 3);
    EXPECT_EQ(chapter(1)->getChapterProgress()->getDungeonId(), 2) << "progress only moves forward";
}

TEST_F(ChapterWindow, ALostFightOrARefusalChangesNothing)
{
    JN_LayerChapterWnd* window = openFirstChapter(2, {{1, 4, 2}});
    ASSERT_NE(window, nullptr);
    for (const ByteVector& body : {fightBody(0, false), ByteVector{2, 0, 0}, ByteVector{}}) {
        window->onBattleClicked(dungeon(window, 1));
        mainscenetest::deliver(window, 10207, body);
        EXPECT_EQ(dungeon(window, 1)->getLeftTime(), 4);
        EXPECT_EQ(dungeon(window, 1)->getBestScore(), 2);
        EXPECT_EQ(window->getDungeonInfoById(1)->getRestTimes(), 4);
        EXPECT_EQ(chapter(1)->getChapterProgress()->getDungeonId(), 2);
    }
}

TEST_F(ChapterWindow, ClearingTheChapterAtThreeStarsQueuesThePerfectAndNextChapterBoxesOnce)
{
    JN_LayerChapterWnd* window = openFirstChapter(4, {{1, 5, 3}, {2, 5, 3}, {3, 5, 3}});
    ASSERT_NE(window, nullptr);
    JN_GlobelModalDlgMsgQueue::getInstance()->clearMsg();
    // Hold the queue: goMessageShow at the end would show the front box.
    QD_RoleData::getInstance()->setEnergy(0);
    window->onBattleClicked(dungeon(window, 4));
    mainscenetest::deliver(window, 10207, fightBody(3));
    EXPECT_TRUE(campaign()->isDungeonPerfect(1));
    EXPECT_EQ(chapter(1)->getChapterProgress()->getChapterId(), 2);
    EXPECT_EQ(chapter(1)->getChapterProgress()->getDungeonId(), 5);
    // The first box is on the scene, the second still queued.
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("完美通关"),
                                         std::string("恭喜训练师！本章节的所有关卡均已完美告破，您可以领取本章节的完美通关的奖励了。")));
    box()->removeFromParentAndCleanup(true);
    JN_GlobelModalDlgMsgQueue::getInstance()->popFront();
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("战报"),
                                         std::string("训练师你已经成功通关了\"雾松林\".\n可以开始下一章节")));
    box()->removeFromParentAndCleanup(true);

    // A second clear: the perfect box again (not taken yet), no next-chapter box.
    window->onBattleClicked(dungeon(window, 4));
    mainscenetest::deliver(window, 10207, fightBody(3));
    EXPECT_EQ(boxTexts().first, "完美通关");
    box()->removeFromParentAndCleanup(true);
    EXPECT_EQ(JN_GlobelModalDlgMsgQueue::getInstance()->msgCount(), 0);
    EXPECT_EQ(chapter(1)->getChapterProgress()->getChapterId(), 2);
}

TEST_F(ChapterWindow, ClearingTheLastChapterSaysEveryChapterIsCleared)
{
    // Chapter 3 holds dungeons 8-12 and is the last chapter of the pages.
    progress({{1, 12, 3}});
    JN_LayerChapterWnd* window = openChapter(3, {}, 5, 1);
    ASSERT_NE(window, nullptr);
    QD_DungeonData* last = dungeon(window, 12);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->getIsCanTouch());
    QD_RoleData::getInstance()->setEnergy(0);
    window->onBattleClicked(last);
    mainscenetest::deliver(window, 10207, fightBody(2));
    EXPECT_EQ(boxTexts(), std::make_pair(std::string("战报"), std::string("已通关当前模式的所有章节")));
    EXPECT_EQ(chapter(3)->getChapterProgress()->getChapterId(), 3);
}

TEST_F(ChapterWindow, TapsReachTheRowsTheListAndTheCloseButtonThroughTheTouchShield)
{
    JN_LayerChapterWnd* window = openFirstChapter(1);
    ASSERT_NE(window, nullptr);
    auto* ger = new GerData();
    QD_TeamData::getInstance()->setPositionGer(0, ger);
    ger->release();
    QD_RoleData::getInstance()->setEnergy(0);  // no plot: the request goes at once
    frame();
    // The first dungeon is the top row of the list's view (y 266-760), its
    // battle button 235 points right of and 20 above the row's middle.
    tap(555, 707);
    frame();
    const std::vector<ByteVector> requests = battleRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (ByteVector{1, 0, 1}));
    clearPopups();

    // A drag on the list scrolls it.
    const float before = window->getTable()->getContentOffset().y;
    touchBegin(0, 320, 400);
    touchMove(0, 320, 460);
    touchMove(0, 320, 520);
    touchEnd(0, 320, 520);
    frame();
    EXPECT_NE(window->getTable()->getContentOffset().y, before);

    // The close button (590, 795) brings the chapter page window back.
    tap(590, 795);
    frame();
    EXPECT_NE(dynamic_cast<JN_LayerAbsolvedPage*>(openedWindow(main)), nullptr);
}

}  // namespace

namespace {

using namespace campaignwindowtest;

TEST_F(ChapterWindow, AWindowOutlivingTheConfigurationsCacheKeepsItsChapterUntilItGoes)
{
    progress({{1, 2, 1}});
    JN_ChapterInterface* interface = chapter(1);
    ASSERT_NE(interface, nullptr);
    mainscenetest::deliver(interface, 10204, battleInfo(1, {{1, 3, 3}}, 4));
    JN_LayerChapterWnd* window = buildWindow(interface);
    ASSERT_NE(window, nullptr);
    scene->addChild(window, 50);
    frame();
    // The configuration goes with the chapter interfaces it cached; the
    // window and its reward box still refresh from their chapter.
    JN_AbsolvedConfigure::destroyInstance();
    window->dirty();
    frame();
    EXPECT_EQ(window->getChapterInterface()->getChapterId(), 1);
    EXPECT_EQ(window->getChapterInterface()->getBattleInfo() != nullptr, true);
    window->removeFromParentAndCleanup(true);
    frame();
}

TEST_F(ChapterWindow, AWindowThatNeverEntersASceneGoesWithItsLastReference)
{
    progress({{1, 2, 1}});
    JN_ChapterInterface* interface = chapter(1);
    ASSERT_NE(interface, nullptr);
    mainscenetest::deliver(interface, 10204, battleInfo(1, {{1, 3, 3}}, 4));
    // The first window loads the tables and images every window reads. The
    // dungeons not yet won carry the looping battle-warn timeline.
    ASSERT_NE(buildWindow(interface), nullptr);
    frame();
    const unsigned int before = engine::CCObject::liveObjectCount();
    ASSERT_NE(buildWindow(interface), nullptr);
    frame();  // its autorelease pool lets it go
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before) << "a chapter window off stage kept itself alive";
}

}  // namespace
