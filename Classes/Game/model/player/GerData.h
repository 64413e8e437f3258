#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}

// One general the player owns, as the server sends it (module 104). Attack
// and HP come from the server, or from the template formula when the server
// sends an HP maximum of 0; fight power is only ever the server's.
class GerData : public engine::CCObject {
public:
    GerData();
    ~GerData() override;

    /// Detailed attributes (QD_DestinyAttribute) of the detail reply; owned.
    engine::CCArray* getAttributeList() const { return m_attributes; }
    /// Star of its template; 0 when the template is missing.
    uint8_t getTemplateStar() const;

private:
    engine::CCArray* m_attributes = nullptr;

    QD_RECORD_PROPERTY(uint64_t, m_nGerID, GerID)
    QD_RECORD_PROPERTY(uint16_t, m_nGerTypeID, GerTypeID)
    QD_RECORD_PROPERTY(uint16_t, m_nGerQuallity, GerQuallity)
    QD_RECORD_PROPERTY(uint16_t, m_nGerLevel, GerLevel)
    QD_RECORD_PROPERTY(uint32_t, m_nGerAttack, GerAttack)
    QD_RECORD_PROPERTY(uint32_t, m_nGerHpMax, GerHpMax)
    QD_RECORD_PROPERTY(uint64_t, m_nGerFightPower, GerFightPower)
    QD_RECORD_PROPERTY(uint64_t, m_nGerExp, GerExp)
    QD_RECORD_PROPERTY(bool, m_bReadyForSold, ReadyForSold)
    QD_RECORD_PROPERTY(bool, m_bIsHomelandGer, IsHomelandGer)
};
