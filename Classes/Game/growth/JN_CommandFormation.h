#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 306. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_CommandFormation : public JN_PlaceholderFunction<306, JN_CommandFormation> {};
