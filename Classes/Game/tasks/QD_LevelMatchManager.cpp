/*
 * Manages the single level-match store; callers should fetch it afresh after destroy() instead of
 * keeping the pointer.
 */
#include "tasks/QD_LevelMatchManager.h"

namespace {

QD_LevelMatchManager* g_instance = nullptr;

}  // namespace

QD_LevelMatchManager* QD_LevelMatchManager::getInstance()
{
    if (!g_instance) g_instance = new QD_LevelMatchManager();
    return g_instance;
}

void QD_LevelMatchManager::destroy()
{
    delete g_instance;
    g_instance = nullptr;
}
