#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}

// The static template of one general kind, a row of "xml/general.xml". A
// general has three forms (names, faces, cards); an owned general's form
// follows its rank band (rank / 10 + 1).
class GerTemplete : public engine::CCObject {
public:
    static constexpr int kSkillSlots = 7;
    static constexpr int kDestinySlots = 5;

    GerTemplete();
    ~GerTemplete() override;

    /// First-form name.
    const char* getGerName() const { return m_names[0].c_str(); }
    /// Form 0 gives null, 1 the first, 2 the second, 3 and above the third.
    const char* getGerName(unsigned short form) const;
    const char* getGerFace() const { return m_faces[0].c_str(); }
    /// Forms 0 and 1 the first, 2 the second, 3 and above the third.
    const char* getGerFace(unsigned short form) const;
    const char* getGerCard() const { return m_cards[0].c_str(); }
    /// As getGerName(form).
    const char* getGerCard(unsigned short form) const;
    const char* getGerDescription() const { return m_description.c_str(); }
    /// Skill id of slot 0 to 6 (0 = none; 0 for a slot outside that range).
    int getSkillIDByIndex(int index) const;
    /// Destiny id of slot 0 to 4 (0 = none; 0 outside that range).
    int getDestinyByIndex(int index) const;
    /// The talents (QD_DestinyAttribute), owned by the template.
    engine::CCArray* getTalentList() const { return m_talents; }

    // Filled by the table reader.
    void setGerName(int form, const std::string& text) { m_names[form] = text; }
    void setGerFace(int form, const std::string& text) { m_faces[form] = text; }
    void setGerCard(int form, const std::string& text) { m_cards[form] = text; }
    void setGerDescription(const std::string& text) { m_description = text; }
    void setSkillID(int index, int id);
    void setDestiny(int index, int id);

private:
    int m_skills[kSkillSlots] = {};
    int m_destinies[kDestinySlots] = {};
    std::string m_names[3];
    std::string m_faces[3];
    std::string m_cards[3];
    std::string m_description;
    engine::CCArray* m_talents = nullptr;

    QD_RECORD_PROPERTY(uint16_t, m_nGerTypeID, GerTypeID)
    QD_RECORD_PROPERTY(uint8_t, m_nGerStar, GerStar)
    QD_RECORD_PROPERTY(uint8_t, m_nGerKingdom, GerKingdom)
    QD_RECORD_PROPERTY(int32_t, m_nGerCost, GerCost)
    QD_RECORD_PROPERTY(uint32_t, m_nGerAttack, GerAttack)
    QD_RECORD_PROPERTY(uint32_t, m_nGerHpMax, GerHpMax)
    QD_RECORD_PROPERTY(uint16_t, m_nRankGodID, RankGodID)
    QD_RECORD_PROPERTY(uint16_t, m_nRankSaintID, RankSaintID)
};
