#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 302. Its screens are not built yet:
// the shared entrance and a main window naming the feature.
class JN_CommandFriend : public JN_PlaceholderFunction<302, JN_CommandFriend> {};
