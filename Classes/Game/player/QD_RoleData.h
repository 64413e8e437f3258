#pragma once

#include <string>

#include "cocoa/CCObject.h"

// The role record of the logged-in player. For now it holds what the windows
// and the feature registry read: the name, the level, the VIP level and the sex.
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
    /// The VIP level (0 before it is known).
    int getVipLevel() const { return m_nVipLevel; }
    void setVipLevel(int level) { m_nVipLevel = level; }
    /// The role's sex: 1 male, anything else female (0 before it is known).
    int getSex() const { return m_nSex; }
    void setSex(int sex) { m_nSex = sex; }

private:
    QD_RoleData() = default;

    std::string m_name;
    int m_nLevel = 0;
    int m_nVipLevel = 0;
    int m_nSex = 0;
};
