#pragma once

#include <string>

#include "cocoa/CCObject.h"

// The role record of the logged-in player. For now it holds the role name.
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

private:
    QD_RoleData() = default;

    std::string m_name;
};
