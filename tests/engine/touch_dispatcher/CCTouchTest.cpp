/*
 * Checks how a touch tracks its points and how it converts them for drawing. Each setTouchInfo()
 * call moves the current point to the previous one, and the first call also fixes the start point.
 * The view coordinates need no set-up, whereas the GL coordinates go through the shared director,
 * so that test runs on a fixture with a view and a headless surface.
 */
#include "touch_dispatcher/CCTouch.h"

#include <gtest/gtest.h>

#include <memory>

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "platform/linux/CCEGLView.h"
#include "support/BorrowedSurface.h"
#include "support/HeadlessGL.h"

using engine::CCTouch;

TEST(CCTouch, FirstInfoSetsTheStartPointAndLaterOnesKeepIt) {
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(3, 10, 20);
    EXPECT_EQ(touch->getID(), 3);
    EXPECT_TRUE(touch->getStartLocationInView().equals({10, 20}));
    EXPECT_TRUE(touch->getLocationInView().equals({10, 20}));
    // Before the first call the current point is (0, 0), and that is what moves into the previous
    // one.
    EXPECT_TRUE(touch->getPreviousLocationInView().equals({0, 0}));

    touch->setTouchInfo(3, 15, 25);
    touch->setTouchInfo(3, 30, 40);
    EXPECT_TRUE(touch->getStartLocationInView().equals({10, 20}));
    EXPECT_TRUE(touch->getPreviousLocationInView().equals({15, 25}));
    EXPECT_TRUE(touch->getLocationInView().equals({30, 40}));
    touch->release();
}

namespace {

// A director on the shared view, drawing into the shared headless surface.
class TouchOnStage : public testsupport::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        view()->setSurface(std::make_unique<testsupport::BorrowedSurface>(&surface(), nullptr));
        director()->setOpenGLView(view());
    }
    void TearDown() override {
        // Asking first avoids creating a director just to end it. end() merely requests the
        // shutdown, which the following mainLoop() carries out.
        if (engine::CCDirector::hasSharedDirector()) {
            director()->end();
            director()->mainLoop();
        }
        view()->end();
        engine::CCPoolManager::purgePoolManager();
    }
    static engine::CCDirector* director() { return engine::CCDirector::sharedDirector(); }
    static engine::CCEGLView* view() { return engine::CCEGLView::sharedOpenGLView(); }
};

}  // namespace

TEST_F(TouchOnStage, LocationsAreInGLCoordinatesWithTheOriginBottomLeft) {
    const float height = director()->getWinSize().height;
    // The expected values below depend on this height. View y 200 becomes 960 - 200 = 760, the
    // previous y 0 becomes 960, and so the delta is 760 - 960 = -200.
    ASSERT_EQ(height, 960.0f);
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, 0, 0);  // top-left corner of the screen
    touch->setTouchInfo(0, 100, 200);

    // The default 3D camera puts edge points up to a point off (see the director).
    constexpr float kTolerance = 1.0f;
    EXPECT_NEAR(touch->getPreviousLocation().x, 0, kTolerance);
    EXPECT_NEAR(touch->getPreviousLocation().y, height, kTolerance);
    EXPECT_NEAR(touch->getLocation().x, 100, kTolerance);
    EXPECT_NEAR(touch->getLocation().y, height - 200, kTolerance);
    EXPECT_NEAR(touch->getDelta().x, 100, kTolerance);
    EXPECT_NEAR(touch->getDelta().y, -200, kTolerance);
    touch->release();
}
