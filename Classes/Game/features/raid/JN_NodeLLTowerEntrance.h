#pragma once

#include "features/raid/detail/RaidBanner.h"

// The tower raid's banner entrance (function type 202).
class JN_NodeLLTowerEntrance : public boss_detail::RaidBanner {
public:
    /// An autoreleased banner of function 202, or null without its layout.
    static JN_NodeLLTowerEntrance* create();

    JN_NodeLLTowerEntrance();
};
