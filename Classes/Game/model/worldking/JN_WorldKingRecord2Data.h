#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ServerData.h"

// One line of the battlefield's global record: its kind, attacker and
// defender, the streak and kills it speaks of, its replay and when it was.
class JN_WorldKingRecord2Data : public JN_ServerData {
public:
    static constexpr uint32_t kFirstFieldBytes = 1;

    /// u8 type, string attacker, string defender, u16 streak, u16 kills, u64
    /// replay id, u32 time. A missing field keeps its value. True unless the
    /// buffer is null.
    bool read(SerBuffer* buf) override;

    virtual int8_t getType() const { return m_nType; }
    virtual std::string getAtkName() const { return m_sAtkName; }
    virtual std::string getDefName() const { return m_sDefName; }
    virtual int16_t getMuiltKillCount() const { return m_nMuiltKillCount; }
    virtual int16_t getKillCount() const { return m_nKillCount; }
    virtual int64_t getReplayUID() const { return m_nReplayUID; }
    /// Server seconds.
    virtual int getTimestamp() const { return m_nTimestamp; }

private:
    int8_t m_nType = 0;
    std::string m_sAtkName;
    std::string m_sDefName;
    int16_t m_nMuiltKillCount = 0;
    int16_t m_nKillCount = 0;
    int64_t m_nReplayUID = 0;
    int32_t m_nTimestamp = 0;
};
