#pragma once

#include <string>

#include "cocoa/CCObject.h"

// The role record of the logged-in player. For now it holds what the windows,
// the feature registry and the fight readers read: the id, the name, the
// level, the experience, the VIP level and the first-loss mark.
class QD_RoleData : public engine::CCObject {
public:
    /// The record, made on first call.
    static QD_RoleData* getInstance();
    /// Drops the record; the next getInstance() makes an empty one.
    static void destroyInstance();

    /// The role name (UTF-8); "" before it is known. Owned by the record.
    const char* getName() const { return m_name.c_str(); }
    /// Null is stored as "".
    void setName(const char* name) { m_name = name ? name : ""; }

    /// The role's level (0 before it is known).
    int getLevel() const { return m_nLevel; }
    void setLevel(int level) { m_nLevel = level; }
    /// The role id (0 before it is known).
    int getUID() const { return m_nUID; }
    void setUID(int uid) { m_nUID = uid; }
    /// The role's experience total.
    unsigned long long getEXP() const { return m_nEXP; }
    void setEXP(unsigned long long exp) { m_nEXP = exp; }
    /// True once the player has lost a campaign fight.
    bool getPveHasFailed() const { return m_bPveHasFailed; }
    void setPveHasFailed(bool failed) { m_bPveHasFailed = failed; }
    /// The VIP level (0 before it is known).
    int getVipLevel() const { return m_nVipLevel; }
    void setVipLevel(int level) { m_nVipLevel = level; }

private:
    QD_RoleData() = default;

    std::string m_name;
    int m_nLevel = 0;
    int m_nVipLevel = 0;
    int m_nUID = 0;
    unsigned long long m_nEXP = 0;
    bool m_bPveHasFailed = false;
};
