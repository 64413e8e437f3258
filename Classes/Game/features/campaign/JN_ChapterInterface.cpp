/*
 * Turns a tap on a chapter into its window, fetching the battle info the first time.
 * onEntryClicked checks the progress, then either goes straight to enterChapter or registers for
 * the reply and sends the request; onMsgDeliver hands that reply to sc_battle_info, which stores
 * it and enters. Later taps find m_pBattleInfo set and skip the request. Progress, chapter and
 * page are looked up afresh on each call and not kept.
 */
#include "features/campaign/JN_ChapterInterface.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "features/campaign/JN_AbsolvedConfigure.h"
#include "features/campaign/JN_AbsolvedInterface.h"
#include "model/campaign/JN_BattleInfo.h"
#include "model/campaign/JN_ChapterProgress.h"
#include "features/campaign/JN_LayerChapterWnd.h"
#include "features/campaign/JN_NodeChapterEntry.h"
#include "ui/frame/detail/FeatureWindow.h"
#include "ui/frame/JN_GlobelModalDlgMsgQueue.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "ui/nav/JN_FunctionManager.h"
#include "textures/CCTextureCache.h"

namespace {

constexpr uint16_t kChapterBattleInfoReply = 10204;
/// Seconds the waiting indicator of a battle-info request stays at most.
constexpr float kBattleInfoWait = 15.0f;

JN_AbsolvedInterface* chapterCampaign()
{
    // A missing manager gives null here, which getChapterProgress passes on; onEntryClicked then
    // does nothing and complated() answers 0.
    if (!JN_FunctionManager::hasInstance()) return nullptr;
    return JN_FunctionManager::getInstance()->queryFunctionByType<JN_AbsolvedInterface>(JN_AbsolvedInterface::kType);
}

}  // namespace

JN_ChapterInterface* JN_ChapterInterface::create(int type, int pageId, int chapterId)
{
    auto* chapter = new JN_ChapterInterface(type, pageId, chapterId);
    chapter->autorelease();
    return chapter;
}

JN_ChapterInterface::JN_ChapterInterface(int type, int pageId, int chapterId)
    : m_nType(type), m_nChapterId(chapterId), m_nPageId(pageId)
{
}

JN_ChapterInterface::~JN_ChapterInterface()
{
    // A request may still be open when the chapter goes, and a late reply must not be delivered to
    // a destroyed object.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kChapterBattleInfoReply, this);
    if (m_pBattleInfo) m_pBattleInfo->release();
}

QD_LayerWindow* JN_ChapterInterface::createEntryDialog() { return campaignwnd::make<JN_NodeChapterEntry>(this); }

QD_LayerWindow* JN_ChapterInterface::createFunctionDialog() { return campaignwnd::make<JN_LayerChapterWnd>(this); }

void JN_ChapterInterface::onEntryClicked(engine::CCObject*)
{
    JN_ChapterProgress* progress = getChapterProgress();
    // Equal progress is enough to enter: at progress 5, chapters up to 5 open and chapter 6 does
    // nothing. complated() asks for strictly more, so chapter 5 is open but not yet complete.
    if (!progress || progress->getChapterId() < m_nChapterId) return;
    if (m_pBattleInfo) {
        enterChapter();
        return;
    }
    QD_Message::sharedQD_Message()->showMessage("", kBattleInfoWait);
    // Listening starts before the request goes out, so the reply finds its receiver.
    SocketClient::getInstance()->registerResponseObject(
            kChapterBattleInfoReply, static_cast<engine::NodeDataSelector>(&JN_ChapterInterface::onServerMsgRecv),
            this);
    JN_AbsolvedInterface::cs_battle_info(static_cast<uint8_t>(m_nType), static_cast<uint16_t>(m_nChapterId));
}

void JN_ChapterInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (messageId == kChapterBattleInfoReply) sc_battle_info(buffer);
}

void JN_ChapterInterface::sc_battle_info(SerBuffer* buf)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kChapterBattleInfoReply, this);
    uint8_t type = 0;
    if (buf) buf->ReadUINT8(&type);
    if (!m_pBattleInfo) m_pBattleInfo = new JN_BattleInfo();
    if (buf && type == m_nType) {
        m_pBattleInfo->setType(type);
        // Starts from the stored id, so a read that writes nothing leaves it unchanged. The reads
        // follow the order of the body: type, chapter id, then the rest in updateInfo.
        uint16_t chapterId = m_pBattleInfo->getChapterId();
        buf->ReadUINT16(&chapterId);
        m_pBattleInfo->setChapterId(chapterId);
        m_pBattleInfo->updateInfo(buf);
    }
    enterChapter();
}

int JN_ChapterInterface::enterChapter()
{
    JN_GlobelModalDlgMsgQueue::getInstance()->clearMsg();
    QD_LayerWindow* window = createFunctionDialog();
    if (!window) {
        QD_Message::sharedQD_Message()->showMessage("尚未开启该章节");
        return 0;
    }
    replaceMainSceneSubLayer(window);
    // Comes after the replacement, when textures used only by the previous sub-layer may have lost
    // their last user.
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    if (auto* chapterWnd = dynamic_cast<JN_LayerChapterWnd*>(window)) chapterWnd->goMessageShow();
    return 1;
}

JN_ChapterProgress* JN_ChapterInterface::getChapterProgress() const
{
    JN_AbsolvedInterface* campaign = chapterCampaign();
    return campaign ? campaign->getChapterProgressByType(m_nType) : nullptr;
}

JN_ChapterData* JN_ChapterInterface::getChapterData() const
{
    JN_ChapterData* chapter = nullptr;
    // Success is told by the return value and the chapter comes through the pointer, so a failed
    // query gives null whatever it left there.
    return JN_AbsolvedConfigure::getInstance()->queryChapterData(m_nType, m_nPageId, m_nChapterId, &chapter) ? chapter
                                                                                                           : nullptr;
}

JN_ChapterPage* JN_ChapterInterface::getChapterPage() const
{
    JN_ChapterPage* page = nullptr;
    return JN_AbsolvedConfigure::getInstance()->queryChapterPage(m_nType, m_nPageId, &page) ? page : nullptr;
}

int JN_ChapterInterface::getChapterStar() const { return m_pBattleInfo ? m_pBattleInfo->getBattleStar() : 0; }

int JN_ChapterInterface::complated() const
{
    JN_ChapterProgress* progress = getChapterProgress();
    return progress && progress->getChapterId() > m_nChapterId ? 1 : 0;
}
