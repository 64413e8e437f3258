/*
 * Loads mail templates from XML into a vector and finds them by id with a linear scan. The first
 * getInstance call creates the single object and fills it through init, so later lookups touch
 * memory only; destroyInstance drops the table together with the object.
 */
#include "model/social/JN_SystemDataManager.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"

namespace {
JN_SystemDataManager* g_systemDataManager = nullptr;
}

JN_SystemDataManager* JN_SystemDataManager::getInstance()
{
    if (!g_systemDataManager) {
        g_systemDataManager = new JN_SystemDataManager();
        g_systemDataManager->init();
    }
    return g_systemDataManager;
}

bool JN_SystemDataManager::hasInstance() { return g_systemDataManager != nullptr; }

void JN_SystemDataManager::destroyInstance()
{
    delete g_systemDataManager;
    g_systemDataManager = nullptr;
}

// The result points into the vector's own storage, so don't keep it across addMailData or
// destroyInstance, which can move or free the entries.
const JN_SystemMailData* JN_SystemDataManager::queryMailDataByMailTid(uint16_t templateId) const
{
    for (const JN_SystemMailData& data : m_mailData)
        if (data.getMailTemplateID() == templateId) return &data;
    return nullptr;
}

bool JN_SystemDataManager::init()
{
    QD_XmlFile* file = QD_XmlFile::create(kFile);
    engine::CCArray* nodes = engine::CCArray::create();
    if (!file || !file->queryNodesByName("email|content", nodes)) return true;
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        JN_SystemMailData data;
        if (data.init(static_cast<QD_XmlNode*>(nodes->objectAtIndex(i)))) m_mailData.push_back(std::move(data));
    }
    return true;
}
