// The one-button message box from the sample layout over a solid scene,
// compared with a frame painted from the layout's rectangles and the
// generated colours. Label areas are masked in both frames and checked for
// ink on their own; the rounded edges of the generated art are masked too.

#include <gtest/gtest.h>

#include <cmath>

#include "GameWindowTest.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

constexpr int kHeight = testsupport::layoutframe::kFrameHeight;

class PopupScreenshot : public gametest::GameWindowTest {};

TEST_F(PopupScreenshot, OneButtonBoxOverASolidScene)
{
    const Rgba8 sceneColour{40, 120, 200, 255};
    scene->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    QD_Message::sharedQD_Message()->showMessage("提示", "The server is under maintenance.", "关闭");
    ASSERT_NE(scene->getChildByTag(popup::kBoxTag), nullptr);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The layout: a black veil at 128, the box (580 x 360 at the centre) from
    // "images/common/box_bg.png", the button (180 x 64 at 320, 352) from the
    // yellow frame of "images/common/buttons.plist".
    const Rgba8 veiled = overStraight(sceneColour, {0, 0, 0, 255}, 128 / 255.0);
    const Rgba8 boxFill = overTexture(veiled, {0x1e, 0x2a, 0x44, 0xff});
    const Rgba8 buttonFill = overTexture(boxFill, {0xe0, 0xa9, 0x3a, 0xff});
    const Box box{320, 480, 580, 360};
    const Box button{320, 352, 180, 64};
    const Box title{320, 616, 400, 44};
    const Box text{320, 500, 544, 150};
    const Box buttonTitle{320, 352, 120, 40};

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, veiled);
    paint(expected, box, 0, boxFill);
    paint(expected, button, 0, buttonFill);
    const Rgba8 mask{255, 0, 255, 255};
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, box, 18, mask);
        maskEdges(*frame, button, 16, mask);
    }
    EXPECT_TRUE(hasInk(actual, title, boxFill)) << "the title is drawn";
    EXPECT_TRUE(hasInk(actual, text, boxFill)) << "the text is drawn";
    EXPECT_TRUE(hasInk(actual, buttonTitle, buttonFill)) << "the button's title is drawn";
    for (testsupport::Frame* frame : {&actual, &expected})
        for (const Box* label : {&title, &text, &buttonTitle}) paint(*frame, *label, 0, mask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
