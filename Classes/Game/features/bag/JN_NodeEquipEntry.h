#pragma once

#include "ui/nav/JN_BoundEntry.h"
#include "ui/nav/JN_NodeHoverEntry.h"
#include "features/bag/JN_EquipInterface.h"

// The equipment's hover entrance (function 106): its name plate and picture
// come from the feature's row; it keeps only the equipment's interface, and a
// tap opens the feature through the registry, whose opening gates by level.
class JN_NodeEquipEntry : public JN_BoundEntry<JN_NodeHoverEntry, JN_EquipInterface> {};
