/*
 * Checks how CCEGLViewProtocol fits a design area into a frame, turns platform touches into design
 * units and passes viewport and scissor boxes to GL. The frame size has to be set before the
 * design resolution, since the scales and viewport are worked out from it at that moment. Touches
 * go from the handleTouches calls through a table of five slots shared by all views to a
 * RecordingDelegate, which stores them as plain values. Because that table outlives a view, the
 * fixture ends every touch it tracked.
 */
#include "platform/CCEGLViewProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocoa/CCSet.h"
#include "platform/CCGL.h"
#include "support/HeadlessGL.h"
#include "support/ObjectLeakCheck.h"
#include "touch_dispatcher/CCTouch.h"

using engine::CCEGLViewProtocol;
using engine::CCSet;
using engine::CCTouch;
using engine::ResolutionPolicy;

namespace {

// Fills in the platform operations with stubs, so that the shared base logic can run without a
// window.
class TestView : public CCEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

struct TouchSeen {
    int id;
    float x;
    float y;
};

struct Call {
    std::string phase;
    std::vector<TouchSeen> touches;  // sorted by id
};

// Turns each callback into one Call. Values are copied out at once, because the touch objects may
// be gone or changed by the time a test looks at them.
class RecordingDelegate : public engine::EGLTouchDelegate {
public:
    void touchesBegan(CCSet* set, engine::CCEvent* event) override { record("began", set, event); }
    void touchesMoved(CCSet* set, engine::CCEvent* event) override { record("moved", set, event); }
    void touchesEnded(CCSet* set, engine::CCEvent* event) override { record("ended", set, event); }
    void touchesCancelled(CCSet* set, engine::CCEvent* event) override {
        record("cancelled", set, event);
    }

    std::vector<Call> calls;
    /// When set, ended touches are retained here (and released by the test).
    std::vector<CCTouch*>* keepEnded = nullptr;

private:
    void record(const char* phase, CCSet* set, engine::CCEvent* event) {
        EXPECT_EQ(event, nullptr);
        Call call{phase, {}};
        for (engine::CCObject* object : *set) {
            auto* touch = static_cast<CCTouch*>(object);
            call.touches.push_back(
                {touch->getID(), touch->getLocationInView().x, touch->getLocationInView().y});
            // Only ended touches are retained, as these are about to lose their slot. Each
            // retain() must be matched by a release() in the test.
            if (keepEnded && call.phase == "ended") {
                touch->retain();
                keepEnded->push_back(touch);
            }
        }
        // The set's iteration order is not something a test can rely on, so sorting by id makes
        // the indexes used in the checks stable.
        std::sort(call.touches.begin(), call.touches.end(),
                  [](const TouchSeen& a, const TouchSeen& b) { return a.id < b.id; });
        calls.push_back(call);
    }
};

// One platform touch per call, as the Linux surface delivers them.
void begin(CCEGLViewProtocol& view, int id, float x = 0, float y = 0) {
    // The parameters are local copies, so their addresses can stand for arrays of length one
    // during the call.
    view.handleTouchesBegin(1, &id, &x, &y);
}
void move(CCEGLViewProtocol& view, int id, float x = 0, float y = 0) {
    view.handleTouchesMove(1, &id, &x, &y);
}
void end(CCEGLViewProtocol& view, int id, float x = 0, float y = 0) {
    view.handleTouchesEnd(1, &id, &x, &y);
}
void cancel(CCEGLViewProtocol& view, int id, float x = 0, float y = 0) {
    view.handleTouchesCancel(1, &id, &x, &y);
}

// Leaves the process-wide touch table empty whatever a test did.
class DesignResolution : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        view.setTouchDelegate(&delegate);
    }
    void TearDown() override {
        // The delegate goes first, so the clean-up ends below are not recorded and cannot touch
        // anything local to the finished test body.
        view.setTouchDelegate(nullptr);
        for (int id : tracked) {
            // Ids a test already ended are still in the list; ending an unknown id finds no touch
            // and changes nothing in the table.
            end(view, id);
        }
        // The base class comes last, so that touches still held by the table are released before
        // its leak check.
        ObjectLeakTest::TearDown();
    }
    void track(int id, float x = 0, float y = 0) {
        // Tests that call begin() or handleTouchesBegin() directly must add the id to tracked
        // themselves if the touch got a slot.
        tracked.push_back(id);
        begin(view, id, x, y);
    }

    TestView view;
    RecordingDelegate delegate;
    std::vector<int> tracked;
};

}  // namespace

TEST_F(DesignResolution, PolicyGivesScalesViewportAndVisibleArea) {
    struct Case {
        float frameW, frameH, designW, designH;
        ResolutionPolicy policy;
        float scaleX, scaleY;
        float vx, vy, vw, vh;
        float visibleW, visibleH, originX, originY;
    };
    // For a 640x1136 frame and a 640x960 design the axis scales are 1 and 1.1833. Fit takes the
    // smaller and centres the rest: (1136 - 960) / 2 = 88. Cover takes the larger: the viewport is
    // 640 * 1.1833 = 757.33 wide and starts at (640 - 757.33) / 2 = -58.67, leaving 640 / 1.1833 =
    // 540.85 design units visible from 49.58 on. Stretch keeps both scales and fills the frame; so
    // does the unset policy, with 768 / 640 = 1.2 and 1024 / 960 = 1.0667.
    const Case cases[] = {
        {640, 1136, 640, 960, engine::kResolutionFit, 1, 1, 0, 88, 640, 960, 640, 960, 0, 0},
        {640, 1136, 640, 960, engine::kResolutionCover, 1.183333f, 1.183333f, -58.6667f, 0,
         757.3333f, 1136, 540.8451f, 960, 49.5775f, 0},
        {640, 1136, 640, 960, engine::kResolutionStretch, 1, 1.183333f, 0, 0, 640, 1136, 640, 960,
         0, 0},
        {1536, 2048, 768, 1024, engine::kResolutionFit, 2, 2, 0, 0, 1536, 2048, 768, 1024, 0, 0},
        {768, 1024, 640, 960, engine::kResolutionUnset, 1.2f, 1.066667f, 0, 0, 768, 1024, 640,
         960, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frameW) + "x" + std::to_string(c.frameH) +
                     " policy " + std::to_string(c.policy));
        // A new view for each case, so no scale or policy carries over from the one before.
        TestView v;
        v.setFrameSize(c.frameW, c.frameH);
        v.setDesignResolutionSize(c.designW, c.designH, c.policy);
        EXPECT_NEAR(v.getScaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(v.getScaleY(), c.scaleY, 1e-4);
        const engine::CCRect& vp = v.getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.vx, 1e-2);
        EXPECT_NEAR(vp.origin.y, c.vy, 1e-2);
        EXPECT_NEAR(vp.size.width, c.vw, 1e-2);
        EXPECT_NEAR(vp.size.height, c.vh, 1e-2);
        EXPECT_NEAR(v.getVisibleSize().width, c.visibleW, 1e-2);
        EXPECT_NEAR(v.getVisibleSize().height, c.visibleH, 1e-2);
        EXPECT_NEAR(v.getVisibleOrigin().x, c.originX, 1e-2);
        EXPECT_NEAR(v.getVisibleOrigin().y, c.originY, 1e-2);
        EXPECT_EQ(v.getDesignResolutionSize().width, c.designW);
        EXPECT_EQ(v.getResolutionPolicy(), c.policy);
    }
}

TEST_F(DesignResolution, ZeroDesignSizeChangesNothingAndTellsNobody) {
    // Being static, the counter can be reached by the lambda without a capture. It is set to zero
    // separately because a static keeps its value when the test is repeated in one process.
    static int told = 0;
    told = 0;
    auto previous = CCEGLViewProtocol::setDesignResolutionListener(
        [](CCEGLViewProtocol*) { ++told; });
    view.setFrameSize(640, 1136);
    view.setDesignResolutionSize(640, 960, engine::kResolutionFit);
    EXPECT_EQ(told, 1);

    // A zero in either dimension rejects the whole call: the listener stays silent, and policy,
    // design size and the 88-pixel offset remain those of the fit above.
    view.setDesignResolutionSize(0, 960, engine::kResolutionCover);
    view.setDesignResolutionSize(640, 0, engine::kResolutionCover);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(view.getResolutionPolicy(), engine::kResolutionFit);
    EXPECT_EQ(view.getDesignResolutionSize().height, 960);
    EXPECT_EQ(view.getViewPortRect().origin.y, 88);
    // The listener is shared by all views and must be put back. The checks above are EXPECTs, so
    // this line is reached even when one fails.
    CCEGLViewProtocol::setDesignResolutionListener(previous);
}

TEST_F(DesignResolution, FrameSizeSetsDesignSizeButKeepsScalesAndPolicy) {
    view.setFrameSize(1536, 2048);
    view.setDesignResolutionSize(768, 1024, engine::kResolutionFit);
    view.setFrameSize(640, 960);
    EXPECT_EQ(view.getFrameSize().width, 640);
    EXPECT_EQ(view.getDesignResolutionSize().height, 960);
    // The scale is still 1536 / 768 = 2 from the earlier call; only the next
    // setDesignResolutionSize() works it out again for the new frame.
    EXPECT_EQ(view.getScaleX(), 2);
    EXPECT_EQ(view.getResolutionPolicy(), engine::kResolutionFit);
}

TEST_F(DesignResolution, TouchPixelsMapIntoDesignUnits) {
    view.setFrameSize(640, 1136);
    view.setDesignResolutionSize(640, 960, engine::kResolutionFit);
    // The viewport starts 88 pixels down at scale 1, so pixel (0, 88) is design point (0, 0), and
    // (320, 568) below becomes (320, 480).
    track(7, 0, 88);
    move(view, 7, 320, 568);

    TestView tablet;
    tablet.setTouchDelegate(&delegate);
    tablet.setFrameSize(1536, 2048);
    tablet.setDesignResolutionSize(768, 1024, engine::kResolutionFit);
    // Touch 7 began on the other view, yet this one finds it and applies its own scale of 2:
    // (1536, 2048) becomes (768, 1024).
    move(tablet, 7, 1536, 2048);  // the table is shared by every view

    ASSERT_EQ(delegate.calls.size(), 3u);
    EXPECT_FLOAT_EQ(delegate.calls[0].touches[0].x, 0);
    EXPECT_FLOAT_EQ(delegate.calls[0].touches[0].y, 0);
    EXPECT_FLOAT_EQ(delegate.calls[1].touches[0].x, 320);
    EXPECT_FLOAT_EQ(delegate.calls[1].touches[0].y, 480);
    EXPECT_FLOAT_EQ(delegate.calls[2].touches[0].x, 768);
    EXPECT_FLOAT_EQ(delegate.calls[2].touches[0].y, 1024);
}

TEST_F(DesignResolution, SixthFingerIsIgnoredForItsWholeLife) {
    for (int id = 101; id <= 105; ++id) {
        track(id);
    }
    ASSERT_EQ(delegate.calls.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(delegate.calls[i].touches[0].id, i) << "lowest free slot first";
    }
    delegate.calls.clear();

    // begin() is used instead of track() because this touch gets no slot and leaves nothing to
    // clean up.
    begin(view, 106);
    move(view, 106);
    EXPECT_TRUE(delegate.calls.empty()) << "no slot, no began; untracked, no moved";
    end(view, 106);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].phase, "ended");
    EXPECT_TRUE(delegate.calls[0].touches.empty()) << "an end always reaches the delegate";
}

TEST_F(DesignResolution, FreedSlotIdIsReusedLowestFirst) {
    for (int id = 101; id <= 105; ++id) {
        track(id);
    }
    // Touch 103 held slot 2 and 102 held slot 1; both ending and cancelling free a slot. Although
    // slot 2 was freed first, touch 200 gets 1 and touch 201 gets 2.
    end(view, 103, 5, 6);
    cancel(view, 102);
    delegate.calls.clear();

    track(200);
    track(201);
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[0].touches[0].id, 1);
    EXPECT_EQ(delegate.calls[1].touches[0].id, 2);
}

TEST_F(DesignResolution, BeginOfATrackedTouchIsIgnored) {
    track(5, 1, 1);
    begin(view, 5, 9, 9);
    ASSERT_EQ(delegate.calls.size(), 1u);
    move(view, 5, 2, 2);
    ASSERT_EQ(delegate.calls.size(), 2u);
    // The repeated begin neither sent a call nor cost the touch its slot, so the move still
    // arrives, as the second call.
    EXPECT_EQ(delegate.calls[1].touches[0].x, 2);
}

TEST_F(DesignResolution, OneEventCarriesSeveralTouchesAndSkipsUnknownOnes) {
    int ids[3] = {11, 12, 13};
    float xs[3] = {1, 2, 3};
    float ys[3] = {4, 5, 6};
    view.handleTouchesBegin(3, ids, xs, ys);
    // The touches were begun without track(), so the list is filled by hand. Touch 13 is not ended
    // below and relies on this for its clean-up.
    tracked = {11, 12, 13};
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].touches.size(), 3u);

    // Touch 12 is in slot 1 and touch 11 in slot 0, while 99 was never begun and is left out. The
    // recorder sorts, so slot 0 comes first.
    int endIds[3] = {12, 99, 11};
    view.handleTouchesEnd(3, endIds, xs, ys);
    ASSERT_EQ(delegate.calls.size(), 2u);
    ASSERT_EQ(delegate.calls[1].touches.size(), 2u);
    EXPECT_EQ(delegate.calls[1].touches[0].id, 0);
    EXPECT_EQ(delegate.calls[1].touches[1].id, 1);
}

TEST_F(DesignResolution, EndedTouchOutlivesItsSlotWhileAReceiverKeepsIt) {
    std::vector<CCTouch*> kept;
    delegate.keepEnded = &kept;
    track(1, 10, 20);
    end(view, 1, 30, 40);
    ASSERT_EQ(kept.size(), 1u);
    // Slot and event set have let go of the touch, so the count of 1 is the test's own reference;
    // the release() at the end frees it before the leak check.
    EXPECT_EQ(kept[0]->retainCount(), 1u);
    // The end position was stored before the touch was delivered, while the start position stays
    // where it began.
    EXPECT_TRUE(kept[0]->getLocationInView().equals({30, 40}));
    EXPECT_TRUE(kept[0]->getStartLocationInView().equals({10, 20}));
    kept[0]->release();
}

TEST_F(DesignResolution, ViewNameKeepsFiftyCharacters) {
    view.setViewName("first");
    view.setViewName(nullptr);
    view.setViewName("");
    // Null and empty names are ignored, so the first name survives both calls.
    EXPECT_STREQ(view.getViewName(), "first");
    const std::string longName(60, 'n');
    view.setViewName(longName.c_str());
    EXPECT_EQ(std::string(view.getViewName()), std::string(50, 'n'));
}

using DesignResolutionGL = testsupport::HeadlessGLTest;

TEST_F(DesignResolutionGL, ViewportAndScissorInPointsBecomeFramePixels) {
    TestView view;
    view.setFrameSize(640, 1136);
    view.setDesignResolutionSize(640, 960, engine::kResolutionCover);
    view.setViewPortInPoints(0, 0, 640, 960);
    // The box is read back from GL, so the check covers what really reached the driver and not
    // just the view's arithmetic.
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[0], -58);  // -58.67, the fraction dropped
    EXPECT_EQ(box[1], 0);
    // The width 640 * 1.1833 = 757.33 loses its fraction too. Dropping it moves toward zero, which
    // is why x is -58 and not -59.
    EXPECT_EQ(box[2], 757);
    EXPECT_EQ(box[3], 1136);

    view.setDesignResolutionSize(640, 960, engine::kResolutionFit);
    view.setScissorInPoints(10.5f, 20.5f, 100, 50);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    // Fit has scale 1 and a viewport offset of 88, so y is 20.5 + 88 = 108.5, cut to 108; x is
    // 10.5, cut to 10.
    EXPECT_EQ(box[1], 108);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 50);
}
