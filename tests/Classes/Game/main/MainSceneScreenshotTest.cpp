// The main scene as the player first sees it: the home with its entrances,
// the command bar, the chat strip, the header bar and a broadcast crossing
// the strip. The expected frame is painted from the layouts' rectangles and
// the generated art's colours; entrances and texts are masked, and the text
// areas are checked for ink.

#include "MainSceneKit.h"
#include "main/QD_LayerWarningHeader.h"
#include "player/QD_RoleData.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace mainscenetest {
namespace {

using testsupport::Frame;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;

const Rgba8 kMask{255, 0, 255, 255};

/// A generated frame of the main sheet: border, fill inside it; the smoothed
/// edges of the border and the rounded corners masked.
void paintArt(Frame& frame, const Box& box, int border, int radius, Rgba8 edge, Rgba8 fill)
{
    testsupport::fillRect(frame, box.left(), box.top(), box.w, box.h, edge);
    testsupport::fillRect(frame, box.left() + border, box.top() + border, box.w - 2 * border, box.h - 2 * border, fill);
    for (int inset : {0, border}) testsupport::layoutframe::maskEdges(frame, {box.cx, box.cy, box.w - 2 * inset, box.h - 2 * inset}, 2, kMask);
    for (int x : {box.left(), box.left() + box.w - radius - 1})
        for (int y : {box.top(), box.top() + box.h - radius - 1}) testsupport::fillRect(frame, x, y, radius + 1, radius + 1, kMask);
}

void set(Frame& frame, int x, int y, Rgba8 colour) { testsupport::fillRect(frame, x, y, 1, 1, colour); }

/// A box from its bottom-left corner (layout node position) and size.
Box fromCorner(int x, int y, int w, int h) { return {x + w / 2, y + h / 2, w, h}; }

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

    using namespace testsupport::layoutframe;
    const Rgba8 clear{0, 0, 0, 255};
    Frame expected = testsupport::solidFrame(640, 960, clear);
    // The home's background, the package button and its badge.
    paintArt(expected, {320, 478, 640, 676}, 6, 0, {0x6f, 0xae, 0x8c, 255}, {0x2e, 0x5a, 0x48, 255});
    paintArt(expected, {548, 228, 84, 84}, 4, 18, {0xff, 0xe0, 0xa0, 255}, {0xb0, 0x7a, 0x2a, 255});
    paint(expected, {586, 266, 34, 34}, 0, kMask);
    // The role-info header bar (its own test checks its parts: portrait,
    // bars, texts and buttons are masked here) and the broadcast strip over
    // its lower edge.
    const Rgba8 headerFill{0x1c, 0x2a, 0x48, 255};
    paint(expected, {320, 895, 640, 130}, 0, headerFill);
    for (const Box& part : {Box{65, 895, 112, 112}, Box{335, 858, 212, 52}, Box{462, 845, 40, 40},
                            Box{250, 912, 244, 66}, Box{565, 898, 152, 120}})
        paint(expected, part, 0, kMask);
    const Box strip{320, 856, 640, 44};
    for (int y = strip.top(); y < strip.top() + strip.h; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(expected.at(x, y) == kMask)) set(expected, x, y, overTexture(expected.at(x, y), {0x10, 0x10, 0x18, 0xdd}));
    paintArt(expected, {612, 856, 36, 36}, 3, 8, {0xff, 0xc0, 0xc0, 255}, {0x80, 0x30, 0x30, 255});
    // The command bar, then the chat strip over the bar's top and the home's foot.
    paintArt(expected, {320, 60, 640, 120}, 4, 0, {0x8a, 0x96, 0xc8, 255}, {0x1e, 0x26, 0x40, 255});
    const Box chat = fromCorner(0, 120, 640, 36);
    for (int y = chat.top(); y < chat.top() + chat.h; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(expected.at(x, y) == kMask)) set(expected, x, y, overStraight(expected.at(x, y), {0, 0, 0, 255}, 110 / 255.0));
    // The smoothed seams where the bars meet.
    for (int y : {878, 834, 830, 156, 120}) paint(expected, {320, y, 640, 6}, 0, kMask);
    // Entrances (their own tests check their art) and texts are masked.
    for (int i = 0; i < 6; ++i) paint(expected, fromCorner(5 + 106 * i - 2, -4, 100, 130), 0, kMask);
    const int homeSlots[][2] = {{40, 630}, {190, 630}, {340, 630}, {490, 630}, {40, 480}, {190, 480},
                                {340, 480}, {490, 480}, {40, 330}, {190, 330}, {340, 330}, {490, 330}};
    for (const auto& slot : homeSlots) paint(expected, fromCorner(slot[0] - 2, slot[1] - 2, 100, 128), 0, kMask);
    const Box power{300, 790, 200, 36}, name{230, 935, 200, 32}, message{300, 856, 568, 36};
    for (const Box& text : {power, name, message}) paint(expected, text, 0, kMask);

    EXPECT_TRUE(hasInk(actual, power, {0x2e, 0x5a, 0x48, 255})) << "the fight power";
    EXPECT_TRUE(hasInk(actual, name, headerFill)) << "the role's name";
    EXPECT_TRUE(hasInk(actual, message, overTexture(clear, {0x10, 0x10, 0x18, 0xdd}))) << "the broadcast";
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (expected.at(x, y) == kMask) set(actual, x, y, kMask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
}  // namespace mainscenetest
