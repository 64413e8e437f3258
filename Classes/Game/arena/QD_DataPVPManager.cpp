/*
 * Keeps the single arena store and sends its requests, each pairing a request id with a reply id.
 */
#include "arena/QD_DataPVPManager.h"

#include "frame/QD_Message.h"
#include "player/detail/Request.h"

namespace {

// Null until the first getInstance() and again after destroyInstance().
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

void QD_DataPVPManager::cs_pvp_fight(uint32_t roleId, uint16_t rank)
{
    // The parameters are captured by reference, so the writer is valid only during this call.
    playermsg::send(10804, 10805, [&](SerBuffer& out) {
        out.WriteUINT32(roleId);
        out.WriteUINT16(rank);
    });
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
}
