#pragma once

#include "model/worldking/JN_WorldKingFighter3.h"
#include "model/worldking/detail/RowList.h"

// A page of the continuous-kill ranking (13611); a page with no rows keeps
// the previous rows. Owned by the rank window.
class JN_WorldKingMuiltKillRank : public worldkingwire::RowList<JN_WorldKingFighter3, true> {
public:
    /// JN_WorldKingFighter3 rows.
    virtual engine::CCArray* getFighters() const { return m_pRows; }
};
