#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 401. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_HomeLandInterface : public JN_PlaceholderFunction<401, JN_HomeLandInterface> {};
