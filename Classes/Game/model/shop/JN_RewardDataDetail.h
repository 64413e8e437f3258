#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One product of a composition, shown as a card: a template id with its kind
// (1 item, 2 general), rank and level.
class JN_RewardDataDetail : public engine::CCObject {
public:
    JN_RewardDataDetail() { m_nLevel = 1; }
    bool init() { return true; }

    QD_RECORD_PROPERTY(uint16_t, m_nTemplateID, TemplateID)
    QD_RECORD_PROPERTY(uint16_t, m_nType, Type)
    QD_RECORD_PROPERTY(uint16_t, m_nRank, Rank)
    QD_RECORD_PROPERTY(uint32_t, m_nLevel, Level)
};
