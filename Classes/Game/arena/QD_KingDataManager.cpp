/*
 * Keeps the single store, made on demand, and sends the enter and quit requests.
 */
#include "arena/QD_KingDataManager.h"

#include "player/detail/Request.h"

namespace {

QD_KingDataManager* g_instance = nullptr;

}  // namespace

QD_KingDataManager* QD_KingDataManager::getInstance()
{
    if (!g_instance) g_instance = new QD_KingDataManager();
    return g_instance;
}

void QD_KingDataManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_KingDataManager::cs_king_enter() { playermsg::send(12101, 12102); }

// Request and reply share one id here, unlike entering.
void QD_KingDataManager::cs_king_quit() { playermsg::send(12106, 12106); }
