/*
 * Loads the skill file into a map from id to reference-counted record and answers lookups from it.
 * The first getInstance creates the manager and runs load, so lookups never touch the file.
 * Destroying the manager releases the records, so pointers obtained earlier must not be used after
 * that unless they were retained.
 */
#include "model/player/QD_SkillManager.h"

#include "Common/QD_XmlReader.h"
#include "model/player/QD_SkillData.h"
#include "model/player/detail/XmlRows.h"

#include <cstring>

namespace {
QD_SkillManager* s_skillManager = nullptr;
}

QD_SkillManager* QD_SkillManager::getInstance()
{
    if (s_skillManager == nullptr) {
        s_skillManager = new QD_SkillManager();
        s_skillManager->load();
    }
    return s_skillManager;
}

void QD_SkillManager::destroyInstance()
{
    // Deleting null does nothing, so this may be called before any getInstance or twice in a row.
    delete s_skillManager;
    s_skillManager = nullptr;
}

QD_SkillManager::~QD_SkillManager()
{
    for (auto& entry : m_skills) entry.second->release();
}

QD_SkillData* QD_SkillManager::getSkillDataByID(int id) const
{
    // The same cast as in load, so a negative id finds the key it was stored under.
    auto found = m_skills.find(static_cast<unsigned int>(id));
    return found != m_skills.end() ? found->second : nullptr;
}

void QD_SkillManager::load()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/skill/skill.xml");
    if (doc == nullptr) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "skill")) continue;
        auto* skill = new QD_SkillData();
        for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
            const char* name = playerxml::name(attr);
            const std::string value = playerxml::text(attr);
            if (std::strcmp(name, "skillID") == 0) skill->setSkillID(playerxml::toInt(value));
            else if (std::strcmp(name, "skillName") == 0) skill->setSkillName(value);
            else if (std::strcmp(name, "skillIcon") == 0) skill->setSkillIcon(value);
            else if (std::strcmp(name, "skillDescription") == 0) skill->setSkillDescription(value);
        }
        // emplace refuses an id that is already present. The map then holds no pointer to the new
        // record, which would leak without this release.
        if (!m_skills.emplace(static_cast<unsigned int>(skill->getSkillID()), skill).second) skill->release();
    }
    xmlFreeDoc(doc);
}
