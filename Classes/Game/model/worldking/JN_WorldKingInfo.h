#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

namespace engine {
class CCArray;
}

// The player's battlefield: whether the event is open and until when, the
// battlefield's number, the sign-up, attempts left and their price, the
// tactical reset's time and price, and the ladder page (13602). The own rank
// and the own can-attack time are taken from the player's entry on each
// ladder page (recognised by role name alone, whatever its server); the
// restore time and the count of unseen own records come from pushes. Owned
// by the World King interface for the life of the process.
class JN_WorldKingInfo : public JN_ServerData {
public:
    JN_WorldKingInfo();
    ~JN_WorldKingInfo() override;
    JN_WorldKingInfo(const JN_WorldKingInfo&) = delete;
    JN_WorldKingInfo& operator=(const JN_WorldKingInfo&) = delete;

    /// u8 open, u32 end, u8 group, u8 signed, u8 attempts left, the ladder
    /// page (readFightersOnly), u32 reset time, u16 reset price, u8 attempts
    /// total, u8 attempt price. A missing field keeps its value. True unless
    /// the buffer is null.
    bool read(SerBuffer* buf) override;
    /// The ladder page (u16 count, JN_WorldKingFighter rows): the list is
    /// emptied first, always; the player's own entry sets own rank and
    /// can-attack time, which a page without it leaves as they were.
    virtual bool readFightersOnly(SerBuffer* buf);

    virtual bool getisOpen() const { return m_bOpen; }
    virtual void setisOpen(bool open) { m_bOpen = open; }
    /// Server seconds: end of the event.
    virtual int getEndTimestamp() const { return m_nEndTimestamp; }
    virtual void setEndTimestamp(int seconds) { m_nEndTimestamp = seconds; }
    virtual int8_t getGroupID() const { return m_nGroupID; }
    /// JN_WorldKingFighter rows in wire order (the display order).
    virtual engine::CCArray* getFighters() const { return m_pFighters; }
    virtual uint8_t getLeftTimes() const { return m_nLeftTimes; }
    virtual void setLeftTimes(unsigned char times) { m_nLeftTimes = times; }
    virtual bool getIsSign() const { return m_nSign != 0; }
    /// Server seconds before which the player cannot attack.
    virtual int getCanAtkTime() const { return m_nCanAtkTime; }
    virtual void setCanAtkTime(int seconds) { m_nCanAtkTime = seconds; }
    /// -1 until known.
    virtual int getMyRank() const { return m_nMyRank; }
    virtual void setMyRank(int rank) { m_nMyRank = rank; }
    /// Server seconds of the next free attempt; 0 until pushed.
    virtual int getRestoreTimes() const { return m_nRestoreTimes; }
    virtual void setRestoreTimes(int seconds) { m_nRestoreTimes = seconds; }
    /// Own records not yet looked at.
    virtual int getNewSelfRecord() const { return m_nNewSelfRecord; }
    virtual void setNewSelfRecord(int count) { m_nNewSelfRecord = count; }
    /// Server seconds before which no tactical reset is allowed.
    virtual int getResetTimestamp() const { return m_nResetTimestamp; }
    virtual void setResetTimestamp(int seconds) { m_nResetTimestamp = seconds; }
    /// Diamonds a tactical reset costs.
    virtual int16_t getResetNeedGold() const { return m_nResetNeedGold; }
    virtual void setResetNeedGold(short gold) { m_nResetNeedGold = gold; }
    virtual uint8_t getTotalTimes() const { return m_nTotalTimes; }
    /// Diamonds per bought attempt.
    virtual int8_t getPrice() const { return m_nPrice; }
    virtual void setPrice(signed char price) { m_nPrice = price; }

private:
    bool m_bOpen = false;
    int32_t m_nEndTimestamp = 0;
    int8_t m_nGroupID = 0;
    uint8_t m_nSign = 0;
    uint8_t m_nLeftTimes = 0;
    engine::CCArray* m_pFighters = nullptr;  // owned
    int32_t m_nResetTimestamp = 0;
    int16_t m_nResetNeedGold = 0;
    uint8_t m_nTotalTimes = 0;
    int8_t m_nPrice = 0;
    int m_nMyRank = -1;
    int m_nCanAtkTime = 0;
    int m_nRestoreTimes = 0;
    int m_nNewSelfRecord = 0;
};
