/*
 * Hands out ladder entries already autoreleased; a caller keeping one must retain it.
 */
#include "model/arena/QD_DataPVPRank.h"

QD_DataPVPRank* QD_DataPVPRank::create()
{
    auto* entry = new QD_DataPVPRank();
    entry->autorelease();
    return entry;
}
