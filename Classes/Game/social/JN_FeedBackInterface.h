#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 110. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_FeedBackInterface : public JN_PlaceholderFunction<110, JN_FeedBackInterface> {};
