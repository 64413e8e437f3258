#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 103. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_ComposeInterface : public JN_PlaceholderFunction<103, JN_ComposeInterface> {};
