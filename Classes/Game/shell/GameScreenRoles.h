#pragma once

#include "ScreenCheck.h"

/// The game's screen parts as the walk's screen check tells them: windows
/// (every game window but the empty placeholder of a content slot), a modal
/// window's dimming (as ModalDimming finds it) and the strips shown above
/// every window (the role header, the command bar), the figures drawn in
/// digit sprites (a raid hit's damage) and the tutorial's pointer as a guide.
client::ScreenRoles gameScreenRoles();
