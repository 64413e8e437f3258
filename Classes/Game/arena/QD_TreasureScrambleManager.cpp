/*
 * Keeps the single store, made on demand, and sends the plunder requests; only the fight also puts
 * up a message.
 */
#include "arena/QD_TreasureScrambleManager.h"

#include "frame/QD_Message.h"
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

void QD_TreasureScrambleManager::cs_plunder_fight(uint32_t roleId, uint16_t pieceItemId)
{
    // The writer refers to this call's parameters and must not outlive it. Role id goes first,
    // then piece id.
    playermsg::send(10915, 10916, [&](SerBuffer& out) {
        out.WriteUINT32(roleId);
        out.WriteUINT16(pieceItemId);
    });
    QD_Message::sharedQD_Message()->showMessage("", 10.0f);
}
