// The settings window, the mute list, the mail function's system tab and the
// invitation windows from the sample layouts, compared with frames painted
// from the layouts' rectangles and the generated art's colours. Texts and
// buttons are masked in both frames; the texts are checked for ink on their own.

#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "social/QD_LayerSettingMain.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using chattest::Bytes;
using chattest::deliver;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

// The generated chat art (resources/images/chat.json) the social windows share.
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kMask{255, 0, 255, 255};
constexpr Rgba8 kFrameFill{0x1c, 0x2a, 0x42, 0xf0};
constexpr Rgba8 kListFill{0x0e, 0x16, 0x26, 0xff};
constexpr Rgba8 kRowFill{0x22, 0x33, 0x4e, 0xcc};

class SocialScreenshot : public chattest::ChatTest {
protected:
    testsupport::Frame shoot()
    {
        frames(0.3);
        testsupport::Frame shot;
        EXPECT_TRUE(testsupport::readFrame(surface(), shot));
        std::printf("shot: %s\n", testsupport::saveFrameForInspection(shot, ".look.png").c_str());
        return shot;
    }
};

TEST_F(SocialScreenshot, TheSettingsWindowWithLogoutSoundAndMicroblogRows)
{
    Bytes kinds;
    kinds.u16(3).u8(9).u8(6).u8(1);
    deliver(role(), 10125, kinds);
    QD_LayerSettingMain* window = QD_LayerSettingMain::create();
    ASSERT_NE(window, nullptr);
    scene->addChild(window, 4);
    testsupport::Frame shot = shoot();

    // gui_main_setting: the frame (320, 480, 600 x 860), the list's ground
    // (320, 470, 576 x 716); "panel" (40, 120, 560 x 700) holds three rows of
    // 100 from its top: row grounds of 552 x 92 centred at (320, 770 - 100 i).
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    const Rgba8 row = overTexture(kListFill, kRowFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    paint(expected, Box{320, 480, 600, 860}, 0, panel);
    paint(expected, Box{320, 470, 576, 716}, 0, kListFill);
    for (int i = 0; i < 3; ++i) paint(expected, Box{320, 770 - 100 * i, 552, 92}, 0, row);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(hasInk(shot, Box{-256 + 320 + 50, 770 - 100 * i, 100, 30}, row)) << "the name of row " << i;
    EXPECT_TRUE(hasInk(shot, Box{320, 870, 80, 36}, panel)) << "the title";
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 480, 600, 860}, 14, kMask);
        maskEdges(frame, Box{320, 470, 576, 716}, 12, kMask);
        for (int i = 0; i < 3; ++i) {
            maskEdges(frame, Box{320, 770 - 100 * i, 552, 92}, 10, kMask);
            paint(frame, Box{320, 770 - 100 * i, 536, 76}, 0, kMask);  // the name and the buttons
        }
        paint(frame, Box{320, 870, 600, 60}, 0, kMask);  // title and close
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

}  // namespace
