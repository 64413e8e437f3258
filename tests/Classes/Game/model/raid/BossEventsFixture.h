#pragma once

// What the boss-event tests share: the role-record fixture (sample tables,
// a fresh writable folder, a running scene for pop-ups, the fake game server)
// with server 7 selected, and the boss-event store released before the leak
// check.

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/raid/QD_EventData.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventHarm.h"
#include "model/raid/QD_EventLastReport.h"
#include "model/raid/QD_EventManager.h"
#include "model/raid/QD_EventRole.h"
#include "model/login/QD_ServerList.h"

namespace bosstest {

using playertest::Bytes;
using playertest::deliver;
using roletest::text;

class BossEventsTest : public roletest::RoleTest {
protected:
    static constexpr uint16_t kServer = 7;

    void SetUp() override
    {
        RoleTest::SetUp();
        m_savedServer = QD_ServerList::m_nSelectServerid;
        QD_ServerList::m_nSelectServerid = kServer;
    }
    void TearDown() override
    {
        QD_EventManager::destroyInstance();
        QD_ServerList::m_nSelectServerid = m_savedServer;
        RoleTest::TearDown();
    }

    QD_EventManager* manager() { return QD_EventManager::getInstence(); }
    QD_EventData* tower() { return manager()->towerRaid(); }
    QD_EventData* lab() { return manager()->labRaid(); }
    QD_EventData2* dungeon() { return manager()->endlessDungeon(); }
    /// Drops the store so the next manager() builds a new one (rereading the caches).
    void rebuild() { QD_EventManager::destroyInstance(); }

    /// The cache twin of a raid on the selected server.
    std::string cacheTwin(int eventId) const
    {
        return writable.path() + std::to_string(QD_ServerList::m_nSelectServerid) + "servereventrank" +
               std::to_string(eventId) + ".xb";
    }

    /// {string name; u64 harm} rows after a u16 count.
    static Bytes& harmRows(Bytes& body, const std::vector<std::pair<std::string, uint64_t>>& rows)
    {
        body.u16(rows.size());
        for (const auto& row : rows) text(body, row.first).u64(row.second);
        return body;
    }
    /// An 11213 body: level 42, 610 s, HP max `maxHp`, the rows, the lucky names.
    static Bytes lastReport(const std::vector<std::pair<std::string, uint64_t>>& rows,
                            const std::vector<std::string>& lucky, uint64_t maxHp = 5000000000ull)
    {
        Bytes body;
        body.u16(42).u32(610).u64(maxHp);
        harmRows(body, rows);
        body.u16(lucky.size());
        for (const std::string& name : lucky) text(body, name);
        return body;
    }
    /// Names and harms of a QD_EventHarm list.
    static std::vector<std::pair<std::string, uint64_t>> rowsOf(engine::CCArray* list)
    {
        std::vector<std::pair<std::string, uint64_t>> out;
        for (unsigned int i = 0; i < list->count(); ++i) {
            auto* row = static_cast<QD_EventHarm*>(list->objectAtIndex(i));
            out.emplace_back(row->getName(), row->getHarm());
        }
        return out;
    }
    static std::vector<std::string> namesOf(engine::CCArray* list)
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < list->count(); ++i)
            out.push_back(static_cast<engine::CCString*>(list->objectAtIndex(i))->getCString());
        return out;
    }

private:
    uint16_t m_savedServer = 0;
};

}  // namespace bosstest
