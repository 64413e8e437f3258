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
