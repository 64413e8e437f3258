#pragma once

// The main screen in points: the GL frame size divided by the content scale
// (640 x 960 is a 320 x 480 phone at scale 2, 768 x 1024 a pad at scale 1)
// unless the settings name a size and idiom, and the status bar's orientation (a setting; a test hook changes it and
// posts the will-change notification).

#include <string>

#include "UIGeometry.h"

namespace uikit {

class UIScreen {
public:
    static constexpr const char* kWillChangeStatusBarOrientation =
        "UIApplicationWillChangeStatusBarOrientationNotification";

    /// Portrait-based bounds in points.
    static UIRect bounds();
    static float scale();
    static bool isPad();

    static int statusBarOrientation();
    /// Changes the orientation and posts the will-change notification.
    static void setStatusBarOrientation(int orientation);
    /// Back to the settings' orientation (tests).
    static void resetForTests();
};

}  // namespace uikit
