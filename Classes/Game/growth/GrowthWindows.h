#pragma once

class QD_LayerWindow;

namespace generalgrowth {

/// Closes a level-up or rank-up window: back to its opener, which refreshes
/// unless the window stands over the general equipment page (that page keeps
/// its own state).
void closeToOpener(QD_LayerWindow* window);

}  // namespace generalgrowth
