#pragma once

#include <cstdint>
#include <map>
#include <set>

// The friends store.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_FriendManager {
public:
    /// The store, made on first use.
    static QD_FriendManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The friend list of `kind`: 11701 with the kind as u8, reply 11702.
    void cs_friend_get_list(uint8_t kind);

    /// The list types: friends and enemies.
    static constexpr uint8_t kFriendList = 1;
    static constexpr uint8_t kEnemyList = 2;
    /// Whether `roleId` is in the list of `kind`. The lists are filled by
    /// addListedRole until the friend replies are read.
    bool isListed(uint8_t kind, uint32_t roleId) const;
    void addListedRole(uint8_t kind, uint32_t roleId);
    /// The role level of friend `roleId`; 1 for a role not in the friend
    /// list. Filled by setFriendLevel until the friend replies are read.
    int getFriendLevel(uint32_t roleId) const;
    /// Lists `roleId` as a friend of `level`.
    void setFriendLevel(uint32_t roleId, int level);

private:
    QD_FriendManager() = default;

    std::set<uint32_t> m_friends;
    std::set<uint32_t> m_enemies;
    std::map<uint32_t, int> m_friendLevels;
};
