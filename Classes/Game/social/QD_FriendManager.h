#pragma once

#include <cstdint>
#include <set>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}
struct SerBuffer;

// The friends store.
// So far: made on first use, released before every login; the friend-list
// request with its 300 s throttle, the friend invitation with its result
// texts, and which roles are friends or enemies. Main thread only.
class QD_FriendManager : public engine::CCObject {
public:
    /// Server seconds between two friend-list requests.
    static constexpr unsigned int kListInterval = 300;
    static constexpr uint16_t kAddReply = 11709;

    /// The store, made on first use (it registers for its replies then).
    static QD_FriendManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The friend list of `kind`: 11701 with the kind as u8, reply 11702.
    /// Sent only when 300 server seconds passed since the last one it sent
    /// (or none was): answers 1 when sent, 0 when not.
    int cs_friend_get_list(uint8_t kind);
    /// Invites a role: 11708 {u32 role id}, reply 11709.
    void cs_friend_add(uint32_t roleId);
    /// Reads 11709: shows the result's text and closes the waiting indicator.
    void sc_friend_add(SerBuffer* data);

    /// The list types: friends and enemies.
    static constexpr uint8_t kFriendList = 1;
    static constexpr uint8_t kEnemyList = 2;
    /// Whether `roleId` is in the list of `kind`. The lists are filled by
    /// addListedRole until the friend replies are read.
    bool isListed(uint8_t kind, uint32_t roleId) const;
    void addListedRole(uint8_t kind, uint32_t roleId);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_FriendManager() = default;
    ~QD_FriendManager() override;

    std::set<uint32_t> m_friends;
    std::set<uint32_t> m_enemies;
    bool m_bListAsked = false;
    unsigned int m_nLastListTime = 0;
};
