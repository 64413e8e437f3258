#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 201. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_ResearchInstituteInterface : public JN_PlaceholderFunction<201, JN_ResearchInstituteInterface> {};
