/*
 * Builds one page of chapters from its XML node and manages the sprite sheet that the page names.
 * Loading and removing the sheet both pass the same name check, so a refused name never reaches
 * the shared frame cache. Chapter lookups walk the list in order and stop at the first match.
 */
#include "model/campaign/JN_ChapterPage.h"

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "model/campaign/JN_ChapterData.h"
#include "model/campaign/detail/XmlChildren.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

JN_ChapterPage::JN_ChapterPage()
{
    m_pChapters = new engine::CCArray();
    m_pChapters->init();
}

JN_ChapterPage::~JN_ChapterPage() { m_pChapters->release(); }

bool JN_ChapterPage::isLoadableResource(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // Any ".." path component (separated by '/' or '\\') could leave the resource folder.
    std::string::size_type start = 0;
    // `<=` lets an empty last component, as in "a/", pass through the loop; `start` then moves
    // beyond the size and ends it.
    while (start <= name.size()) {
        std::string::size_type end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Only a component that is exactly ".." is refused: "a/../b" fails at its second part,
        // while "a/..b" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool JN_ChapterPage::init(QD_XmlNode* node)
{
    if (!node) return false;
    auto text = [node](const char* name) { return std::string(node->queryAttributeByName(name)->getCString()); };
    m_nPageId = std::atoi(text("id").c_str());
    m_strName = text("name");
    m_strDescription = text("description");
    m_strBackground = text("bg");
    m_strBattleBg = text("battlebg");
    m_strResource = text("Resource");
    // Works from m_strResource and logs m_nPageId, so it has to follow the attribute reads above.
    loadResource2SpriteCache();

    // The helper below appends, so without this a second init would add to the old chapters.
    m_pChapters->removeAllObjects();
    campaign_detail::appendChildRecords<JN_ChapterData>(node, "chapter", m_pChapters);
    return true;
}

bool JN_ChapterPage::hasChapter(int chapterId) const { return queryChapterById(chapterId, nullptr) == 1; }

// `out` may be null when only the answer matters, as in hasChapter. It is left untouched when
// nothing matches.
int JN_ChapterPage::queryChapterById(int chapterId, JN_ChapterData** out) const
{
    for (unsigned int i = 0; i < m_pChapters->count(); ++i) {
        auto* chapter = static_cast<JN_ChapterData*>(m_pChapters->objectAtIndex(i));
        if (chapter->getChapterId() != chapterId) continue;
        if (out) *out = chapter;
        return 1;
    }
    return 0;
}

void JN_ChapterPage::loadResource2SpriteCache()
{
    // A page without a sheet is normal and returns silently; the check below would log it as an
    // error.
    if (m_strResource.empty()) return;
    if (!isLoadableResource(m_strResource)) {
        engine::CCLog("[error]:page %d sheet \"%s\" not loaded", m_nPageId, m_strResource.c_str());
        return;
    }
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(m_strResource.c_str());
}

void JN_ChapterPage::removeResourceFromSpriteCache()
{
    // Also covers the empty name, and unlike loading it logs nothing.
    if (!isLoadableResource(m_strResource)) return;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(m_strResource.c_str());
}
