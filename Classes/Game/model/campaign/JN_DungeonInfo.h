#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

// One dungeon's state as the server reports it inside a chapter's battle
// info: u16 dungeon id, u16 attempts left today, u8 best score (0 to 3).
// All 0 when built.
class JN_DungeonInfo : public JN_ServerData {
public:
    /// Reads the three fields; a field the buffer cannot supply keeps its
    /// value. False for a null buffer.
    bool read(SerBuffer* buf) override;
    virtual uint16_t getDungeonID() const { return m_nDungeonID; }
    virtual void setDungeonID(uint16_t id) { m_nDungeonID = id; }
    virtual uint16_t getRestTimes() const { return m_nRestTimes; }
    virtual void setRestTimes(uint16_t times) { m_nRestTimes = times; }
    virtual uint8_t getBestScore() const { return m_nBestScore; }
    virtual void setBestScore(uint8_t score) { m_nBestScore = score; }

private:
    uint16_t m_nDungeonID = 0;
    uint16_t m_nRestTimes = 0;
    uint8_t m_nBestScore = 0;
};
