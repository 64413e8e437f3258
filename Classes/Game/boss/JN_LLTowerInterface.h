#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 202. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_LLTowerInterface : public JN_PlaceholderFunction<202, JN_LLTowerInterface> {};
