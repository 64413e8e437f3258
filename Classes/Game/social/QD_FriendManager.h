#pragma once

#include <cstdint>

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

private:
    QD_FriendManager() = default;
};
