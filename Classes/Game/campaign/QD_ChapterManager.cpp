/*
 * Loads chapter and dungeon templates from XML and hands them out as arrays of records. The
 * chapter list is read once, in the constructor; a chapter's dungeon file is read at the first
 * request for it and kept in m_dungeons until the manager is destroyed. The manager holds a
 * reference to each array and the arrays hold the records, so callers that need them beyond the
 * manager's life must retain them.
 */
#include "campaign/QD_ChapterManager.h"

#include <cstdio>

#include "Common/QD_XmlReader.h"
#include "campaign/QD_ChapterData.h"
#include "campaign/QD_DungeonData.h"
#include "cocoa/CCArray.h"
#include "player/detail/Request.h"
#include "player/detail/XmlRows.h"

QD_ChapterManager* QD_ChapterManager::s_pInstance = nullptr;

QD_ChapterManager* QD_ChapterManager::getInstance()
{
    if (!s_pInstance) s_pInstance = new QD_ChapterManager();
    return s_pInstance;
}

void QD_ChapterManager::destroyInstance()
{
    // Released, not deleted, because the manager is reference counted: a holder that retained it
    // keeps it alive.
    if (s_pInstance) s_pInstance->release();
    s_pInstance = nullptr;
}

QD_ChapterManager::QD_ChapterManager()
{
    m_pChapters = engine::CCArray::create();
    // create() returns an autoreleased array, which would be gone after the current frame without
    // this.
    m_pChapters->retain();
    initChapterTemplete();
}

QD_ChapterManager::~QD_ChapterManager()
{
    if (m_pChapters) m_pChapters->release();
    for (auto& entry : m_dungeons) entry.second->release();
}

void QD_ChapterManager::initChapterTemplete()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/chapter/chapterlist.xml");
    // With no readable list the array stays empty but not null, so lookups simply find nothing.
    if (!doc) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        // Whitespace between elements shows up as sibling text nodes, which are skipped here along
        // with other elements and bare ones.
        if (!playerxml::isElement(node, "chapter") || !playerxml::hasAttributes(node)) continue;
        auto* chapter = new QD_ChapterData();
        // The callback's index is the place of a name in this list, so inserting or moving a name
        // shifts the numbers tested below.
        playerxml::readOrdered(node,
                               {"id", "number", "name", "description", "icon", "dialog", "type", "closetime",
                                "activeneedlevel", "activeneedpass", "coin", "goldbonus", "reputation", "pos"},
                               [chapter](std::size_t index, const std::string& text) {
                                   // The cast keeps the low 16 bits: an id of 65537 in the file
                                   // would become 1.
                                   if (index == 0) chapter->setID(static_cast<uint16_t>(playerxml::toInt(text)));
                                   if (index == 1) chapter->setNumber(static_cast<int16_t>(playerxml::toInt(text)));
                                   if (index == 2) chapter->name = text;
                               });
        m_pChapters->addObject(chapter);
        // The array took its own reference in addObject(), so giving up the one from new leaves it
        // the sole owner.
        chapter->release();
    }
    xmlFreeDoc(doc);
}

QD_ChapterData* QD_ChapterManager::getChapterDataByID(uint16_t id) const
{
    for (unsigned int i = 0; i < m_pChapters->count(); ++i) {
        auto* chapter = static_cast<QD_ChapterData*>(m_pChapters->objectAtIndex(i));
        if (chapter->getID() == id) return chapter;
    }
    return nullptr;
}

int QD_ChapterManager::initDungeonsByChapterID(uint16_t chapterId)
{
    // A chapter already loaded is answered without touching the file. A failed read leaves no
    // entry, so the next call tries again.
    if (m_dungeons.count(chapterId)) return 1;
    char path[64];
    // Chapter 12 gives xml/chapter/chapter_12.xml; the longest id, 65535, needs 30 bytes with the
    // terminator.
    std::snprintf(path, sizeof path, "xml/chapter/chapter_%d.xml", chapterId);
    xmlDoc* doc = QD_XmlReader::readXml(path);
    if (!doc) return 0;
    auto* dungeons = engine::CCArray::create();
    dungeons->retain();
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        // Attributes are not required here, unlike for chapters, so a bare Dungeon element still
        // adds a record.
        if (!playerxml::isElement(node, "Dungeon")) continue;
        auto* dungeon = new QD_DungeonData();
        playerxml::readOrdered(node,
                               {"ID", "Number", "Name", "activeneedpass", "costenergy", "maxtimes", "general01",
                                "general02", "general03", "general04", "general05", "general06", "coin", "exprole",
                                "expgeneral", "dropitem1", "dropitem2", "boss_postion", "addMorale", "dungeon_icon",
                                "dungeon_level"},
                               [dungeon](std::size_t index, const std::string& text) {
                                   if (index == 0) dungeon->setID(static_cast<uint16_t>(playerxml::toInt(text)));
                                   if (index == 1) dungeon->setNumber(static_cast<uint16_t>(playerxml::toInt(text)));
                                   if (index == 2) dungeon->name = text;
                               });
        dungeons->addObject(dungeon);
        dungeon->release();
    }
    xmlFreeDoc(doc);
    // Entered once the whole file has been read. A file without dungeons stores an empty array and
    // counts as loaded.
    m_dungeons[chapterId] = dungeons;
    return 1;
}

engine::CCArray* QD_ChapterManager::getDungeonArrayByChapterID(uint16_t chapterId)
{
    if (!initDungeonsByChapterID(chapterId)) return nullptr;
    // The entry is sure to exist after the successful call above, so the lookup cannot insert a
    // null array.
    return m_dungeons[chapterId];
}

void QD_ChapterManager::cs_battle_progress() { playermsg::send(10201, 10202); }
