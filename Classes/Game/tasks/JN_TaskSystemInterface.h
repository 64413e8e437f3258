#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 101. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_TaskSystemInterface : public JN_PlaceholderFunction<101, JN_TaskSystemInterface> {};
