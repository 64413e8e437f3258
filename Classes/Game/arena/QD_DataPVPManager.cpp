#include "arena/QD_DataPVPManager.h"

#include "player/detail/Request.h"

namespace {

QD_DataPVPManager* g_instance = nullptr;

}  // namespace

QD_DataPVPManager* QD_DataPVPManager::getInstance()
{
    if (!g_instance) g_instance = new QD_DataPVPManager();
    return g_instance;
}

void QD_DataPVPManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_DataPVPManager::cs_pvp_get_list() { playermsg::send(10801, 10802); }
