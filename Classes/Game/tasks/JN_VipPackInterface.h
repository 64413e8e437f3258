#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 111. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_VipPackInterface : public JN_PlaceholderFunction<111, JN_VipPackInterface> {};
