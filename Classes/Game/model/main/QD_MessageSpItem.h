#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// A reward or parameter value of a broadcast: a general (type 1) or an item
// (type 2) with its template id, number, rank and level; push 10212 also
// keeps a chapter id (value) and a dungeon id (number) in one.
class QD_MessageSpItem : public engine::CCObject {
public:
    static QD_MessageSpItem* create()
    {
        auto* item = new QD_MessageSpItem();
        item->autorelease();
        return item;
    }

    QD_RECORD_PROPERTY(uint8_t, m_nRewardType, RewardType)
    QD_RECORD_PROPERTY(uint16_t, m_nRewardValue, RewardValue)
    QD_RECORD_PROPERTY(uint32_t, m_nRewardNum, RewardNum)
    QD_RECORD_PROPERTY(uint8_t, m_nRewardRank, RewardRank)
    QD_RECORD_PROPERTY(uint32_t, m_nRewardLevel, RewardLevel)
};
