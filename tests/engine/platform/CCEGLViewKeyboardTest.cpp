/*
 * Drives the on-screen keyboard side of the shared CCEGLView and checks what reaches the attached
 * IME delegate. Text, backspaces and keyboard notifications go from the view to KeyboardRecorder,
 * which must be attached first. Keyboard rectangles are set in view points with y counted down
 * from the top, and arrive in design units with y counted up from the bottom. The view outlives
 * each test, so the fixture resets its keyboard state.
 */
#include "platform/linux/CCEGLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_input_node/CCIMEDispatcher.h"

namespace engine {
namespace {

/// Holds the keyboard and records what the view sends.
class KeyboardRecorder : public CCIMEDelegate {
public:
    std::string typed;
    int backspaces = 0;
    std::vector<std::string> notifications;
    std::vector<CCIMEKeyboardNotificationInfo> infos;

    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    // The length is in bytes and decides how much is taken, so a three-byte UTF-8 character
    // arrives whole.
    void insertText(const char* text, int len) override { typed.append(text, static_cast<std::size_t>(len)); }
    void deleteBackward() override { ++backspaces; }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override { note("willShow", info); }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override { note("didShow", info); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override { note("willHide", info); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override { note("didHide", info); }

private:
    void note(const char* name, const CCIMEKeyboardNotificationInfo& info)
    {
        // Name and info are pushed together, so the same index in both vectors describes one
        // notification. The info is copied, as the reference is only used during the call.
        notifications.emplace_back(name);
        infos.push_back(info);
    }
};

void expectRect(const CCRect& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

class ViewKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes the test body be skipped, so no test runs without a
        // receiver.
        ASSERT_TRUE(recorder.attachWithIME());
    }
    void TearDown() override
    {
        // A keyboard left open would make the next test's opening call do nothing, and its
        // expected notifications would be missing. It is closed while the recorder is still
        // attached.
        view()->setIMEKeyboardState(false);
        view()->setMarkedText(nullptr);
        // The empty rectangle takes back any frame a test set, so the default-keyboard test gets
        // the view's own choice.
        view()->setKeyboardFrame(CCRect(), 0.25f);
        view()->end();
        recorder.detachWithIME();
    }
    static CCEGLView* view() { return CCEGLView::sharedOpenGLView(); }

    KeyboardRecorder recorder;
};

TEST_F(ViewKeyboard, TypedTextAndBackspaceReachTheHolder)
{
    view()->insertText("\xE4\xBD\xA0", 3);
    view()->deleteBackward();
    view()->insertText("", 0);
    // The recorder only counts backspaces and does not edit typed, so the character is still
    // there.
    EXPECT_EQ(recorder.typed, "\xE4\xBD\xA0");
    EXPECT_EQ(recorder.backspaces, 1);
}

TEST_F(ViewKeyboard, MarkedTextIsKeptUntilUnmarkedOrReplacedByTypedText)
{
    view()->setMarkedText("ni");
    EXPECT_EQ(recorder.typed, "");
    view()->unmarkText();
    EXPECT_EQ(recorder.typed, "ni");
    EXPECT_EQ(view()->getMarkedText(), "");
    // The first unmarkText() delivered and cleared the text, so a second one has nothing to send.
    view()->unmarkText();
    EXPECT_EQ(recorder.typed, "ni");

    view()->setMarkedText("hao");
    view()->insertText("\xE5\xA5\xBD", 3);
    EXPECT_EQ(view()->getMarkedText(), "");
    view()->unmarkText();
    // The marked "hao" was discarded when real text arrived; it never reaches the holder.
    EXPECT_EQ(recorder.typed, "ni\xE5\xA5\xBD");
}

TEST_F(ViewKeyboard, OpeningAndClosingPostTheNotificationsInDesignUnits)
{
    // Frame twice the design size: design units are half the view's points.
    view()->setFrameSize(1280, 1920);
    view()->setDesignResolutionSize(640, 960, kResolutionFit);
    // The rectangle ends at 1488 + 432 = 1920, the bottom of the view. At scale 2 it becomes 640
    // by 216 design units.
    view()->setKeyboardFrame(CCRect(0, 1488, 1280, 432), 0.3f);

    view()->setIMEKeyboardState(true);
    EXPECT_TRUE(view()->isKeyboardShown());
    view()->setIMEKeyboardState(true);  // already open: nothing more
    view()->setIMEKeyboardState(false);
    EXPECT_FALSE(view()->isKeyboardShown());

    ASSERT_EQ(recorder.notifications,
              (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));
    // Entries 0 and 2 are willShow and willHide. Showing moves the keyboard from y = -216, just
    // below the visible area, up to 0; hiding runs the same way back.
    const CCIMEKeyboardNotificationInfo& show = recorder.infos[0];
    expectRect(show.begin, 0, -216, 640, 216);
    expectRect(show.end, 0, 0, 640, 216);
    EXPECT_FLOAT_EQ(show.duration, 0.3f);
    const CCIMEKeyboardNotificationInfo& hide = recorder.infos[2];
    expectRect(hide.begin, 0, 0, 640, 216);
    expectRect(hide.end, 0, -216, 640, 216);
}

TEST_F(ViewKeyboard, ViewportBelowTheFrameGrowsTheKeyboardOverTheCroppedPart)
{
    // Cover: the 1136-high design area overhangs the 960-pixel frame by 88 each side.
    view()->setFrameSize(640, 960);
    view()->setDesignResolutionSize(640, 1136, kResolutionCover);
    ASSERT_FLOAT_EQ(view()->getViewPortRect().origin.y, -88);
    view()->setKeyboardFrame(CCRect(0, 744, 640, 216), 0.25f);
    view()->setIMEKeyboardState(true);
    ASSERT_FALSE(recorder.infos.empty());
    // The bottom 88 design units lie outside the frame, so a keyboard 216 high has to reach 216 +
    // 88 = 304 units up from the design area's bottom edge.
    expectRect(recorder.infos[0].end, 0, 0, 640, 304);
    expectRect(recorder.infos[0].begin, 0, -304, 640, 304);
}

TEST_F(ViewKeyboard, DefaultKeyboardCoversTheBottomOfTheView)
{
    view()->setFrameSize(640, 1000);
    view()->setDesignResolutionSize(640, 1000, kResolutionFit);
    view()->setIMEKeyboardState(true);
    ASSERT_FALSE(recorder.infos.empty());
    // With no frame set the keyboard takes 45 percent of the height, 450 of 1000, across the full
    // width.
    expectRect(recorder.infos[0].end, 0, 0, 640, 450);
}

}  // namespace
}  // namespace engine
