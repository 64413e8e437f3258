#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

// One difficulty's campaign progress as reply 10202 (newer layout) sends it:
// u8 type, u16 dungeon id, u16 chapter id, u16 dungeon count. All 0 when built.
class JN_ChapterProgress : public JN_ServerData {
public:
    /// Reads the four fields; a field the buffer cannot supply keeps its
    /// value. False for a null buffer.
    bool read(SerBuffer* buf) override;
    /// Difficulty: 1 normal, 2 hard, 3 god.
    virtual uint8_t getType() const { return m_nType; }
    /// The highest dungeon id the player may fight in this difficulty.
    virtual uint16_t getDungeonId() const { return m_nDungeonId; }
    virtual void setDungeonId(uint16_t id) { m_nDungeonId = id; }
    /// The highest chapter id reached.
    virtual uint16_t getChapterId() const { return m_nChapterId; }
    virtual void setChapterId(uint16_t id) { m_nChapterId = id; }
    virtual uint16_t getDungeonCount() const { return m_nDungeonCount; }

    void setType(uint8_t type) { m_nType = type; }
    void setDungeonCount(uint16_t count) { m_nDungeonCount = count; }

private:
    uint8_t m_nType = 0;
    uint16_t m_nDungeonId = 0;
    uint16_t m_nChapterId = 0;
    uint16_t m_nDungeonCount = 0;
};
