/*
 * Creates the tower raid's banner in two phases: a failed init releases the object, a successful
 * one hands it to the autorelease pool.
 */
#include "features/raid/JN_NodeLLTowerEntrance.h"

JN_NodeLLTowerEntrance* JN_NodeLLTowerEntrance::create()
{
    auto* banner = new JN_NodeLLTowerEntrance();
    if (!banner->init()) {
        banner->release();
        return nullptr;
    }
    banner->setType(202);
    banner->autorelease();
    return banner;
}

JN_NodeLLTowerEntrance::JN_NodeLLTowerEntrance() : RaidBanner({202, 0, {12501, 11251}, 11202, 11225}) {}
