#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 504. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_ConfigActivatyInterface : public JN_PlaceholderFunction<504, JN_ConfigActivatyInterface> {};
