#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 305. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_CommandActivaty : public JN_PlaceholderFunction<305, JN_CommandActivaty> {};
