#pragma once

#include <cstdint>

#include "model/worldking/JN_WorldKingFighterHead.h"

// A row of the continuous-kill ranking: the shared head, the longest streak
// and whether that streak is still running.
class JN_WorldKingFighter3 : public JN_WorldKingFighterHead {
public:
    /// The head, u16 streak, u8 in-streak flag. True unless the buffer is null.
    bool read(SerBuffer* buf) override;

    virtual int16_t getMuiltKillCount() const { return m_nMuiltKillCount; }
    virtual bool getIsInContinuous() const { return m_nInContinuous != 0; }

private:
    int16_t m_nMuiltKillCount = 0;
    uint8_t m_nInContinuous = 0;
};
