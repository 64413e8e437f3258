#pragma once

#include <cstdint>

#include "model/worldking/JN_WorldKingFighterHead.h"

// A row of the kill-count ranking: the shared head and the kills.
class JN_WorldKingFighter2 : public JN_WorldKingFighterHead {
public:
    /// The head, u16 kill count. True unless the buffer is null.
    bool read(SerBuffer* buf) override;

    virtual int16_t getKillCount() const { return m_nKillCount; }

private:
    int16_t m_nKillCount = 0;
};
