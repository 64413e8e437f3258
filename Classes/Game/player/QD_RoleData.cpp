#include "player/QD_RoleData.h"

namespace {

QD_RoleData* g_instance = nullptr;

}  // namespace

QD_RoleData* QD_RoleData::getInstance()
{
    if (!g_instance) g_instance = new QD_RoleData();
    return g_instance;
}

void QD_RoleData::destroyInstance()
{
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}
