/*
 * Turns an opened window into a voice line through two lookups: the node is tested against an
 * ordered list of rows to get a type number, and that number is then looked up in a table of sound
 * paths read from XML. The row tests are file-wide and filled by registration, so they outlive
 * destroyInstance(), while the path table and the id of the current voice belong to the instance
 * and start afresh with it. Both lookups must succeed for a node to speak.
 */
#include "model/base/JN_RoleSoundSystem.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/QD_XmlReader.h"
#include "base_nodes/CCNode.h"
#include "model/base/QD_Audio.h"
#include "platform/CCCommon.h"

JN_RoleSoundSystem* JN_RoleSoundSystem::m_pThisInstance = nullptr;

namespace {

// The class name serves only as the key for registration and for the list of unregistered classes;
// matching a node relies on `test` alone, and a row whose test is null is skipped.
struct VoiceRow {
    const char* className;
    int type;
    JN_RoleSoundSystem::ClassTest test;
};

/// The windows that speak when they open, in the order they are tested.
VoiceRow g_rows[] = {
    {"QD_NodeNanMan", 1, nullptr},
    {"QD_NodeHuLao", 2, nullptr},
    {"QD_LayerHuaRong", 3, nullptr},
    {"JN_LayerTaskMain", 4, nullptr},
    {"JN_ChampionshipFunctionDialog", 5, nullptr},
    {"JN_LayerHomeLandMain", 7, nullptr},
    {"JN_CallShop", 8, nullptr},
    {"QD_LayerEventEmperor", 9, nullptr},
    {"QD_LayerGerCommand", 10, nullptr},
    {"QD_LayerMainCampaign", 11, nullptr},
    {"JN_LayerFriend", 12, nullptr},
    {"QD_LayerDailyReward", 13, nullptr},
    {"JN_LayerComposeMain", 16, nullptr},
};

}  // namespace

JN_RoleSoundSystem* JN_RoleSoundSystem::getInstance()
{
    if (!m_pThisInstance) {
        m_pThisInstance = new JN_RoleSoundSystem();
        // The result of init() is not looked at: after a failed load the instance stays, with no
        // voices, and the file is not tried again until destroyInstance() has been called.
        m_pThisInstance->init();
    }
    return m_pThisInstance;
}

void JN_RoleSoundSystem::destroyInstance()
{
    if (m_pThisInstance) m_pThisInstance->release();
    m_pThisInstance = nullptr;
}

JN_RoleSoundSystem::JN_RoleSoundSystem() : m_currentVoice(QD_Audio::kNoEffect) {}

bool JN_RoleSoundSystem::init()
{
    const char* name = "xml/role_sound.xml";
    xmlDoc* doc = QD_XmlReader::readXml(name);
    if (!doc) return false;
    // The reader recovers what it can of a broken file; a voice table is
    // taken only from a well-formed one.
    if (!(doc->properties & XML_DOC_WELLFORMED)) {
        engine::CCLog("%s is not well-formed; no voices", name);
        xmlFreeDoc(doc);
        return false;
    }
    auto* file = new QD_XmlFile();
    file->read2Array(doc);
    xmlFreeDoc(doc);
    auto* rows = engine::CCArray::create();
    file->queryNodesByName("sounds|sound", rows);
    for (unsigned int i = 0; i < rows->count(); ++i) {
        auto* row = static_cast<QD_XmlNode*>(rows->objectAtIndex(i));
        const int type = std::atoi(row->queryAttributeByName("type")->getCString());
        // emplace() keeps an entry that already exists, so of two rows with type 3 the earlier
        // path stays. The path is copied into a std::string and therefore outlives `file`.
        m_voices.emplace(type, row->queryAttributeByName("filepath")->getCString());
    }
    file->release();
    return true;
}

bool JN_RoleSoundSystem::playRoleSound(int type)
{
    auto found = m_voices.find(type);
    if (found == m_voices.end()) return false;
    QD_Audio* audio = QD_Audio::getInstance();
    // The stop comes before the path is examined, so a type with an empty path silences the voice
    // that is playing.
    audio->stopEffect(m_currentVoice);
    m_currentVoice = found->second.empty() ? 0 : audio->playEffect(found->second.c_str(), false);
    return true;
}

bool JN_RoleSoundSystem::queryKeyByNode(engine::CCNode* node, int& type) const
{
    if (!node) return false;
    for (const VoiceRow& row : g_rows) {
        // The first passing row wins, so if a node passes two tests, the order of g_rows decides
        // its type.
        if (row.test && row.test(node)) {
            type = row.type;
            return true;
        }
    }
    return false;
}

bool JN_RoleSoundSystem::playRoleSoundByNode(engine::CCNode* node)
{
    int type = 0;
    // `type` is written only on a match, and the && keeps the initial 0 from being played when
    // there is none.
    return queryKeyByNode(node, type) && playRoleSound(type);
}

std::vector<std::string> JN_RoleSoundSystem::unregisteredClasses()
{
    std::vector<std::string> names;
    for (const VoiceRow& row : g_rows)
        if (!row.test) names.emplace_back(row.className);
    return names;
}

bool JN_RoleSoundSystem::registerVoiceClass(const char* className, ClassTest test)
{
    if (!className) return false;
    for (VoiceRow& row : g_rows) {
        if (std::strcmp(row.className, className) == 0) {
            row.test = test;
            return true;
        }
    }
    engine::CCLog("%s speaks no voice line; not registered", className);
    return false;
}
