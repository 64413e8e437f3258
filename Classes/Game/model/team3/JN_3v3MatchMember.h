#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ServerData.h"

// One member of a 3v3 team as the teams page and the battle scene show it:
// u32 role id, u64 fight power, u8 sex (nonzero male), u8 title, u32 head
// picture, u16 level, string name. A field the body cannot supply keeps its
// previous value.
class JN_3v3MatchMember : public JN_ServerData {
public:
    /// The width of the first field: a member is read only when it is there.
    static constexpr uint32_t kFirstFieldBytes = 4;

    bool read(SerBuffer* buf) override;

    /// Whether the member was beaten in the match the list comes from; a
    /// member of a team on the teams page never is.
    virtual bool getIsDead() const { return false; }
    virtual uint32_t getRoleID() const { return m_nRoleID; }
    virtual void setRoleID(uint32_t id) { m_nRoleID = id; }
    virtual uint64_t getFightPower() const { return m_nFightPower; }
    virtual void setFightPower(uint64_t power) { m_nFightPower = power; }
    virtual bool getIsMale() const { return m_bIsMale; }
    virtual void setIsMale(bool male) { m_bIsMale = male; }
    virtual uint8_t getTitle() const { return m_nTitle; }
    virtual void setTitle(uint8_t title) { m_nTitle = title; }
    virtual uint32_t getHead() const { return m_nHead; }
    virtual void setHead(uint32_t head) { m_nHead = head; }
    virtual uint16_t getLevel() const { return m_nLevel; }
    virtual void setLevel(uint16_t level) { m_nLevel = level; }
    virtual const std::string& getRoleName() const { return m_sRoleName; }
    virtual void setRoleName(const std::string& name) { m_sRoleName = name; }

protected:
    /// The seven member fields in wire order; false when the role id is missing.
    bool readMember(SerBuffer* buf);

private:
    uint32_t m_nRoleID = 0;
    uint64_t m_nFightPower = 0;
    bool m_bIsMale = false;
    uint8_t m_nTitle = 0;
    uint32_t m_nHead = 0;
    uint16_t m_nLevel = 0;
    std::string m_sRoleName;
};
