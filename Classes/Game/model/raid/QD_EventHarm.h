#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One row of a raid's damage ranking: a player's name and the damage he has
// done to the boss.
class QD_EventHarm : public engine::CCObject {
public:
    /// An autoreleased row.
    static QD_EventHarm* create(const std::string& name, uint64_t harm);

    const std::string& getName() const { return m_sName; }
    void setName(const std::string& name) { m_sName = name; }

    QD_RECORD_PROPERTY(unsigned long long, m_nHarm, Harm)

private:
    std::string m_sName;
};
