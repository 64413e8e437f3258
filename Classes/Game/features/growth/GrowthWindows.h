#pragma once

class QD_LayerWindow;

namespace generalgrowth {

/// A page that keeps its own state under the level-up and rank-up windows
/// opened over it (the general equipment page): closing them does not
/// refresh it.
class KeepsOwnState {
public:
    virtual ~KeepsOwnState() = default;
};

/// Closes a level-up or rank-up window: back to its opener, which refreshes
/// unless the window stands over a page that keeps its own state.
void closeToOpener(QD_LayerWindow* window);

/// Plays the sound of an entry of "background_music.xml" once. The name is
/// data: one that climbs up (a ".." part) or is absolute would reach a file
/// outside the game's folders, and is refused with a log line.
void playSoundEntry(int entry);

}  // namespace generalgrowth
