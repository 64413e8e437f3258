/*
 * Tests the process-wide view over SDL and OpenGL, on a headless surface and in real windows on a
 * private X server. A test hands the view a surface, sets a design size and a delegate, and puts
 * mouse events into SDL's queue or sends them through X. pollInputEvents() then turns them into
 * touches, which the recording delegate copies for comparison. The view outlives each test, so
 * surface, delegate and handlers must be undone, in the windowed tests while their X server still
 * runs.
 */
#include "platform/linux/CCEGLView.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "cocoa/CCSet.h"
#include "platform/CCGL.h"
#include "support/FramePixels.h"
#include "support/HangBound.h"
#include "support/HeadlessGL.h"
#include "support/ScopedEnv.h"
#include "support/XvfbDisplay.h"
#include "touch_dispatcher/CCTouch.h"

using engine::CCEGLView;
using engine::platform::GLSurfaceOptions;

namespace {

// One touch as the delegate saw it. The values are copied, so a test can compare them after
// pollInputEvents() has returned.
struct Seen {
    std::string phase;
    int id;
    float x;
    float y;
};

class OneTouchDelegate : public engine::EGLTouchDelegate {
public:
    void touchesBegan(engine::CCSet* s, engine::CCEvent*) override { record("began", s); }
    void touchesMoved(engine::CCSet* s, engine::CCEvent*) override { record("moved", s); }
    void touchesEnded(engine::CCSet* s, engine::CCEvent*) override { record("ended", s); }
    void touchesCancelled(engine::CCSet* s, engine::CCEvent*) override { record("cancelled", s); }
    std::vector<Seen> seen;

private:
    void record(const char* phase, engine::CCSet* set) {
        // The cast is unchecked, so this relies on the view putting nothing but CCTouch objects
        // into the set. Several touches in one set give one entry each.
        for (engine::CCObject* o : *set) {
            auto* t = static_cast<engine::CCTouch*>(o);
            seen.push_back({phase, t->getID(), t->getLocationInView().x, t->getLocationInView().y});
        }
    }
};

// The view is process-wide: every test leaves it without surface or delegate.
class CCEGLViewTest : public testsupport::HeadlessGLTest {
protected:
    // Runs after a test's own clean-up too, so end() must accept a view that already has no
    // surface. The content scale and the window event handler are not reset here; a test that sets
    // one of them puts it back itself.
    void TearDown() override {
        view()->end();
        view()->setTouchDelegate(nullptr);
    }
    static CCEGLView* view() { return CCEGLView::sharedOpenGLView(); }
};

}  // namespace

TEST_F(CCEGLViewTest, AdoptsTheSurfaceSizeAsFrameAndDesignResolution) {
    EXPECT_EQ(view(), CCEGLView::sharedOpenGLView());
    EXPECT_FALSE(view()->isOpenGLReady());

    GLSurfaceOptions options;
    options.width = 320;
    options.height = 480;
    view()->setSurface(engine::platform::createHeadlessGLSurface(options));
    ASSERT_TRUE(view()->isOpenGLReady());
    EXPECT_EQ(view()->getFrameSize().width, 320);
    EXPECT_EQ(view()->getFrameSize().height, 480);
    EXPECT_EQ(view()->getDesignResolutionSize().width, 320);
    EXPECT_EQ(view()->getDesignResolutionSize().height, 480);

    view()->end();
    EXPECT_FALSE(view()->isOpenGLReady());
    EXPECT_EQ(view()->getSurface(), nullptr);
    view()->swapBuffers();  // nothing to present: no crash
    view()->pollInputEvents();
    EXPECT_FALSE(view()->isCloseRequested());
}

TEST_F(CCEGLViewTest, SwappedFrameCanBeReadBack) {
    view()->setSurface(engine::platform::createHeadlessGLSurface(GLSurfaceOptions{}));
    ASSERT_TRUE(view()->isOpenGLReady());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view()->swapBuffers();
    testsupport::Frame frame;
    // Reads after the swap, so the presented frame is checked. The clear colour 0, 1, 0, 1 comes
    // back as the bytes 0, 255, 0, 255.
    ASSERT_TRUE(testsupport::readFrame(*view()->getSurface(), frame));
    EXPECT_TRUE(testsupport::frameIsUniform(frame, testsupport::Rgba8{0, 255, 0, 255}));
}

TEST_F(CCEGLViewTest, ContentScaleFactorSetsBothScales) {
    EXPECT_TRUE(view()->setContentScaleFactor(2));
    EXPECT_EQ(view()->getScaleX(), 2);
    EXPECT_EQ(view()->getScaleY(), 2);
    // The factor would otherwise stay in the shared view for later tests.
    view()->setContentScaleFactor(1);
}

TEST_F(CCEGLViewTest, MouseInAWindowArrivesAsOneTouchInDesignUnits) {
    if (!testsupport::XvfbDisplay::installed()) {
        GTEST_SKIP() << "Xvfb is not installed; the windowed backend is not tested";
    }
    // SDL picks its video driver when video starts, so the variable is set before the surface is
    // made. Declared outside the block, it also outlives the X server inside.
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    {
        testsupport::XvfbDisplay xvfb;
        ASSERT_TRUE(xvfb.start(800, 1200)) << xvfb.error();
        view()->setSurface(engine::platform::createWindowedGLSurface(GLSurfaceOptions{}));
        ASSERT_TRUE(view()->isOpenGLReady());
        view()->setDesignResolutionSize(320, 480, engine::kResolutionFit);
        OneTouchDelegate delegate;
        view()->setTouchDelegate(&delegate);

        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 200;
        // SDL_PushEvent copies the event into the queue, so the same variable can be changed and
        // pushed again for the release.
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.x = 120;
        e.button.y = 240;
        SDL_PushEvent(&e);
        view()->pollInputEvents();

        ASSERT_EQ(delegate.seen.size(), 2u);
        EXPECT_EQ(delegate.seen[0].phase, "began");
        EXPECT_EQ(delegate.seen[0].id, 0);
        // The window is twice the design size in each direction, so positions are halved: 100, 200
        // becomes 50, 100, and the release at 120, 240 becomes 60, 120.
        EXPECT_FLOAT_EQ(delegate.seen[0].x, 50);
        EXPECT_FLOAT_EQ(delegate.seen[0].y, 100);
        EXPECT_EQ(delegate.seen[1].phase, "ended");
        EXPECT_FLOAT_EQ(delegate.seen[1].x, 60);
        EXPECT_FLOAT_EQ(delegate.seen[1].y, 120);

        // Both go before the block ends: the delegate is a local, and the window needs its X
        // server until it is closed.
        view()->end();
        view()->setTouchDelegate(nullptr);
    }
}

/// The window events the view passed on, in order.
void recordWindowEvent(engine::platform::WindowEvent event, void* user) {
    // The user pointer must be a vector of exactly this type, as the cast cannot check it, and the
    // vector must live until the handler is cleared.
    static_cast<std::vector<engine::platform::WindowEvent>*>(user)->push_back(event);
}

/// X errors of the test's own connection (a focus given to a window not yet
/// viewable) are not fatal; the waits below tell whether the focus moved.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

TEST_F(CCEGLViewTest, TheClickThatGivesTheWindowTheFocusIsATap) {
    using engine::platform::WindowEvent;
    if (!testsupport::XvfbDisplay::installed()) {
        GTEST_SKIP() << "Xvfb is not installed; the windowed backend is not tested";
    }
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    {
        testsupport::XvfbDisplay xvfb;
        ASSERT_TRUE(xvfb.start(800, 1200)) << xvfb.error();
        view()->setSurface(engine::platform::createWindowedGLSurface(GLSurfaceOptions{}));
        ASSERT_TRUE(view()->isOpenGLReady());
        view()->setDesignResolutionSize(320, 480, engine::kResolutionFit);
        OneTouchDelegate delegate;
        view()->setTouchDelegate(&delegate);
        std::vector<WindowEvent> events;
        view()->setWindowEventHandler(&recordWindowEvent, &events);

        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        SDL_SysWMinfo info;
        // SDL_GetWindowWMInfo checks this version and fails if it is not filled in.
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        const Window game = info.info.x11.window;

        // Another program's window on the same screen, as a second client.
        XErrorHandler previous = XSetErrorHandler(&ignoreXError);
        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        const Window elsewhere = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 100, 100, 0, 0, 0);
        // X refuses the focus to a window that is not viewable, so this one is mapped first.
        XMapWindow(other, elsewhere);
        XSync(other, False);
        // Gives `target` the focus until the game's window has it or not.
        auto focusUntil = [&](Window target, bool focused) {
            const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
            auto has = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0; };
            while (has() != focused && std::chrono::steady_clock::now() < deadline) {
                XSetInputFocus(other, target, RevertToParent, CurrentTime);
                XSync(other, False);
                view()->pollInputEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return has() == focused;
        };
        ASSERT_TRUE(focusUntil(game, true));
        // Drops what was reported while the window gained the focus, so the comparison below sees
        // the loss alone.
        events.clear();
        ASSERT_TRUE(focusUntil(elsewhere, false));
        EXPECT_EQ(events, std::vector<WindowEvent>{WindowEvent::FocusLost}) << "the view hears the focus go";
        EXPECT_TRUE(delegate.seen.empty());

        // The player clicks the game's window: the click focuses it and arrives
        // with the focus, in the same batch of events.
        XSetInputFocus(other, game, RevertToParent, CurrentTime);
        XEvent click{};
        click.xbutton.type = ButtonPress;
        click.xbutton.display = other;
        click.xbutton.window = game;
        click.xbutton.root = DefaultRootWindow(other);
        click.xbutton.x = 100;
        click.xbutton.y = 200;
        click.xbutton.button = Button1;
        click.xbutton.same_screen = True;
        XSendEvent(other, game, True, ButtonPressMask, &click);
        click.xbutton.type = ButtonRelease;
        // X reports the buttons held just before an event, so the release shows button 1 as down
        // while the press showed none.
        click.xbutton.state = Button1Mask;
        XSendEvent(other, game, True, ButtonReleaseMask, &click);
        // Waits until the server has handled the focus request and both button events. A poll
        // before this point could take the focus in a batch without the click.
        XSync(other, False);
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        while (delegate.seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            view()->pollInputEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(delegate.seen.size(), 2u) << "the focusing click is a tap";
        EXPECT_EQ(delegate.seen[0].phase, "began");
        EXPECT_EQ(delegate.seen[1].phase, "ended");

        XDestroyWindow(other, elsewhere);
        XCloseDisplay(other);
        // The error handler serves all X connections of the process, so it goes back once the
        // second client is closed. The window event handler below points at the local events
        // vector and must be cleared before that dies.
        XSetErrorHandler(previous);
        view()->setWindowEventHandler(nullptr, nullptr);
        view()->end();
        view()->setTouchDelegate(nullptr);
    }
}

TEST_F(CCEGLViewTest, AResizedWindowShowsTheWholeDesignAreaLetterboxedAndTapsFollowIt) {
    if (!testsupport::XvfbDisplay::installed()) {
        GTEST_SKIP() << "Xvfb is not installed; the windowed backend is not tested";
    }
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    {
        testsupport::XvfbDisplay xvfb;
        ASSERT_TRUE(xvfb.start(1280, 1024)) << xvfb.error();
        GLSurfaceOptions options;
        options.width = 640;
        options.height = 960;
        view()->setSurface(engine::platform::createWindowedGLSurface(options));
        ASSERT_TRUE(view()->isOpenGLReady());
        view()->setDesignResolutionSize(640, 960, engine::kResolutionFit);
        OneTouchDelegate delegate;
        view()->setTouchDelegate(&delegate);

        // Narrower and as tall: half the scale, bands above and below.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        // The fit scale is the smaller of 320/640 and 960/960, so 0.5. The picture is then 320 x
        // 480, and the 480 rows left over are split into two bands of 240, which gives the
        // viewport its origin.
        SDL_SetWindowSize(window, 320, 960);
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        // The view learns of the new size while polling, so the loop runs until the width has
        // changed or the time is up.
        while (view()->getFrameSize().width != 320 && std::chrono::steady_clock::now() < deadline) {
            view()->pollInputEvents();
            std::this_thread::yield();
        }
        ASSERT_FLOAT_EQ(view()->getFrameSize().width, 320) << "the resize reached the view";
        EXPECT_FLOAT_EQ(view()->getFrameSize().height, 960);
        EXPECT_FLOAT_EQ(view()->getDesignResolutionSize().width, 640) << "the game keeps its design size";
        EXPECT_FLOAT_EQ(view()->getDesignResolutionSize().height, 960);
        EXPECT_FLOAT_EQ(view()->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(view()->getScaleY(), 0.5f);
        const engine::CCRect viewport = view()->getViewPortRect();
        EXPECT_FLOAT_EQ(viewport.origin.x, 0);
        EXPECT_FLOAT_EQ(viewport.origin.y, 240);
        EXPECT_FLOAT_EQ(viewport.size.width, 320);
        EXPECT_FLOAT_EQ(viewport.size.height, 480);

        // The window's middle is the design area's middle.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        // The band is taken off before dividing by the scale: x is 160 / 0.5 = 320 and y is (480 -
        // 240) / 0.5 = 480.
        e.button.x = 160;
        e.button.y = 480;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        view()->pollInputEvents();
        ASSERT_EQ(delegate.seen.size(), 2u);
        EXPECT_FLOAT_EQ(delegate.seen[0].x, 320);
        EXPECT_FLOAT_EQ(delegate.seen[0].y, 480);

        view()->end();
        view()->setTouchDelegate(nullptr);
    }
}
