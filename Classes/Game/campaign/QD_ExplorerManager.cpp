#include "campaign/QD_ExplorerManager.h"

#include "player/detail/Request.h"

namespace {

QD_ExplorerManager* g_instance = nullptr;

}  // namespace

QD_ExplorerManager* QD_ExplorerManager::getInstance()
{
    if (!g_instance) g_instance = new QD_ExplorerManager();
    return g_instance;
}

void QD_ExplorerManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_ExplorerManager::cs_explore_list() { playermsg::send(10512, 10513); }

void QD_ExplorerManager::cs_explore_auto_explore_check() { playermsg::send(10518, 10519); }
