// The mailbox on its personal tab with three letters and its badges, and the
// writing window with a typed letter, from the sample layouts, compared with
// frames painted from the layouts' rectangles. Texts and rounded edges are
// masked in both frames; the texts are checked for ink on their own.

#include <gtest/gtest.h>

#include "MailFixture.h"
#include "MailPalette.h"
#include "features/mail/JN_LayerMailView.h"
#include "features/social/QD_MailEdit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "model/social/JN_SystemDataManager.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/NodeBoxes.h"

namespace {

using mailtest::Bytes;
using mailtest::deliver;
using mailtest::Letter;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class MailScreenshot : public mailtest::MailTest {
protected:
    /// The mailbox (gui_main_maillist) without its rows: the frame (320, 473,
    /// 620 x 698), the tabs (140 x 56) at (110 | 260 | 410, 728) with tab
    /// `lit` selected, the close button (64 x 56) at (582, 786) and the write
    /// button (110 x 56) at (552, 728).
    static testsupport::Frame mailboxFrame(int lit)
    {
        using namespace mailtest::palette;
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBackground);
        paint(expected, Box{320, 473, 620, 698}, 0, kPanel);
        for (int i = 0; i < 3; ++i) paint(expected, Box{110 + 150 * i, 728, 140, 56}, 0, i == lit ? kLit : kTab);
        paint(expected, Box{582, 786, 64, 56}, 0, kClose);
        paint(expected, Box{552, 728, 110, 56}, 0, kOrange);
        return expected;
    }
    /// Masks the mailbox's rounded edges, its tabs' and buttons' names, its
    /// title and its badges.
    static void maskMailbox(testsupport::Frame& frame)
    {
        const Rgba8 mask = mailtest::palette::kMask;
        maskEdges(frame, Box{320, 473, 620, 698}, 10, mask);
        for (int x : {110, 260, 410}) {
            maskEdges(frame, Box{x, 728, 140, 56}, 8, mask);
            paint(frame, Box{x, 728, 60, 30}, 0, mask);  // its name
        }
        maskEdges(frame, Box{582, 786, 64, 56}, 8, mask);
        paint(frame, Box{582, 786, 50, 26}, 0, mask);
        maskEdges(frame, Box{552, 728, 110, 56}, 8, mask);
        paint(frame, Box{552, 728, 60, 30}, 0, mask);
        paint(frame, Box{320, 794, 80, 40}, 0, mask);  // the title
        paint(frame, Box{170, 752, 40, 40}, 0, mask);  // the badges
        paint(frame, Box{320, 752, 40, 40}, 0, mask);
    }
};

TEST_F(MailScreenshot, ThePersonalTabWithThreeLettersAndItsBadges)
{
    deliver(mail(), 11421, Bytes().u16(3).u8(2).u8(3).u8(0));
    JN_LayerMailView* view = JN_LayerMailView::create();
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    view->OnSelectPreson(nullptr);
    Letter a, b, c;
    a.uid = 30;
    a.type = 5;
    a.sender = 8;
    a.name = "Ann";
    a.content = "明天一起去探险吧！";
    a.time = kNow - 600;
    b.uid = 20;
    b.type = 6;
    b.sender = 9;
    b.content = "谢谢你的帮助。";
    b.time = kNow - 100000;
    c.uid = 10;
    c.type = 3;
    c.sender = 10;
    c.name = "Cole";
    c.content = "想加你为好友";
    c.time = kNow - 200000;
    deliver(mail(), 11402, mailInfo(2, 1, {a, b, c}, {2, 3, 0}));
    deliver(view, 11402, mailInfo(2, 1, {a, b, c}, {2, 3, 0}));
    frames(0.5);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // The mailbox (gui_main_maillist): the frame (320, 473, 620 x 698), the
    // tabs (140 x 56) at (110 | 260 | 410, 728), the personal one selected,
    // the close button (64 x 56) at (582, 786), the write button (110 x 56)
    // at (552, 728), badges (34 x 34 discs) at (170 | 320, 752), the union's
    // hidden. Rows (576 x 124 inside 580 x 130) fill "PositionSign" (30, 170,
    // 580 x 522) from its top: centres (320, 627 - 130 i). Each row's buttons
    // (84 x 46) stand at (+150 | +240, -28) from its centre: reply and delete
    // for the letters, refuse and agree for the friend request.
    using namespace mailtest::palette;
    const Rgba8 panel = kPanel, selected = kLit, badge = kBadge, rowFill = kRow;
    const Rgba8 blue = kBlue, red = kRed, green = kGreen, mask = kMask;
    auto rowY = [](int i) { return 627 - 130 * i; };
    const Rgba8 buttons[3][2] = {{blue, red}, {blue, red}, {red, green}};

    testsupport::Frame expected = mailboxFrame(1);
    for (int i = 0; i < 3; ++i) {
        paint(expected, Box{320, rowY(i), 576, 124}, 0, rowFill);
        paint(expected, Box{470, rowY(i) - 28, 84, 46}, 0, buttons[i][0]);
        paint(expected, Box{560, rowY(i) - 28, 84, 46}, 0, buttons[i][1]);
    }
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskMailbox(frame);
        for (int i = 0; i < 3; ++i) {
            maskEdges(frame, Box{320, rowY(i), 576, 124}, 12, mask);
            paint(frame, Box{222, rowY(i) + 10, 380, 100}, 0, mask);  // the letter's text
            paint(frame, Box{560, rowY(i) + 45, 80, 26}, 0, mask);    // its age
            for (int x : {470, 560}) {
                maskEdges(frame, Box{x, rowY(i) - 28, 84, 46}, 8, mask);
                paint(frame, Box{x, rowY(i) - 28, 50, 28}, 0, mask);  // the button's name
            }
        }
    };
    EXPECT_TRUE(hasInk(shot, Box{320, 794, 60, 30}, panel)) << "the title";
    EXPECT_TRUE(hasInk(shot, Box{260, 728, 50, 26}, selected)) << "the personal tab's name";
    EXPECT_TRUE(hasInk(shot, Box{170, 752, 14, 20}, badge)) << "the system badge's count";
    EXPECT_TRUE(hasInk(shot, Box{320, 752, 14, 20}, badge)) << "the personal badge's count";
    EXPECT_FALSE(hasInk(shot, Box{470, 752, 20, 20}, panel)) << "no union badge";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hasInk(shot, Box{150, rowY(i) + 40, 160, 30}, rowFill)) << "text of row " << i;
        EXPECT_TRUE(hasInk(shot, Box{560, rowY(i) + 45, 60, 20}, rowFill)) << "age of row " << i;
    }
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(MailScreenshot, TheWritingWindowWithATypedLetter)
{
    QD_MailEdit* edit = QD_MailEdit::create("Ann");
    ASSERT_NE(edit, nullptr);
    scene->addChild(edit);
    const std::string text = "明天一起去探险吧！";
    edit->getBodyField()->insertText(text.data(), static_cast<int>(text.size()));
    frames(0.5);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // The writing window (gui_mail_edit): the frame (320, 473, 620 x 698),
    // the two tabs (140 x 56) at (110 | 260, 728), the personal one lit and
    // the other inert (the writing window's tabs switch nothing), the
    // close button at (582, 786), the recipient box (300 x 40) at (330, 660),
    // the friend button (84 x 46) at (540, 660), the body area (560 x 320) at
    // (320, 430) and the send button (200 x 64) at (320, 200).
    using namespace mailtest::palette;
    const Rgba8 background = kBackground, panel = kPanel, lit = kLit, close = kClose;
    const Rgba8 input = kInput, blue = kBlue, mask = kMask;
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    paint(expected, Box{320, 473, 620, 698}, 0, panel);
    paint(expected, Box{110, 728, 140, 56}, 0, lit);
    paint(expected, Box{260, 728, 140, 56}, 0, kInertTab);
    paint(expected, Box{582, 786, 64, 56}, 0, close);
    paint(expected, Box{330, 660, 300, 40}, 0, input);
    paint(expected, Box{540, 660, 84, 46}, 0, blue);
    paint(expected, Box{320, 430, 560, 320}, 0, input);
    paint(expected, Box{320, 200, 200, 64}, 0, lit);
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskEdges(frame, Box{320, 473, 620, 698}, 10, mask);
        for (int x : {110, 260}) {
            maskEdges(frame, Box{x, 728, 140, 56}, 8, mask);
            paint(frame, Box{x, 728, 60, 30}, 0, mask);
        }
        maskEdges(frame, Box{582, 786, 64, 56}, 8, mask);
        paint(frame, Box{582, 786, 50, 26}, 0, mask);
        paint(frame, Box{320, 794, 80, 40}, 0, mask);      // the title
        paint(frame, Box{100, 660, 90, 30}, 0, mask);      // "收件人："
        maskEdges(frame, Box{330, 660, 300, 40}, 8, mask);
        paint(frame, Box{330, 660, 290, 34}, 0, mask);     // the recipient
        maskEdges(frame, Box{540, 660, 84, 46}, 8, mask);
        paint(frame, Box{540, 660, 50, 28}, 0, mask);
        maskEdges(frame, Box{320, 430, 560, 320}, 8, mask);
        paint(frame, Box{320, 560, 550, 60}, 0, mask);     // the body's first line
        maskEdges(frame, Box{320, 200, 200, 64}, 10, mask);
        paint(frame, Box{320, 200, 60, 32}, 0, mask);
    };
    EXPECT_TRUE(hasInk(shot, Box{330, 660, 200, 40}, input)) << "the recipient";
    EXPECT_TRUE(hasInk(shot, Box{200, 565, 300, 30}, input)) << "the typed letter";
    EXPECT_TRUE(hasInk(shot, Box{320, 200, 50, 28}, lit)) << "the send button's name";
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

TEST_F(MailScreenshot, TheSystemTabWithATemplatedRowAndAnUntemplatedReward)
{
    JN_SystemDataManager::destroyInstance();
    table("email_system.xml", "email",
          "<content tid=\"3\" title=\"{prop ff80e0ff-24}@(0)@{prop fffff00f-24}送来问候\" content=\"c\"/>");
    Letter templated, reward;
    templated.uid = 2;
    templated.type = 1;
    templated.templ = 3;
    templated.time = kNow - 600;
    templated.paramCount = 1;
    templated.params = {243, 0, 0, 0, 42};
    reward.uid = 1;
    reward.type = 2;
    reward.time = kNow - 100000;
    JN_LayerMailView* view = JN_LayerMailView::create();
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    // The tab asks for its letters under an indicator; the reply ends it.
    deliver(mail(), 11402, mailInfo(1, 1, {templated, reward}, {}));
    deliver(view, 11402, mailInfo(1, 1, {templated, reward}, {}));
    frames(0.5);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // The mailbox (gui_main_maillist) on its system tab: the frame, the tabs
    // with the system one lit, the close and write buttons as on the
    // personal tab. System rows (obj_mail_unit: 572 x 122 grounds inside 580
    // x 130) fill "PositionSign" from its top: centres (320, 627 - 130 i),
    // the "系统" icon (64 x 64) at (-240, 0) and the view button (96 x 44)
    // at (+226, -27) from the centre, 12 points inside the ground's right
    // and bottom edges; the title, the sender and the date are texts.
    using namespace mailtest::palette;
    const Rgba8 selected = kLit, rowFill = kRow, mask = kMask;
    const Rgba8 rowEdge{0x1e, 0x2e, 0x44, 0xff}, icon{0xc0, 0x8a, 0x30, 0xff}, viewButton{0x3a, 0x78, 0xd0, 0xff};
    auto rowY = [](int i) { return 627 - 130 * i; };
    testsupport::Frame expected = mailboxFrame(0);
    for (int i = 0; i < 2; ++i) {
        paint(expected, Box{320, rowY(i), 572, 122}, 0, rowEdge);
        paint(expected, Box{320, rowY(i), 572, 122}, 3, rowFill);
        paint(expected, Box{80, rowY(i), 64, 64}, 3, icon);
        paint(expected, Box{546, rowY(i) - 27, 96, 44}, 0, viewButton);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(hasInk(shot, Box{180, rowY(i) - 12, 160, 40}, rowFill)) << "the title of row " << i;
        EXPECT_TRUE(hasInk(shot, Box{165, rowY(i) + 40, 50, 26}, rowFill)) << "the sender of row " << i;
        EXPECT_TRUE(hasInk(shot, Box{530, rowY(i) + 40, 80, 26}, rowFill)) << "the date of row " << i;
        EXPECT_TRUE(hasInk(shot, Box{80, rowY(i), 40, 26}, icon)) << "the icon's name in row " << i;
    }
    EXPECT_TRUE(hasInk(shot, Box{110, 728, 50, 26}, selected)) << "the system tab's name";
    // The view button keeps a margin inside its row's ground.
    engine::CCNode* ground = testsupport::findNode(view, [](engine::CCNode* node) {
        return dynamic_cast<engine::extension::CCScale9Sprite*>(node) && node->getContentSize().width == 572;
    });
    ASSERT_NE(ground, nullptr);
    engine::CCNode* button = testsupport::findNode(ground->getParent(), [](engine::CCNode* node) {
        return dynamic_cast<engine::extension::CCControlButton*>(node) != nullptr;
    });
    ASSERT_NE(button, nullptr);
    EXPECT_GE(testsupport::marginInside(testsupport::worldBox(button), testsupport::worldBox(ground)), 10);
    auto maskBoth = [&](testsupport::Frame& frame) {
        maskMailbox(frame);
        for (int i = 0; i < 2; ++i) {
            maskEdges(frame, Box{320, rowY(i), 572, 122}, 13, mask);
            maskEdges(frame, Box{80, rowY(i), 64, 64}, 13, mask);
            paint(frame, Box{80, rowY(i), 44, 28}, 0, mask);             // the icon's name
            paint(frame, Box{315, rowY(i) - 12, 350, 70}, 0, mask);      // the title
            paint(frame, Box{220, rowY(i) + 40, 180, 30}, 0, mask);      // the sender
            paint(frame, Box{480, rowY(i) + 40, 230, 30}, 0, mask);      // the date
            maskEdges(frame, Box{546, rowY(i) - 27, 96, 44}, 7, mask);   // the view button's rim
            paint(frame, Box{546, rowY(i) - 27, 50, 28}, 0, mask);       // and its name
        }
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
    JN_SystemDataManager::destroyInstance();
}

}  // namespace
