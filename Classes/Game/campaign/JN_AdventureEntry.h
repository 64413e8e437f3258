#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 304. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_AdventureEntry : public JN_PlaceholderFunction<304, JN_AdventureEntry> {};
