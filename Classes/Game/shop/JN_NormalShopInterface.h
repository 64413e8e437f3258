#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 109. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_NormalShopInterface : public JN_PlaceholderFunction<109, JN_NormalShopInterface> {};
