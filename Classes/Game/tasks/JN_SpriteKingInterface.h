#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 102. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_SpriteKingInterface : public JN_PlaceholderFunction<102, JN_SpriteKingInterface> {};
