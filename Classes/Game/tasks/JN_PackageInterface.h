#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 108. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_PackageInterface : public JN_PlaceholderFunction<108, JN_PackageInterface> {};
