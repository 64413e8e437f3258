#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One chapter template of "xml/chapter/chapterlist.xml" (first list) or
// "xml/chapter/chapterlist2.xml" (second list), with the pass state the
// progress point gives it. Every number and flag is 0/false until the file or
// a reply sets it. The exploration chapter record derives from it.
class QD_ChapterData : public engine::CCObject {
public:
    std::string name;
    std::string description;
    std::string icon;

    QD_RECORD_PROPERTY(uint16_t, m_nID, ID)
    QD_RECORD_PROPERTY(int16_t, m_nNumber, Number)
    QD_RECORD_PROPERTY(int16_t, m_nDialog, Dialog)
    /// Forced to 12 for every chapter of the second list.
    QD_RECORD_PROPERTY(uint8_t, m_nType, Type)
    /// Role level required.
    QD_RECORD_PROPERTY(int16_t, m_nNeedLevel, NeedLevel)
    QD_RECORD_PROPERTY(int16_t, m_nNeedPass, NeedPass)
    /// No attribute: stays 0.
    QD_RECORD_PROPERTY(int16_t, m_nLevelLength, LevelLength)
    /// Perfect-clear rewards.
    QD_RECORD_PROPERTY(int32_t, m_nCoin, Coin)
    QD_RECORD_PROPERTY(int32_t, m_nGoldBonus, GoldBonus)
    QD_RECORD_PROPERTY(int16_t, m_nReputation, Reputation)
    QD_RECORD_PROPERTY(bool, m_bPerfectRewarded, PerfectRewarded)
    QD_RECORD_PROPERTY(bool, m_bIsPerfectPass, IsPerfectPass)
    QD_RECORD_PROPERTY(bool, m_bIsNicePass, IsNicePass)
    /// 0 not reached, 1 passed, 2 the current chapter.
    QD_RECORD_PROPERTY(uint8_t, m_nIsPassed, IsPassed)
    QD_RECORD_PROPERTY(int32_t, m_nPos, Pos)
};
