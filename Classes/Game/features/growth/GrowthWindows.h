#pragma once

class QD_LayerWindow;

namespace generalgrowth {

/// Closes a level-up or rank-up window: back to its opener, which refreshes
/// unless the window stands over the general equipment page (that page keeps
/// its own state).
void closeToOpener(QD_LayerWindow* window);

/// Plays the sound of an entry of "background_music.xml" once. The name is
/// data: one that climbs up (a ".." part) or is absolute would reach a file
/// outside the game's folders, and is refused with a log line.
void playSoundEntry(int entry);

}  // namespace generalgrowth
