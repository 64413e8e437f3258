// The Home Land log row: its layout, the rich-text box in "node_attach" and
// refreshing without duplicating the text.

#include "features/home/JN_NodeLogInformation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iterator>

#include "Common/SerBuffer.h"

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "ui/frame/RichBox.h"
#include "model/home/JN_HomeSteadLog.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "support/DirectorStage.h"

namespace {

// The row's layout comes from the sample resources, so their search path is added before a test
// builds a row. The two shared objects exist before the base stage starts. The closing frame
// matters because the director only makes a scene the running one on its next frame, and the tests
// attach the row to getRunningScene().
class LogRowTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        QD_TutorialManager::getInstance();
        DirectorStageTest::SetUp();
        engine::CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SAMPLE_RESOURCES);
        director()->runWithScene(engine::CCScene::create());
        frame();
    }
};

TEST_F(LogRowTest, NullEntryGivesNoRow) { EXPECT_EQ(JN_NodeLogInformation::create(nullptr), nullptr); }

TEST_F(LogRowTest, BoxFitsNodeAttachWithoutScrollingAndRefreshesOnce)
{
    // A fusion log of "Ann" with the pet "Pip" at 0 s in UTC.
    const char* oldZone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards oldZone is only
    // tested for null, to tell an unset zone from an empty one.
    const std::string keptZone = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const uint8_t body[] = {0, 3, 'A', 'n', 'n', 2, 0, 0, 3, 'P', 'i', 'p', 4, 0, 0, 0, 0};
    SerBuffer wire;
    wire.m_vecData.assign(std::begin(body), std::end(body));
    JN_HomeSteadLog* log = JN_HomeSteadLog::create();
    ASSERT_TRUE(log->read(&wire));
    // The zone is restored before the row is built, so on a machine outside UTC the 00:00:00
    // expected below must already be fixed by read().
    if (oldZone) setenv("TZ", keptZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    JN_NodeLogInformation* row = JN_NodeLogInformation::create(log);
    ASSERT_NE(row, nullptr);
    director()->getRunningScene()->addChild(row);
    EXPECT_EQ(row->getContentSize().width, 600);
    EXPECT_EQ(row->getContentSize().height, 120);
    engine::CCNode* attach = row->getAttachNode();
    ASSERT_NE(attach, nullptr);
    // 36 less half the 24 by which the 600 wide row exceeds 576, so x is 24.
    EXPECT_FLOAT_EQ(attach->getPosition().x, 36 - (600 - 576) / 2.0f);
    RichBox* box = row->getRichBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), attach);
    // The box is inset from a 576 x 104 area, which leaves 552 x 94.
    EXPECT_EQ(box->getRbContent()->width, 576 - 24);
    EXPECT_EQ(box->getRbContent()->height, 104 - 10);
    EXPECT_EQ(box->getRbContent()->scrollable, 0);
    EXPECT_FALSE(box->isTouchEnabled());

    row->onResetWnd();
    row->onResetWnd();
    engine::CCArray* labels = box->getContentNode()->getChildren();
    ASSERT_NE(labels, nullptr);
    // One label per styled run of the line, whatever the number of refreshes.
    const unsigned int runs = labels->count();
    ASSERT_GE(runs, 10u);
    EXPECT_STREQ(static_cast<engine::CCLabelTTF*>(labels->objectAtIndex(0))->getString(), "1970年1月1日 00:00:00");
    EXPECT_STREQ(static_cast<engine::CCLabelTTF*>(labels->objectAtIndex(1))->getString(), "Ann ");
    // The count was taken after two refreshes, so a refresh that appended its labels would make
    // this third one exceed it.
    row->onResetWnd();
    EXPECT_EQ(runs, box->getContentNode()->getChildren()->count());
}

TEST_F(LogRowTest, NodeSizeIsTheLayoutRootSize)
{
    const engine::CCSize size = JN_NodeLogInformation::getNodeSize();
    EXPECT_EQ(size.width, 600);
    EXPECT_EQ(size.height, 120);
}

}  // namespace
