#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 204. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_Championship : public JN_PlaceholderFunction<204, JN_Championship> {};
