// The login background from the sample layout with the update window over
// it, compared with a frame painted from the layouts' rectangles and the
// generated colours. Label areas are masked in both frames and checked for
// ink on their own; the rounded edges of the generated art are masked too.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Classes/Game/StartupFixture.h"
#include "features/login/QD_LayerVersionCheck.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class LoginScreenshot : public gametest::StartupFixture {};

TEST_F(LoginScreenshot, TheLoginBackgroundWithTheUpdateWindowOverIt)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", true);
    QD_SceneLoginBackground* layer = QD_SceneLoginBackground::create();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    frames(0.1);
    bool windowShown = false;
    engine::CCArray* children = layer->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        windowShown = windowShown ||
                      dynamic_cast<QD_LayerVersionCheck*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    ASSERT_TRUE(windowShown);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // "images/login/login_bg.png" fills the screen; the logo (420 x 180 at
    // 320, 850) and the launcher panel (560 x 140 at 320, 200) lie on it.
    const Rgba8 background{0x1c, 0x3a, 0x5e, 0xff};
    const Rgba8 logoFill = overTexture(background, {0xe0, 0xa9, 0x3a, 0xff});
    const Rgba8 panelFill = overTexture(background, {0x10, 0x18, 0x2a, 0xd8});
    const Box logo{320, 850, 420, 180};
    const Box panel{320, 200, 560, 140};
    const Box version{540, 34, 180, 32};
    const Box description{320, 225, 520, 34};
    const Box percent{320, 170, 240, 40};

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    paint(expected, logo, 0, logoFill);
    paint(expected, panel, 0, panelFill);
    const Rgba8 mask{255, 0, 255, 255};
    // The logo's title, checked for ink, then masked.
    const Box logoTitle{320, 850, 320, 90};
    EXPECT_TRUE(hasInk(actual, logoTitle, logoFill)) << "the logo's title is drawn";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, logo, 30, mask);
        paint(*frame, logoTitle, 0, mask);
        maskEdges(*frame, panel, 18, mask);
    }
    EXPECT_TRUE(hasInk(actual, version, background)) << "the version is drawn";
    EXPECT_TRUE(hasInk(actual, description, panelFill)) << "the description is drawn";
    EXPECT_TRUE(hasInk(actual, percent, panelFill)) << "the percentage is drawn";
    for (testsupport::Frame* frame : {&actual, &expected})
        for (const Box* label : {&version, &description, &percent}) paint(*frame, *label, 0, mask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
