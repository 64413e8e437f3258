#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 105. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_SpriteRoomInterface : public JN_PlaceholderFunction<105, JN_SpriteRoomInterface> {};
