#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 113. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_DailyInterface : public JN_PlaceholderFunction<113, JN_DailyInterface> {};
