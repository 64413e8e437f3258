// The command bar, the floating chat button and the role header with the
// broadcast crossing its strip go under a modal window's dimming like the
// rest of the screen, wherever the modal window stands: in the main scene's
// slot (below all three) or on the scene above them; and they come back
// bright once it closes.

#include <algorithm>

#include "MainSceneKit.h"
#include "cocoa/CCArray.h"
#include "ui/frame/ModalDimming.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "features/main/JN_LayerCommand.h"
#include "support/FramePixels.h"
#include "ui/widgets/QD_LayerRewardMore.h"

namespace mainscenetest {
namespace {

/// Sum of the colour channels over a layout rectangle (from its bottom-left
/// corner, y up), per pixel.
double brightness(const testsupport::Frame& frame, int x, int y, int w, int h)
{
    double sum = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
            const testsupport::Rgba8 p = frame.at(col, frame.height - 1 - row);
            sum += p.r + p.g + p.b;
        }
    return sum / (w * h);
}

/// The brightest pixel's mean channel over a layout rectangle: the ink of
/// a text that moves across it.
double brightest(const testsupport::Frame& frame, int x, int y, int w, int h)
{
    double top = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
            const testsupport::Rgba8 p = frame.at(col, frame.height - 1 - row);
            top = std::max(top, (p.r + p.g + p.b) / 3.0);
        }
    return top;
}

struct Areas {
    double home = 0;  // the home's band between the bar and the entrances
    double bar = 0;   // the command bar, left of the chat button
    double chat = 0;  // the chat button's middle
    double header = 0;  // the role header's band
    double broadcast = 0;  // the broadcast crossing the strip, left of its close
};

Areas measure(const testsupport::Frame& frame)
{
    return {brightness(frame, 20, 170, 520, 25), brightness(frame, 0, 0, 540, 118), brightness(frame, 588, 147, 24, 24),
            brightness(frame, 0, 832, 640, 126), brightest(frame, 16, 832, 560, 24)};
}

struct Place {
    const char* name;
    /// In the main scene's slot; else on the scene above the bar.
    bool inSlot;
};

class ModalDimmingScreenshot : public MainSceneTest, public ::testing::WithParamInterface<Place> {};

TEST_P(ModalDimmingScreenshot, TheCommandBarTheChatButtonAndTheHeaderDimLikeTheHomeAndComeBackAfter)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ModalDimming::stripCount(), 3) << "the command bar, the chat button and the role header";
    // A broadcast long enough to cross the whole strip while measured.
    deliver(main->getWarningHeader(), 10301,
            Body().str("欢迎来到精灵世界，祝你游戏愉快！今天的精灵大赛即将开始，请各位训练师做好准备。").bytes);
    frames(3.0, 0.25);
    testsupport::Frame before;
    ASSERT_TRUE(testsupport::readFrame(surface(), before));
    const Areas bright = measure(before);
    ASSERT_GT(bright.bar, 30.0) << "the command bar is drawn";
    ASSERT_GT(bright.chat, 30.0) << "the chat button is drawn";
    ASSERT_GT(bright.broadcast, 200.0) << "the broadcast's white text is drawn";

    // A tutorial layer of the command bar (its tutorial host) over where the
    // pop-up's panel comes: it stays above a pop-up of the main scene, as
    // without a dimming.
    auto* bar = dynamic_cast<JN_LayerCommand*>(scene->getChildByTag(JN_LayerCommand::kTag));
    ASSERT_NE(bar, nullptr);
    engine::CCLayerColor* pointer = engine::CCLayerColor::create({255, 0, 0, 255}, 20, 20);
    pointer->setPosition(engine::CCPoint(310, 400));
    bar->addChild(pointer, QD_LayerWindow::kTutorialZOrder);

    // A reward pop-up: a panel in the middle over a 160 / 255 black dimming.
    QD_LayerRewardMore* popup = QD_LayerRewardMore::create(engine::CCArray::create());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(main->getSubLayer(), nullptr);
    if (GetParam().inSlot)
        main->getSubLayer()->pushLayer(popup, false);
    else
        scene->addChild(popup, 7);
    frames(0.3, 0.1);
    ASSERT_NE(ModalDimming::findDimming(popup), nullptr) << "the pop-up's dimming is found";
    testsupport::Frame dimmed;
    ASSERT_TRUE(testsupport::readFrame(surface(), dimmed));
    const Areas dark = measure(dimmed);
    const double home = dark.home / bright.home;
    EXPECT_NEAR(home, 95.0 / 255, 0.03) << "the home under the dimming";
    EXPECT_NEAR(dark.bar / bright.bar, home, 0.03) << "the command bar is dimmed like the home";
    EXPECT_NEAR(dark.chat / bright.chat, home, 0.03) << "the chat button is dimmed like the home";
    EXPECT_NEAR(dark.header / bright.header, home, 0.03) << "the role header is dimmed like the home";
    EXPECT_NEAR(dark.broadcast / bright.broadcast, home, 0.03) << "the broadcast is dimmed like the home";
    if (GetParam().inSlot) {
        EXPECT_EQ(dimmed.at(320, 960 - 1 - 410), (testsupport::Rgba8{255, 0, 0, 255}))
            << "the tutorial's layer stays above a pop-up of the main scene";
    }
    if (HasFailure()) testsupport::saveFrameForInspection(dimmed, "dimmed");

    if (GetParam().inSlot)
        popup->popLayer(false);
    else
        popup->removeFromParentAndCleanup(true);
    frames(0.3, 0.1);
    testsupport::Frame after;
    ASSERT_TRUE(testsupport::readFrame(surface(), after));
    const Areas again = measure(after);
    EXPECT_NEAR(again.bar, bright.bar, 2.0) << "the command bar is bright again";
    EXPECT_NEAR(again.chat, bright.chat, 2.0) << "the chat button is bright again";
    EXPECT_NEAR(again.header, bright.header, 2.0) << "the role header is bright again";
    EXPECT_NEAR(again.broadcast, bright.broadcast, 2.0) << "the broadcast is bright again";
}

INSTANTIATE_TEST_SUITE_P(Places, ModalDimmingScreenshot,
                         ::testing::Values(Place{"InTheMainScenesSlot", true}, Place{"OnTheSceneAboveTheBar", false}),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mainscenetest
