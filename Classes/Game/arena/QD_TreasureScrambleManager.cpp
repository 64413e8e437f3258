#include "arena/QD_TreasureScrambleManager.h"

#include "player/detail/Request.h"

namespace {

QD_TreasureScrambleManager* g_instance = nullptr;

}  // namespace

QD_TreasureScrambleManager* QD_TreasureScrambleManager::getInstance()
{
    if (!g_instance) g_instance = new QD_TreasureScrambleManager();
    return g_instance;
}

void QD_TreasureScrambleManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_TreasureScrambleManager::cs_plunder_info() { playermsg::send(10901, 10902); }
