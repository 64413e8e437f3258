#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One friend, enemy or player offered to add, as the friend replies carry
// them: who they are, when they were last online, their Home Land general,
// the energy gifts both ways, and their gold and badge windows.
class QD_DataFriend : public engine::CCObject {
public:
    /// An empty record with one reference the caller owns.
    static QD_DataFriend* createUnowned() { return new QD_DataFriend(); }

    QD_RECORD_PROPERTY(uint32_t, m_nRoleID, RoleID)
    QD_RECORD_PROPERTY(bool, m_bIsMale, IsMale)
    QD_RECORD_PROPERTY(uint8_t, m_nLevel, Level)
    QD_RECORD_PROPERTY(uint8_t, m_nTitle, Title)
    QD_RECORD_PROPERTY(uint64_t, m_nFightPower, FightPower)
    /// 0 while online.
    QD_RECORD_PROPERTY(uint32_t, m_nLogoutTime, LogoutTime)
    QD_RECORD_PROPERTY(uint32_t, m_nHead, Head)
    /// Server time the friend's Home Land cool-down ends.
    QD_RECORD_PROPERTY(uint32_t, m_nMatingCoolSecond, MatingCoolSecond)
    QD_RECORD_PROPERTY(uint16_t, m_nMonsterTID, MonsterTID)
    QD_RECORD_PROPERTY(uint16_t, m_nRank, Rank)
    /// 1 may invite, 0 invited, 2 already a friend.
    QD_RECORD_PROPERTY(uint8_t, m_nCanAdd, CanAdd)
    /// The friend's gift is waiting.
    QD_RECORD_PROPERTY(bool, m_bCanGiveEnergy, CanGiveEnergy)
    /// 1 may send, 0 or 2 already sent.
    QD_RECORD_PROPERTY(uint8_t, m_nCanSendEnergy, CanSendEnergy)
    /// Time of the friend's gift.
    QD_RECORD_PROPERTY(uint32_t, m_nSendTime, SendTime)
    QD_RECORD_PROPERTY(uint32_t, m_nBeginGold, BeginGold)
    QD_RECORD_PROPERTY(uint32_t, m_nEndGold, EndGold)
    QD_RECORD_PROPERTY(uint32_t, m_nBeginBadge, BeginBadge)
    QD_RECORD_PROPERTY(uint32_t, m_nEndBadge, EndBadge)

public:
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getLocation() const { return m_location; }
    void setLocation(const std::string& location) { m_location = location; }

    /// Whether begin < `now` < end of the gold window (false when begin is not below end).
    bool isGoldOpenAt(uint32_t now) const { return m_nBeginGold < m_nEndGold && m_nBeginGold < now && now < m_nEndGold; }
    bool isBadgeOpenAt(uint32_t now) const
    {
        return m_nBeginBadge < m_nEndBadge && m_nBeginBadge < now && now < m_nEndBadge;
    }
    /// The same on the server clock.
    bool getCanGold() const;
    bool getCanBadge() const;

private:
    QD_DataFriend() = default;

    std::string m_name;
    std::string m_location;
};
