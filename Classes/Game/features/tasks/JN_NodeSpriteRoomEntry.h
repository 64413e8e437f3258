#pragma once

#include "nav/JN_BoundEntry.h"
#include "nav/JN_NodeHoverEntry.h"
#include "tasks/JN_SpriteRoomInterface.h"

// The general room's hover entrance (function 105); it keeps only the general
// room's interface.
class JN_NodeSpriteRoomEntry : public JN_BoundEntry<JN_NodeHoverEntry, JN_SpriteRoomInterface> {};
