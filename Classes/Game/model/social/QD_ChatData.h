#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One chat message as the server relays it: who sent it, what they wrote,
// their title, when, their role id and the location they show.
class QD_ChatData : public engine::CCObject {
public:
    /// An empty message with one reference the caller owns.
    static QD_ChatData* createUnowned() { return new QD_ChatData(); }

    /// The sender's role name and the text, as the server sent them.
    std::string m_name;
    std::string m_text;

    QD_RECORD_PROPERTY(uint8_t, m_nFamilyTitle, FamilyTitle)
    QD_RECORD_PROPERTY(uint8_t, m_nTitle, Title)
    /// Send time, server seconds.
    QD_RECORD_PROPERTY(uint64_t, m_nTime, Time)
    QD_RECORD_PROPERTY(uint32_t, m_nRoleID, RoleID)

public:
    virtual const std::string& getLocation() const { return m_location; }
    virtual void setLocation(const std::string& location) { m_location = location; }

private:
    QD_ChatData() = default;

    std::string m_location;
};
