#pragma once

#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}

// The report of a raid's last finished fight: the final damage ranking
// (QD_EventHarm rows), the lucky players' names (CCString), the boss's level,
// how long the boss lasted and its HP maximum. Owned by its raid record.
class QD_EventLastReport {
public:
    QD_EventLastReport();
    virtual ~QD_EventLastReport();
    QD_EventLastReport(const QD_EventLastReport&) = delete;
    QD_EventLastReport& operator=(const QD_EventLastReport&) = delete;

    engine::CCArray* getHuaInfoList() const { return m_pHuaInfoList; }
    engine::CCArray* getLuckyRoleList() const { return m_pLuckyRoleList; }

    QD_RECORD_PROPERTY(short, m_nBossLevel, BossLevel)
    QD_RECORD_PROPERTY(int, m_nInterValSec, InterValSec)
    QD_RECORD_PROPERTY(unsigned long long, m_nBossMaxHp, BossMaxHp)

private:
    engine::CCArray* m_pHuaInfoList;
    engine::CCArray* m_pLuckyRoleList;
};
