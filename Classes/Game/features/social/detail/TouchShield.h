#pragma once

// Touch levels of the social windows. A window takes a level: its shield, a
// full-screen layer under its layout, swallows every touch of the windows
// and scene below; its own menus, controls and scroll views are raised just
// above its shield. A window opened over another takes the next level, so
// the lower window's raised parts stay under the upper window's shield.

namespace engine {
class CCNode;
}

namespace socialui {

/// The chat window's level; its speaker board, and the feedback window
/// opened from it, take the next, and a letter opened from the board the one after.
constexpr int kChatLevel = 0;
/// Negative levels stand below the pop-ups, so the input box and the boxes a
/// window opens stay above it: the settings window, the invitation window
/// over it, and the invited list over that.
constexpr int kSettingsLevel = -14;
constexpr int kInviteLevel = -13;
constexpr int kInviteListLevel = -12;

/// The shield's priority at `level` (one above the pop-ups' -128, then two a level).
int shieldPriority(int level);
/// The priority of a window's own parts at `level`: just above its shield.
int ownPriority(int level);
/// Adds the shield (a waiting-box layer with its children removed) to
/// `window`, centred on the screen, at `level`.
void addTouchShield(engine::CCNode* window, int level);
/// Raises every menu, control and scroll view under `root` to `level`.
void raiseTouches(engine::CCNode* root, int level);

}  // namespace socialui
