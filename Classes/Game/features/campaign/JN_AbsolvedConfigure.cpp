/*
 * Loads the chapter pages and answers lookups on them by difficulty, page and chapter.
 * getInstance() builds the single instance, and init() fills the three lists from one parsed file.
 * The query methods narrow from list to page to chapter, pass the object through an out pointer
 * and return 1 or 0. goChapter() takes its interface from the cache, which is filled on demand,
 * and then opens it by calling onEntryClicked().
 */
#include "features/campaign/JN_AbsolvedConfigure.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "features/campaign/JN_ChapterInterface.h"
#include "model/campaign/JN_ChapterPage.h"
#include "model/campaign/JN_ChapterPageList.h"
#include "platform/CCCommon.h"

namespace {

constexpr const char* kPageFile = "xml/chapter/chapterpage1.xml";

JN_AbsolvedConfigure* g_absolvedConfigure = nullptr;

bool validType(int type) { return type >= 1 && type <= 3; }

}  // namespace

JN_AbsolvedConfigure* JN_AbsolvedConfigure::getInstance()
{
    if (!g_absolvedConfigure) {
        g_absolvedConfigure = new JN_AbsolvedConfigure();
        if (!g_absolvedConfigure->init()) engine::CCLog("[error]:init absolved configure failed");
    }
    return g_absolvedConfigure;
}

void JN_AbsolvedConfigure::destroyInstance()
{
    // Page lists and cached interfaces lose their owner here, so pointers to them must not outlive
    // this call unless they were retained. The next getInstance() reads the file again.
    delete g_absolvedConfigure;
    g_absolvedConfigure = nullptr;
}

bool JN_AbsolvedConfigure::hasInstance() { return g_absolvedConfigure != nullptr; }

JN_AbsolvedConfigure::JN_AbsolvedConfigure()
{
    m_pInterfaces = new engine::CCArray();
    m_pInterfaces->init();
}

JN_AbsolvedConfigure::~JN_AbsolvedConfigure()
{
    // The loop variable is a reference, so setting it to null clears the member slot and not a
    // copy.
    for (JN_ChapterPageList*& list : m_pLists) {
        if (list) list->release();
        list = nullptr;
    }
    m_pInterfaces->release();
}

bool JN_AbsolvedConfigure::init()
{
    // The three difficulties read the same file: it is parsed once and each
    // difficulty builds its own copy of the pages from the tree.
    QD_XmlFile* file = QD_XmlFile::create(kPageFile);
    if (!file) return true;
    for (JN_ChapterPageList*& list : m_pLists) readPageList(file, &list);
    return true;
}

int JN_AbsolvedConfigure::readPageList(const char* path, JN_ChapterPageList** list)
{
    QD_XmlFile* file = QD_XmlFile::create(path);
    return file ? readPageList(file, list) : 0;
}

int JN_AbsolvedConfigure::readPageList(QD_XmlFile* file, JN_ChapterPageList** list)
{
    if (!list) return 0;
    engine::CCArray* nodes = engine::CCArray::create();
    // The old list is given up only after the file has proved to hold such elements, so a failed
    // lookup leaves *list untouched.
    if (!file->queryNodesByName("ChapterPages", nodes)) return 0;
    if (*list) (*list)->release();
    *list = nullptr;
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        auto* pages = new JN_ChapterPageList();
        // Each attempt takes over the slot and releases the one before it. If the first element
        // fails to initialise and the second succeeds, the first is released here and the second
        // is kept.
        if (*list) (*list)->release();
        *list = pages;
        if (pages->init(static_cast<QD_XmlNode*>(nodes->objectAtIndex(i)))) return 1;
    }
    return 0;
}

JN_ChapterPageList* JN_AbsolvedConfigure::getPageList(int type) const
{
    // The check guards the array index: difficulties 1, 2 and 3 map to slots 0, 1 and 2, while 0
    // or 4 gives null.
    return validType(type) ? m_pLists[type - 1] : nullptr;
}

int JN_AbsolvedConfigure::queryChapterPage(int type, int pageId, JN_ChapterPage** out) const
{
    JN_ChapterPageList* list = getPageList(type);
    return list ? list->queryPageById(pageId, out) : 0;
}

int JN_AbsolvedConfigure::queryChapterData(int type, int pageId, int chapterId, JN_ChapterData** out) const
{
    JN_ChapterPage* page = nullptr;
    // The chapter is searched only within the page asked for. When that page is not found, page
    // stays unused and *out is not written.
    if (!queryChapterPage(type, pageId, &page)) return 0;
    return page->queryChapterById(chapterId, out);
}

int JN_AbsolvedConfigure::queryPageByTypeAndChapterId(int type, int chapterId, JN_ChapterPage** out) const
{
    JN_ChapterPageList* list = getPageList(type);
    return list ? list->queryPageByChapterId(chapterId, out) : 0;
}

int JN_AbsolvedConfigure::chapterExist(int type, int chapterId) const
{
    return queryPageByTypeAndChapterId(type, chapterId, nullptr);
}

int JN_AbsolvedConfigure::queryChapterInterface(int type, int pageId, int chapterId, JN_ChapterInterface** out)
{
    for (unsigned int i = 0; i < m_pInterfaces->count(); ++i) {
        auto* cached = static_cast<JN_ChapterInterface*>(m_pInterfaces->objectAtIndex(i));
        if (cached->getType() != type || cached->getPageId() != pageId || cached->getChapterId() != chapterId)
            continue;
        if (out) *out = cached;
        return 1;
    }
    // A miss passes 0 as the page id, because the new interface takes its page from the chapter.
    JN_ChapterInterface* made = createChapterInterface(type, 0, chapterId);
    if (!made) return 0;
    // The new interface is autoreleased, so the array's reference is what keeps it alive after
    // this call.
    m_pInterfaces->addObject(made);
    if (out) *out = made;
    return 1;
}

JN_ChapterInterface* JN_AbsolvedConfigure::createChapterInterface(int type, int, int chapterId) const
{
    JN_ChapterPage* page = nullptr;
    if (!queryPageByTypeAndChapterId(type, chapterId, &page)) return nullptr;
    // The null out pointer makes this a pure check that the page can deliver the chapter before an
    // interface is built on it.
    if (!page->queryChapterById(chapterId, nullptr)) return nullptr;
    return JN_ChapterInterface::create(type, page->getPageId(), chapterId);
}

int JN_AbsolvedConfigure::goChapter(int type, int pageId, int chapterId)
{
    JN_ChapterInterface* chapter = nullptr;
    if (!queryChapterInterface(type, pageId, chapterId, &chapter)) return 0;
    // The cache owns the interface, so nothing is released here.
    chapter->onEntryClicked(nullptr);
    return 1;
}
