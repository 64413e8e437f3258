#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 112. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_ChargeInterface : public JN_PlaceholderFunction<112, JN_ChargeInterface> {};
