/*
 * Holds the player's campaign progress and sends the campaign's requests. onLoadingScene() asks
 * for the progress, and the reply goes through onMsgDeliver() to sc_battle_progress(), which
 * refills the records, adds to the perfect set and then moves the current page to the chapter in
 * progress. The entrance and the page window are both created on this object, and so can read that
 * state from it.
 */
#include "features/campaign/JN_AbsolvedInterface.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "features/campaign/JN_AbsolvedConfigure.h"
#include "model/campaign/JN_ChapterPage.h"
#include "model/campaign/JN_ChapterProgress.h"
#include "cocoa/CCArray.h"
#include "features/campaign/JN_AbsolvedEntranceWnd.h"
#include "features/campaign/JN_LayerAbsolvedPage.h"
#include "ui/frame/detail/FeatureWindow.h"
#include "model/player/detail/Request.h"

namespace {

constexpr uint16_t kProgressRequest = 10201;
constexpr uint16_t kProgressReply = 10202;
constexpr uint16_t kBattleInfoRequest = 10203;
constexpr uint16_t kCampaignBattleInfoReply = 10204;
constexpr uint16_t kChallengeRequest = 10206;
constexpr uint16_t kCampaignChallengeReply = 10207;

/// Wire size of one progress record: u8 type, u16 dungeon, u16 chapter, u16 count.
constexpr uint32_t kProgressBytes = 7;

}  // namespace

JN_AbsolvedInterface::JN_AbsolvedInterface()
{
    m_pProgress = new engine::CCArray();
    m_pProgress->init();
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&JN_AbsolvedInterface::onServerMsgRecv);
    socket->registerResponseObject(kProgressReply, handler, this);
    socket->registerResponseObject(kCampaignBattleInfoReply, handler, this);
}

JN_AbsolvedInterface::~JN_AbsolvedInterface()
{
    m_pProgress->release();
    // The handlers were registered with this object as target, so they are removed before it goes,
    // provided that the socket client still exists.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kProgressReply, this);
        SocketClient::getInstance()->unregisterResponseObject(kCampaignBattleInfoReply, this);
    }
    m_perfect.clear();
    JN_AbsolvedConfigure::destroyInstance();
}

QD_LayerWindow* JN_AbsolvedInterface::createEntryDialog() { return JN_AbsolvedEntranceWnd::create(this); }

QD_LayerWindow* JN_AbsolvedInterface::createFunctionDialog() { return campaignwnd::make<JN_LayerAbsolvedPage>(this); }

void JN_AbsolvedInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (messageId == kProgressReply) sc_battle_progress(buffer);
}

void JN_AbsolvedInterface::onLoadingScene() { cs_battle_progress(); }

void JN_AbsolvedInterface::cs_battle_progress() { playermsg::send(kProgressRequest, kProgressReply); }

void JN_AbsolvedInterface::cs_battle_info(uint8_t type, uint16_t chapterId)
{
    playermsg::send(kBattleInfoRequest, kCampaignBattleInfoReply, [&](SerBuffer& body) {
        // The order of the writes is the wire layout: a type of 2 and a chapter of 300 make a body
        // of 1 + 2 = 3 bytes.
        body.WriteUINT8(type);
        body.WriteUINT16(chapterId);
    });
}

void JN_AbsolvedInterface::cs_battle_challenge(uint8_t type, uint16_t dungeonId)
{
    playermsg::send(kChallengeRequest, kCampaignChallengeReply, [&](SerBuffer& body) {
        // Same layout as the battle info request, but the second field is a dungeon id and not a
        // chapter id.
        body.WriteUINT8(type);
        body.WriteUINT16(dungeonId);
    });
}

void JN_AbsolvedInterface::sc_battle_progress(SerBuffer* buf)
{
    if (!buf) return;
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    // The old records go before the new ones are read, so a record pointer kept from before a
    // reply is valid afterwards only if it was retained.
    m_pProgress->removeAllObjects();
    // A count beyond the body keeps the records that are there whole.
    for (uint16_t i = 0; i < count && buf->remaining() >= kProgressBytes; ++i) {
        // With a count of 5 but only 20 bytes left, two records of 7 bytes are read, and the 6
        // bytes that remain end the loop.
        auto* progress = new JN_ChapterProgress();
        if (progress->read(buf)) m_pProgress->addObject(progress);
        // The array holds its own reference to a record it accepted, so the one from new is
        // dropped in both cases. A record that could not be read is destroyed here.
        progress->release();
    }
    uint16_t perfectCount = 0;
    buf->ReadUINT16(&perfectCount);
    for (uint16_t i = 0; i < perfectCount; ++i) {
        uint16_t chapterId = 0;
        // Stops at the first id that cannot be read, so a count larger than the body does not add
        // zeros to the set.
        if (!buf->ReadUINT16(&chapterId)) break;
        addPerfectDungeonID(chapterId);
    }
    // Must follow the refill, because it looks up the current chapter in the new records.
    resetCurrentPageId();
}

void JN_AbsolvedInterface::resetCurrentPageId()
{
    JN_ChapterProgress* progress = getChapterProgressByType(m_nCurrentType);
    if (!progress) return;
    JN_ChapterPage* page = nullptr;
    // The page is found through the progress record's chapter id. This may also be the call that
    // first creates the configuration and so reads the page file.
    if (JN_AbsolvedConfigure::getInstance()->queryPageByTypeAndChapterId(m_nCurrentType, progress->getChapterId(),
                                                                          &page))
        m_nCurrentPage = page->getPageId();
}

JN_ChapterProgress* JN_AbsolvedInterface::getChapterProgressByType(int type) const
{
    for (unsigned int i = 0; i < m_pProgress->count(); ++i) {
        auto* progress = static_cast<JN_ChapterProgress*>(m_pProgress->objectAtIndex(i));
        if (progress->getType() == type) return progress;
    }
    return nullptr;
}

// The map serves as a set: the key is the id and the value merely repeats it, so adding an id
// twice leaves one entry.
void JN_AbsolvedInterface::addPerfectDungeonID(uint16_t chapterId) { m_perfect[chapterId] = chapterId; }

// count() only looks the id up, whereas operator[] would insert a missing one and is not available
// in a const method.
bool JN_AbsolvedInterface::isDungeonPerfect(uint16_t chapterId) const { return m_perfect.count(chapterId) != 0; }
