// The main scene as the player first sees it: the home with its entrances,
// the command bar, the chat button, the header bar and a broadcast crossing
// the strip (the expected frame: support/MainSceneFrame.h); the text areas
// are checked for ink.

#include <cstdlib>

#include "MainSceneKit.h"
#include "features/main/QD_LayerWarningHeader.h"
#include "model/player/QD_RoleData.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/MainSceneFrame.h"

namespace mainscenetest {
namespace {

using testsupport::Frame;
namespace mainscene = testsupport::mainscene;

class MainSceneScreenshot : public MainSceneTest {};

TEST_F(MainSceneScreenshot, TheHomeWithItsEntrancesTheBarsAndABroadcastMidStrip)
{
    QD_RoleData::getInstance()->setName("训练师阿澄");
    QD_RoleData::getInstance()->setLevel(10);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    deliver(main->getWarningHeader(), 10301, Body().str("欢迎来到精灵世界，祝你游戏愉快！").bytes);
    frames(3.0, 0.25);
    frame();
    Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    using testsupport::layoutframe::hasInk;
    Frame expected = mainscene::expectedFrame(true);
    // The activity hub's entrance marks the coin purchases left.
    testsupport::layoutframe::paint(expected, {574, 520, 34, 34}, 0, mainscene::kMask);
    // The campaign entrance's badge counts the role's energy.
    testsupport::layoutframe::paint(expected, {528, 97, 74, 28}, 0, mainscene::kMask);
    EXPECT_TRUE(hasInk(actual, mainscene::kPower, mainscene::kHomeFill)) << "the fight power";
    EXPECT_TRUE(hasInk(actual, mainscene::kName, mainscene::kHeaderFill)) << "the role's name";
    EXPECT_TRUE(hasInk(actual, mainscene::kMessage,
                       testsupport::layoutframe::overTexture(mainscene::kClear, {0x10, 0x10, 0x18, 0xdd})))
        << "the broadcast";
    EXPECT_TRUE(hasInk(actual, mainscene::kStripCloseLabel, {0x80, 0x30, 0x30, 255})) << "the strip's close label";
    // The three hub buttons wear one unchosen look: none reads as chosen.
    // Their art is compared left of the captions, on the middle row.
    const int row = testsupport::layoutframe::kFrameHeight - mainscene::kHubButtons[0].cy;
    const testsupport::Rgba8 pve = actual.at(mainscene::kHubButtons[0].cx - 32, row);
    for (const testsupport::layoutframe::Box& hub : mainscene::kHubButtons) {
        const testsupport::Rgba8 art = actual.at(hub.cx - 32, row);
        EXPECT_EQ(pve.r, art.r) << "hub button at x " << hub.cx;
        EXPECT_EQ(pve.g, art.g) << "hub button at x " << hub.cx;
        EXPECT_EQ(pve.b, art.b) << "hub button at x " << hub.cx;
    }
    const testsupport::Rgba8 home = mainscene::kHomeFill;
    EXPECT_GT(std::abs(pve.r - home.r) + std::abs(pve.g - home.g) + std::abs(pve.b - home.b), 90)
            << "the buttons stand out from the home";
    mainscene::maskLike(expected, actual);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
}  // namespace mainscenetest
