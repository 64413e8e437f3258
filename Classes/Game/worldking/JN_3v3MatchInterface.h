#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 206. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_3v3MatchInterface : public JN_PlaceholderFunction<206, JN_3v3MatchInterface> {};
