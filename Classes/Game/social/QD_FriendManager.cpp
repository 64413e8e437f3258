#include "social/QD_FriendManager.h"

#include "player/detail/Request.h"

namespace {

QD_FriendManager* g_instance = nullptr;

}  // namespace

QD_FriendManager* QD_FriendManager::getInstance()
{
    if (!g_instance) g_instance = new QD_FriendManager();
    return g_instance;
}

void QD_FriendManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_FriendManager::cs_friend_get_list(uint8_t kind)
{
    playermsg::send(11701, 11702, [kind](SerBuffer& data) { data.WriteUINT8(kind); });
}
