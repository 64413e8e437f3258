/*
 * Reads the title rows of an XML file into a map keyed by an 8-bit id and answers lookups from it.
 * The first getInstance runs the constructor, which does all the reading; getTitleByID then only
 * searches the map. The map owns one reference to each template until the manager's destructor
 * releases it, so callers borrow what they get.
 */
#include "model/player/QD_TitleManager.h"

#include <cstring>

#include "Common/QD_XmlReader.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/player/detail/XmlRows.h"

namespace {

QD_TitleManager* s_titleManager = nullptr;

}  // namespace

QD_TitleManager* QD_TitleManager::getInstance()
{
    if (s_titleManager == nullptr) s_titleManager = new QD_TitleManager();
    return s_titleManager;
}

void QD_TitleManager::destroyInstance()
{
    if (s_titleManager != nullptr) s_titleManager->release();
    // Cleared so that a later getInstance reads the file again instead of returning the released
    // manager.
    s_titleManager = nullptr;
}

QD_TitleManager::QD_TitleManager()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/title.xml");
    if (doc == nullptr) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "title")) continue;
        auto* title = new QD_TitleTemplete();
        for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
            const char* name = playerxml::name(attr);
            const std::string text = playerxml::text(attr);
            // A row without this attribute keeps the field's initial 0 and competes for that key.
            if (std::strcmp(name, "titleId") == 0) title->setTitleID(static_cast<uint8_t>(playerxml::toInt(text)));
            else if (std::strcmp(name, "titleName") == 0) title->m_strTitleName = text;
            else if (std::strcmp(name, "mface") == 0) title->m_strMFace = text;
            else if (std::strcmp(name, "mcard") == 0) title->m_strMCard = text;
            else if (std::strcmp(name, "fface") == 0) title->m_strFFace = text;
            else if (std::strcmp(name, "fcard") == 0) title->m_strFCard = text;
            else if (std::strcmp(name, "level_need") == 0) title->setLeveLNeed(playerxml::toInt(text));
            else if (std::strcmp(name, "rank_need") == 0) title->setRankNeed(playerxml::toInt(text));
        }
        // The map takes over the reference from new. With two rows of id 3, the second emplace
        // fails and its template is released below.
        if (m_titles.emplace(title->getTitleID(), title).second) continue;
        title->release();
    }
    xmlFreeDoc(doc);
}

QD_TitleManager::~QD_TitleManager()
{
    for (auto& entry : m_titles) entry.second->release();
}

QD_TitleTemplete* QD_TitleManager::getTitleByID(uint8_t id) const
{
    auto found = m_titles.find(id);
    return found == m_titles.end() ? nullptr : found->second;
}
