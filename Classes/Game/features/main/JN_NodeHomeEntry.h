#pragma once

#include "ui/nav/JN_BoundEntry.h"
#include "ui/nav/JN_NodeCommandEntrance.h"
#include "features/main/JN_CommandHome.h"

// The command bar's home entrance (function 301), a command entrance that
// keeps only the home's interface; its tap returns to the home layer.
class JN_NodeHomeEntry : public JN_BoundEntry<JN_NodeCommandEntrance, JN_CommandHome> {};
