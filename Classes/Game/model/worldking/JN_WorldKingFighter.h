#pragma once

#include <cstdint>

#include "model/worldking/JN_WorldKingFighterHead.h"

// A fighter on the battlefield ladder (also a row of the top five): the
// shared head, the share of HP left and the server second before which the
// fighter cannot be attacked (protected or cooling down).
class JN_WorldKingFighter : public JN_WorldKingFighterHead {
public:
    /// The head, u8 HP percent, u32 can-be-attacked time. True unless the buffer is null.
    bool read(SerBuffer* buf) override;

    /// 0 to 100; a byte above 127 reads negative (0xFF is -1).
    virtual int8_t getHpPercent() const { return m_nHpPercent; }
    /// Server seconds.
    virtual int getCanBeAtkTime() const { return m_nCanBeAtkTime; }

private:
    int8_t m_nHpPercent = 0;
    int32_t m_nCanBeAtkTime = 0;
};
