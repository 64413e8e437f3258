#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 104. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_CallShopInterface : public JN_PlaceholderFunction<104, JN_CallShopInterface> {};
