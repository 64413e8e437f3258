/*
 * Sends the chat requests of the loading scene through a lazily made singleton; it stores nothing
 * from the replies here.
 */
#include "social/QD_ChatDataManager.h"

#include "player/detail/Request.h"

namespace {

QD_ChatDataManager* g_instance = nullptr;

// The channel is captured by value, so the body writer does not depend on this call's argument.
void requestRecent(uint8_t channel)
{
    playermsg::send(12608, 12609, [channel](SerBuffer& data) { data.WriteUINT8(channel); });
}

}  // namespace

QD_ChatDataManager* QD_ChatDataManager::getInstance()
{
    if (!g_instance) g_instance = new QD_ChatDataManager();
    return g_instance;
}

void QD_ChatDataManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_ChatDataManager::onLoadingScene()
{
    playermsg::send(12606, 12607);
    requestRecent(1);
    requestRecent(3);
}
