/*
 * Holds the single store: built on the first request and deleted by destroyInstance(), which
 * leaves pointers fetched earlier dangling.
 */
#include "boss/QD_KingTreasuresEventManager.h"

namespace {

QD_KingTreasuresEventManager* g_instance = nullptr;

}  // namespace

QD_KingTreasuresEventManager* QD_KingTreasuresEventManager::getInstance()
{
    if (!g_instance) g_instance = new QD_KingTreasuresEventManager();
    return g_instance;
}

void QD_KingTreasuresEventManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}
