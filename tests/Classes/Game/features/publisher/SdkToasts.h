#pragma once

// The SDK's toasts (a failed SDK call shows one, possibly after its test has
// gone on) lie on one process-wide window, and each waits for its removal on
// the scheduler of the director that was running when it showed. A test's
// director takes that removal with it, so a toast left over would be drawn
// over every later frame of the view layer. Tests that compare such frames
// start and end with none.

#include "UIWindow.h"
#include "Views/PelkToast.h"

namespace sdktoasts {

inline void dropAll()
{
    uikit::UIWindow& host = PelkToast::hostWindow();
    while (!host.subviews().empty()) host.subviews().back()->removeFromSuperview();
    host.setVisible(false);
}

}  // namespace sdktoasts
