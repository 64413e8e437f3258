#pragma once

#include "model/worldking/JN_WorldKingFighter2.h"
#include "model/worldking/detail/RowList.h"

// A page of the kill-count ranking (13608); a page with no rows keeps the
// previous rows. Owned by the rank window.
class JN_WorldKingKillRank : public worldkingwire::RowList<JN_WorldKingFighter2, true> {
public:
    /// JN_WorldKingFighter2 rows.
    virtual engine::CCArray* getFighters() const { return m_pRows; }
};
