// The account manager (on the first-login panel) and the registration window
// from their sample layouts, compared with frames painted from the layouts'
// rectangles and the generated colours. Label and typed-text areas are
// masked in both frames and checked for ink on their own; the rounded edges
// of buttons and edit boxes are masked too. Flat art with a border is
// painted as a border-coloured box with the fill inside.

#include <gtest/gtest.h>

#include <vector>

#include "AccountWindowsFixture.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "features/login/QD_LayerAccountMgr.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "features/login/QD_SceneRegist.h"
#include "features/login/QD_VKManager.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kScene{40, 120, 200, 255};
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kPanelFill{0x1e, 0x2a, 0x44, 0xff};
const Rgba8 kPanelBorder{0xd9, 0xb2, 0x5c, 0xff};
const Rgba8 kInputFill{0x0b, 0x10, 0x20, 0xff};
const Rgba8 kYellow{0xe0, 0xa9, 0x3a, 0xff};
const Rgba8 kBlue{0x3a, 0x78, 0xd0, 0xff};

/// Flat art: the border colour over the whole box, the fill inside it.
void paintBordered(testsupport::Frame& frame, const Box& box, int border, Rgba8 borderColour, Rgba8 fill)
{
    paint(frame, box, 0, borderColour);
    paint(frame, box, border, fill);
}

/// The stage may place art a pixel off its layout box: the outermost and
/// innermost pixel rows of a border are masked.
void maskBorder(testsupport::Frame& actual, testsupport::Frame& expected, const Box& box, int border)
{
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, box, 1, kMask);
        maskEdges(*frame, {box.cx, box.cy, box.w - 2 * border + 2, box.h - 2 * border + 2}, 2, kMask);
    }
}

/// The number of pixel rows of the area that hold ink on `background`.
int inkRows(const testsupport::Frame& frame, const Box& area, Rgba8 background)
{
    int rows = 0;
    for (int y = area.cy - area.h / 2; y < area.cy + area.h / 2; ++y)
        if (hasInk(frame, {area.cx, y, area.w, 1}, background)) ++rows;
    return rows;
}

/// Typed text and password dots are drawn at about the size of the field
/// labels (24: glyphs of at most 22 rows) and stay inside their box.
void expectFieldText(const testsupport::Frame& actual, const Box& field)
{
    const int rows = inkRows(actual, {field.cx, field.cy, field.w - 20, field.h - 4}, kInputFill);
    EXPECT_GT(rows, 8) << "text in the box at " << field.cy;
    EXPECT_LE(rows, 22) << "the text of the box at " << field.cy << " is drawn too large";
}

/// Rounded art (buttons, edit boxes): its fill, edges masked later.
struct Rounded {
    Box box;
    Rgba8 fill;
    int edge;
};

class AccountScreenshot : public gametest::AccountWindowsTest {
protected:
    void SetUp() override
    {
        AccountWindowsTest::SetUp();
        QD_VKManager::getInstance()->clearForTests();
        scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
    }
    void TearDown() override
    {
        AccountWindowsTest::TearDown();
        QD_VKManager::getInstance()->clearForTests();
    }

    /// Paints the rounded parts, masks their edges and the text areas in
    /// both frames (after checking each text area for ink), then compares.
    void compare(testsupport::Frame& actual, testsupport::Frame& expected, const std::vector<Rounded>& rounded,
                 const std::vector<std::pair<Box, Rgba8>>& texts)
    {
        for (const Rounded& part : rounded) paint(expected, part.box, 0, part.fill);
        for (const auto& text : texts) EXPECT_TRUE(hasInk(actual, text.first, text.second)) << text.first.cx << ","
                                                                                              << text.first.cy;
        for (testsupport::Frame* frame : {&actual, &expected}) {
            for (const Rounded& part : rounded) maskEdges(*frame, part.box, part.edge, kMask);
            for (const auto& text : texts) paint(*frame, text.first, 0, kMask);
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    }
};

TEST_F(AccountScreenshot, TheAccountManagerOnItsExistingAccountPage)
{
    client::ClientSettings::shared().channelType = 2;
    QD_LayerFirstLogin* panel = QD_LayerFirstLogin::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    panel->onClickInputAccount(nullptr);
    QD_LayerAccountMgr* manager = panel->getSceneAccountMgr();
    ASSERT_NE(manager, nullptr);
    manager->getEditBox("ExistAccount")->setText("alice");
    manager->getEditBox("ExistPassword")->setText("Abc123");
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The manager's panel (560 x 580 at 320, 610) with three tabs (170 x 64
    // at y 850; the open page's tab disabled, in its yellow frame), two edit
    // boxes (360 x 40 at 380, 740 and 650), the confirm button (220 x 72 at
    // 320, 540), the guest and return buttons (200 x 64 at y 375); the older
    // login scene's rows that share the layout do not show.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kScene);
    paintBordered(expected, {320, 610, 560, 580}, 3, kPanelBorder, kPanelFill);
    paintBordered(expected, {135, 850, 170, 64}, 2, {0xff, 0xf0, 0xb0, 0xff}, kYellow);
    for (int x : {320, 505})
        paintBordered(expected, {x, 850, 170, 64}, 2, {0x8a, 0x9b, 0xc8, 0xff}, {0x3a, 0x4f, 0x7a, 0xff});
    maskBorder(actual, expected, {320, 610, 560, 580}, 3);
    for (int x : {135, 320, 505}) maskBorder(actual, expected, {x, 850, 170, 64}, 2);
    const std::vector<Rounded> rounded = {
        {{380, 740, 360, 40}, kInputFill, 9},  {{380, 650, 360, 40}, kInputFill, 9},
        {{320, 540, 220, 72}, kYellow, 16},    {{200, 375, 200, 64}, kBlue, 16},
        {{440, 375, 200, 64}, kBlue, 16},
    };
    const std::vector<std::pair<Box, Rgba8>> texts = {
        {{135, 850, 120, 40}, kYellow},         {{320, 850, 120, 40}, {0x3a, 0x4f, 0x7a, 0xff}},
        {{505, 850, 120, 40}, {0x3a, 0x4f, 0x7a, 0xff}},
        {{120, 740, 70, 36}, kPanelFill},       {{120, 650, 70, 36}, kPanelFill},
        {{300, 740, 190, 36}, kInputFill},      // the typed account
        {{330, 650, 250, 36}, kInputFill},      // the password's dots
        {{320, 540, 80, 44}, kYellow},          {{200, 375, 130, 40}, kBlue},
        {{440, 375, 80, 40}, kBlue},
    };
    for (int y : {740, 650}) expectFieldText(actual, {380, y, 360, 40});
    compare(actual, expected, rounded, texts);
}

TEST_F(AccountScreenshot, TheRegistrationWindow)
{
    QD_SceneRegist* window = QD_SceneRegist::create();
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    window->getAccountBox()->setText("alice");
    window->getPasswordBox()->setText("Abc123");
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The panel (560 x 580 at 320, 560), the title at 320, 800, the close
    // disc (56 x 56 at 572, 822), four edit boxes (360 x 40 at 380, y 710,
    // 630, 550 and 470) with their labels, the commit button (220 x 72 at
    // 320, 320).
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kScene);
    paintBordered(expected, {320, 560, 560, 580}, 3, kPanelBorder, kPanelFill);
    maskBorder(actual, expected, {320, 560, 560, 580}, 3);
    const Box close{572, 822, 56, 56};
    EXPECT_TRUE(testsupport::pixelIs(actual, close.cx, kFrameHeight - close.cy, {0xc0, 0x39, 0x2b, 0xff}, 4))
        << "the close disc";
    std::vector<Rounded> rounded = {{{320, 320, 220, 72}, kYellow, 16}};
    std::vector<std::pair<Box, Rgba8>> texts = {{{320, 800, 160, 44}, kPanelFill}, {{320, 320, 80, 44}, kYellow}};
    for (int y : {710, 630, 550, 470}) {
        rounded.push_back({{380, y, 360, 40}, kInputFill, 9});
        texts.push_back({{120, y, 110, 36}, kPanelFill});
    }
    texts.push_back({{300, 710, 190, 36}, kInputFill});  // the account
    texts.push_back({{330, 630, 250, 36}, kInputFill});  // the password's dots
    for (int y : {710, 630}) expectFieldText(actual, {380, y, 360, 40});
    for (testsupport::Frame* frame : {&actual, &expected}) paint(*frame, {close.cx, close.cy, 60, 60}, 0, kMask);
    compare(actual, expected, rounded, texts);
}

}  // namespace
