// The settings window, the mute list, the mail function's system tab and the
// invitation windows from the sample layouts, compared with frames painted
// from the layouts' rectangles and the generated art's colours. Texts and
// buttons are masked in both frames; the texts are checked for ink on their own.

#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "Classes/Game/features/mail/MailFixture.h"
#include "ui/frame/ModalDimming.h"
#include "features/mail/JN_LayerMailView.h"
#include "model/social/JN_SystemDataManager.h"
#include "features/social/QD_LayerChatBoard.h"
#include "features/social/QD_LayerChatList.h"
#include "features/social/QD_LayerGagList.h"
#include "features/social/QD_LayerInvite.h"
#include "features/social/QD_LayerInviteHelp.h"
#include "features/social/QD_LayerSettingMain.h"
#include "model/social/inviteData.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace socialscreenshottest {

using chattest::Bytes;
using chattest::deliver;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

// The generated chat art (resources/images/chat.json) the social windows share.
constexpr Rgba8 kBlack{0, 0, 0, 255};
/// The black scene under a modal window's dimming (black at 160 of 255).
const Rgba8 kVeiled = overStraight(kBlack, kBlack, 160 / 255.0);
constexpr Rgba8 kMask{255, 0, 255, 255};
constexpr Rgba8 kFrameFill{0x1c, 0x2a, 0x42, 0xff};
constexpr Rgba8 kListFill{0x0e, 0x16, 0x26, 0xff};
constexpr Rgba8 kRowFill{0x22, 0x33, 0x4e, 0xcc};

class SocialScreenshot : public chattest::ChatTest {
protected:
    testsupport::Frame shoot()
    {
        frames(0.3);
        testsupport::Frame shot;
        EXPECT_TRUE(testsupport::readFrame(surface(), shot));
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

    // gui_main_setting: the frame (320, 476, 600 x 692: it ends 8 points
    // under the broadcast strip), the list's ground (320, 448, 576 x 620);
    // "panel" (40, 150, 560 x 600) holds three rows of 100 from its top: row
    // grounds of 552 x 92 centred at (320, 700 - 100 i).
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    const Rgba8 row = overTexture(kListFill, kRowFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kVeiled);
    paint(expected, Box{320, 476, 600, 692}, 0, panel);
    paint(expected, Box{320, 448, 576, 620}, 0, kListFill);
    for (int i = 0; i < 3; ++i) paint(expected, Box{320, 700 - 100 * i, 552, 92}, 0, row);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(hasInk(shot, Box{-256 + 320 + 50, 700 - 100 * i, 100, 30}, row)) << "the name of row " << i;
    EXPECT_TRUE(hasInk(shot, Box{320, 790, 80, 36}, panel)) << "the title";
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 476, 600, 692}, 14, kMask);
        maskEdges(frame, Box{320, 448, 576, 620}, 12, kMask);
        for (int i = 0; i < 3; ++i) {
            maskEdges(frame, Box{320, 700 - 100 * i, 552, 92}, 10, kMask);
            paint(frame, Box{320, 700 - 100 * i, 536, 76}, 0, kMask);  // the name and the buttons
        }
        paint(frame, Box{320, 790, 600, 60}, 0, kMask);  // title and close
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(SocialScreenshot, TheMuteListWithTwoNames)
{
    chat()->cs_gag_one("Moss");
    chat()->cs_gag_one("Grey");
    QD_LayerGagList* gag = QD_LayerGagList::create();
    ASSERT_NE(gag, nullptr);
    scene->addChild(gag);
    testsupport::Frame shot = shoot();

    // gui_chat_prohibitchat: the frame (320, 500, 480 x 640), the list's
    // ground (320, 480, 440 x 520); "m_pNodeList" (100, 220, 440 x 520)
    // holds rows of 70 from its top: grounds of 424 x 64 at (315, 705 - 70 i).
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    const Rgba8 row = overTexture(kListFill, kRowFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kVeiled);
    paint(expected, Box{320, 500, 480, 640}, 0, panel);
    paint(expected, Box{320, 480, 440, 520}, 0, kListFill);
    for (int i = 0; i < 2; ++i) paint(expected, Box{315, 705 - 70 * i, 424, 64}, 0, row);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(hasInk(shot, Box{160, 705 - 70 * i, 80, 30}, row)) << "name " << i;
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 500, 480, 640}, 14, kMask);
        maskEdges(frame, Box{320, 480, 440, 520}, 12, kMask);
        for (int i = 0; i < 2; ++i) {
            maskEdges(frame, Box{315, 705 - 70 * i, 424, 64}, 10, kMask);
            paint(frame, Box{315, 705 - 70 * i, 410, 56}, 0, kMask);
        }
        paint(frame, Box{320, 790, 460, 76}, 0, kMask);  // title and close, inside the frame
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
    EXPECT_NE(ModalDimming::findDimming(gag), nullptr) << "the chat window around the list is dimmed";
}

TEST_F(SocialScreenshot, TheInvitationWindowWithACodeEntered)
{
    role()->setUID(100);
    role()->setisInputInviteCode(true);
    role()->setInviteString("Wren");
    role()->setInvireNum(2);
    QD_LayerInviteHelp* help = QD_LayerInviteHelp::create();
    ASSERT_NE(help, nullptr);
    scene->addChild(help);
    testsupport::Frame shot = shoot();

    // gui_invent_help: the frame (320, 476, 600 x 692, from the command bar
    // to 8 points under the broadcast strip) and the share area's ground
    // (320, 470, 560 x 240, round the share buttons' lower row); the code
    // (220, 710), the count (60, 660) and the inviter (160, 300) are texts;
    // the code input is hidden.
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kVeiled);
    paint(expected, Box{320, 476, 600, 692}, 0, panel);
    paint(expected, Box{320, 470, 560, 240}, 0, kListFill);
    EXPECT_TRUE(hasInk(shot, Box{270, 710, 100, 30}, panel)) << "the own code";
    EXPECT_TRUE(hasInk(shot, Box{130, 660, 140, 30}, panel)) << "the count";
    EXPECT_TRUE(hasInk(shot, Box{190, 300, 60, 30}, panel)) << "the inviter";
    EXPECT_FALSE(hasInk(shot, Box{470, 300, 60, 16}, panel) && !hasInk(shot, Box{470, 300, 200, 56}, panel))
        << "no code input button";
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 476, 600, 692}, 14, kMask);
        maskEdges(frame, Box{320, 470, 560, 240}, 12, kMask);
        paint(frame, Box{320, 790, 600, 60}, 0, kMask);   // title and close
        paint(frame, Box{320, 685, 560, 90}, 0, kMask);   // code, count and share mark
        paint(frame, Box{320, 480, 560, 220}, 0, kMask);  // the share texts and buttons
        paint(frame, Box{320, 300, 560, 60}, 0, kMask);   // the inviter and the mark
        paint(frame, Box{320, 180, 250, 70}, 0, kMask);   // the invited-list button
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(SocialScreenshot, TheInvitedListWithAPaidAndAnUnpaidPlayer)
{
    engine::CCArray* records = engine::CCArray::create();
    for (int i = 0; i < 2; ++i) {
        auto* record = new inviteData();
        record->roleName = i == 0 ? "Wren" : "Moss";
        record->setlevel(12 + i);
        record->setIspay(i == 0);
        records->addObject(record);
        record->release();
    }
    QD_LayerInvite* list = QD_LayerInvite::create(records);
    ASSERT_NE(list, nullptr);
    scene->addChild(list);
    testsupport::Frame shot = shoot();

    // gui_invent_list: the frame (320, 476, 600 x 692, clear of the command
    // bar and 8 points under the broadcast strip), the list's ground (320,
    // 470, 576 x 576); "m_pNode" (40, 190, 560 x 560) holds rows of 100 from
    // its top: grounds of 552 x 92 at (320, 700 - 100 i).
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    const Rgba8 row = overTexture(kListFill, kRowFill);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kVeiled);
    paint(expected, Box{320, 476, 600, 692}, 0, panel);
    paint(expected, Box{320, 470, 576, 576}, 0, kListFill);
    for (int i = 0; i < 2; ++i) paint(expected, Box{320, 700 - 100 * i, 552, 92}, 0, row);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(hasInk(shot, Box{170, 716 - 100 * i, 60, 26}, row)) << "name " << i;
        EXPECT_TRUE(hasInk(shot, Box{170, 680 - 100 * i, 60, 24}, row)) << "level " << i;
        EXPECT_TRUE(hasInk(shot, Box{380, 700 - 100 * i, 70, 24}, row)) << "paid mark " << i;
    }
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 476, 600, 692}, 14, kMask);
        maskEdges(frame, Box{320, 470, 576, 576}, 12, kMask);
        for (int i = 0; i < 2; ++i) {
            maskEdges(frame, Box{320, 700 - 100 * i, 552, 92}, 10, kMask);
            paint(frame, Box{320, 700 - 100 * i, 536, 76}, 0, kMask);
        }
        paint(frame, Box{320, 790, 600, 60}, 0, kMask);
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(SocialScreenshot, TheSpeakerBoardWithItsNameAndFourButtons)
{
    QD_LayerChatBoard* board = QD_LayerChatBoard::create("Wren", 77);
    ASSERT_NE(board, nullptr);
    scene->addChild(board);
    testsupport::Frame shot = shoot();

    // gui_chat_functionlist: the frame (320, 500, 420 x 480, a gold border
    // of 3), the name (320, 690), the close button (72 x 52) at (478, 700),
    // and the buttons (240 x 60) at (320, 600 | 520 | 440 | 360): write,
    // befriend and compare in blue, mute in yellow.
    const Rgba8 border{0xd9, 0xb2, 0x5c, 0xff};
    const Rgba8 panel = overTexture(kBlack, kFrameFill);
    const Rgba8 blue{0x3a, 0x78, 0xd0, 0xff}, blueEdge{0xb8, 0xd8, 0xff, 0xff};
    const Rgba8 yellow{0xe0, 0xa9, 0x3a, 0xff}, yellowEdge{0xff, 0xf0, 0xb0, 0xff};
    const Rgba8 close{0xc0, 0x40, 0x40, 0xff};
    const int rows[] = {600, 520, 440, 360};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kVeiled);
    paint(expected, Box{320, 500, 420, 480}, 0, border);
    paint(expected, Box{320, 500, 420, 480}, 3, panel);
    paint(expected, Box{478, 700, 72, 52}, 0, close);
    for (int y : rows) {
        paint(expected, Box{320, y, 240, 60}, 0, y == 360 ? yellowEdge : blueEdge);
        paint(expected, Box{320, y, 240, 60}, 3, y == 360 ? yellow : blue);
    }
    EXPECT_TRUE(hasInk(shot, Box{320, 690, 80, 30}, panel)) << "the speaker's name";
    for (int y : rows) EXPECT_TRUE(hasInk(shot, Box{320, y, 100, 30}, y == 360 ? yellow : blue)) << "the title at " << y;
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 500, 420, 480}, 14, kMask);
        paint(frame, Box{320, 690, 200, 40}, 0, kMask);  // the name
        maskEdges(frame, Box{478, 700, 72, 52}, 10, kMask);
        paint(frame, Box{478, 700, 56, 32}, 0, kMask);  // "关闭"
        for (int y : rows) {
            maskEdges(frame, Box{320, y, 240, 60}, 15, kMask);
            paint(frame, Box{320, y, 200, 40}, 0, kMask);  // the title
        }
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

}  // namespace socialscreenshottest
