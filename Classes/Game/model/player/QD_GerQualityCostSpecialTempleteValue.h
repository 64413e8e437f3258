#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One material of a god or saint rank-up: an item template and how many.
class QD_GerQualityCostSpecialTempleteValue : public engine::CCObject {
    QD_RECORD_PROPERTY(uint16_t, m_nItemTypeID, ItemTypeID)
    QD_RECORD_PROPERTY(uint32_t, m_nNum, Num)
};
