#include "ui/tutorial/QD_TutorialManager.h"

#include <gtest/gtest.h>

#include "TutorialTestKit.h"
#include "support/FramePump.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "menu_nodes/CCScrollViewProtocol.h"
#include "ui/tutorial/QD_LayerTutorial.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "shell/main/QD_SceneMain.h"

namespace {

using namespace tutorialtest;

/// Guide checkpoint 1 holds steps 1 to 5 (tags 1101..1105), checkpoint 2 steps 6 and 7.
const char* kTwoParts =
    "<tutorial id=\"1\" part=\"1\" tagid=\"1101\" rolelevel=\"1\"/>\n"
    "<tutorial id=\"2\" part=\"1\" tagid=\"1102\" rolelevel=\"1\"/>\n"
    "<tutorial id=\"3\" part=\"1\" tagid=\"1103\" rolelevel=\"1\"/>\n"
    "<tutorial id=\"4\" part=\"1\" tagid=\"1104\" rolelevel=\"1\"/>\n"
    "<tutorial id=\"5\" part=\"1\" tagid=\"1105\" rolelevel=\"1\" comp=\"1\"/>\n"
    "<tutorial id=\"6\" part=\"2\" tagid=\"2001\" rolelevel=\"5\" text=\"hi\" cellIndex=\"3\" gataOpenSkip=\"2\" funid=\"204\"/>\n"
    "<tutorial id=\"7\" part=\"2\" tagid=\"1101\" rolelevel=\"5\" gohome=\"1\"/>\n";

TEST_F(TutorialTest, RowsAreReadInTheFixedAttributeWalk)
{
    QD_TutorialManager* tutorial = tutorialWith(
        "<tutorial id=\"1\" part=\"1\" type=\"4\" tagid=\"1200\" rolelevel=\"3\" text=\"go\" sound=\"7\" comp=\"1\" gohome=\"2\"/>\n"
        // tagid before part: part is passed over, so tagid is read and part is not.
        "<tutorial id=\"2\" tagid=\"1300\" part=\"9\" rolelevel=\"3\"/>\n"
        "<other id=\"40\"/>\n"
        "<tutorial/>\n"
        "<tutorial id=\"3\" part=\"2\" tagid=\"x\" rolelevel=\"8\" sound=\"\"/>\n"
        "<tutorial id=\"12\" part=\"1\" cellIndex=\"5\"/>\n");
    const QD_TutorialTemplete* one = tutorial->getTempleteByID(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getPart(), 1);
    EXPECT_EQ(one->getType(), 4);
    EXPECT_EQ(one->getTagID(), 1200);
    EXPECT_EQ(one->getRoleLevel(), 3);
    EXPECT_EQ(one->getText(), "go");
    EXPECT_EQ(one->getSoundID(), 7);
    EXPECT_TRUE(one->getIsCompleteNode());
    EXPECT_TRUE(one->getGohome());
    const QD_TutorialTemplete* two = tutorial->getTempleteByID(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getTagID(), 1300);
    EXPECT_EQ(two->getPart(), 0) << "written out of order, not read";
    EXPECT_EQ(two->getRoleLevel(), 0) << "the stray part stops the walk: nothing after it is read";
    const QD_TutorialTemplete* three = tutorial->getTempleteByID(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getTagID(), 0) << "a non-numeric value reads as 0";
    EXPECT_EQ(three->getSoundID(), -1) << "an empty sound is none";
    EXPECT_EQ(tutorial->getTempleteByID(40), nullptr) << "other elements are skipped";
    EXPECT_EQ(tutorial->getMaxPart(), 2);
    EXPECT_EQ(tutorial->getMaxTypeID(), 12);
    EXPECT_EQ(tutorial->getTriggerLevels(), (std::vector<int>{3, 8}));
}

TEST_F(TutorialTest, CellIndexSkipAndFunIdBelongToTheStepBeforeTheRow)
{
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    EXPECT_EQ(tutorial->getTempleteByID(5)->getCellIndex(), 3);
    EXPECT_EQ(tutorial->getTempleteByID(5)->getGataOpenSkip(), 2);
    EXPECT_EQ(tutorial->getTempleteByID(5)->getFunId(), 204);
    EXPECT_EQ(tutorial->getTempleteByID(6)->getCellIndex(), 0);
    guideState(0);
    tutorial->setStatusID(5);
    EXPECT_EQ(tutorial->getCellIndex(), 2);
    EXPECT_EQ(tutorial->getFunID(), 204);
    EXPECT_EQ(tutorial->GataOpenSkip(), 0) << "outside the chapter window the step is shown";
    tutorial->setStatusID(6);
    EXPECT_EQ(tutorial->getCellIndex(), 0);
    EXPECT_FALSE(tutorial->getCompletePveGoHome());
    tutorial->setStatusID(7);
    EXPECT_TRUE(tutorial->getCompletePveGoHome());
    tutorial->setSkipTutorial(true);
    EXPECT_FALSE(tutorial->getCompletePveGoHome());

    // Row 1 has no step before it: its values are dropped.
    tutorial = tutorialWith("<tutorial id=\"1\" part=\"1\" tagid=\"1101\" cellIndex=\"4\" funid=\"9\"/>\n");
    EXPECT_EQ(tutorial->getTempleteByID(1)->getCellIndex(), 0);
    EXPECT_EQ(tutorial->getTempleteByID(1)->getFunId(), 0);
}

TEST_F(TutorialTest, GuideStateMarksEveryStepBeforeTheNextPartPassed)
{
    struct Case {
        uint16_t part;
        int statusId;
        bool finished;
    } cases[] = {{0, 0, false}, {1, 5, false}, {2, 7, true}, {9, 7, true}};
    for (const Case& c : cases) {
        QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
        guideState(c.part);
        EXPECT_EQ(tutorial->getStatusID(), c.statusId) << c.part;
        EXPECT_EQ(tutorial->getSkipTutorial(), c.finished) << c.part;
        for (int id = 1; id <= 7; ++id)
            EXPECT_EQ(tutorial->isPassed(id), c.finished || id <= c.statusId) << c.part << " step " << id;
    }
}

TEST_F(TutorialTest, NothingTriggersBeforeTheGuideStateOrOnAShortReply)
{
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    QD_RoleData::getInstance()->setLevel(10);
    for (int tag : {1101, 1102, 2001}) EXPECT_FALSE(tutorial->canTriggerByTagID(tag)) << tag;
    deliver(QD_TutorialManager::kGuideStateReply, {0});
    EXPECT_FALSE(tutorial->canTriggerByTagID(1101)) << "a reply without its uint16 changes nothing";
    deliver(QD_TutorialManager::kSetGuideStateReply, {1});
    EXPECT_FALSE(tutorial->canTriggerByTagID(1101)) << "10156 is read and ignored";
    guideState(0);
    EXPECT_TRUE(tutorial->canTriggerByTagID(1101));
    EXPECT_EQ(tutorial->getCurTypeID(), 1);
}

TEST_F(TutorialTest, AFinishedOrMissingTutorialNeverTriggers)
{
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    QD_RoleData::getInstance()->setLevel(10);
    guideState(2);
    for (int tag : {1101, 1105, 2001}) EXPECT_FALSE(tutorial->canTriggerByTagID(tag)) << tag;

    QD_TutorialManager::destroyInstance();
    writeFile("xml/tutorial/tutorial.xml", "not xml at all <");
    tutorial = QD_TutorialManager::getInstance();
    EXPECT_EQ(tutorial->getMaxTypeID(), 0);
    guideState(0);
    EXPECT_TRUE(tutorial->getSkipTutorial()) << "no steps: finished as soon as the state arrives";
}

TEST_F(TutorialTest, AStepNeedsItsPredecessorAndTheRoleLevelAndTheFirstEligibleWins)
{
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    guideState(0);
    QD_RoleData::getInstance()->setLevel(0);
    EXPECT_FALSE(tutorial->canTriggerByTagID(1101)) << "role level below 1";
    QD_RoleData::getInstance()->setLevel(1);
    EXPECT_FALSE(tutorial->canTriggerByTagID(1102)) << "step 1 is not passed";
    EXPECT_FALSE(tutorial->canTriggerByTagID(1099));
    // Steps 1 and 7 share tag 1101: step 1 is the eligible one.
    ASSERT_TRUE(tutorial->canTriggerByTagID(1101));
    EXPECT_EQ(tutorial->getCurTypeID(), 1);
    // Complete 1 to 6; step 7 needs level 5.
    for (int id = 1; id <= 6; ++id) {
        tutorial->setCurTypeID(id);
        tutorial->triggerComplete(false);
    }
    EXPECT_FALSE(tutorial->canTriggerByTagID(1101));
    QD_RoleData::getInstance()->setLevel(5);
    ASSERT_TRUE(tutorial->canTriggerByTagID(1101));
    EXPECT_EQ(tutorial->getCurTypeID(), 7);
}

TEST_F(TutorialTest, TheWindowHookShowsTheOverlayOrTheBoxOnTheCommandLayer)
{
    struct Case {
        int tag;
        bool dialog;
    } cases[] = {{1100, false}, {1999, false}, {2000, true}};
    for (const Case& c : cases) {
        QD_TutorialManager* tutorial = tutorialWith("<tutorial id=\"1\" part=\"1\" tagid=\"" + std::to_string(c.tag) +
                                                    "\" rolelevel=\"0\"/>\n");
        guideState(0);
        AnchorWindow* window = AnchorWindow::create();
        window->addAnchor(c.tag);
        window->setPosition(engine::CCPoint(100, 200));
        scene->addChild(window);
        CCNode* shown = host->getChildByTag(c.tag);
        ASSERT_NE(shown, nullptr) << c.tag;
        EXPECT_EQ(shown->getZOrder(), 4);
        if (c.dialog) {
            EXPECT_NE(dynamic_cast<QD_LayerTutorialDialog*>(shown), nullptr) << c.tag;
        } else {
            ASSERT_NE(dynamic_cast<QD_LayerTutorial*>(shown), nullptr) << c.tag;
            EXPECT_FLOAT_EQ(shown->getPositionX(), 130);
            EXPECT_FLOAT_EQ(shown->getPositionY(), 240);
        }
        EXPECT_TRUE(tutorial->getIsOpen());
        EXPECT_TRUE(tutorial->getHasTutorialDilog());
        window->removeFromParentAndCleanup(true);
        host->removeAllChildrenWithCleanup(true);
    }
    QD_TutorialManager* tutorial = tutorialWith("<tutorial id=\"1\" part=\"1\" tagid=\"1099\"/>\n");
    guideState(0);
    CCNode* anchor = nullptr;
    windowWithAnchor(1099, &anchor);
    frame();
    EXPECT_EQ(host->getChildrenCount(), 0u) << "1099 is no anchor";
    EXPECT_FALSE(tutorial->getIsOpen());
}

TEST_F(TutorialTest, APointerWhoseAnchorsWindowHasGoneGoesAndItsStepWaitsForTheAnchorAgain)
{
    QD_TutorialManager* tutorial = tutorialWith("<tutorial id=\"1\" part=\"1\" tagid=\"1100\" rolelevel=\"0\"/>\n");
    guideState(0);
    AnchorWindow* window = windowWithAnchor(1100);
    ASSERT_NE(dynamic_cast<QD_LayerTutorial*>(host->getChildByTag(1100)), nullptr);
    // A tap closed the window without ending the step.
    window->removeFromParentAndCleanup(true);
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    EXPECT_TRUE(pump.runUntil([&] { return host->getChildByTag(1100) == nullptr; }));
    EXPECT_FALSE(tutorial->getIsOpen());
    EXPECT_FALSE(tutorial->getHasTutorialDilog());
    EXPECT_FALSE(tutorial->isPassed(1));
    // The next window that offers the anchor shows the step there.
    CCNode* anchor = nullptr;
    windowWithAnchor(1100, &anchor);
    auto* pointer = dynamic_cast<QD_LayerTutorial*>(host->getChildByTag(1100));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->getAnchor(), anchor);
    EXPECT_TRUE(tutorial->getIsOpen());
    host->removeAllChildrenWithCleanup(true);
}

TEST_F(TutorialTest, APointerIntoTheCommandBarHidesWhileAFeatureWindowCoversTheHomeAndKeepsItsStep)
{
    QD_TutorialManager* tutorial = tutorialWith("<tutorial id=\"1\" part=\"1\" tagid=\"1100\" rolelevel=\"0\"/>\n");
    guideState(0);
    QD_SceneMain* main = QD_SceneMain::create();
    scene->addChild(main, 0, QD_SceneMain::kTag);
    AnchorWindow* bar = AnchorWindow::create();
    bar->addAnchor(1100);
    host->addChild(bar);
    auto* pointer = dynamic_cast<QD_LayerTutorial*>(host->getChildByTag(1100));
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(pointer->getSkipButton(), nullptr);
    const engine::CCPoint skip = pointer->getSkipButton()->convertToWorldSpace(engine::CCPoint(1, 1));
    testsupport::FramePump pump([this](float dt) { frame(dt); });

    // The daily rewards (any feature window) take the main scene's slot.
    main->replaceSubLayer(AnchorWindow::create());
    EXPECT_TRUE(pump.runUntil([&] { return !pointer->isVisible(); }));
    EXPECT_FALSE(engine::touchReachesThroughAncestors(pointer->getSkipButton(), skip)) << "a hidden skip takes no tap";
    EXPECT_EQ(host->getChildByTag(1100), pointer) << "the step stays shown for the home";
    EXPECT_TRUE(tutorial->getIsOpen());
    EXPECT_EQ(tutorial->getCurTypeID(), 1);

    // Back home: the slot holds its empty stand-in again.
    main->replaceSubLayer(QD_LayerWindow::create());
    EXPECT_TRUE(pump.runUntil([&] { return pointer->isVisible(); }));
    EXPECT_TRUE(engine::touchReachesThroughAncestors(pointer->getSkipButton(), skip));

    // An anchor whose window is hidden is not pointed at either.
    bar->setVisible(false);
    EXPECT_TRUE(pump.runUntil([&] { return !pointer->isVisible(); }));
    host->removeAllChildrenWithCleanup(true);
}

TEST_F(TutorialTest, CompletionReportsTheStepRemovesItsLayerAndMovesOn)
{
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    QD_RoleData::getInstance()->setLevel(1);
    guideState(0);
    CCNode* anchor = nullptr;
    windowWithAnchor(1105, &anchor);
    for (int id = 1; id <= 4; ++id) {
        tutorial->setCurTypeID(id);
        tutorial->triggerComplete(false);
    }
    frame();  // the window's tick starts counting
    frame();
    ASSERT_NE(host->getChildByTag(1105), nullptr);
    EXPECT_EQ(tutorial->getCurTypeID(), 5);
    tutorial->triggerComplete(false);
    EXPECT_EQ(host->getChildByTag(1105), nullptr);
    EXPECT_EQ(tutorial->getStatusID(), 5);
    EXPECT_EQ(tutorial->getCurTypeID(), 6);
    EXPECT_EQ(tutorial->getPart(), 0) << "reporting the part does not change it";
    EXPECT_FALSE(tutorial->getIsOpen());
    EXPECT_FALSE(tutorial->getHasTutorialDilog());
    const auto frames = sent(6);
    const std::vector<std::pair<uint16_t, ByteVector>> expected{
        {10136, u16(1)}, {10136, u16(2)}, {10136, u16(3)}, {10136, u16(4)}, {10136, u16(5)}, {10155, u16(1)}};
    EXPECT_EQ(frames, expected);

    // No state for the current step: nothing happens, nothing is sent.
    tutorial->setCurTypeID(40);
    tutorial->triggerComplete(false);
    EXPECT_EQ(tutorial->getCurTypeID(), 40);
    EXPECT_EQ(tutorial->getStatusID(), 5);
}

TEST_F(TutorialTest, TheGuideStateRequestIsAnsweredThroughTheSocket)
{
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    server.answer(10153, 10154, u16(1));
    tutorial->cs_role_get_guide_state();
    const auto frames = sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (std::pair<uint16_t, ByteVector>{10153, {}}));
    // Real time passes between frames so the reply can arrive.
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    EXPECT_TRUE(pump.runUntil([&] { return tutorial->getStatusID() == 5; }));
    EXPECT_EQ(tutorial->getPart(), 1);
}

TEST_F(TutorialTest, BlockingEntriesAndPauseSuspendTheShownStep)
{
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    QD_RoleData::getInstance()->setLevel(1);
    guideState(0);
    windowWithAnchor(1101);
    frame();
    ASSERT_NE(host->getChildByTag(1101), nullptr);
    for (const char* entry : {"QD_LayerRoleLevelUp", "JN_FunctionActivatedTip", "QD_LayerAdventureReward",
                              "QD_LayerAdventureCollectReward", "JN_LayerChapterWnd", ""}) {
        if (*entry)
            tutorial->getBlockingTable()[entry] = true;
        else
            tutorial->setIsPause(true);
        frame();
        EXPECT_EQ(host->getChildByTag(1101), nullptr) << entry;
        EXPECT_FALSE(tutorial->getIsOpen()) << entry;
        EXPECT_FALSE(tutorial->getHasTutorialDilog()) << entry;
        EXPECT_FALSE(tutorial->canTriggerByTagID(1101)) << entry;
        if (*entry)
            tutorial->getBlockingTable()[entry] = false;
        else
            tutorial->setIsPause(false);
        frame();
        EXPECT_NE(host->getChildByTag(1101), nullptr) << entry << ": shown again";
    }
}

/// The chapter window stand-in: a window the test marks as the chapter window.
QD_LayerWindow* g_chapterWindow = nullptr;
bool isChapterWindow(QD_LayerWindow* window) { return window && window == g_chapterWindow; }

TEST_F(TutorialTest, StepsAreCompletedUnseenOnlyInTheChapterWindow)
{
    // Row 6 carries gataOpenSkip 2 for step 5: while step 5 is the last passed
    // and the chapter window is current, steps 6 and 7 pass unseen.
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    QD_RoleData::getInstance()->setLevel(5);
    guideState(1);
    QD_SceneMain* main = QD_SceneMain::create();
    scene->addChild(main, 0, QD_SceneMain::kTag);
    QD_LayerWindow* chapter = QD_LayerWindow::create();
    main->replaceSubLayer(chapter);
    QD_TutorialManager::setChapterWindowTest(&isChapterWindow);
    EXPECT_EQ(tutorial->GataOpenSkip(), 0) << "another window is current";
    g_chapterWindow = chapter;
    EXPECT_EQ(tutorial->GataOpenSkip(), 2);
    windowWithAnchor(2001);
    EXPECT_EQ(host->getChildrenCount(), 0u) << "nothing is shown";
    EXPECT_TRUE(tutorial->isPassed(6));
    EXPECT_TRUE(tutorial->isPassed(7));
    const auto frames = sent(2);
    const std::vector<std::pair<uint16_t, ByteVector>> expected{{10136, u16(6)}, {10136, u16(7)}};
    EXPECT_EQ(frames, expected);
    QD_TutorialManager::setChapterWindowTest(nullptr);
    g_chapterWindow = nullptr;
}

TEST_F(TutorialTest, TheUnlockNoticeOpensHomeOnlyAtATriggerLevel)
{
    QD_TutorialManager* tutorial = tutorialWith(kTwoParts);
    QD_RoleData::getInstance()->setLevel(5);
    EXPECT_FALSE(tutorial->getNextLayerRoleLevelUp());
    QD_RoleData::getInstance()->setLevel(4);
    EXPECT_TRUE(tutorial->getNextLayerRoleLevelUp());
}

}  // namespace
