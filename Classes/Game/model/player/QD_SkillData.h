/*
 * Holds the texts and id of one skill as a reference-counted record. QD_SkillManager fills it
 * through the setters while loading and then hands it out by id.
 */
#pragma once

#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One skill of "xml/skill/skill.xml".
class QD_SkillData : public engine::CCObject {
public:
    const std::string& getSkillName() const { return m_skillName; }
    const std::string& getSkillIcon() const { return m_skillIcon; }
    const std::string& getSkillDescription() const { return m_skillDescription; }
    void setSkillName(const std::string& text) { m_skillName = text; }
    void setSkillIcon(const std::string& text) { m_skillIcon = text; }
    void setSkillDescription(const std::string& text) { m_skillDescription = text; }

private:
    std::string m_skillName;
    std::string m_skillIcon;
    std::string m_skillDescription;

    // Supplies setSkillID and getSkillID; the manager reads the id back as its map key.
    QD_RECORD_PROPERTY(int, m_nSkillID, SkillID)
};
