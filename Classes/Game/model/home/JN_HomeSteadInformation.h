#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ServerData.h"

// The owner of a stead and its guardian pet: the owner's name, the charges
// and gene fusions still allowed to the owner, and the pet with its fusion
// cool-down and the bonus fusions with it have won.
class JN_HomeSteadInformation : public JN_ServerData {
public:
    /// string name, u8 energy times, u8 mating times, u32 mating cool second,
    /// u8 mating add, u16 monster type id, u64 monster uid, u16 quality,
    /// u16 level, u32 last refresh of the fusions. A missing field keeps its value.
    bool read(SerBuffer* buf) override;

    virtual const std::string& getRoleName() const { return m_sRoleName; }
    virtual uint8_t getEnergyTimes() const { return m_nEnergyTimes; }
    virtual void setEnergyTimes(uint8_t times) { m_nEnergyTimes = times; }
    virtual uint8_t getMatingTimes() const { return m_nMatingTimes; }
    virtual void setMatingTimes(uint8_t times) { m_nMatingTimes = times; }
    virtual uint32_t getMatingCoolSecond() const { return m_nMatingCoolSecond; }
    virtual void setMatingCoolSecond(uint32_t second) { m_nMatingCoolSecond = second; }
    virtual uint8_t getMatingAdd() const { return m_nMatingAdd; }
    virtual void setMatingAdd(uint8_t add) { m_nMatingAdd = add; }
    virtual uint16_t getMonsterTypeId() const { return m_nMonsterTypeId; }
    virtual uint64_t getMonsterUID() const { return m_nMonsterUID; }
    virtual void setMonsterUID(uint64_t uid) { m_nMonsterUID = uid; }
    virtual uint16_t getMonsterQuality() const { return m_nMonsterQuality; }
    virtual uint16_t getMosterLevel() const { return m_nMosterLevel; }
    virtual uint32_t getLastTimeRefreshMating() const { return m_nLastTimeRefreshMating; }

    /// The pet can be used for gene fusion: the server clock is past the cool second.
    bool getCanMating() const;

private:
    std::string m_sRoleName;
    uint8_t m_nEnergyTimes = 0;
    uint8_t m_nMatingTimes = 0;
    uint32_t m_nMatingCoolSecond = 0;
    uint8_t m_nMatingAdd = 0;
    uint16_t m_nMonsterTypeId = 0;
    uint64_t m_nMonsterUID = 0;
    uint16_t m_nMonsterQuality = 0;
    uint16_t m_nMosterLevel = 0;
    uint32_t m_nLastTimeRefreshMating = 0;
};
