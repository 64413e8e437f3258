#pragma once

#include <cstdint>

// The treasure-robbing store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_TreasureScrambleManager {
public:
    /// The store, made on first use.
    static QD_TreasureScrambleManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The plunder information: 10901 (no body), reply 10902.
    void cs_plunder_info();
    /// The plunder fight against a role for a piece: 10915 {u32 role id, u16
    /// piece item id}, reply 10916, under the waiting indicator for 10 s.
    void cs_plunder_fight(uint32_t roleId, uint16_t pieceItemId);

private:
    QD_TreasureScrambleManager() = default;
};
