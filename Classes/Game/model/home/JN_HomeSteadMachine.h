#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

// One production machine of a stead: the seed sown, when growth ends, the
// harvest waiting, and the bonus and busy time of friends' charges. Its state
// (empty, growing, busy, finished, mature) is judged afresh against the
// server clock at every question; only replies and pushes change its fields.
class JN_HomeSteadMachine : public JN_ServerData {
public:
    explicit JN_HomeSteadMachine(uint8_t number = 0);
    /// Copies all seven fields of `other` through its getters.
    JN_HomeSteadMachine& operator=(const JN_HomeSteadMachine& other);

    /// u8 number, then the update body. True unless the buffer is null.
    bool read(SerBuffer* buf) override;
    /// u16 seed, u32 end second, u32 harvest, u32 add energy, u32 add energy
    /// stop time, u8 product times; the number stays. A missing field keeps its value.
    virtual bool update(SerBuffer* buf);
    /// The object's scheduler step stays callable beside the reader above.
    using JN_ServerData::update;

    virtual uint8_t getNumber() const { return m_nNumber; }
    virtual uint16_t getSeedItemID() const { return m_nSeedItemID; }
    virtual void setSeedItemID(uint16_t id) { m_nSeedItemID = id; }
    virtual uint32_t getEndSecond() const { return m_nEndSecond; }
    virtual void setEndSecond(uint32_t second) { m_nEndSecond = second; }
    virtual uint32_t getHarvest() const { return m_nHarvest; }
    virtual void setHarvest(uint32_t harvest) { m_nHarvest = harvest; }
    virtual uint32_t getAddEnergy() const { return m_nAddEnergy; }
    virtual void setAddEnergy(uint32_t energy) { m_nAddEnergy = energy; }
    virtual uint32_t getAddEnergyStopTime() const { return m_nAddEnergyStopTime; }
    virtual void setAddEnergyStopTime(uint32_t second) { m_nAddEnergyStopTime = second; }
    virtual uint8_t getProductTimes() const { return m_nProductTimes; }

    /// Nothing is sown.
    bool canSeeding() const;
    /// Sown and the server clock is before the end second.
    bool isGrowning() const;
    /// Growing and a friend's charge runs: (now - stop time) is negative as a
    /// signed 32-bit difference.
    bool isBusy() const;
    /// A friend may charge it: growing, not busy, and now strictly after the stop time.
    bool canAddEnergy() const;
    /// Growth over (end second 0), sown and a harvest waits; reads no clock.
    bool isMature() const;
    /// Empty again: every field but the number becomes 0.
    void reset();

private:
    uint8_t m_nNumber = 0;
    uint16_t m_nSeedItemID = 0;
    uint32_t m_nEndSecond = 0;
    uint32_t m_nHarvest = 0;
    uint32_t m_nAddEnergy = 0;
    uint32_t m_nAddEnergyStopTime = 0;
    uint8_t m_nProductTimes = 0;
};
