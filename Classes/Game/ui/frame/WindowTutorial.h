#pragma once

#include <string>
#include <vector>

#include "model/base/PortEntries.h"

namespace engine {
class CCArray;
}  // namespace engine
class QD_LayerWindow;

// What the window frame asks of the tutorial: to point its current step at a
// window's anchors, to follow it every tick, and to complete the open step
// when a button that ends it is tapped. The tutorial installs the hooks at
// start-up (installGameSeams); without them anchors point at nothing and taps
// complete no step. Main thread only.
namespace windowtutorial {

struct Hooks {
    /// The body of QD_LayerWindow::onCheckTutorial: the step that may start
    /// at one of `anchors` (the window's anchor nodes) points at it.
    void (*checkAnchors)(QD_LayerWindow* window, engine::CCArray* anchors) = nullptr;
    /// Every tick of a window that has anchors: checks them again while no
    /// step is open, and takes the step's dialog down while a pop-up or a
    /// pause blocks the tutorial.
    void (*tick)(QD_LayerWindow* window) = nullptr;
    /// Completes the open step, if one is open.
    void (*completeOpenStep)() = nullptr;
    /// The names of the entries left empty.
    std::vector<std::string> missing() const
    {
        static_assert(sizeof(Hooks) == portentries::pointers(3), "name the new entry here");
        std::vector<std::string> names;
        portentries::note(names, "checkAnchors", checkAnchors);
        portentries::note(names, "tick", tick);
        portentries::note(names, "completeOpenStep", completeOpenStep);
        return names;
    }
};

/// The installed hooks (empty until the tutorial installs them).
Hooks& hooks();
/// Completes the open step through the hook, if installed.
void completeOpenStep();

}  // namespace windowtutorial
