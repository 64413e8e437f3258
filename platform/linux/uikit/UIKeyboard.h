#pragma once

// The on-screen keyboard of the view layer: a plain band at the bottom of
// the screen, raised when a text field takes the focus and lowered when the
// focus is given up. Raising posts "UIKeyboardWillShowNotification" then
// "UIKeyboardDidShowNotification", lowering "UIKeyboardWillHideNotification";
// endFrame() is the frame the last notification announced. Its height is a
// setting ("sdkKeyboardHeight" 216 points in portrait and
// "sdkKeyboardLandscapeHeight" 162 in landscape), kept within the screen.

#include "UIGeometry.h"

namespace uikit {

class UIKeyboard {
public:
    static constexpr const char* kWillShow = "UIKeyboardWillShowNotification";
    static constexpr const char* kDidShow = "UIKeyboardDidShowNotification";
    static constexpr const char* kWillHide = "UIKeyboardWillHideNotification";
    /// The platform's name for a change of the keyboard's frame; this
    /// keyboard's frame changes only as it is raised or lowered.
    static constexpr const char* kWillChangeFrame = "UIKeyboardWillChangeFrameNotification";

    static void show();
    static void hide();
    static bool isShown();
    /// In screen points of the current orientation (landscape: long side wide).
    static UIRect endFrame();
    /// Heights in points over the settings' (tests).
    static void setHeights(float portrait, float landscape);
    /// Lowered without notifications (tests).
    static void resetForTests();
};

}  // namespace uikit
