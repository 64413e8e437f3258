#pragma once

#include <cstdint>

#include "arena/QD_DataPVPRank.h"

// The PVP arena store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_DataPVPManager {
public:
    /// The store, made on first use.
    static QD_DataPVPManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The arena list: 10801 (no body), reply 10802.
    void cs_pvp_get_list();
    /// The ladder fight against a role: 10804 {u32 role id, u16 rank}, reply
    /// 10805, under the waiting indicator for 15 s.
    void cs_pvp_fight(uint32_t roleId, uint16_t rank);

    /// The opponent of the next ladder fight (a copy is kept).
    void setTarget(const QD_DataPVPRank& target) { m_target = target; }
    const QD_DataPVPRank& getTarget() const { return m_target; }

private:
    QD_DataPVPManager() = default;

    QD_DataPVPRank m_target;
};
