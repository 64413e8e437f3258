#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 402. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_FunctionBigWorldInterface : public JN_PlaceholderFunction<402, JN_FunctionBigWorldInterface> {};
