#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 205. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_PerfectRaceInterface : public JN_PlaceholderFunction<205, JN_PerfectRaceInterface> {};
