#pragma once

#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One attribute bonus: of a destiny, of a general template's talents, or of an
// owned general's detailed attributes. For the percentage types the shown
// text is value / 100 with a percent sign (the windows do that).
class QD_DestinyAttribute : public engine::CCObject {
public:
    static QD_DestinyAttribute* create(int type, float value);

    /// Display name of the attribute type; empty until looked up.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    std::string m_name;

    QD_RECORD_PROPERTY(int, m_nType, Type)
    QD_RECORD_PROPERTY(float, m_fValue, Value)
};
