#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

namespace engine {
class CCArray;
}
class JN_HomeSteadInformation;
class JN_HomeSteadMachine;

// A whole stead: its owner's information and its unlocked machines in wire
// order. Reading again keeps the same information object and replaces every
// machine. This is the player's own stead; JN_HomeSteadFriendData is a friend's.
class JN_HomeSteadData : public JN_ServerData {
public:
    JN_HomeSteadData();
    ~JN_HomeSteadData() override;
    JN_HomeSteadData(const JN_HomeSteadData&) = delete;
    JN_HomeSteadData& operator=(const JN_HomeSteadData&) = delete;

    /// The information, then a u16 count and that many machines. Machines stop
    /// at the first one whose number is missing, so a count larger than the
    /// body builds nothing from missing bytes. A count of 0 logs "debug here".
    bool read(SerBuffer* buf) override;
    /// True: the player's own stead.
    virtual bool isOwenData() const { return true; }
    /// The owner's role id: here the player's own.
    virtual uint32_t getRoleID() const;

    /// The highest machine number held; 0 without machines.
    uint8_t getMaxMunberUnlocked() const;
    /// The first machine of that number, or null.
    JN_HomeSteadMachine* queryHomeSteadMachineByNumber(uint8_t number) const;
    /// A guardian pet is set: its uid, else its type id, is non-zero.
    bool hasMonster() const;

    /// Owned; read again in place.
    JN_HomeSteadInformation* m_pInformation = nullptr;
    /// Owned; JN_HomeSteadMachine entries.
    engine::CCArray* m_pMachines = nullptr;
};
