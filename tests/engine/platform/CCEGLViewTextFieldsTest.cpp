/*
 * Tests how the shared view routes typed text, the return key and keyboard notifications between
 * text fields laid over it and the input-method delegate, and how it slides for the keyboard. A
 * fake field reports its focus changes to the view, while a listener records the notifications and
 * the text that reaches it when no field is focused. The last part opens a window and checks that
 * a slide shifts the GL viewport and the touch mapping by the same amount.
 */
#include "platform/linux/CCEGLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/CCEGLViewSubview.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace engine {
namespace {

/// A text field over the view that takes and gives up the keyboard the way
/// the edit box's field does, recording what reaches it.
class FakeField : public CCEGLViewSubview {
public:
    explicit FakeField(const char* className = "CustomUITextField") : className_(className)
    {
        CCEGLView::sharedOpenGLView()->addSubview(this);
    }
    // Takes the field out of the view, so the view is left with no pointer to it when a test's
    // local field dies, focused or not.
    ~FakeField() override { CCEGLView::sharedOpenGLView()->removeSubview(this); }

    void focus()
    {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        // The view is told before the flag is set and again after it. During this exchange it
        // makes the field that held the focus resign, so a test need not do that.
        view->subviewWillBecomeFirstResponder(this);
        focused = true;
        view->subviewDidBecomeFirstResponder(this);
    }
    const char* getClassName() const override { return className_; }
    bool isFirstResponder() const override { return focused; }
    bool resignFirstResponder() override
    {
        ++resigns;
        // The flag drops before the view is told, so asking isFirstResponder() during that call
        // gives the new state.
        focused = false;
        CCEGLView::sharedOpenGLView()->subviewDidResignFirstResponder(this);
        return true;
    }
    // Takes len bytes without looking for a terminating zero. A negative len would turn into a
    // huge size in the cast.
    void insertText(const char* text, int len) override { typed.append(text, static_cast<std::size_t>(len)); }
    void deleteBackward() override { ++backspaces; }
    void pressReturn() override { ++returns; }

    bool focused = false;
    int resigns = 0;
    int backspaces = 0;
    int returns = 0;
    std::string typed;

private:
    const char* className_;
};

/// Records keyboard notifications and, while it holds the keyboard, text.
class Listener : public CCIMEDelegate {
public:
    // The listener agrees to attach and to detach. Notifications also reach a listener that was
    // not attached, as the test of focus moving between fields shows.
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int len) override { typed.append(text, static_cast<std::size_t>(len)); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo&) override { notes.push_back("willShow"); }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo&) override { notes.push_back("didShow"); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo&) override { notes.push_back("willHide"); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { notes.push_back("didHide"); }

    std::vector<std::string> notes;
    std::string typed;
};

using Notes = std::vector<std::string>;

class ViewTextFields : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Undoes what would stay in the shared view, while the listener still exists: keyboard
        // down, slide back to 0, input method released.
        view()->setIMEKeyboardState(false);
        view()->doAnimationWhenKeyboardMoveWithDuration(0, 0);
        listener.detachWithIME();
    }
    static CCEGLView* view() { return CCEGLView::sharedOpenGLView(); }

    Listener listener;
};

TEST_F(ViewTextFields, FocusedFieldTakesTypedTextAndTheKeyboardShowsOnce)
{
    ASSERT_TRUE(listener.attachWithIME());
    FakeField field;
    field.focus();
    EXPECT_TRUE(view()->isKeyboardShown());
    EXPECT_TRUE(view()->isUseUITextField());
    EXPECT_EQ(&field, view()->getFirstResponderSubview());

    view()->insertText("ab", 2);
    view()->deleteBackward();
    view()->setMarkedText("ni");
    view()->unmarkText();
    // The marked text arrives once, after "ab". The fake counts the backspace without removing a
    // letter, so the "b" is still there.
    EXPECT_EQ("abni", field.typed);
    EXPECT_EQ(1, field.backspaces);
    EXPECT_EQ("", listener.typed);

    field.resignFirstResponder();
    EXPECT_FALSE(view()->isKeyboardShown());
    EXPECT_EQ((Notes{"willShow", "didShow", "willHide", "didHide"}), listener.notes);
    // Back with the input-method holder.
    view()->insertText("c", 1);
    EXPECT_EQ("c", listener.typed);
}

TEST_F(ViewTextFields, ReturnKeyGoesToTheFocusedFieldElseTypesALineFeed)
{
    ASSERT_TRUE(listener.attachWithIME());
    FakeField field;
    field.focus();
    // A focused field gets pressReturn() and no line feed as text. Without one, the key becomes
    // "\n" for the attached listener.
    view()->pressReturnKey();
    EXPECT_EQ(1, field.returns);
    EXPECT_EQ("", field.typed);
    EXPECT_EQ("", listener.typed);

    field.resignFirstResponder();
    view()->pressReturnKey();
    EXPECT_EQ(1, field.returns);
    EXPECT_EQ("\n", listener.typed);
}

TEST_F(ViewTextFields, FocusMovingBetweenFieldsKeepsTheKeyboardUp)
{
    FakeField first;
    FakeField second;
    first.focus();
    // The first field resigns because the second takes over, yet no hide is reported: the two
    // notes come from first.focus() alone.
    second.focus();
    EXPECT_EQ(1, first.resigns);
    EXPECT_FALSE(first.focused);
    EXPECT_TRUE(view()->isKeyboardShown());
    EXPECT_EQ(&second, view()->getFirstResponderSubview());
    EXPECT_EQ((Notes{"willShow", "didShow"}), listener.notes);

    // The stored will-show is posted again for the new field's box.
    view()->doAnimationWhenAnotherEditBeClicked();
    EXPECT_EQ((Notes{"willShow", "didShow", "willShow"}), listener.notes);
    second.resignFirstResponder();
}

TEST_F(ViewTextFields, TouchDownWhileShownResignsOnlyTheFocusedTextField)
{
    FakeField other("SomethingElse");
    FakeField field;
    other.focus();
    // The view goes by the class name here. "SomethingElse" keeps the focus, while the default
    // "CustomUITextField" has to resign, which also hides the keyboard.
    view()->handleTouchesAfterKeyboardShow();
    EXPECT_EQ(0, other.resigns);
    field.focus();
    view()->handleTouchesAfterKeyboardShow();
    EXPECT_EQ(1, field.resigns);
    EXPECT_FALSE(view()->isKeyboardShown());
}

TEST_F(ViewTextFields, ViewTakingTheKeyboardFromAFieldKeepsItShown)
{
    ASSERT_TRUE(listener.attachWithIME());
    FakeField field;
    field.focus();
    // Asking for the keyboard while a field has it hands typing to the listener. The keyboard is
    // already up, so no new notes are posted.
    view()->setIMEKeyboardState(true);
    EXPECT_EQ(1, field.resigns);
    EXPECT_FALSE(view()->isUseUITextField());
    EXPECT_TRUE(view()->isKeyboardShown());
    EXPECT_EQ((Notes{"willShow", "didShow"}), listener.notes);
    view()->insertText("x", 1);
    EXPECT_EQ("x", listener.typed);
}

TEST_F(ViewTextFields, RemovedHolderGoesWithoutNotifications)
{
    {
        FakeField field;
        field.focus();
    }
    EXPECT_EQ(nullptr, view()->getFirstResponderSubview());
    EXPECT_EQ((Notes{"willShow", "didShow"}), listener.notes);
    view()->setIMEKeyboardState(false);
    EXPECT_FALSE(view()->isKeyboardShown());
}

TEST_F(ViewTextFields, SlideIsRecordedInViewPointsAndZeroPutsTheViewBack)
{
    view()->doAnimationWhenKeyboardMoveWithDuration(0.25f, 120);
    // The distance is stored multiplied by the vertical scale. Moving by 120 and then by -120 ends
    // at 0.
    EXPECT_FLOAT_EQ(120 * view()->getScaleY(), view()->getKeyboardSlide());
    EXPECT_FLOAT_EQ(0.25f, view()->getKeyboardSlideDuration());
    view()->doAnimationWhenKeyboardMoveWithDuration(0.25f, -120);
    EXPECT_FLOAT_EQ(0, view()->getKeyboardSlide());
}

}  // namespace
}  // namespace engine

// Windowed, the slide raises what the window shows: the GL viewport moves up
// and a press maps that much lower into the view.

#include <SDL.h>

#include "cocoa/CCSet.h"
#include "platform/CCGL.h"
#include "support/ScopedEnv.h"
#include "support/XvfbDisplay.h"
#include "touch_dispatcher/CCTouch.h"

namespace engine {
namespace {

/// Keeps the view location of the first touch of each began set.
class TouchProbe : public EGLTouchDelegate {
public:
    void touchesBegan(CCSet* touches, CCEvent*) override
    {
        for (CCObject* object : *touches) began.push_back(static_cast<CCTouch*>(object)->getLocationInView());
    }
    void touchesMoved(CCSet*, CCEvent*) override {}
    void touchesEnded(CCSet*, CCEvent*) override {}
    void touchesCancelled(CCSet*, CCEvent*) override {}
    std::vector<CCPoint> began;
};

class ViewSlideWindowed : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown still runs, so its calls must work on
        // a view without a surface.
        if (!testsupport::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb_.start(800, 1200)) << xvfb_.error();
        platform::GLSurfaceOptions options;
        options.title = "slide test";
        auto surface = platform::createWindowedGLSurface(options);
        ASSERT_NE(surface, nullptr);
        view()->setSurface(std::move(surface));
        view()->setDesignResolutionSize(640, 960, kResolutionFit);
        view()->setTouchDelegate(&probe_);
    }
    void TearDown() override
    {
        view()->doAnimationWhenKeyboardMoveWithDuration(0, 0);
        view()->setTouchDelegate(nullptr);
        view()->end();
    }
    static CCEGLView* view() { return CCEGLView::sharedOpenGLView(); }

    // Members are built in this order and destroyed in reverse: the driver is chosen before the
    // server starts, and probe and server go after TearDown has detached the view from them.
    testsupport::ScopedEnv driver_{"SDL_VIDEODRIVER", "x11"};
    testsupport::XvfbDisplay xvfb_;
    TouchProbe probe_;
};

TEST_F(ViewSlideWindowed, SlideRaisesTheViewportAndTheTouchMapping)
{
    view()->doAnimationWhenKeyboardMoveWithDuration(0.25f, 100);
    // Set after the slide so that the viewport includes it. GL counts y from the bottom, so an
    // origin of 100 raises the picture. The design size fits the window at scale 1, so points
    // equal pixels.
    view()->setViewPortInPoints(0, 0, 640, 960);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(100, viewport[1]);
    EXPECT_EQ(960, viewport[3]);

    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = 50;
    event.button.y = 300;
    SDL_PushEvent(&event);
    view()->pollInputEvents();
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    view()->pollInputEvents();
    ASSERT_EQ(1u, probe_.began.size());
    // Mouse y counts from the top. The press at 300 hits a picture raised by 100, so in the view
    // it is at 300 + 100 = 400.
    EXPECT_FLOAT_EQ(400, probe_.began[0].y);

    view()->doAnimationWhenKeyboardMoveWithDuration(0.25f, 0);
    view()->setViewPortInPoints(0, 0, 640, 960);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(0, viewport[1]);
}

}  // namespace
}  // namespace engine
