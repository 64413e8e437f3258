/*
 * Keeps a lazily made singleton and looks up mail templates by id with a linear scan.
 */
#include "social/JN_SystemDataManager.h"

namespace {
JN_SystemDataManager* g_instance = nullptr;
}

JN_SystemDataManager* JN_SystemDataManager::getInstance()
{
    if (!g_instance) g_instance = new JN_SystemDataManager();
    return g_instance;
}

bool JN_SystemDataManager::hasInstance() { return g_instance != nullptr; }

void JN_SystemDataManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

const JN_SystemMailData* JN_SystemDataManager::queryMailDataByMailTid(uint16_t templateId) const
{
    for (const JN_SystemMailData& data : m_mailData)
        if (data.getMailTemplateID() == templateId) return &data;
    // Null means an unknown id. A found pointer refers into m_mailData itself, so it must not be
    // kept past destroyInstance().
    return nullptr;
}
