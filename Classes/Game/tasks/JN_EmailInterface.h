#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 107. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_EmailInterface : public JN_PlaceholderFunction<107, JN_EmailInterface> {};
