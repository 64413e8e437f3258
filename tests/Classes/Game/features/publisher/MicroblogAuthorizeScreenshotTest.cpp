// The microblog authorisation page as the view layer draws it over the game:
// a half-dark veil, a white panel with the service's name, and the "授权" and
// "取消" buttons. Compared with a frame painted from the views' frames and
// colours; the texts are checked for ink, then masked with the rounded edges.

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "CCDirector.h"
#include "MicroblogAuthorizeView.h"
#include "PELK/RoundedRectPaint.h"
#include "UIButton.h"
#include "UIKitOverlay.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "SdkToasts.h"

namespace microblogauthorizescreenshottest {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kMask{255, 0, 255, 255};

/// A view's frame (points from the top) as a box of the 640 x 960 frame.
Box boxOf(const uikit::UIRect& r)
{
    auto px = [](float points) { return static_cast<int>(std::lround(points * 2)); };
    return Box{px(r.x + r.width / 2), kFrameHeight - px(r.y + r.height / 2), px(r.width), px(r.height)};
}

class MicroblogAuthorizeScreenshot : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        sdktoasts::dropAll();
        uikit::UIScreen::resetForTests();
        overlay = uikit::UIKitOverlay::create();
        engine::CCDirector::sharedDirector()->setNotificationNode(overlay);
    }
    void TearDown() override
    {
        engine::CCDirector::sharedDirector()->setNotificationNode(nullptr);
        uikit::UIScreen::resetForTests();
        sdktoasts::dropAll();
        RoleTest::TearDown();
    }
    uikit::UIKitOverlay* overlay = nullptr;
};

TEST_F(MicroblogAuthorizeScreenshot, TheSinaAuthorisationPage)
{
    MicroblogAuthorizeView view("新浪微博", [](bool) {});
    view.present();
    frames(0.3);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));
    testsupport::saveFrameForInspection(shot, ".png");
    for (size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;  // the veil's alpha

    uikit::UIView* panel = view.window().subviews().front().get();
    auto* authorise = dynamic_cast<uikit::UIButton*>(view.window().findViewOfClass(MicroblogAuthorizeView::kAuthoriseName));
    auto* cancel = dynamic_cast<uikit::UIButton*>(view.window().findViewOfClass(MicroblogAuthorizeView::kCancelName));
    ASSERT_NE(nullptr, authorise);
    ASSERT_NE(nullptr, cancel);
    const uikit::UIRect title = panel->subviews().front()->frameInWindow();

    // The game's black scene under the half-dark veil stays black.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    testsupport::paintRoundedPoints(expected, panel->frameInWindow(), 8, kWhite);
    testsupport::paintRoundedPoints(expected, authorise->frameInWindow(), 6, Rgba8{230, 89, 51, 255});
    testsupport::paintRoundedPoints(expected, cancel->frameInWindow(), 6, Rgba8{140, 140, 140, 255});
    EXPECT_TRUE(hasInk(shot, boxOf(title), kWhite)) << "the service's name";
    EXPECT_TRUE(hasInk(shot, boxOf(authorise->frameInWindow()), Rgba8{230, 89, 51, 255})) << "授权";
    EXPECT_TRUE(hasInk(shot, boxOf(cancel->frameInWindow()), Rgba8{140, 140, 140, 255})) << "取消";
    auto maskBoth = [&](testsupport::Frame& frame) {
        paint(frame, boxOf(title), 0, kMask);
        maskEdges(frame, boxOf(panel->frameInWindow()), 10, kMask);
        for (uikit::UIButton* button : {authorise, cancel}) {
            const Box box = boxOf(button->frameInWindow());
            maskEdges(frame, box, 8, kMask);
            paint(frame, box, 8, kMask);
        }
    };
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

}  // namespace microblogauthorizescreenshottest
