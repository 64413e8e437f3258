#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

namespace engine {
class CCArray;
}
class JN_DungeonInfo;

// One chapter's state, reply 10204: u8 type, u16 chapter id, u8 perfect,
// u16 count x JN_DungeonInfo, u16 total dungeons. Numbers 0 and the dungeon
// list empty when built.
class JN_BattleInfo : public JN_ServerData {
public:
    JN_BattleInfo();
    ~JN_BattleInfo() override;

    /// Reads type and chapter id, then updateInfo(). False for a null buffer.
    bool read(SerBuffer* buf) override;
    virtual uint8_t getType() const { return m_nType; }
    virtual void setType(uint8_t type) { m_nType = type; }
    virtual uint16_t getChapterId() const { return m_nChapterId; }
    virtual void setChapterId(uint16_t id) { m_nChapterId = id; }
    /// Nonzero once the chapter's perfect-clear reward has been taken.
    virtual uint8_t getPerfect() const { return m_nPerfect; }
    virtual void setPerfect(uint8_t perfect) { m_nPerfect = perfect; }
    /// Number of dungeons in the chapter, as the server counts them.
    virtual uint16_t getTotalDungeon() const { return m_nTotalDungeon; }

    /// Reads perfect, replaces the dungeon list with the u16-counted records
    /// (only records read whole are kept; reading stops at the first short
    /// one), then the total. False for a null buffer.
    bool updateInfo(SerBuffer* buf);
    /// Appends (retains) a record; null is ignored.
    void addDungeonInfo(JN_DungeonInfo* info);
    /// The first record for that dungeon, or null.
    JN_DungeonInfo* queryDungeonInfoByDungeonId(uint16_t dungeonId) const;
    /// Chapter stars: 3 with Perfect set; 1 with no records; otherwise 3 when
    /// the records at 3 stars number TotalDungeon, 2 when the scored ones
    /// do, else 1.
    int getBattleStar() const;

    /// The records (JN_DungeonInfo) in reply order; owned.
    engine::CCArray* getDungeonInfoArray() const { return m_pDungeons; }
    void setTotalDungeon(uint16_t total) { m_nTotalDungeon = total; }

private:
    uint8_t m_nType = 0;
    uint16_t m_nChapterId = 0;
    uint8_t m_nPerfect = 0;
    engine::CCArray* m_pDungeons = nullptr;  // retained
    uint16_t m_nTotalDungeon = 0;
};
