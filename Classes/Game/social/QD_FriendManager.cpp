/*
 * Keeps friends and enemies as two sets of role ids, plus a map of friend levels, behind a lazily
 * made singleton. Destroying the instance drops all three.
 */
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

bool QD_FriendManager::isListed(uint8_t kind, uint32_t roleId) const
{
    if (kind == kFriendList) return m_friends.count(roleId) != 0;
    if (kind == kEnemyList) return m_enemies.count(roleId) != 0;
    // A kind that is neither list contains nobody; addListedRole likewise ignores it.
    return false;
}

void QD_FriendManager::addListedRole(uint8_t kind, uint32_t roleId)
{
    if (kind == kFriendList) m_friends.insert(roleId);
    if (kind == kEnemyList) m_enemies.insert(roleId);
}

int QD_FriendManager::getFriendLevel(uint32_t roleId) const
{
    auto found = m_friendLevels.find(roleId);
    // A friend added through addListedRole has no level entry, so it also gives 1.
    return found == m_friendLevels.end() ? 1 : found->second;
}

void QD_FriendManager::setFriendLevel(uint32_t roleId, int level)
{
    // Keeps each role with a level in the friend set too; a repeat call only changes the level.
    m_friends.insert(roleId);
    m_friendLevels[roleId] = level;
}
