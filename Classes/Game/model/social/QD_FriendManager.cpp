/*
 * Keeps the friend, enemy and add lists in step with the server. Requests leave the lists alone;
 * apart from addListedRole, these change when a reply or push reaches onServerMsgRecv, which picks
 * a reader by message id. List replies are parsed whole into a temporary list and then swapped in,
 * while smaller messages look a friend up by role id and update that record. Every stored record
 * carries one reference, which the list releases when the record is removed, replaced or destroyed
 * with the store.
 */
#include "model/social/QD_FriendManager.h"

#include <algorithm>

#include "platform/CCCommon.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/CheckedFormat.h"
#include "model/base/QD_Message.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/social/QD_DataFriend.h"

namespace {

QD_FriendManager* g_friendManager = nullptr;

/// Replies and pushes the store reads, in registration order.
constexpr uint16_t kFriendReplyIds[] = {11702, 11707, 11721, 11709, 11731, 11732, 11740,
                                        11742, 11745, 11746, 11743, 20230, 20231, 20232};

/// 11709's results 1 to 5.
constexpr const char* kAddResults[] = {"成功发送邀请.", "已经是您的好友.", "邀请失败,未知原因.", "你的好友已满.",
                                       "已经发送过邀请了."};
/// 11745's refusals 1 to 4.
constexpr const char* kTakeRefusals[] = {"体力值已满", "领取对象错误", "没有可领取的体力", "领取体力次数达到上限"};

void closeFriendPopups() { QD_Message::sharedQD_Message()->removeALLMessage(); }

/// The fields every record form starts with.
bool readHead(playermsg::WireReader& in, QD_DataFriend& f)
{
    uint32_t roleId = 0, logout = 0;
    uint8_t sex = 0, level = 0, title = 0;
    uint64_t power = 0;
    std::string name;
    if (!in.u32(roleId) || !in.u8(sex) || !in.u8(level) || !in.u8(title) || !in.text(name) || !in.u64(power) ||
        !in.u32(logout))
        return false;
    // The setters run only after the whole head was read into locals, so a body that ends early
    // leaves the record untouched.
    f.setRoleID(roleId);
    f.setIsMale(sex == 1);
    f.setLevel(level);
    f.setTitle(title);
    f.setName(name);
    f.setFightPower(power);
    f.setLogoutTime(logout);
    return true;
}

}  // namespace

QD_FriendManager* QD_FriendManager::getInstance()
{
    // Registration runs only on the call that builds the store, so later calls don't bind the
    // handler again.
    if (!g_friendManager) {
        g_friendManager = new QD_FriendManager();
        SocketClient* socket = SocketClient::getInstance();
        const auto handler = static_cast<engine::NodeDataSelector>(&QD_FriendManager::onServerMsgRecv);
        for (uint16_t id : kFriendReplyIds) socket->registerResponseObject(id, handler, g_friendManager);
    }
    return g_friendManager;
}

void QD_FriendManager::destroyInstance()
{
    if (!g_friendManager) return;
    QD_FriendManager* instance = g_friendManager;
    // Cleared before the release, so code reached from the destructor finds hasInstance() false,
    // not a pointer to an object being destroyed.
    g_friendManager = nullptr;
    instance->release();
}

bool QD_FriendManager::hasInstance() { return g_friendManager != nullptr; }

QD_FriendManager::~QD_FriendManager()
{
    // Unregistering goes through the socket client, so it is skipped when that client no longer
    // exists.
    if (SocketClient::isAlive())
        for (uint16_t id : kFriendReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    clear(m_friends);
    clear(m_enemies);
    clear(m_addList);
}

// A List holds raw pointers, so emptying it without these releases would leak the records. The
// same holds for temporary lists in the readers, which must be cleared or swapped away before they
// go out of scope.
void QD_FriendManager::clear(List& list)
{
    for (QD_DataFriend* f : list) f->release();
    list.clear();
}

void QD_FriendManager::removeFirst(List& list, uint32_t roleId)
{
    auto found = std::find_if(list.begin(), list.end(), [roleId](QD_DataFriend* f) { return f->getRoleID() == roleId; });
    // A role id that isn't listed is no error; the list just stays as it is.
    if (found == list.end()) return;
    (*found)->release();
    // The erase comes after the release because it invalidates the iterator the release reads
    // through.
    list.erase(found);
}

// ---- Lists

bool QD_FriendManager::isListed(uint8_t kind, uint32_t roleId) const
{
    // A kind other than 1 or 2 selects no list and gives false.
    const List* list = kind == kFriendList ? &m_friends : kind == kEnemyList ? &m_enemies : nullptr;
    return list && std::any_of(list->begin(), list->end(), [roleId](QD_DataFriend* f) { return f->getRoleID() == roleId; });
}

void QD_FriendManager::addListedRole(uint8_t kind, uint32_t roleId)
{
    List* list = kind == kFriendList ? &m_friends : kind == kEnemyList ? &m_enemies : nullptr;
    if (!list) return;
    // The reference from createUnowned passes to the list, so there is no release here. Only the
    // role id is filled in; the next list reply of that kind replaces the record with a complete
    // one.
    QD_DataFriend* record = QD_DataFriend::createUnowned();
    record->setRoleID(roleId);
    list->push_back(record);
}

int QD_FriendManager::getFriendLevel(uint32_t roleId) const
{
    const QD_DataFriend* f = queryFriendDataByRoleID(roleId);
    return f ? f->getLevel() : 1;
}

// The pointer is borrowed. A later friend-list reply or a removal releases the record, so callers
// should look it up again and not keep it across messages.
QD_DataFriend* QD_FriendManager::queryFriendDataByRoleID(uint32_t roleId) const
{
    for (QD_DataFriend* f : m_friends)
        if (f->getRoleID() == roleId) return f;
    return nullptr;
}

// Tells whether a goes before b, as std::stable_sort needs; two records equal in every key give
// false both ways, which keeps the ordering strict.
bool QD_FriendManager::sortArray(const QD_DataFriend* a, const QD_DataFriend* b)
{
    const bool aOffline = a->getLogoutTime() != 0, bOffline = b->getLogoutTime() != 0;
    // Being offline outranks all other keys: an offline player with power 900 goes before an
    // online one with power 100.
    if (aOffline != bOffline) return aOffline;
    if (a->getFightPower() != b->getFightPower()) return a->getFightPower() < b->getFightPower();
    if (a->getLevel() != b->getLevel()) return a->getLevel() < b->getLevel();
    // Reversed against the keys above: with all else equal, role 9 goes before role 7.
    return a->getRoleID() > b->getRoleID();
}

// ---- Requests

int QD_FriendManager::cs_friend_get_list(uint8_t kind)
{
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    // One timer serves both list types, so asking for enemies soon after friends also returns 0.
    // With the last request at 1000, a call at 1299 is refused and one at 1300 is sent. The flag
    // lets the first request through whatever the clock says. The subtraction is unsigned, so a
    // clock that moved back wraps to a huge difference and the request is sent.
    if (m_bListAsked && now - m_nLastListTime < kListInterval) return 0;
    m_bListAsked = true;
    m_nLastListTime = now;
    playermsg::send(11701, 11702, [kind](SerBuffer& data) { data.WriteUINT8(kind); });
    return 1;
}

void QD_FriendManager::cs_friend_get_add_list() { playermsg::send(11706, 11707); }

void QD_FriendManager::cs_friend_explore(const std::string& name)
{
    // The writer holds the name by reference, so it has to run before this call returns.
    playermsg::send(11720, 11721, [&name](SerBuffer& data) { data.Write(name.data(), static_cast<uint32_t>(name.size())); });
}

void QD_FriendManager::cs_friend_add(uint32_t roleId)
{
    playermsg::send(11708, kAddReply, [roleId](SerBuffer& data) { data.WriteUINT32(roleId); });
}

void QD_FriendManager::cs_friend_delete(uint8_t kind, uint32_t roleId)
{
    playermsg::send(11730, 11731, [kind, roleId](SerBuffer& data) {
        data.WriteUINT8(kind);
        data.WriteUINT32(roleId);
    });
}

void QD_FriendManager::cs_friend_send_energy(uint32_t roleId)
{
    playermsg::send(11741, 11742, [roleId](SerBuffer& data) { data.WriteUINT32(roleId); });
}

void QD_FriendManager::cs_friend_give_energy(const std::vector<uint32_t>& roleIds)
{
    // The count travels as 16 bits, so the list is capped at 65535 ids and the loop writes exactly
    // as many as the count announces; 70000 ids would send the first 65535.
    const auto count = static_cast<uint16_t>(std::min<size_t>(roleIds.size(), 0xFFFF));
    playermsg::send(11744, 11745, [&roleIds, count](SerBuffer& data) {
        data.WriteUINT16(count);
        for (uint16_t i = 0; i < count; ++i) data.WriteUINT32(roleIds[i]);
    });
}

void QD_FriendManager::cs_friend_give_all_enargy() { playermsg::send(11747, 11745); }

// ---- Records

QD_DataFriend* QD_FriendManager::readFull(playermsg::WireReader& in)
{
    QD_DataFriend* f = QD_DataFriend::createUnowned();
    std::string location;
    uint32_t head = 0, cool = 0, monster = 0, sendTime = 0, beginGold = 0, endGold = 0, beginBadge = 0, endBadge = 0;
    uint16_t rank = 0;
    uint8_t canGive = 0, canSend = 0;
    // The reads must follow the wire order, and short-circuiting stops at the first field that is
    // absent. As in readHead, the setters wait until all reads succeed.
    if (!readHead(in, *f) || !in.text(location) || !in.u32(head) || !in.u32(cool) || !in.u32(monster) ||
        !in.u16(rank) || !in.u8(canGive) || !in.u8(canSend) || !in.u32(sendTime) || !in.u32(beginGold) ||
        !in.u32(endGold) || !in.u32(beginBadge) || !in.u32(endBadge)) {
        // The record isn't in any list yet, so its only reference is dropped here.
        f->release();
        return nullptr;
    }
    f->setLocation(location);
    f->setHead(head);
    f->setMatingCoolSecond(cool);
    f->setMonsterTID(static_cast<uint16_t>(monster));
    f->setRank(rank);
    f->setCanGiveEnergy(canGive != 0);
    f->setCanSendEnergy(canSend);
    f->setSendTime(sendTime);
    f->setBeginGold(beginGold);
    f->setEndGold(endGold);
    f->setBeginBadge(beginBadge);
    f->setEndBadge(endBadge);
    return f;
}

QD_DataFriend* QD_FriendManager::readShort(playermsg::WireReader& in)
{
    QD_DataFriend* f = QD_DataFriend::createUnowned();
    std::string location;
    uint32_t head = 0;
    uint8_t canAdd = 0;
    if (!readHead(in, *f) || !in.text(location) || !in.u32(head) || !in.u8(canAdd)) {
        f->release();
        return nullptr;
    }
    f->setLocation(location);
    f->setHead(head);
    f->setCanAdd(canAdd);
    return f;
}

QD_DataFriend* QD_FriendManager::readEnemy(playermsg::WireReader& in)
{
    // The enemy form is the common head alone, so location, portrait and energy fields are not set
    // from the wire.
    QD_DataFriend* f = QD_DataFriend::createUnowned();
    if (readHead(in, *f)) return f;
    f->release();
    return nullptr;
}

bool QD_FriendManager::readRecords(playermsg::WireReader& in, QD_DataFriend* (*read)(playermsg::WireReader&),
                                    List& out)
{
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    out.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        QD_DataFriend* f = read(in);
        // One bad record discards those already read, so the caller gets either the full count or
        // an empty list.
        if (!f) {
            clear(out);
            return false;
        }
        out.push_back(f);
    }
    return true;
}

void QD_FriendManager::cutShort(uint16_t id) { engine::CCLog("friend reply %d cut short: nothing changed", id); }

// ---- Readers

void QD_FriendManager::readList(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t kind = 0;
    if (!in.u8(kind)) return cutShort(11702);
    List records;
    // For any other kind no records are read, and the two energy counters are expected right after
    // the kind byte.
    if ((kind == kFriendList || kind == kEnemyList) && !readRecords(in, readFull, records)) return cutShort(11702);
    uint8_t left = 0, limit = 0;
    if (!in.u8(left) || !in.u8(limit)) {
        // The counters come last, so complete records may already be held here and must be
        // released before giving up.
        clear(records);
        return cutShort(11702);
    }
    if (kind == kFriendList || kind == kEnemyList) {
        List& list = kind == kFriendList ? m_friends : m_enemies;
        // The old records are released first, then the swap hands over the new ones and leaves the
        // temporary empty, so each reference keeps one owner.
        clear(list);
        list.swap(records);
    }
    setGetEnergyLastTimes(left);
    setLimitGetEnergyTimes(limit);
}

void QD_FriendManager::readAddList(SerBuffer* data)
{
    playermsg::WireReader in(data);
    List records;
    if (!readRecords(in, readShort, records)) return cutShort(11707);
    // Offers and search results share this list, so each reply replaces whatever the other left
    // there.
    clear(m_addList);
    m_addList.swap(records);
    std::stable_sort(m_addList.begin(), m_addList.end(), sortArray);
}

void QD_FriendManager::readAdd(SerBuffer* data)
{
    closeFriendPopups();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    // Results count from 1 while the table counts from 0: result 4 shows entry 3, the full friend
    // list text. A result outside 1 to 5 shows nothing.
    if (in.u8(result) && result >= 1 && result <= 5) QD_Message::toast(kAddResults[result - 1]);
}

void QD_FriendManager::readDelete(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return cutShort(11731);
    // The kind and role id are read only after a success.
    if (result != 1) {
        QD_Message::toast("删除失败,未知原因.");
        return;
    }
    uint8_t kind = 0;
    uint32_t roleId = 0;
    if (!in.u8(kind) || !in.u32(roleId)) return cutShort(11731);
    QD_Message::toast("删除成功.");
    removeFirst(kind == kFriendList ? m_friends : m_enemies, roleId);
}

void QD_FriendManager::readRemoved(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t kind = 0;
    uint32_t roleId = 0;
    if (!in.u8(kind) || !in.u32(roleId)) return cutShort(11732);
    if (kind == kFriendList) removeFirst(m_friends, roleId);
}

void QD_FriendManager::readNewFriend(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t kind = 0;
    if (!in.u8(kind)) return cutShort(11740);
    if (kind == kEnemyList || kind == kFriendList) {
        // The two kinds arrive in different forms, so the reader has to match the kind or the
        // fields would be misread.
        QD_DataFriend* f = kind == kEnemyList ? readEnemy(in) : readFull(in);
        if (!f) return cutShort(11740);
        (kind == kEnemyList ? m_enemies : m_friends).push_back(f);
    }
    // Only the friends are sorted again; a new enemy stays at the end of its list.
    std::stable_sort(m_friends.begin(), m_friends.end(), sortArray);
}

void QD_FriendManager::readSendEnergy(SerBuffer* data)
{
    closeFriendPopups();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result == 3) QD_Message::toast("不可赠送");
    if (result == 2) QD_Message::toast("对方已经不是你的好友");
    uint32_t roleId = 0;
    if (result != 1 || !in.u32(roleId)) return;
    if (QD_DataFriend* f = queryFriendDataByRoleID(roleId)) {
        // 2 marks the gift as already sent. The success text appears only while the player is
        // still in the friend list.
        f->setCanSendEnergy(2);
        QD_Message::toast("赠送体力成功");
    }
}

void QD_FriendManager::readTakeEnergy(SerBuffer* data)
{
    closeFriendPopups();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result >= 1 && result <= 4) {
        QD_Message::toast(kTakeRefusals[result - 1]);
        return;
    }
    uint16_t count = 0;
    if (!in.u16(count)) return cutShort(11745);
    std::vector<uint32_t> roleIds(count);
    // All ids and the remaining count are read before any friend is changed, so a body that ends
    // early has no partial effect.
    for (uint32_t& roleId : roleIds)
        if (!in.u32(roleId)) return cutShort(11745);
    uint8_t left = 0;
    if (!in.u8(left)) return cutShort(11745);
    for (uint32_t roleId : roleIds)
        if (QD_DataFriend* f = queryFriendDataByRoleID(roleId)) {
            f->setCanGiveEnergy(false);
            // Taking a gift also sends one back, as the text below says, so the friend can't be
            // sent another.
            f->setCanSendEnergy(2);
        }
    setGetEnergyLastTimes(left);
    // A single gift gets a brief toast; any other count, zero included, opens the message box with
    // the totals.
    if (count == 1) {
        QD_Message::toast("获得1点体力并回赠好友1点体力");
        return;
    }
    const std::string text = checkedformat::format(
        "总共领取了%d点体力,今天剩余领取次数%d", {checkedformat::Arg::number(count), checkedformat::Arg::number(left)});
    QD_Message::sharedQD_Message()->showMessage("领取成功", text.c_str(), "确定");
}

void QD_FriendManager::readHomeLand(uint16_t id, SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint32_t roleId = 0;
    if (!in.u32(roleId)) return cutShort(id);
    QD_DataFriend* f = queryFriendDataByRoleID(roleId);
    // These pushes concern friends only, so an unknown role is dropped without reading the rest.
    if (!f) return;
    if (id == 20230) {
        uint32_t cool = 0;
        if (!in.u32(cool)) return cutShort(id);
        f->setMatingCoolSecond(cool);
    } else if (id == 20231) {
        uint32_t monster = 0;
        uint16_t rank = 0;
        if (!in.u32(monster) || !in.u16(rank)) return cutShort(id);
        f->setMonsterTID(static_cast<uint16_t>(monster));
        f->setRank(rank);
    } else {
        uint32_t beginGold = 0, endGold = 0, beginBadge = 0, endBadge = 0;
        if (!in.u32(beginGold) || !in.u32(endGold) || !in.u32(beginBadge) || !in.u32(endBadge))
            return cutShort(id);
        f->setBeginGold(beginGold);
        f->setEndGold(endGold);
        f->setBeginBadge(beginBadge);
        f->setEndBadge(endBadge);
    }
}

void QD_FriendManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    const uint16_t id = playermsg::openReply(data);
    // Each id in kFriendReplyIds has a case here; a new message needs both, since an id without a
    // case is ignored.
    switch (id) {
    case 11702: readList(data); break;
    case 11707: closeFriendPopups(); readAddList(data); break;
    case 11721: readAddList(data); break;
    case 11709: readAdd(data); break;
    case 11731: readDelete(data); break;
    case 11732: readRemoved(data); break;
    case 11740: readNewFriend(data); break;
    case 11742: readSendEnergy(data); break;
    case 11745: readTakeEnergy(data); break;
    case 11743: {
        playermsg::WireReader in(data);
        uint32_t roleId = 0;
        if (!in.u32(roleId)) {
            cutShort(id);
            break;
        }
        // Marks a gift as waiting; readTakeEnergy clears the mark once it is taken.
        if (QD_DataFriend* f = queryFriendDataByRoleID(roleId)) f->setCanGiveEnergy(true);
        break;
    }
    case 11746: {
        playermsg::WireReader in(data);
        uint32_t roleId = 0;
        uint8_t state = 0;
        if (!in.u32(roleId) || !in.u8(state)) {
            cutShort(id);
            break;
        }
        if (QD_DataFriend* f = queryFriendDataByRoleID(roleId)) f->setCanSendEnergy(state);
        break;
    }
    case 20230:
    case 20231:
    case 20232: readHomeLand(id, data); break;
    default: break;
    }
}
