#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ServerData.h"

// The first nine fields every World King ladder row carries: who the player
// is and where he stands. The ladder fighter, the kill-count row and the
// streak row each read them first and add their own fields after.
class JN_WorldKingFighterHead : public JN_ServerData {
public:
    /// The width of the first field (the role id): a row is read only when it is there.
    static constexpr uint32_t kFirstFieldBytes = 4;

    virtual uint32_t getRoleID() const { return m_nRoleID; }
    virtual uint64_t getFightPower() const { return m_nFightPower; }
    /// The sex byte is 1.
    virtual bool getIsMale() const { return m_nSex == 1; }
    virtual int8_t getTitle() const { return m_nTitle; }
    virtual uint32_t getHead() const { return m_nHead; }
    virtual int16_t getLevel() const { return m_nLevel; }
    virtual std::string getRoleName() const { return m_sRoleName; }
    virtual int getRank() const { return m_nRank; }
    virtual int16_t getServerID() const { return m_nServerID; }

protected:
    /// u32 role id, u64 fight power, u8 sex, u8 title, u32 head, u16 level,
    /// string name, u32 rank, u16 server id. Signed fields keep their bits; a
    /// missing field keeps its value.
    void readHead(SerBuffer* buf);

private:
    uint32_t m_nRoleID = 0;
    uint64_t m_nFightPower = 0;
    uint8_t m_nSex = 0;
    int8_t m_nTitle = 0;
    uint32_t m_nHead = 0;
    int16_t m_nLevel = 0;
    std::string m_sRoleName;
    int32_t m_nRank = 0;
    int16_t m_nServerID = 0;
};
