/*
 * Caches the chapter and dungeon templates of two parallel lists and lays the player's progress
 * over them. Chapters load on the first lookup, dungeons on the first request for their chapter.
 * Each list has its own dungeon map, so a chapter id used in both has two separate dungeon arrays.
 * Applying progress stores the current points, then marks chapters and resets dungeons, then flags
 * nice passes. The records are shared, so whoever holds a pointer sees these changes.
 */
#include "model/campaign/QD_ChapterManager.h"

#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/campaign/QD_ChapterData.h"
#include "model/campaign/QD_DungeonData.h"
#include "model/campaign/detail/DungeonFile.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/QD_Message.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/XmlRows.h"

namespace {

constexpr uint16_t kProgressRequest = 10201;
constexpr uint16_t kProgressReply = 10202;
constexpr uint16_t kBattleInfoReply = 10204;
constexpr uint16_t kPerfectRewardReply = 10209;
/// Type every chapter of the second list carries.
constexpr uint8_t kSecondListType = 12;

/// The chapters of a list file: every "chapter" child of the root that has
/// attributes, read in the list's fixed attribute order, appended to `out`.
void readChapterList(const char* path, engine::CCArray* out)
{
    xmlDoc* doc = QD_XmlReader::readXml(path);
    if (!doc) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    // A document without a root gives no iterations but still reaches xmlFreeDoc().
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (!playerxml::isElement(node, "chapter") || !playerxml::hasAttributes(node)) continue;
        auto* chapter = new QD_ChapterData();
        // The case numbers below follow the order of this name list, so index 10 is "coin". A name
        // inserted in the middle means renumbering every later case.
        playerxml::readOrdered(node,
                               {"id", "number", "name", "description", "icon", "dialog", "type", "closetime",
                                "activeneedlevel", "activeneedpass", "coin", "goldbonus", "reputation", "pos"},
                               [chapter](std::size_t index, const std::string& text) {
                                   const int number = playerxml::toInt(text);
                                   switch (index) {
                                   case 0: chapter->setID(static_cast<uint16_t>(number)); break;
                                   case 1: chapter->setNumber(static_cast<int16_t>(number)); break;
                                   case 2: chapter->name = text; break;
                                   case 3: chapter->description = text; break;
                                   case 4: chapter->icon = text; break;
                                   case 5: chapter->setDialog(static_cast<int16_t>(number)); break;
                                   case 6: chapter->setType(static_cast<uint8_t>(number)); break;
                                   case 7: break;  // closing time: not kept
                                   case 8: chapter->setNeedLevel(static_cast<int16_t>(number)); break;
                                   case 9: chapter->setNeedPass(static_cast<int16_t>(number)); break;
                                   case 10: chapter->setCoin(number); break;
                                   case 11: chapter->setGoldBonus(number); break;
                                   case 12: chapter->setReputation(static_cast<int16_t>(number)); break;
                                   case 13: chapter->setPos(number); break;
                                   default: break;
                                   }
                               });
        out->addObject(chapter);
        // The array holds its own reference after addObject(), so the one from new is given up;
        // otherwise the record would never be freed.
        chapter->release();
    }
    xmlFreeDoc(doc);
}

// Passed to the dungeon reader so that both maps hold QD_DungeonData, the type markPassStatus()
// casts to.
QD_DungeonData* makeDungeon() { return new QD_DungeonData(); }

QD_ChapterData* findChapter(engine::CCArray* chapters, uint16_t id)
{
    for (unsigned int i = 0; i < chapters->count(); ++i) {
        auto* chapter = static_cast<QD_ChapterData*>(chapters->objectAtIndex(i));
        if (chapter->getID() == id) return chapter;
    }
    return nullptr;
}

// Returns 1 at once for a cached chapter, even when its array is empty. A failed read is not
// stored, so the next call tries the file again, unlike the chapter lists, which are tried once.
int loadDungeons(std::map<uint16_t, engine::CCArray*>& cache, uint16_t chapterId)
{
    if (cache.count(chapterId)) return 1;
    engine::CCArray* dungeons = campaign_detail::readChapterDungeons(chapterId, makeDungeon);
    if (!dungeons) return 0;
    cache[chapterId] = dungeons;
    return 1;
}

/// Pass marks against a list's current chapter, then every dungeon of the
/// list reset to a fresh day.
void markPassStatus(engine::CCArray* chapters, uint16_t nowChapter, std::map<uint16_t, engine::CCArray*>& cache)
{
    for (unsigned int i = 0; i < chapters->count(); ++i) {
        auto* chapter = static_cast<QD_ChapterData*>(chapters->objectAtIndex(i));
        // With nowChapter 5, chapter 4 gets 1 and chapter 5 gets 2, while chapter 6 keeps whatever
        // mark it had.
        if (chapter->getID() < nowChapter) chapter->setIsPassed(1);
        else if (chapter->getID() == nowChapter) chapter->setIsPassed(2);
        // A chapter whose dungeon file cannot be read keeps its pass mark; only the reset is
        // skipped.
        if (!loadDungeons(cache, chapter->getID())) continue;
        engine::CCArray* dungeons = cache[chapter->getID()];
        for (unsigned int k = 0; k < dungeons->count(); ++k) {
            auto* dungeon = static_cast<QD_DungeonData*>(dungeons->objectAtIndex(k));
            // Scores and attempt counts already set on the cached records are lost here, so server
            // values for a dungeon have to be applied afterwards.
            dungeon->setBestScore(0);
            dungeon->setLeftTime(dungeon->getMaxTimes());
        }
    }
}

}  // namespace

QD_ChapterManager* QD_ChapterManager::s_pInstance = nullptr;

QD_ChapterManager* QD_ChapterManager::getInstance()
{
    if (!s_pInstance) s_pInstance = new QD_ChapterManager();
    return s_pInstance;
}

void QD_ChapterManager::destroyInstance()
{
    // Gives up the reference from new; the object is destroyed here only if nobody else has
    // retained it.
    if (s_pInstance) s_pInstance->release();
    s_pInstance = nullptr;
}

QD_ChapterManager::QD_ChapterManager()
{
    m_pChapters = new engine::CCArray();
    m_pChapters->init();
    m_pChapters2 = new engine::CCArray();
    m_pChapters2->init();
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_ChapterManager::onServerMsgRecv);
    socket->registerResponseObject(kPerfectRewardReply, handler, this);
    socket->registerResponseObject(kBattleInfoReply, handler, this);
}

QD_ChapterManager::~QD_ChapterManager()
{
    // The socket client is asked for only while it still exists. Unregistering keeps it from
    // calling a manager that has been destroyed.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kPerfectRewardReply, this);
        SocketClient::getInstance()->unregisterResponseObject(kBattleInfoReply, this);
    }
    m_pChapters->release();
    m_pChapters2->release();
    for (auto& entry : m_dungeons) entry.second->release();
    for (auto& entry : m_dungeons2) entry.second->release();
}

void QD_ChapterManager::initChapterTemplete() const
{
    m_bChaptersRead = true;
    readChapterList("xml/chapter/chapterlist.xml", m_pChapters);
}

void QD_ChapterManager::initChapterTemplete2() const
{
    m_bChapters2Read = true;
    readChapterList("xml/chapter/chapterlist2.xml", m_pChapters2);
    // The shared reader stores the type found in the file, so this override has to come after it.
    for (unsigned int i = 0; i < m_pChapters2->count(); ++i)
        static_cast<QD_ChapterData*>(m_pChapters2->objectAtIndex(i))->setType(kSecondListType);
}

engine::CCArray* QD_ChapterManager::getChaperArray() const
{
    if (!m_bChaptersRead) initChapterTemplete();
    return m_pChapters;
}

engine::CCArray* QD_ChapterManager::getChaperArray2() const
{
    if (!m_bChapters2Read) initChapterTemplete2();
    return m_pChapters2;
}

QD_ChapterData* QD_ChapterManager::getChapterDataByID(uint16_t id) const { return findChapter(getChaperArray(), id); }

QD_ChapterData* QD_ChapterManager::getChapterDataByID2(uint16_t id) const
{
    return findChapter(getChaperArray2(), id);
}

int QD_ChapterManager::initDungeonsByChapterID(uint16_t chapterId) { return loadDungeons(m_dungeons, chapterId); }

int QD_ChapterManager::initDungeonsByChapterID2(uint16_t chapterId) { return loadDungeons(m_dungeons2, chapterId); }

engine::CCArray* QD_ChapterManager::getDungeonArrayByChapterID(uint16_t chapterId)
{
    // The load comes first because operator[] on a missing id would insert a null array, which
    // loadDungeons() would from then on take for a loaded chapter.
    return loadDungeons(m_dungeons, chapterId) ? m_dungeons[chapterId] : nullptr;
}

engine::CCArray* QD_ChapterManager::getDungeonArrayByChapterID2(uint16_t chapterId)
{
    return loadDungeons(m_dungeons2, chapterId) ? m_dungeons2[chapterId] : nullptr;
}

void QD_ChapterManager::initChapterPassStatus()
{
    markPassStatus(getChaperArray(), m_nNowChaper, m_dungeons);
    markPassStatus(getChaperArray2(), m_nNowChaper2, m_dungeons2);
}

void QD_ChapterManager::cs_battle_progress() { playermsg::send(kProgressRequest, kProgressReply); }

int QD_ChapterManager::sc_battle_progress(SerBuffer* buf)
{
    if (!buf) return 0;
    uint16_t nowDungeon = 0;
    uint16_t nowChapter = 0;
    // Read into locals so that a reply cut short before the second value leaves the stored
    // progress untouched.
    if (!buf->ReadUINT16(&nowDungeon) || !buf->ReadUINT16(&nowChapter)) return 0;
    m_nNowDungeon = nowDungeon;
    m_nNowChaper = nowChapter;
    buf->ReadUINT16(&m_nNowDungeon2);
    buf->ReadUINT16(&m_nNowChaper2);
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    // Has to follow the assignments above, since chapter ids are compared with the new current
    // chapters, and precede the loop, which adds flags to the loaded chapters.
    initChapterPassStatus();
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t chapterId = 0;
        // A list shorter than its count ends the loop here; chapters flagged so far keep the flag
        // and the call still returns 1.
        if (!buf->ReadUINT16(&chapterId)) break;
        // An id present in both lists flags only the first list's chapter. The flag is only ever
        // set here, so one from an earlier reply remains.
        QD_ChapterData* chapter = getChapterDataByID(chapterId);
        if (!chapter) chapter = getChapterDataByID2(chapterId);
        if (chapter) chapter->setIsNicePass(true);
    }
    return 1;
}

bool QD_ChapterManager::sc_battle_perfect_reward(SerBuffer* buf)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    message->removeALLMessage();
    // A null buffer leaves 0, which shows the same box as any result other than 1 and 2.
    uint8_t result = 0;
    if (buf) buf->ReadUINT8(&result);
    if (result == 1) return true;
    message->showMessage("失败", result == 2 ? "不能重复领取！" : "未完美通关！", "确定");
    return false;
}

void QD_ChapterManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* buffer = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, buffer)) return;
    if (messageId == kPerfectRewardReply) sc_battle_perfect_reward(buffer);
}
