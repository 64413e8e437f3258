#pragma once

#include "model/worldking/JN_WorldKingFighter.h"
#include "model/worldking/detail/RowList.h"

// The battlefield's top five (13605); emptied before every read.
class JN_WorldKingTopFive : public worldkingwire::RowList<JN_WorldKingFighter, false> {
public:
    /// JN_WorldKingFighter rows.
    virtual engine::CCArray* getFighters() const { return m_pRows; }
};
