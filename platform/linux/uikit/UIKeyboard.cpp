/*
 * Keeps one process-wide keyboard state that show() and hide() switch between raised and lowered.
 * Both finish updating the flag, frame and band before they post, so an observer that calls
 * isShown() or endFrame() reads the new values. Repeated calls in the same direction return early
 * and post nothing.
 */
#include "UIKeyboard.h"

#include <algorithm>
#include <memory>

#include "ClientSettings.h"
#include "UIScreen.h"
#include "UIWindow.h"
#include "support/CCNotificationCenter.h"

namespace uikit {
namespace {

struct KeyboardState {
    bool shown = false;
    /// Heights set by a program; below 0 the settings' are used.
    float portrait = -1;
    float landscape = -1;
    UIRect frame;
    std::shared_ptr<UIWindow> band;
};

KeyboardState& state()
{
    static KeyboardState* keyboard = new KeyboardState();  // lives as long as the process
    return *keyboard;
}

UIRect shownFrame()
{
    const UIRect screen = UIScreen::bounds();
    const int orientation = UIScreen::statusBarOrientation();
    const bool landscape = orientation == 3 || orientation == 4;
    const float w = landscape ? screen.height : screen.width;
    const float h = landscape ? screen.width : screen.height;
    const client::ClientSettings& settings = client::ClientSettings::shared();
    const float set = landscape ? state().landscape : state().portrait;
    // A set height of 0 counts as set; only a negative one falls back to the settings. In portrait
    // on a 320 x 480 screen, 216 gives the frame {0, 264, 320, 216}.
    const float k = std::min(landscape ? w : h,
                             std::max(0.0f, set >= 0 ? set
                                                     : static_cast<float>(landscape ? settings.sdkKeyboardLandscapeHeight
                                                                                    : settings.sdkKeyboardHeight)));
    return {0, h - k, w, k};
}

void post(const char* name) { engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name); }

}  // namespace

void UIKeyboard::show()
{
    KeyboardState& s = state();
    if (s.shown) return;
    s.shown = true;
    s.frame = shownFrame();
    // The band is built on the first raise and then reused; only its frame and visibility change
    // later.
    if (!s.band) {
        s.band = std::make_shared<UIWindow>();
        s.band->setClassName("UIKeyboard");
        s.band->setWindowLevel(10);
        s.band->setBackgroundColor({0.82f, 0.84f, 0.87f, 1});
    }
    s.band->setFrame(s.frame);
    s.band->setVisible(true);
    post(kWillShow);
    post(kDidShow);
}

void UIKeyboard::hide()
{
    KeyboardState& s = state();
    if (!s.shown) return;
    s.shown = false;
    const UIRect up = s.frame;
    // Moves the frame down by its own height, so {0, 264, 320, 216} becomes {0, 480, 320, 216},
    // just below the screen.
    s.frame = {up.x, up.y + up.height, up.width, up.height};
    if (s.band) s.band->setVisible(false);
    post(kWillHide);
}

bool UIKeyboard::isShown() { return state().shown; }

UIRect UIKeyboard::endFrame() { return state().frame; }

// Takes effect at the next show(); a keyboard already up keeps its frame.
void UIKeyboard::setHeights(float portrait, float landscape)
{
    state().portrait = portrait;
    state().landscape = landscape;
}

void UIKeyboard::resetForTests()
{
    KeyboardState& s = state();
    s.shown = false;
    s.frame = UIRect();
    s.portrait = -1;
    s.landscape = -1;
    if (s.band) s.band->setVisible(false);
}

}  // namespace uikit
