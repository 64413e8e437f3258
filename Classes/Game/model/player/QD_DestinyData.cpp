/*
 * Makes the bonus array with the destiny and releases it with it.
 */
#include "model/player/QD_DestinyData.h"

#include "cocoa/CCArray.h"

QD_DestinyData::QD_DestinyData() : m_attributes(new engine::CCArray()) {}

QD_DestinyData::~QD_DestinyData() { m_attributes->release(); }
