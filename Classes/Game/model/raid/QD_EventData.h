#pragma once

#include <libxml/tree.h>

#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}
class QD_EventLastReport;

// The state of one raid (the tower raid, event id 1, or the lab raid, event
// id 2): whether it runs, the boss's HP and level, the player's damage, rank,
// inspiration and revive time, the current damage ranking, and the report of
// the last finished raid, which is kept on the device between sessions (see
// saveRank). The boss-event manager applies the raid's replies and pushes to
// it; the raid windows read it.
class QD_EventData : public engine::CCObject {
public:
    QD_EventData();
    ~QD_EventData() override;

    const std::string& getEventName() const { return m_sEventName; }
    void setEventName(const std::string& name) { m_sEventName = name; }
    /// The current damage ranking (QD_EventHarm), best first.
    engine::CCArray* getHarmList() const { return m_pHarmList; }
    QD_EventLastReport* getEventLastReport() const { return m_pLastReport; }
    /// True while the server reports that the player takes part offline.
    bool isOfflinePlay() const { return m_bOfflinePlay; }
    void setOfflinePlay(bool on) { m_bOfflinePlay = on; }

    QD_RECORD_PROPERTY(unsigned char, m_nEventID, EventID)
    QD_RECORD_PROPERTY(bool, m_bIsOpen, IsOpen)
    QD_RECORD_PROPERTY(unsigned long long, m_nMaxHp, MaxHp)
    QD_RECORD_PROPERTY(unsigned short, m_nbossLevel, bossLevel)
    /// The player has used his one inspiration of this raid.
    QD_RECORD_PROPERTY(bool, m_bIsBuffed, IsBuffed)
    /// The inspiration bonus, in percent.
    QD_RECORD_PROPERTY(unsigned short, m_nBuffNum, BuffNum)
    /// 100 while offline play is on, else 0.
    QD_RECORD_PROPERTY(unsigned short, m_nBuffNumYuanJun, BuffNumYuanJun)
    QD_RECORD_PROPERTY(unsigned long long, m_nCurHp, CurHp)
    /// The player's damage in this raid.
    QD_RECORD_PROPERTY(unsigned long long, m_nCurHarm, CurHarm)
    QD_RECORD_PROPERTY(unsigned short, m_nCurRank, CurRank)
    /// Server time (s) from which the player may fight again; 0 while he may.
    QD_RECORD_PROPERTY(int, m_nRebornTime, RebornTime)
    /// The id of the last report kept on the device; 0 when none.
    QD_RECORD_PROPERTY(int, m_nCurSaveInfoID, CurSaveInfoID)
    /// Server time (s) at which the raid opens.
    QD_RECORD_PROPERTY(int, m_nBeginTime, BeginTime)

public:
    /// The cache file of this record for the current server: the plain name
    /// "<writable>/<server id>servereventrank<event id>.xml" (the file kept is
    /// its ".xb" twin).
    std::string cachePath() const;

    /// Reads the cached last report. A cache that is missing, cannot be read
    /// or parsed, or was written on another server leaves the report empty
    /// and the saved info id 0.
    void loadRank();
    /// Replaces the last report with one "report" element of the cache.
    void loadLastReport(xmlNode* report);
    /// Writes the last report to the cache. The scrambled twin is written
    /// under a temporary name and renamed into place; a write that fails
    /// leaves the earlier cache as it was. Whether the cache was written.
    bool saveRank();

private:
    std::string m_sEventName;
    engine::CCArray* m_pHarmList;
    QD_EventLastReport* m_pLastReport;
    bool m_bOfflinePlay = false;
};
