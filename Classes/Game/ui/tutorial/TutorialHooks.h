#pragma once

// The tutorial's side of the window frame's hooks (frame/WindowTutorial.h):
// a window's anchors start the step that points at them, every tick follows
// the step, and buttons that end a step complete it.
namespace tutorialhooks {

/// Installs the tutorial's hooks into the window frame.
void install();

}  // namespace tutorialhooks
