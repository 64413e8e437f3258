#pragma once

#include "model/worldking/JN_WorldKingRecord2Data.h"
#include "model/worldking/detail/RowList.h"

// A page of the battlefield's global record (13626); emptied before every read.
class JN_WorldKingRecord : public worldkingwire::RowList<JN_WorldKingRecord2Data, false> {
public:
    /// JN_WorldKingRecord2Data rows.
    virtual engine::CCArray* getRecords() const { return m_pRows; }
};
