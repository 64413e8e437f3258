#pragma once

#include "model/worldking/JN_WorldKingRecordData.h"
#include "model/worldking/detail/RowList.h"

// A page of the player's own fight record (13624); emptied before every read.
class JN_WorldKingSelfRecord : public worldkingwire::RowList<JN_WorldKingRecordData, false> {
public:
    /// JN_WorldKingRecordData rows.
    virtual engine::CCArray* getRecords() const { return m_pRows; }
};
