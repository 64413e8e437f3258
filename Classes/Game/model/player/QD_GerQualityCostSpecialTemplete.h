#pragma once

#include <cstdint>

#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One row of "xml/ger_rank_god.xml": the materials of a god or saint rank-up.
class QD_GerQualityCostSpecialTemplete : public engine::CCObject {
public:
    QD_GerQualityCostSpecialTemplete() : m_values(new engine::CCArray()) {}
    ~QD_GerQualityCostSpecialTemplete() override { m_values->release(); }

    /// The materials (QD_GerQualityCostSpecialTempleteValue) in file order; owned.
    engine::CCArray* getValueArray() const { return m_values; }

private:
    engine::CCArray* m_values = nullptr;

    QD_RECORD_PROPERTY(uint16_t, m_nCostID, CostID)
};
