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
