#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 501. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_RecoveryEnergyInterface : public JN_PlaceholderFunction<501, JN_RecoveryEnergyInterface> {};
