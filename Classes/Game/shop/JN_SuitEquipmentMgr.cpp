/*
 * Keeps one lazily made instance, which lives until destroyInstance(); pointers to it must not be
 * kept past that call.
 */
#include "shop/JN_SuitEquipmentMgr.h"

namespace {

JN_SuitEquipmentMgr* g_instance = nullptr;

}  // namespace

JN_SuitEquipmentMgr* JN_SuitEquipmentMgr::getInstance()
{
    if (!g_instance) g_instance = new JN_SuitEquipmentMgr();
    return g_instance;
}

void JN_SuitEquipmentMgr::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}
