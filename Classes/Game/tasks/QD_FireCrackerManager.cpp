/*
 * Manages the lifetime of the single firecracker store; destroying it when none exists is
 * harmless, as deleting null does nothing.
 */
#include "tasks/QD_FireCrackerManager.h"

namespace {

QD_FireCrackerManager* g_instance = nullptr;

}  // namespace

QD_FireCrackerManager* QD_FireCrackerManager::getInstance()
{
    if (!g_instance) g_instance = new QD_FireCrackerManager();
    return g_instance;
}

void QD_FireCrackerManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}
