#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}
namespace playermsg {
class WireReader;
}
struct SerBuffer;
class QD_DataFriend;

// The friends store: the friend list (list type 1), the enemy list (type 2)
// and the add list (players offered to add, or the last search result); the
// energy gifts taken today; the friend requests and the replies and pushes
// that change the lists. Windows read the lists and call the requests; only
// the store writes the lists.
//
// Made on first use (the loading barrier asks the friend list), released
// before every login. Main thread only.
class QD_FriendManager : public engine::CCObject {
public:
    using List = std::vector<QD_DataFriend*>;

    /// The list types.
    static constexpr uint8_t kFriendList = 1;
    static constexpr uint8_t kEnemyList = 2;
    /// Server seconds between two friend-list requests.
    static constexpr unsigned int kListInterval = 300;
    static constexpr uint16_t kAddReply = 11709;

    /// The store, made on first use (it registers for its replies then).
    static QD_FriendManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    static bool hasInstance();

    // ---- Lists (records owned by the store)
    const List& getFriendList() const { return m_friends; }
    const List& getEnemyList() const { return m_enemies; }
    const List& getAddList() const { return m_addList; }
    /// Whether `roleId` is in the list of `kind` (1 friends, 2 enemies).
    bool isListed(uint8_t kind, uint32_t roleId) const;
    /// Appends a record of just that role id to the list of `kind`.
    void addListedRole(uint8_t kind, uint32_t roleId);
    /// The friend's level; 1 when not a friend.
    int getFriendLevel(uint32_t roleId) const;
    /// The friend with that role id, or null.
    QD_DataFriend* queryFriendDataByRoleID(uint32_t roleId) const;
    /// The player order: offline before online, then fight power, then level
    /// ascending, then role id descending.
    static bool sortArray(const QD_DataFriend* a, const QD_DataFriend* b);

    virtual uint8_t getGetEnergyLastTimes() const { return m_nGetEnergyLastTimes; }
    virtual void setGetEnergyLastTimes(uint8_t times) { m_nGetEnergyLastTimes = times; }
    virtual uint8_t getLimitGetEnergyTimes() const { return m_nLimitGetEnergyTimes; }
    virtual void setLimitGetEnergyTimes(uint8_t times) { m_nLimitGetEnergyTimes = times; }

    // ---- Requests
    /// 11701 {u8 list type}, reply 11702; only when 300 server seconds passed
    /// since the last one sent (or none was): 1 when sent, 0 when not.
    int cs_friend_get_list(uint8_t kind);
    void cs_friend_get_add_list();                        ///< 11706, reply 11707
    void cs_friend_explore(const std::string& name);      ///< 11720 {string}, reply 11721
    void cs_friend_add(uint32_t roleId);                  ///< 11708 {u32}, reply 11709
    void cs_friend_delete(uint8_t kind, uint32_t roleId); ///< 11730 {u8, u32}, reply 11731
    void cs_friend_send_energy(uint32_t roleId);          ///< 11741 {u32}, reply 11742
    /// 11744 {u16 count, count x u32}, reply 11745.
    void cs_friend_give_energy(const std::vector<uint32_t>& roleIds);
    void cs_friend_give_all_enargy();                     ///< 11747, reply 11745

    /// The reply handler: routes by message id.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_FriendManager() = default;
    ~QD_FriendManager() override;

    void readList(SerBuffer* data);                ///< 11702
    void readAddList(SerBuffer* data);             ///< 11707, 11721
    void readAdd(SerBuffer* data);                 ///< 11709
    void readDelete(SerBuffer* data);              ///< 11731
    void readRemoved(SerBuffer* data);             ///< 11732 push
    void readNewFriend(SerBuffer* data);           ///< 11740 push
    void readSendEnergy(SerBuffer* data);          ///< 11742
    void readTakeEnergy(SerBuffer* data);          ///< 11745
    void readHomeLand(uint16_t id, SerBuffer* data); ///< 20230, 20231, 20232 pushes
    /// Records of each form; null (nothing kept) when the body ends inside one.
    static QD_DataFriend* readFull(playermsg::WireReader& in);
    static QD_DataFriend* readShort(playermsg::WireReader& in);
    static QD_DataFriend* readEnemy(playermsg::WireReader& in);
    /// A u16 count and that many records into `out`; false (and `out` empty)
    /// when the body ends first.
    static bool readRecords(playermsg::WireReader& in, QD_DataFriend* (*read)(playermsg::WireReader&), List& out);
    /// Logs a reply that ended before its last field (it changed nothing).
    static void cutShort(uint16_t id);
    static void clear(List& list);
    static void removeFirst(List& list, uint32_t roleId);

    List m_friends;
    List m_enemies;
    List m_addList;
    uint8_t m_nGetEnergyLastTimes = 0;
    uint8_t m_nLimitGetEnergyTimes = 0;
    bool m_bListAsked = false;
    unsigned int m_nLastListTime = 0;
};
