#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 114. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_AchievementInterface : public JN_PlaceholderFunction<114, JN_AchievementInterface> {};
