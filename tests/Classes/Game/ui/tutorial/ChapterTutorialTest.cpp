// Tutorial steps in the chapter window: a step may be completed unseen there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/Game/features/campaign/CampaignWindowKit.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "platform/CCFileUtils.h"
#include "support/TempDirs.h"

namespace {

using namespace campaignwindowtest;

// Part 1 (steps 1-5) is done; row 6 carries gataOpenSkip 2 for step 5, so
// while step 5 is the last passed, steps 6 and 7 (the dungeon row's anchor
// 1111, then the home anchor) may pass unseen.
const char* kSteps =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
    "<tutorial id=\"1\" part=\"1\" tagid=\"1101\" rolelevel=\"1\"/>\n"
    "<tutorial id=\"2\" part=\"1\" tagid=\"1102\" rolelevel=\"1\"/>\n"
    "<tutorial id=\"3\" part=\"1\" tagid=\"1103\" rolelevel=\"1\"/>\n"
    "<tutorial id=\"4\" part=\"1\" tagid=\"1104\" rolelevel=\"1\"/>\n"
    "<tutorial id=\"5\" part=\"1\" tagid=\"1105\" rolelevel=\"1\" comp=\"1\"/>\n"
    "<tutorial id=\"6\" part=\"2\" tagid=\"1111\" rolelevel=\"1\" gataOpenSkip=\"2\"/>\n"
    "<tutorial id=\"7\" part=\"2\" tagid=\"1101\" rolelevel=\"1\"/>\n"
    "</root>\n";

// Replaces the tutorial table by kSteps and makes a new tutorial manager that has been told part 1
// is done. The tests then bring up the dungeon row inside or outside the chapter window and look
// at three things: the steps passed, the nodes on the tutorial host and the log messages sent.
class ChapterTutorial : public CampaignWindowTest {
protected:
    void SetUp() override
    {
        CampaignWindowTest::SetUp();
        std::filesystem::create_directories(steps.path() + "/xml/tutorial");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anything reads it.
        std::ofstream(steps.path() + "/xml/tutorial/tutorial.xml", std::ios::binary) << kSteps;
        engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
        std::vector<std::string> paths = files->getSearchPaths();
        // Put in front of the other paths, so this tutorial.xml is found before one of the same
        // name elsewhere.
        paths.insert(paths.begin(), steps.path() + "/");
        files->setSearchPaths(paths);
        // Paths that were already looked up may be cached and would still lead to the earlier
        // file.
        files->purgeCachedEntries();
        // An existing manager may have read its steps before; the new one is made only after the
        // search paths are in place.
        QD_TutorialManager::destroyInstance();
        tutorial = QD_TutorialManager::getInstance();
        Body part;
        // The reply's body is the finished part, 1, as a 16-bit number. It makes steps 1 to 5
        // count as passed, which both tests check first.
        part.u16(1);
        mainscenetest::deliver(tutorial, QD_TutorialManager::kGuideStateReply, part.bytes);
    }
    std::vector<ByteVector> guideLogs()
    {
        std::vector<ByteVector> bodies;
        // Called before the server's frames are read; its own result is not used here.
        sent();
        for (const auto& frame : server.received())
            if (frame.id == QD_TutorialManager::kLogGuideState) bodies.push_back(frame.body);
        return bodies;
    }

    // Must outlive the manager's reading of the table, as the search path points into it.
    testsupport::TempDir steps;
    QD_TutorialManager* tutorial = nullptr;
};

TEST_F(ChapterTutorial, TheSkipCompletesTwoStepsUnseenInTheChapterWindow)
{
    ASSERT_TRUE(tutorial->isPassed(5));
    engine::CCNode* host = QD_TutorialManager::tutorialHost();
    ASSERT_NE(host, nullptr);
    // The host may already have children, so the tests compare with this count and not with zero.
    const unsigned int before = host->getChildrenCount();
    progress({{1, 1, 1}});
    JN_LayerChapterWnd* window = openChapter(1, {}, 4);
    ASSERT_NE(window, nullptr);
    frame();
    frame();
    // One opening of the window passes both steps, though step 7 belongs to the home anchor, which
    // is not in this window.
    EXPECT_TRUE(tutorial->isPassed(6));
    EXPECT_TRUE(tutorial->isPassed(7));
    EXPECT_EQ(host->getChildrenCount(), before) << "nothing is shown";
    EXPECT_FALSE(tutorial->getIsOpen());
    // One message for each step, in order; the body is the step's number in two bytes, high byte
    // first, so {0, 6} is step 6.
    EXPECT_EQ(guideLogs(), (std::vector<ByteVector>{{0, 6}, {0, 7}}));
}

TEST_F(ChapterTutorial, OutsideTheChapterWindowTheStepShows)
{
    ASSERT_TRUE(tutorial->isPassed(5));
    engine::CCNode* host = QD_TutorialManager::tutorialHost();
    ASSERT_NE(host, nullptr);
    const unsigned int before = host->getChildrenCount();
    // Makes sure the skip's condition does not hold; the cast is also null when there is no
    // current window.
    ASSERT_EQ(dynamic_cast<JN_LayerChapterWnd*>(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd()), nullptr);
    // The same row, shown on its own while the home window is current.
    auto* d = new QD_DungeonData();
    d->setID(1);
    d->setIsCanTouch(true);
    QD_NodeDungeonUnit* unit = QD_NodeDungeonUnit::create(d, 0, false);
    ASSERT_NE(unit, nullptr);
    scene->addChild(unit);
    frame();
    frame();
    EXPECT_FALSE(tutorial->isPassed(6));
    EXPECT_TRUE(tutorial->getIsOpen());
    // Exactly one node is added, and step 6 stays unpassed with no log sent: showing a step does
    // not complete it.
    EXPECT_EQ(host->getChildrenCount(), before + 1) << "the highlight on the battle button";
    EXPECT_TRUE(guideLogs().empty());
    // The row goes first and the data after it, since the test still holds the reference it got
    // from new.
    unit->removeFromParentAndCleanup(true);
    d->release();
}

}  // namespace
