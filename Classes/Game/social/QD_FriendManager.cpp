#include "social/QD_FriendManager.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "frame/QD_Message.h"
#include "player/detail/Request.h"
#include "player/detail/WireReader.h"

namespace {

QD_FriendManager* g_instance = nullptr;

/// 11709's results 1 to 5.
constexpr const char* kAddResults[] = {"成功发送邀请.", "已经是您的好友.", "邀请失败,未知原因.", "你的好友已满.",
                                       "已经发送过邀请了."};

}  // namespace

QD_FriendManager* QD_FriendManager::getInstance()
{
    if (!g_instance) {
        g_instance = new QD_FriendManager();
        SocketClient::getInstance()->registerResponseObject(
            kAddReply, static_cast<engine::NodeDataSelector>(&QD_FriendManager::onServerMsgRecv), g_instance);
    }
    return g_instance;
}

void QD_FriendManager::destroyInstance()
{
    if (!g_instance) return;
    QD_FriendManager* instance = g_instance;
    g_instance = nullptr;
    instance->release();
}

QD_FriendManager::~QD_FriendManager()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kAddReply, this);
}

int QD_FriendManager::cs_friend_get_list(uint8_t kind)
{
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    if (m_bListAsked && now - m_nLastListTime < kListInterval) return 0;
    m_bListAsked = true;
    m_nLastListTime = now;
    playermsg::send(11701, 11702, [kind](SerBuffer& data) { data.WriteUINT8(kind); });
    return 1;
}

void QD_FriendManager::cs_friend_add(uint32_t roleId)
{
    playermsg::send(11708, kAddReply, [roleId](SerBuffer& data) { data.WriteUINT32(roleId); });
}

void QD_FriendManager::sc_friend_add(SerBuffer* data)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (in.u8(result) && result >= 1 && result <= 5) QD_Message::sharedQD_Message()->showMessage(kAddResults[result - 1]);
}

bool QD_FriendManager::isListed(uint8_t kind, uint32_t roleId) const
{
    if (kind == kFriendList) return m_friends.count(roleId) != 0;
    if (kind == kEnemyList) return m_enemies.count(roleId) != 0;
    return false;
}

void QD_FriendManager::addListedRole(uint8_t kind, uint32_t roleId)
{
    if (kind == kFriendList) m_friends.insert(roleId);
    if (kind == kEnemyList) m_enemies.insert(roleId);
}

void QD_FriendManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    if (playermsg::openReply(data) == kAddReply) sc_friend_add(data);
}
