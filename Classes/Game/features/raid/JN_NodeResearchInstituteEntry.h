#pragma once

#include "features/raid/detail/RaidBanner.h"

// The lab raid's banner entrance (function type 201).
class JN_NodeResearchInstituteEntry : public boss_detail::RaidBanner {
public:
    /// An autoreleased banner of function 201, or null without its layout.
    static JN_NodeResearchInstituteEntry* create();

    JN_NodeResearchInstituteEntry();
};
