// The one-button message box from the sample layout over a solid scene,
// compared with a frame painted from the layout's rectangles and the
// generated colours. Label areas are masked in both frames and checked for
// ink on their own; the rounded edges of the generated art are masked too.

#include <gtest/gtest.h>

#include <cmath>

#include "GameWindowTest.h"
#include "frame/PopupTags.h"
#include "frame/QD_MessageBox2.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/ImageCompare.h"

namespace {

using testsupport::Rgba8;

constexpr int kHeight = 960;

/// `src` (straight alpha `alpha`, 0..1) blended over `dst` as a colour layer draws.
Rgba8 overStraight(Rgba8 dst, Rgba8 src, double alpha)
{
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>(std::lround(s * alpha + d * (1 - alpha))); };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b),
            static_cast<std::uint8_t>(std::lround(255 * alpha * alpha + dst.a * (1 - alpha)))};
}

/// A texture pixel (straight colour, alpha 0..255) drawn premultiplied over `dst`.
Rgba8 overTexture(Rgba8 dst, Rgba8 src)
{
    const double a = src.a / 255.0;
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>(std::lround(s * a + d * (1 - a))); };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b),
            static_cast<std::uint8_t>(std::lround(src.a + dst.a * (1 - a)))};
}

/// A rectangle given as the layout gives it: centre and size, y from the bottom.
struct Box {
    int cx, cy, w, h;
    int left() const { return cx - w / 2; }
    int top() const { return kHeight - (cy + h / 2); }  // frame rows run from the top
};

void paint(testsupport::Frame& frame, const Box& box, int inset, Rgba8 colour)
{
    testsupport::fillRect(frame, box.left() + inset, box.top() + inset, box.w - 2 * inset, box.h - 2 * inset, colour);
}

/// Paints the band between the box's edge and `inset` inside it.
void maskEdges(testsupport::Frame& frame, const Box& box, int inset, Rgba8 colour)
{
    testsupport::fillRect(frame, box.left() - 2, box.top() - 2, box.w + 4, inset + 2, colour);
    testsupport::fillRect(frame, box.left() - 2, box.top() + box.h - inset, box.w + 4, inset + 2, colour);
    testsupport::fillRect(frame, box.left() - 2, box.top() - 2, inset + 2, box.h + 4, colour);
    testsupport::fillRect(frame, box.left() + box.w - inset, box.top() - 2, inset + 2, box.h + 4, colour);
}

bool hasInk(const testsupport::Frame& frame, const Box& area, Rgba8 background)
{
    for (int y = area.top(); y < area.top() + area.h; ++y)
        for (int x = area.left(); x < area.left() + area.w; ++x) {
            const Rgba8 p = frame.at(x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 90)
                return true;
        }
    return false;
}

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

    // The layout: a black veil at 128, the box (520 x 360 at the centre) from
    // "images/common/box_bg.png", the button (180 x 64 at 320, 352) from the
    // yellow frame of "images/common/buttons.plist".
    const Rgba8 veiled = overStraight(sceneColour, {0, 0, 0, 255}, 128 / 255.0);
    const Rgba8 boxFill = overTexture(veiled, {0x1e, 0x2a, 0x44, 0xf0});
    const Rgba8 buttonFill = overTexture(boxFill, {0xe0, 0xa9, 0x3a, 0xff});
    const Box box{320, 480, 520, 360};
    const Box button{320, 352, 180, 64};
    const Box title{320, 616, 400, 44};
    const Box text{320, 500, 460, 150};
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
