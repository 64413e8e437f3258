// The login background from the sample layout with the update window over
// it, compared with a frame painted from the layouts' rectangles and the
// generated colours. Label areas are masked in both frames and checked for
// ink on their own; the rounded edges of the generated art are masked too.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../StartupFixture.h"
#include "login/QD_LayerVersionCheck.h"
#include "login/QD_SceneLoginBackground.h"
#include "support/ImageCompare.h"

namespace {

using testsupport::Rgba8;

constexpr int kHeight = 960;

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
    int top() const { return kHeight - (cy + h / 2); }
};

void paint(testsupport::Frame& frame, const Box& box, int inset, Rgba8 colour)
{
    testsupport::fillRect(frame, box.left() + inset, box.top() + inset, box.w - 2 * inset, box.h - 2 * inset, colour);
}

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
    // 320, 700) and the launcher panel (560 x 140 at 320, 200) lie on it.
    const Rgba8 background{0x1c, 0x3a, 0x5e, 0xff};
    const Rgba8 logoFill = overTexture(background, {0xe0, 0xa9, 0x3a, 0xff});
    const Rgba8 panelFill = overTexture(background, {0x10, 0x18, 0x2a, 0xd8});
    const Box logo{320, 700, 420, 180};
    const Box panel{320, 200, 560, 140};
    const Box version{540, 34, 180, 32};
    const Box description{320, 225, 520, 34};
    const Box percent{320, 170, 240, 40};

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, background);
    paint(expected, logo, 0, logoFill);
    paint(expected, panel, 0, panelFill);
    const Rgba8 mask{255, 0, 255, 255};
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, logo, 30, mask);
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
