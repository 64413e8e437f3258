#include "campaign/QD_ChapterManager.h"

#include "player/detail/Request.h"

namespace {

QD_ChapterManager* g_instance = nullptr;

}  // namespace

QD_ChapterManager* QD_ChapterManager::getInstance()
{
    if (!g_instance) g_instance = new QD_ChapterManager();
    return g_instance;
}

void QD_ChapterManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_ChapterManager::cs_battle_progress() { playermsg::send(10201, 10202); }
