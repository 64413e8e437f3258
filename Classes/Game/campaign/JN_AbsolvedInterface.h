#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 303. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_AbsolvedInterface : public JN_PlaceholderFunction<303, JN_AbsolvedInterface> {};
