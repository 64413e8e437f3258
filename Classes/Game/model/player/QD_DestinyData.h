#pragma once

#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}

// One destiny of "xml/destiny.xml": a bond that grants its attribute bonuses
// while its partners stand in the line-up (type 1, general type ids) or are
// worn by the general (any other type, item template ids). A need without a
// template (such as 0) counts as fulfilled.
class QD_DestinyData : public engine::CCObject {
public:
    QD_DestinyData();
    ~QD_DestinyData() override;

    const std::string& getDestinyName() const { return m_name; }
    void setDestinyName(const std::string& name) { m_name = name; }
    /// The bonuses (QD_DestinyAttribute), owned by the destiny, in file order.
    engine::CCArray* getDestinyAttributeArray() const { return m_attributes; }

private:
    std::string m_name;
    engine::CCArray* m_attributes = nullptr;

    QD_RECORD_PROPERTY(int, m_nDestinyID, DestinyID)
    QD_RECORD_PROPERTY(int, m_nDestinyType, DestinyType)
    QD_RECORD_PROPERTY(int, m_nDestinyNeed1, DestinyNeed1)
    QD_RECORD_PROPERTY(int, m_nDestinyNeed2, DestinyNeed2)
    QD_RECORD_PROPERTY(int, m_nDestinyNeed3, DestinyNeed3)
    QD_RECORD_PROPERTY(int, m_nDestinyNeed4, DestinyNeed4)
};
