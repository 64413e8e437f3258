/*
 * Exercises the GL surfaces, headless and in a window, along with the call counter, the choice of
 * backend and the PNG writer. Pixel tests clear the frame, read it back and compare colours; the
 * headless ones read after present(), the windowed one before it. The windowed tests bring up
 * their own virtual X display and are skipped when Xvfb is absent. Tests of closing a surface
 * compare the modules loaded before it opened, while it was open and after it closed.
 */
#include "platform/linux/gl/GLSurface.h"

#include <png.h>
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "platform/linux/gl/FramePng.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "platform/linux/gl/detail/GLDriverPin.h"
#include "support/FramePixels.h"
#include "support/HeadlessGL.h"
#include "support/ScopedEnv.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/XvfbDisplay.h"

using engine::platform::GLBackendKind;
using engine::platform::GLSurface;
using engine::platform::GLSurfaceOptions;
using engine::platform::PointerPhase;
using testsupport::Frame;
using testsupport::Rgba8;
using testsupport::ScopedEnv;

namespace {

// glClear obeys the scissor box, so with the scissor test on this fills just that rectangle.
void clearTo(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

using Modules = std::vector<std::string>;

bool contains(const Modules& modules, const std::string& path) {
    return std::find(modules.begin(), modules.end(), path) != modules.end();
}

/// Checks that closing the surface unloaded nothing: every module that came
/// with it (in `open`, not in `before`) is still in `after`, and a GL driver
/// is loaded. The leak check at exit needs the driver's data still mapped.
void expectNothingUnloaded(const Modules& before, const Modules& open, const Modules& after) {
    for (const std::string& path : open) {
        // Modules loaded before the surface opened say nothing about its closing, so they are
        // passed over.
        if (!contains(before, path)) {
            EXPECT_TRUE(contains(after, path)) << path << " was unloaded with the surface";
        }
    }
    // The loop above checks nothing when the surface brought in no new module, as when an earlier
    // test had already loaded the driver. This search for Mesa's driver paths still gives an
    // answer then.
    const bool driverLoaded = std::any_of(after.begin(), after.end(), [](const std::string& path) {
        return path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos;
    });
    EXPECT_TRUE(driverLoaded) << "no GL driver module is loaded after the surface closed";
}

}  // namespace

using GLSurfaceHeadless = testsupport::HeadlessGLTest;

TEST_F(GLSurfaceHeadless, FrameClearedToAColourReadsBackThatColourEverywhere) {
    ASSERT_EQ(surface().width(), 640);
    ASSERT_EQ(surface().height(), 960);
    clearTo(0.2f, 0.4f, 0.6f, 1.0f);
    surface().present();

    Frame frame;
    ASSERT_TRUE(testsupport::readFrame(surface(), frame));
    // The floats scale to bytes as 0.2 x 255 = 51, 0.4 x 255 = 102 and 0.6 x 255 = 153; the
    // tolerance of 1 allows for rounding.
    EXPECT_TRUE(testsupport::frameIsUniform(frame, Rgba8{51, 102, 153, 255}, 1));
}

TEST_F(GLSurfaceHeadless, ReadBackRowsComeTopFirst) {
    clearTo(1, 0, 0, 1);
    // GL's origin is the bottom left: this scissor covers the lowest 10 rows.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, surface().width(), 10);
    clearTo(0, 0, 1, 1);
    // Switched off again, because the scissor is context state and would cut down later clears.
    glDisable(GL_SCISSOR_TEST);
    surface().present();

    Frame frame;
    ASSERT_TRUE(testsupport::readFrame(surface(), frame));
    EXPECT_TRUE(testsupport::pixelIs(frame, 0, 0, Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(frame, 5, frame.height - 1, Rgba8{0, 0, 255, 255}));
    // The first row above the blue band. With height 960 blue fills rows 950 to 959, so row 949
    // must still be red; together with the check of the last row this pins the orientation.
    EXPECT_TRUE(testsupport::pixelIs(frame, 5, frame.height - 11, Rgba8{255, 0, 0, 255}));
}

TEST_F(GLSurfaceHeadless, StandsInForAnRgba8ScreenWith16BitDepthAndNoMultisampling) {
    GLint bound = -1;
    // Starts at -1 so that a query that writes nothing cannot pass as a framebuffer name.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), surface().defaultFramebuffer());
    // The surface renders into a framebuffer object of its own, so code that goes back to "the
    // screen" has to bind this name and not 0.
    EXPECT_NE(surface().defaultFramebuffer(), 0u);

    struct Query {
        GLenum name;
        GLint expected;
    };
    const Query queries[] = {{GL_RED_BITS, 8},   {GL_GREEN_BITS, 8}, {GL_BLUE_BITS, 8},
                             {GL_ALPHA_BITS, 8}, {GL_DEPTH_BITS, 16}, {GL_SAMPLES, 0}};
    for (const Query& q : queries) {
        GLint value = -1;
        glGetIntegerv(q.name, &value);
        EXPECT_EQ(value, q.expected) << "query 0x" << std::hex << q.name;
    }
    EXPECT_EQ(surface().kind(), GLBackendKind::Headless);
    EXPECT_STREQ(surface().name(), "headless");
}

TEST_F(GLSurfaceHeadless, LoadsTheVertexArrayObjectExtension) {
    const auto& ext = engine::ccGLExtensions();
    ASSERT_NE(ext.bindVertexArrayOES, nullptr);
    // Zero is never a generated name, so a nonzero value shows that the loaded function really
    // ran.
    GLuint vao = 0;
    ext.genVertexArraysOES(1, &vao);
    EXPECT_NE(vao, 0u);
    ext.deleteVertexArraysOES(1, &vao);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLSurfaceHeadless, CallCounterSeesEngineCallsAndNothingElse) {
    engine::platform::GLCallCounter counter;
    glClear(GL_COLOR_BUFFER_BIT);
    // With zero vertices nothing is drawn, but the call still counts as a draw. It and the clear
    // make up the total of 2.
    glDrawArrays(GL_TRIANGLES, 0, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);  // a query is counted apart, not in the total
    EXPECT_EQ(counter.count(engine::platform::GLCall::Clear), 1u);
    EXPECT_EQ(counter.draws(), 1u);
    EXPECT_EQ(counter.total(), 2u);
    EXPECT_EQ(counter.count(engine::platform::GLCall::GetIntegerv), 1u);
    counter.reset();
    EXPECT_EQ(counter.total(), 0u);
}

TEST(GLSurface, HeadlessRefusesASizeThatIsNotPositive) {
    testsupport::LogCapture log;
    GLSurfaceOptions options;
    // The height keeps its default, which is why the log line reads 0x960.
    options.width = 0;
    EXPECT_EQ(engine::platform::createHeadlessGLSurface(options), nullptr);
    EXPECT_TRUE(log.contains("invalid size 0x960"));
}

TEST(GLSurface, BackendChoiceTakesFlagThenEnvironmentThenHeadless) {
    struct Case {
        const char* flag;
        const char* env;
        GLBackendKind expected;
        bool logsUnknown;
    };
    // An empty flag counts as not given and lets the environment decide. An unknown flag does not:
    // "vulkan" with "windowed" in the environment gives headless and a log line.
    const Case cases[] = {
        {"windowed", "headless", GLBackendKind::Windowed, false},
        {"", "windowed", GLBackendKind::Windowed, false},
        {nullptr, "headless", GLBackendKind::Headless, false},
        {nullptr, nullptr, GLBackendKind::Headless, false},
        {"vulkan", "windowed", GLBackendKind::Headless, true},
        {nullptr, "metal", GLBackendKind::Headless, true},
    };
    for (const Case& c : cases) {
        ScopedEnv env("CLIENT_GL_BACKEND", c.env);
        testsupport::LogCapture log;
        EXPECT_EQ(engine::platform::chooseGLBackend(c.flag), c.expected)
            << "flag " << (c.flag ? c.flag : "(none)") << ", env " << (c.env ? c.env : "(none)");
        EXPECT_EQ(log.contains("unknown backend"), c.logsUnknown);
    }
}

TEST(GLSurface, WindowedWithoutADisplayFallsBackToHeadless) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    // Naming the x11 driver keeps SDL from choosing one that needs neither display variable, so
    // opening the window has to fail.
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    testsupport::LogCapture log;
    auto surface = engine::platform::openGLSurface(GLBackendKind::Windowed, GLSurfaceOptions{});
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->kind(), GLBackendKind::Headless);
    EXPECT_TRUE(log.contains("falling back to headless"));
}

// In a process of its own (as CTest runs it) this is the last surface, so
// closing it terminates EGL.
TEST(GLSurface, HeadlessCloseLeavesTheDriverLoaded) {
    // The three snapshots must be taken in this order: before the surface exists, while it is
    // open, and after the inner block has destroyed it.
    const Modules before = engine::platform::detail::loadedModules();
    Modules open;
    {
        auto surface = engine::platform::createHeadlessGLSurface(GLSurfaceOptions{});
        ASSERT_NE(surface, nullptr);
        open = engine::platform::detail::loadedModules();
    }
    expectNothingUnloaded(before, open, engine::platform::detail::loadedModules());
}

// With no EGL implementation to load the program gets a log line and a null
// surface, never a crash. Run in a fresh process: EGL picks its vendor once.
TEST(GLSurfaceDeathTest, NoEglImplementationGivesAClearErrorAndNoSurface) {
    // This style runs the test binary again for the child, so no EGL state from earlier tests is
    // carried over, as it would be by a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 3 means a null surface and 0 a surface that was made after all; a crash gives
    // neither. The expected text is matched against the child's standard error, which is why the
    // log sink writes there. The vendor variable must be set before the first EGL call.
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
            engine::CCLogSetSink([](const char* line, void*) { std::fprintf(stderr, "%s\n", line); },
                                 nullptr);
            auto surface =
                engine::platform::openGLSurface(GLBackendKind::Headless, GLSurfaceOptions{});
            std::exit(surface ? 0 : 3);
        },
        ::testing::ExitedWithCode(3), "no OpenGL ES 2.0 context could be made");
}

TEST(FramePng, WritesPixelsThatDecodeToTheSameRows) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "frame.png";
    // Colours under partial or zero alpha, such as 0, 0, 255 at alpha 0, have to survive, so a
    // writer that premultiplied or cleared them would fail.
    const std::vector<std::uint8_t> rgba = {
        255, 0, 0, 255,   0, 255, 0, 128,  0, 0, 255, 0,      // top row
        10,  20, 30, 40,  50, 60, 70, 80,  90, 100, 110, 120,  // bottom row
    };
    ASSERT_TRUE(engine::platform::writeFramePng(path, 3, 2, rgba.data()));

    // libpng's simplified API wants the structure zeroed and its version set before reading
    // begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format is set after the header has been read and before the buffer is sized, because
    // PNG_IMAGE_SIZE works from it: 3 x 2 pixels of 4 bytes make 24.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, the layout of the source array.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(decoded, rgba);
}

TEST(FramePng, UnwritablePathOrEmptyFrameFailsWithALogLine) {
    testsupport::LogCapture log;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(engine::platform::writeFramePng("/nonexistent/dir/frame.png", 1, 1, pixel));
    EXPECT_TRUE(log.contains("cannot open \"/nonexistent/dir/frame.png\""));
    EXPECT_FALSE(engine::platform::writeFramePng("unused.png", 0, 1, pixel));
    EXPECT_FALSE(engine::platform::writeFramePng("unused.png", 1, 1, nullptr));
    // One line per refusal: the unwritable path, the zero width and the null pixels.
    EXPECT_EQ(log.lines().size(), 3u);
}

namespace {

class RecordingListener : public engine::platform::GLSurfaceListener {
public:
    struct Event {
        PointerPhase phase;
        std::intptr_t id;
        float x;
        float y;
    };
    void onPointer(PointerPhase phase, std::intptr_t id, float x, float y) override {
        events.push_back({phase, id, x, y});
    }
    // Holds copies in order of arrival, so they can be checked after polling has finished.
    std::vector<Event> events;
};

void pushMouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    // The state is kept consistent with the event type, as it would be for a real click.
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    // SDL copies the event into its queue, so the local may go out of scope; the surface sees it
    // at the next pollEvents().
    SDL_PushEvent(&event);
}

void pushMouseMotion(int x, int y) {
    // The button mask stays zero, so a drag can be recognised only if the surface remembers the
    // earlier press.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

}  // namespace

class GLSurfaceWindowed : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also leaves out the test body. TearDown still runs and resets a pointer
        // that is already null.
        if (!testsupport::XvfbDisplay::installed()) {
            GTEST_SKIP() << "Xvfb is not installed; the windowed backend is not tested";
        }
        // The virtual screen is larger than the 640 x 960 window, so the window fits on it whole.
        ASSERT_TRUE(xvfb_.start(800, 1200)) << xvfb_.error();
        // Taken before the surface is made, so that the modules it loads count as new.
        modulesBefore_ = engine::platform::detail::loadedModules();
        GLSurfaceOptions options;
        options.title = "GL surface test";
        surface_ = engine::platform::createWindowedGLSurface(options);
        ASSERT_NE(surface_, nullptr);
    }
    void TearDown() override { surface_.reset(); }

    // Members are built in this order and destroyed in reverse: the driver choice is in place
    // before SDL starts, and the display outlives the surface that is connected to it.
    ScopedEnv driver_{"SDL_VIDEODRIVER", "x11"};
    testsupport::XvfbDisplay xvfb_;
    std::unique_ptr<GLSurface> surface_;
    Modules modulesBefore_;
};

// Closing the window quits SDL's video, which terminates its EGL display.
TEST_F(GLSurfaceWindowed, CloseLeavesTheDriverLoaded) {
    const Modules open = engine::platform::detail::loadedModules();
    // Closed here and not in TearDown, so that the modules can be listed afterwards; the later
    // reset finds a null pointer and does nothing.
    surface_.reset();
    expectNothingUnloaded(modulesBefore_, open, engine::platform::detail::loadedModules());
}

TEST_F(GLSurfaceWindowed, TheSameClearedFrameShowsInAWindowUnderXvfb) {
    EXPECT_EQ(surface_->kind(), GLBackendKind::Windowed);
    EXPECT_EQ(surface_->width(), 640);
    EXPECT_EQ(surface_->height(), 960);
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 0);

    // The window's back buffer is read before the swap that shows it.
    clearTo(0.2f, 0.4f, 0.6f, 1.0f);
    Frame frame;
    ASSERT_TRUE(testsupport::readFrame(*surface_, frame));
    // Comes after the read because a swap leaves the contents of the back buffer undefined.
    surface_->present();
    EXPECT_TRUE(testsupport::frameIsUniform(frame, Rgba8{51, 102, 153, 255}, 1));
}

TEST_F(GLSurfaceWindowed, MouseActsAsOneFingerInSurfacePixels) {
    RecordingListener listener;
    surface_->setListener(&listener);
    pushMouseMotion(5, 5);  // no press yet: not a touch
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushMouseMotion(30, 40);
    pushMouseButton(SDL_MOUSEBUTTONUP, 50, 60);
    // A single call has to deliver everything queued above.
    surface_->pollEvents();

    // Four events went in and three come out, as the motion before the press is dropped.
    ASSERT_EQ(listener.events.size(), 3u);
    const PointerPhase phases[] = {PointerPhase::Began, PointerPhase::Moved, PointerPhase::Ended};
    const float xs[] = {10, 30, 50};
    const float ys[] = {20, 40, 60};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(listener.events[i].phase, phases[i]) << i;
        // The id must not change from press to release, or a listener could not follow the finger.
        EXPECT_EQ(listener.events[i].id, listener.events[0].id) << i;
        EXPECT_FLOAT_EQ(listener.events[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(listener.events[i].y, ys[i]) << i;
    }
    // Ordinary mouse input must not count as a request to close.
    EXPECT_FALSE(surface_->quitRequested());
}

TEST_F(GLSurfaceWindowed, CloseRequestIsReported) {
    SDL_Event event{};
    // SDL sends this event when its last window is closed. The surface just records the request at
    // the next poll and leaves quitting to its user.
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    surface_->pollEvents();
    EXPECT_TRUE(surface_->quitRequested());
}
