/*
 * Keeps one chapter's dungeon records and rates the chapter from them. The full read takes type
 * and chapter id and leaves the rest to updateInfo, which also works alone on a body that starts
 * at the perfect byte. The star rating is worked out on each call from the stored list, perfect
 * byte and total.
 */
#include "model/campaign/JN_BattleInfo.h"

#include "Common/SerBuffer.h"
#include "model/campaign/JN_DungeonInfo.h"
#include "cocoa/CCArray.h"

namespace {

/// Wire size of one dungeon record: u16 id, u16 rest times, u8 best score.
constexpr uint32_t kDungeonInfoBytes = 5;

}  // namespace

JN_BattleInfo::JN_BattleInfo()
{
    m_pDungeons = new engine::CCArray();
    m_pDungeons->init();
}

JN_BattleInfo::~JN_BattleInfo() { m_pDungeons->release(); }

bool JN_BattleInfo::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT8(&m_nType);
    buf->ReadUINT16(&m_nChapterId);
    return updateInfo(buf);
}

bool JN_BattleInfo::updateInfo(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT8(&m_nPerfect);
    m_pDungeons->removeAllObjects();
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    // A count beyond the body keeps the records that are there whole.
    for (uint16_t i = 0; i < count && buf->remaining() >= kDungeonInfoBytes; ++i) {
        auto* info = new JN_DungeonInfo();
        if (info->read(buf)) m_pDungeons->addObject(info);
        // The list holds its own reference, so this release leaves it the only owner, or destroys
        // a record that was not read whole.
        info->release();
    }
    buf->ReadUINT16(&m_nTotalDungeon);
    return true;
}

void JN_BattleInfo::addDungeonInfo(JN_DungeonInfo* info)
{
    if (info) m_pDungeons->addObject(info);
}

JN_DungeonInfo* JN_BattleInfo::queryDungeonInfoByDungeonId(uint16_t dungeonId) const
{
    for (unsigned int i = 0; i < m_pDungeons->count(); ++i) {
        auto* info = static_cast<JN_DungeonInfo*>(m_pDungeons->objectAtIndex(i));
        if (info->getDungeonID() == dungeonId) return info;
    }
    return nullptr;
}

int JN_BattleInfo::getBattleStar() const
{
    if (m_nPerfect != 0) return 3;
    if (m_pDungeons->count() == 0) return 1;
    unsigned int scored = 0;
    unsigned int full = 0;
    for (unsigned int i = 0; i < m_pDungeons->count(); ++i) {
        const uint8_t best = static_cast<JN_DungeonInfo*>(m_pDungeons->objectAtIndex(i))->getBestScore();
        if (best == 0) continue;
        ++scored;
        if (best == 3) ++full;
    }
    // With a total of 4, bests of 3, 3, 3, 3 give 3 stars; 3, 3, 2, 1 give 2 stars; 3, 3, 2, 0
    // give 1. The full test comes first because a full record also counts as scored.
    if (full == m_nTotalDungeon) return 3;
    if (scored == m_nTotalDungeon) return 2;
    return 1;
}
