#pragma once

#include "ui/nav/JN_BoundEntry.h"
#include "ui/nav/JN_NodeHoverEntry.h"
#include "features/activities/JN_SpriteRoomInterface.h"

// The general room's hover entrance (function 105); it keeps only the general
// room's interface.
class JN_NodeSpriteRoomEntry : public JN_BoundEntry<JN_NodeHoverEntry, JN_SpriteRoomInterface> {};
