#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 203. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_AbssyInterface : public JN_PlaceholderFunction<203, JN_AbssyInterface> {};
