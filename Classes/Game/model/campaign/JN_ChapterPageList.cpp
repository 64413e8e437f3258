/*
 * Keeps a retained array of page records that init() fills from XML and two linear searches read.
 * Until init() has run the array is empty and both searches return 0. Pages handed out still
 * belong to the array, so another init() can drop the last reference behind a caller's pointer.
 */
#include "model/campaign/JN_ChapterPageList.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "model/campaign/JN_ChapterPage.h"
#include "model/campaign/detail/XmlChildren.h"
#include "cocoa/CCArray.h"

JN_ChapterPageList::JN_ChapterPageList()
{
    m_pPages = new engine::CCArray();
    m_pPages->init();
}

JN_ChapterPageList::~JN_ChapterPageList() { m_pPages->release(); }

bool JN_ChapterPageList::init(QD_XmlNode* node)
{
    if (!node) return false;
    // Emptied only after the null check, so a null node leaves the earlier pages in place.
    m_pPages->removeAllObjects();
    campaign_detail::appendChildRecords<JN_ChapterPage>(node, "Page", m_pPages);
    return true;
}

int JN_ChapterPageList::queryPageById(int pageId, JN_ChapterPage** out) const
{
    for (unsigned int i = 0; i < m_pPages->count(); ++i) {
        auto* page = static_cast<JN_ChapterPage*>(m_pPages->objectAtIndex(i));
        if (page->getPageId() != pageId) continue;
        if (out) *out = page;
        return 1;
    }
    return 0;
}

int JN_ChapterPageList::queryPageByChapterId(int chapterId, JN_ChapterPage** out) const
{
    for (unsigned int i = 0; i < m_pPages->count(); ++i) {
        auto* page = static_cast<JN_ChapterPage*>(m_pPages->objectAtIndex(i));
        if (!page->hasChapter(chapterId)) continue;
        if (out) *out = page;
        return 1;
    }
    return 0;
}
