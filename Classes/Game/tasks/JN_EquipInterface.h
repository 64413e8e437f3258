#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 106. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_EquipInterface : public JN_PlaceholderFunction<106, JN_EquipInterface> {};
