/*
 * Keeps one lazily created store in a file-local pointer; destroying clears the pointer, so
 * repeated destroy calls are harmless.
 */
#include "model/campaign/QD_GodDataManager.h"

namespace {

QD_GodDataManager* g_godDataManager = nullptr;

}  // namespace

QD_GodDataManager* QD_GodDataManager::getInstance()
{
    if (!g_godDataManager) g_godDataManager = new QD_GodDataManager();
    return g_godDataManager;
}

void QD_GodDataManager::destroyInstance()
{
    delete g_godDataManager;
    g_godDataManager = nullptr;
}
