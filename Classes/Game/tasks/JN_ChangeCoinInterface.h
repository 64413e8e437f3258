#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 502. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_ChangeCoinInterface : public JN_PlaceholderFunction<502, JN_ChangeCoinInterface> {};
