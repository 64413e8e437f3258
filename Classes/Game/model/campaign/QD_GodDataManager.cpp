#include "campaign/QD_GodDataManager.h"

namespace {

QD_GodDataManager* g_instance = nullptr;

}  // namespace

QD_GodDataManager* QD_GodDataManager::getInstance()
{
    if (!g_instance) g_instance = new QD_GodDataManager();
    return g_instance;
}

void QD_GodDataManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}
