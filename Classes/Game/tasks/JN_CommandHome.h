#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 301. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_CommandHome : public JN_PlaceholderFunction<301, JN_CommandHome> {};
