/*
 * Creates the lab raid's banner: the constructor only passes its settings to RaidBanner, and
 * create sets the type once init has succeeded.
 */
#include "features/raid/JN_NodeResearchInstituteEntry.h"

JN_NodeResearchInstituteEntry* JN_NodeResearchInstituteEntry::create()
{
    auto* banner = new JN_NodeResearchInstituteEntry();
    if (!banner->init()) {
        banner->release();
        return nullptr;
    }
    banner->setType(201);
    banner->autorelease();
    return banner;
}

JN_NodeResearchInstituteEntry::JN_NodeResearchInstituteEntry() : RaidBanner({201, 2, {12501, 12451}, 0, 12425}) {}
