#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ServerData.h"

// One fight of the player's own record: the player's side, the outcome, the
// enemy, the rank after it, its replay and when it was.
class JN_WorldKingRecordData : public JN_ServerData {
public:
    static constexpr uint32_t kFirstFieldBytes = 1;

    /// u8 side, u8 won, string enemy name, u16 new rank, u64 replay id, u32
    /// time. A missing field keeps its value. True unless the buffer is null.
    bool read(SerBuffer* buf) override;

    virtual int8_t getAtkOrDef() const { return m_nAtkOrDef; }
    virtual int8_t getIsWin() const { return m_nIsWin; }
    virtual std::string getEnemyName() const { return m_sEnemyName; }
    virtual int16_t getNewRank() const { return m_nNewRank; }
    virtual int64_t getReplayUID() const { return m_nReplayUID; }
    /// Server seconds.
    virtual int getTimestamp() const { return m_nTimestamp; }

private:
    int8_t m_nAtkOrDef = 0;
    int8_t m_nIsWin = 0;
    std::string m_sEnemyName;
    int16_t m_nNewRank = 0;
    int64_t m_nReplayUID = 0;
    int32_t m_nTimestamp = 0;
};
