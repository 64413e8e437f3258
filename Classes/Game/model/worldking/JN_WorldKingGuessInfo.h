#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

// The odd/even coin guess (13614): the player's own stake and side, how many
// players guessed each side, and the three stake amounts of each side.
// Owned by the World King interface.
class JN_WorldKingGuessInfo : public JN_ServerData {
public:
    static constexpr int kStakes = 6;

    /// u32 coin, u8 side, u32 odd count, u32 even count, u16 count and that
    /// many u32 stakes into slots 0 onward. Every stake on the wire is read,
    /// the first six are kept and the rest dropped. A missing field keeps its
    /// value. True unless the buffer is null.
    bool read(SerBuffer* buf) override;

    /// The player's stake; 0 when no guess is placed.
    virtual int getGuessCoin() const { return m_nGuessCoin; }
    virtual void setGuessCoin(int coin) { m_nGuessCoin = coin; }
    /// false odd, true even.
    virtual bool getGuessType() const { return m_bGuessType; }
    virtual void setGuessType(bool even) { m_bGuessType = even; }
    virtual int getGuessOddNum() const { return m_nGuessOddNum; }
    virtual void setGuessOddNum(int count) { m_nGuessOddNum = count; }
    virtual int getGuessEvenNum() const { return m_nGuessEvenNum; }
    virtual void setGuessEvenNum(int count) { m_nGuessEvenNum = count; }

    /// 0 to 2: the odd side's three stake amounts; 3 to 5: the even side's.
    int32_t m_nStakes[kStakes] = {};

private:
    int32_t m_nGuessCoin = 0;
    bool m_bGuessType = false;
    int32_t m_nGuessOddNum = 0;
    int32_t m_nGuessEvenNum = 0;
};
