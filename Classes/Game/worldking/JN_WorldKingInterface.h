#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 207. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_WorldKingInterface : public JN_PlaceholderFunction<207, JN_WorldKingInterface> {};
