/*
 * Keeps the single store, made on demand, and sends its one request.
 */
#include "arena/QD_EmperorDataManager.h"

#include "player/detail/Request.h"

namespace {

QD_EmperorDataManager* g_instance = nullptr;

}  // namespace

QD_EmperorDataManager* QD_EmperorDataManager::getInstance()
{
    if (!g_instance) g_instance = new QD_EmperorDataManager();
    return g_instance;
}

void QD_EmperorDataManager::destoryInstance()
{
    delete g_instance;
    // Without this reset, getInstance() would return the deleted object.
    g_instance = nullptr;
}

void QD_EmperorDataManager::cs_emperor_get_open_time() { playermsg::send(12801, 12802); }
