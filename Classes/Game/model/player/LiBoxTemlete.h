#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One lieutenant box template of "xml/item/LiBoxTemlete.xml". For a special
// box `Value` is a general type id; for attack and HP boxes a bonus in
// hundredths of a percent.
class LiBoxTemlete : public engine::CCObject {
public:
    const std::string& getName() const { return m_name; }
    const std::string& getIcon() const { return m_icon; }
    void setName(const std::string& text) { m_name = text; }
    void setIcon(const std::string& text) { m_icon = text; }

private:
    std::string m_name;
    std::string m_icon;

    QD_RECORD_PROPERTY(uint16_t, m_nID, ID)
    QD_RECORD_PROPERTY(uint8_t, m_nType, Type)
    QD_RECORD_PROPERTY(uint16_t, m_nStar, Star)
    QD_RECORD_PROPERTY(uint16_t, m_nValue, Value)
};
