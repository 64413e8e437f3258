#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

// What the player's own match brought: u8 won, u32 coins, u32 experience
// (coins come first on the wire), u32 points, u32 place before and u32 place
// after the match. A field the body cannot supply stays 0.
class JN_3v3GainReward : public JN_ServerData {
public:
    /// False only for no buffer.
    bool read(SerBuffer* buf) override;

    virtual uint8_t getIsWin() const { return m_nIsWin; }
    virtual uint32_t getAddExp() const { return m_nAddExp; }
    virtual uint32_t getAddCoin() const { return m_nAddCoin; }
    virtual uint32_t getAddScroe() const { return m_nAddScroe; }
    virtual uint32_t getOldRank() const { return m_nOldRank; }
    virtual uint32_t getNewRnak() const { return m_nNewRnak; }

private:
    uint8_t m_nIsWin = 0;
    uint32_t m_nAddCoin = 0;
    uint32_t m_nAddExp = 0;
    uint32_t m_nAddScroe = 0;
    uint32_t m_nOldRank = 0;
    uint32_t m_nNewRnak = 0;
};
