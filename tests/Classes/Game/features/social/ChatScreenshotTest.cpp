// The chat window with a line of each template, and the chat button in its
// new-message state, from the sample layouts, compared with frames painted
// from the layouts' rectangles and the generated art's colours. Texts,
// buttons and rounded edges are masked in both frames; the texts are checked
// for ink on their own.

#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "features/social/QD_LayerChatList.h"
#include "features/social/QD_LayerChatMain.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneySignEmperor.h"

namespace chatscreenshottest {

using chattest::Bytes;
using chattest::deliver;
using chattest::Line;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

// The generated chat art (resources/images/chat.json).
constexpr Rgba8 kBlack{0, 0, 0, 255};
/// The black scene under a modal window's dimming (black at 160 of 255).
const Rgba8 kVeiled = overStraight(kBlack, kBlack, 160 / 255.0);
constexpr Rgba8 kMask{255, 0, 255, 255};
constexpr Rgba8 kFrameFill{0x1c, 0x2a, 0x42, 0xff};
constexpr Rgba8 kListFill{0x0e, 0x16, 0x26, 0xff};
constexpr Rgba8 kRowFill{0x22, 0x33, 0x4e, 0xcc};
constexpr Rgba8 kButtonFill{0x2f, 0x7f, 0xd0, 0xff};
constexpr Rgba8 kDot{0xe0, 0x30, 0x30, 0xff};

class ChatScreenshot : public chattest::ChatTest {
protected:
    void TearDown() override
    {
        ChatTest::TearDown();
        QD_MoneyEevntManager::destroyInstance();
    }
};

TEST_F(ChatScreenshot, TheChatWindowWithALineOfEachTemplate)
{
    // The emperor's, another player's and the player's own line.
    Bytes sign;
    sign.u8(0).u8(0).u8(0).u8(0);
    roletest::text(sign, "Rex");
    deliver(QD_MoneyEevntManager::getInstance(), 11946, sign);
    Line emperor, other, own;
    emperor.name = "Rex";
    emperor.text = "众卿平身";
    other.name = "Wren";
    other.text = "有人一起去探索吗？";
    other.location = "临水";
    own.name = "Ash";
    own.roleId = 5;
    own.text = "大家好";
    deliver(chat(), 12609, chattest::recent(1, {emperor, other, own}));
    QD_LayerChatList* list = QD_LayerChatList::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
    frames(0.5);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // gui_main_chat: the frame over the whole screen (320, 480, 640 x 960),
    // so the role header above does not peek out; the list's ground
    // (320, 577, 592 x 542); rows (576 x 60 inside 580 x 64) fill
    // "m_pNodeChat" (30, 310, 580 x 534) from its top: centres (320, 812 - 64 i).
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    const Rgba8 row = overTexture(kListFill, kRowFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kVeiled);
    paint(expected, Box{320, 480, 640, 960}, 0, panel);
    paint(expected, Box{320, 577, 592, 542}, 0, kListFill);
    for (int i = 0; i < 3; ++i) paint(expected, Box{320, 812 - 64 * i, 576, 60}, 0, row);
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 480, 640, 960}, 14, kMask);
        maskEdges(frame, Box{320, 577, 592, 542}, 12, kMask);
        for (int i = 0; i < 3; ++i) {
            maskEdges(frame, Box{320, 812 - 64 * i, 576, 60}, 10, kMask);
            paint(frame, Box{320, 812 - 64 * i, 560, 56}, 0, kMask);  // the line
        }
        paint(frame, Box{320, 894, 600, 66}, 0, kMask);   // title, diamonds, close (its top and bottom rows too)
        paint(frame, Box{320, 260, 600, 70}, 0, kMask);   // text box and send
        paint(frame, Box{320, 120, 600, 140}, 0, kMask);  // feedback entrance and mute list
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(hasInk(shot, Box{300, 800 - 64 * i, 500, 30}, row)) << "the text of line " << i;
    EXPECT_TRUE(hasInk(shot, Box{320, 895, 80, 36}, panel)) << "the title";
    EXPECT_TRUE(hasInk(shot, Box{130, 895, 120, 30}, panel)) << "the diamonds";
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(ChatScreenshot, TheChatButtonPulsesWithItsNewMessageDot)
{
    QD_LayerChatMain* button = QD_LayerChatMain::create();
    ASSERT_NE(button, nullptr);
    scene->addChild(button, 2, 110);
    frame();
    Line line;
    deliver(chat(), 12603, line.push(1));
    deliver(button, 12603, line.push(1));
    frames(0.4);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // obj_chat_btn at (0.94, 0.13) of the window: the disc (64 points, pulsing
    // up to 1.2) 34 points above it at (600, 159), clear of the command bar
    // (up to y 118) even at its largest, and the dot (20 points) at +21, +21
    // from the disc; nothing else is drawn.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    EXPECT_TRUE(hasInk(shot, Box{600, 159, 30, 20}, kButtonFill)) << "the button's name";
    EXPECT_TRUE(hasInk(shot, Box{621, 180, 6, 6}, kBlack)) << "the new-message dot";
    const testsupport::Rgba8 dot = shot.at(621, kFrameHeight - 180);
    EXPECT_GT(dot.r, 0xb0) << "the dot is red";
    EXPECT_LT(dot.g, 0x60);
    auto maskBoth = [&](testsupport::Frame& frame) { paint(frame, Box{600, 160, 84, 84}, 0, kMask); };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4)) << "nothing but the button";
}

}  // namespace chatscreenshottest
