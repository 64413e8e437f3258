#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

/// What a summon card holds: nothing yet, a general or an item. Reward kinds
/// 3 to 5 of the treasure draw are converted to item cards.
enum kmCardType : int {
    kmCardType_None = 0,
    kmCardType_Ger = 1,
    kmCardType_Item = 2,
};

// One card of a summon draw: what it is (type), its template id, how many,
// its place in the draw and whether it was taken.
class sCallGeneralCard : public engine::CCObject {
public:
    kmCardType getType() const { return m_type; }
    void setType(kmCardType type) { m_type = type; }
    uint32_t getID() const { return m_nID; }
    void setID(uint32_t id) { m_nID = id; }
    uint32_t getNum() const { return m_nNum; }
    void setNum(uint32_t num) { m_nNum = num; }
    uint8_t getPos() const { return m_nPos; }
    void setPos(uint8_t pos) { m_nPos = pos; }
    bool getIsTaked() const { return m_bIsTaked; }
    void setIsTaked(bool taken) { m_bIsTaked = taken; }

private:
    kmCardType m_type = kmCardType_None;
    uint32_t m_nID = 0;
    uint32_t m_nNum = 0;
    uint8_t m_nPos = 0;
    bool m_bIsTaked = false;
};
