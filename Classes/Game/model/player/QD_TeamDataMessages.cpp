// The line-up record's messages and the operations they drive: putting
// generals into positions, the lieutenant boxes and locks, the view of
// another player's line-up; plus the open-position, suit and fight-power
// rules. Every position from the wire is checked before it is used as an
// index; an entry with a position outside 1-6 is read and skipped.

#include <cstring>
#include <utility>

#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleScreensPort.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/player/QD_DataTeamCompare.h"
#include "model/player/QD_TeamData.h"
#include "model/player/LieutenantData.h"
#include "model/player/JN_SuitEquipmentMgr.h"
#include "model/player/JN_SuitTemplate.h"

namespace {

using playermsg::WireReader;

// Positions are 1-based on the wire and 0-based in memory, so callers test here first and subtract
// 1 afterwards: 6 passes and becomes index 5, 7 fails, and 0 fails before it could turn into index
// -1.
bool validPosition(uint8_t pos) { return pos >= 1 && pos <= QD_TeamData::kPositions; }

// Reply handlers call this before they read their body, so the box put up by a request also goes
// away on a refusal or a body that is cut short.
void closeTeamPopups() { QD_Message::sharedQD_Message()->removeALLMessage(); }

// The stand-up, move and position-list handlers call this once after their changes, not after each
// single entry.
void resortGenerals() { QD_GerManager::getInstance()->sortGerDataArray(); }

/// A general leaving a position gets the attack and HP maximum of its
/// template at its level and rank back; without a template they stay.
void resetToBase(GerData* ger)
{
    GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(ger->getGerTypeID());
    if (templ == nullptr) return;
    // The value is computed from the template, level and rank instead of subtracting a bonus from
    // the current attack, so the result does not depend on what was added while the general stood
    // in the position.
    ger->setGerAttack(static_cast<uint32_t>(QD_GerManager::calGerAttack(static_cast<int>(templ->getGerAttack()),
                                                                         ger->getGerLevel(), ger->getGerQuallity())));
    ger->setGerHpMax(static_cast<uint32_t>(
        QD_GerManager::calGerHP(static_cast<int>(templ->getGerHpMax()), ger->getGerLevel(), ger->getGerQuallity())));
}

/// The seven fields of one lieutenant info record.
struct LieutenantInfo {
    uint8_t pos = 0;
    uint16_t special = 0;
    uint8_t lock1 = 0;
    uint16_t attack = 0;
    uint8_t lock2 = 0;
    uint16_t hp = 0;
    uint8_t lock3 = 0;

    /// All seven fields, or false (nothing to apply).
    bool read(WireReader& in)
    {
        // The && chain reads in wire order and stops at the first field that fails, so later
        // fields keep their 0. A record takes 1+2+1+2+1+2+1 = 10 bytes; reordering the calls would
        // shift what follows.
        return in.u8(pos) && in.u16(special) && in.u8(lock1) && in.u16(attack) && in.u8(lock2) && in.u16(hp) &&
               in.u8(lock3);
    }
    /// The lieutenant it names, or null for a position outside 1-6.
    LieutenantData* target() const
    {
        // Callers must test for null. The record has already been read in full by then, so
        // skipping it leaves the reader at the start of the next one.
        return validPosition(pos) ? QD_TeamData::getInstance()->getLieutenant(pos - 1) : nullptr;
    }
    // Box ids and locks go in pairs: special with lock 1, attack with lock 2, HP with lock 3, the
    // same numbering setTargetLock uses. General, items and unlock flag are not touched here.
    void applyBoxes(LieutenantData* lieutenant) const
    {
        lieutenant->setSpecialID(special);
        lieutenant->setLock1(lock1);
        lieutenant->setAtkID(attack);
        lieutenant->setLock2(lock2);
        lieutenant->setHP(hp);
        lieutenant->setLock3(lock3);
    }
};

}  // namespace

// --- Operations ---

void QD_TeamData::gerUpByGerID(uint8_t pos, uint64_t gerUID)
{
    // Past this check pos - 1 is 0 to 5, a valid index into m_positions.
    if (!validPosition(pos)) return;
    TeamDataStruct& position = m_positions[pos - 1];
    if (position.ger != nullptr) {
        // The reset has to come before the release, because the position's reference may be the
        // last one and the general could be gone afterwards.
        resetToBase(position.ger);
        position.ger->release();
        position.ger = nullptr;
    }
    // The lookup follows the clearing, so for an unknown uid the function returns with the
    // position already empty.
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(gerUID);
    if (ger == nullptr) return;
    // The position owns one reference to its general; the release above gives it back when the
    // next general takes the place.
    ger->retain();
    position.ger = ger;
    // The wearer id is stored in the item itself, so it has to follow the change of general. This
    // covers entries 0 to 5, the slots that equipping can fill.
    for (int slot = 0; slot < 6; ++slot)
        if (position.items[slot] != nullptr) position.items[slot]->setItemGerID(gerUID);
}

// Works like gerUpByGerID, but the general is exchanged through setGer on the lieutenant, without
// a retain or release here.
void QD_TeamData::gerUpLiByGerID(uint8_t pos, uint64_t gerUID)
{
    if (!validPosition(pos)) return;
    LieutenantData* lieutenant = getLieutenant(pos - 1);
    // Has to run while the lieutenant still holds the old general, before setGer replaces it.
    if (GerData* leaving = lieutenant->getGer()) resetToBase(leaving);
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(gerUID);
    // Called for a null result too, which is how an unknown uid empties the position; the null
    // check comes only afterwards.
    lieutenant->setGer(ger);
    if (ger == nullptr) return;
    for (ItemData* item : {lieutenant->getEquip1(), lieutenant->getEquip2(), lieutenant->getEquip3()})
        if (item != nullptr) item->setItemGerID(gerUID);
}

void QD_TeamData::exchangeLiGerPos(uint8_t a, uint8_t b)
{
    // Equal positions return early as there is nothing to exchange. The range checks also
    // guarantee that both getLieutenant calls below get an index from 0 to 5.
    if (!validPosition(a) || !validPosition(b) || a == b) return;
    LieutenantData* first = getLieutenant(a - 1);
    LieutenantData* second = getLieutenant(b - 1);
    // Each side retains what it receives before the other lets go.
    GerData* gers[2] = {first->getGer(), second->getGer()};
    // Both sides are copied to local arrays first, since the setters below overwrite the
    // lieutenants' fields; reading second's items after setting them would return its own new
    // values.
    ItemData* firstItems[3] = {first->getEquip1(), first->getEquip2(), first->getEquip3()};
    ItemData* secondItems[3] = {second->getEquip1(), second->getEquip2(), second->getEquip3()};
    for (engine::CCObject* object : {static_cast<engine::CCObject*>(gers[0]), static_cast<engine::CCObject*>(gers[1])})
        if (object != nullptr) object->retain();
    for (int i = 0; i < 3; ++i) {
        if (firstItems[i] != nullptr) firstItems[i]->retain();
        if (secondItems[i] != nullptr) secondItems[i]->retain();
    }
    // From here the setters may drop the old holder's reference at once; the extra references
    // taken above keep the objects alive until the other side has them.
    first->setGer(gers[1]);
    second->setGer(gers[0]);
    first->setEquip1(secondItems[0]);
    first->setEquip2(secondItems[1]);
    first->setEquip3(secondItems[2]);
    second->setEquip1(firstItems[0]);
    second->setEquip2(firstItems[1]);
    second->setEquip3(firstItems[2]);
    // Gives back the extra references under the same null tests that took them, so the counts
    // balance and the lieutenants' own references remain.
    for (engine::CCObject* object : {static_cast<engine::CCObject*>(gers[0]), static_cast<engine::CCObject*>(gers[1])})
        if (object != nullptr) object->release();
    for (int i = 0; i < 3; ++i) {
        if (firstItems[i] != nullptr) firstItems[i]->release();
        if (secondItems[i] != nullptr) secondItems[i]->release();
    }
}

bool QD_TeamData::isTeamNone()
{
    for (const TeamDataStruct& position : m_positions)
        if (position.ger != nullptr) return false;
    QD_Message::sharedQD_Message()->showMessage("不能战斗", "没有安排队伍", "确定");
    return true;
}

int QD_TeamData::getLimitGer() { return getLimitGerByLevel(QD_RoleData::getInstance()->getLevel()); }

int QD_TeamData::getLimitGerByLevel(int level)
{
    // Tested from the highest threshold down, so the first match wins: level 25 fails 30, passes
    // 20 and gives 5. Levels below 10, including 0 or negative ones, fall through to 3.
    if (level >= 30) return 6;
    if (level >= 20) return 5;
    if (level >= 10) return 4;
    return 3;
}

int QD_TeamData::getFightPowerToAddByFightPower(uint32_t power) const
{
    // The flag is set by the reader even if the file cannot be read; the table then stays empty,
    // the loop does not run and the bonus is 0.
    if (!m_bFightPowerRead) readFightPowerTable();
    int bonus = 0;
    for (engine::CCObject* object : *m_fightPowerTable) {
        auto* row = static_cast<QD_FightDataCover*>(object);
        // The scan stops at the first higher threshold, so rows must be in ascending order. With
        // rows 100 → 5 and 200 → 8, power 150 takes 5 from the first row and stops at the second.
        // The cast makes a negative threshold a huge one, which ends the scan as well.
        if (static_cast<uint32_t>(row->getFightPower()) > power) break;
        bonus = row->getAddPower();
    }
    return bonus;
}

bool QD_TeamData::checkSuitActivate(const ItemData* item, const TeamDataStruct* position) const
{
    if (item == nullptr || position == nullptr) return false;
    ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(item->getItemID());
    if (templ == nullptr || templ->getSuitID() == 0) return false;
    const int suit = templ->getSuitID();
    // Counts the position's pieces of the suit. The item passed in only names the suit; it adds to
    // the count only if it is itself in one of the slots.
    int parts = 0;
    for (const ItemData* slot : position->items)
        if (slot != nullptr && slot->isSuitPart(suit)) ++parts;
    JN_SuitTemplate* table = JN_SuitEquipmentMgr::getInstance()->getSuitTemplateBy(suit);
    // The decision rests on the return value alone; the temporary array is passed because the call
    // takes one, and nothing here reads it afterwards.
    return table != nullptr && table->getActivateOptionsByPartCount(engine::CCArray::create(), parts);
}

// --- Requests ---

void QD_TeamData::cs_ger_standup(uint8_t pos, uint64_t gerUID)
{
    // Request id first, then the id of its reply. The fields are written in wire order with pos as
    // 1-6; the line-up itself does not change until sc_ger_standup handles a reply with result 1.
    playermsg::send(10407, 10408, [&](SerBuffer& data) {
        data.WriteUINT8(pos);
        data.WriteUINT64(gerUID);
    });
}

void QD_TeamData::cs_ger_move_pos(uint8_t a, uint8_t b)
{
    playermsg::send(10409, 10410, [&](SerBuffer& data) {
        data.WriteUINT8(a);
        data.WriteUINT8(b);
    });
}

void QD_TeamData::cs_ger_view_other(uint32_t roleID, uint16_t serverID)
{
    // This box is taken down by sc_ger_view_other through closeTeamPopups when 10420 arrives.
    QD_Message::sharedQD_Message()->showMessage("", 10.0f);
    // Kept because the server id is not part of what onServerMsgRecv passes on; the detail request
    // below leaves it unchanged.
    m_nLastServerID = serverID;
    playermsg::send(10419, 10420, [&](SerBuffer& data) {
        data.WriteUINT32(roleID);
        data.WriteUINT16(serverID);
    });
}

void QD_TeamData::cs_ger_view_other_dtl(uint32_t roleID, uint16_t serverID)
{
    // The matching reply 10443 has no handler of its own; onServerMsgRecv just closes the box for
    // it.
    QD_Message::sharedQD_Message()->showMessage("", 30.0f);
    playermsg::send(10442, 10443, [&](SerBuffer& data) {
        data.WriteUINT32(roleID);
        data.WriteUINT16(serverID);
    });
}

void QD_TeamData::cs_ger_lieu_standup(uint8_t pos, uint64_t gerUID)
{
    playermsg::send(10452, 10453, [&](SerBuffer& data) {
        data.WriteUINT8(pos);
        data.WriteUINT64(gerUID);
    });
}

void QD_TeamData::cs_ger_lieu_untie(uint8_t pos)
{
    playermsg::send(10456, 10457, [&](SerBuffer& data) { data.WriteUINT8(pos); });
}

void QD_TeamData::cs_team_view_other(uint32_t roleID)
{
    // Answered by 13528, which shares sc_ger_view_other with 10420 and so closes this box too.
    // Unlike that request it carries no server id and leaves m_nLastServerID alone.
    QD_Message::sharedQD_Message()->showMessage("", 10.0f);
    playermsg::send(13527, 13528, [&](SerBuffer& data) { data.WriteUINT32(roleID); });
}

void QD_TeamData::cs_team_view_other_dtl(uint32_t roleID)
{
    QD_Message::sharedQD_Message()->showMessage("", 30.0f);
    playermsg::send(13529, 13530, [&](SerBuffer& data) { data.WriteUINT32(roleID); });
}

// --- Replies ---

void QD_TeamData::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (reply == nullptr) return;
    SerBuffer* buf = reply->getData();
    // openReply takes the message id off the buffer, so handlers start at the body. Ids without a
    // case are ignored.
    switch (playermsg::openReply(buf)) {
    case 10408: sc_ger_standup(buf); break;
    case 10410: sc_ger_move_pos(buf); break;
    case 10412: sc_ger_pos_list(buf); break;
    case 10420: sc_ger_view_other(buf, false); break;
    case 13528: sc_ger_view_other(buf, true); break;
    case 10440: sc_ger_update_fightpower(buf); break;
    // For the two detail replies only the box is closed; their body is not read here.
    case 10443:
    case 13530: closeTeamPopups(); break;
    case 10451: sc_ger_lieu_pos_list(buf); break;
    case 10453: sc_ger_lieu_standup(buf); break;
    case 10457: sc_ger_lieu_untie(buf); break;
    case 10460: sc_ger_lieu_info_list(buf); break;
    case 10462: sc_ger_lieu_move_pos(buf); break;
    case 10464: sc_ger_lieu_lock_clo(buf); break;
    case 10466: sc_ger_lieu_unlock_clo(buf); break;
    case 10468: sc_ger_lieu_refresh_clo(buf); break;
    case 10470: sc_ger_lieu_tie_info(buf); break;
    case 10473: sc_ger_lieu_refresh_freetimes(buf); break;
    default: break;
    }
}

namespace {

/// Toasts of the refusals of 10408 and 10453 (codes 2-5; 5 only for 10453).
void standupRefused(uint8_t code, bool lieutenant)
{
    // Other codes, and 5 for a main position, end without a toast.
    switch (code) {
    case 2: QD_Message::toast("请求数据错误"); break;
    case 3: QD_Message::toast("该精灵不存在"); break;
    case 4: QD_Message::toast("不能上阵相同精灵"); break;
    case 5:
        if (lieutenant) QD_Message::toast("副将未解锁");
        break;
    default: break;
    }
}

}  // namespace

void QD_TeamData::sc_ger_standup(SerBuffer* buf)
{
    // Comes before the first read, so the early returns below also leave no box open.
    closeTeamPopups();
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result != 1) {
        standupRefused(result, false);
        return;
    }
    uint8_t pos = 0;
    uint64_t uid = 0;
    // Both fields must be read before anything changes; a reply cut short leaves the line-up as it
    // was.
    if (in.u8(pos) && in.u64(uid)) gerUpByGerID(pos, uid);
    resortGenerals();
}

void QD_TeamData::sc_ger_move_pos(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0;
    uint8_t a = 0;
    uint8_t b = 0;
    // A refusal and a body that is too short end the same way, silently and without a change.
    if (!in.u8(result) || !in.u8(a) || !in.u8(b) || result != 1) return;
    if (!validPosition(a) || !validPosition(b)) return;
    // Exchanges the complete records, so the items move along with their general and their wearer
    // ids stay correct.
    std::swap(m_positions[a - 1], m_positions[b - 1]);
    resortGenerals();
}

void QD_TeamData::sc_ger_pos_list(SerBuffer* buf)
{
    // The list replaces the main line-up in full: positions it does not name end up empty, and a
    // count of 0 empties them all.
    clearPositions();
    WireReader in(buf);
    uint16_t count = 0;
    in.u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t uid = 0;
        uint8_t pos = 0;
        if (!in.u64(uid) || !in.u8(pos)) break;
        uint16_t items = 0;
        if (!in.u16(items)) return;  // the rest is abandoned, without a re-sort
        if (validPosition(pos)) setPositionGer(pos - 1, QD_GerManager::getInstance()->getGerDataByUID(uid));
        // The item uids are read even when pos is out of range, otherwise the next entry would
        // start in the middle of this one's items.
        for (uint16_t k = 0; k < items; ++k) {
            uint64_t itemUid = 0;
            if (!in.u64(itemUid)) break;
            // equipUpByItemUID takes the position 0-based, unlike gerUpByGerID, hence the
            // subtraction.
            if (validPosition(pos)) equipUpByItemUID(static_cast<uint8_t>(pos - 1), itemUid);
        }
        // The break in the item loop leaves only that loop; this check then ends the outer one,
        // and the generals read so far are still re-sorted.
        if (!in.ok()) break;
    }
    resortGenerals();
}

void QD_TeamData::sc_ger_view_other(SerBuffer* buf, bool threeVsThree)
{
    closeTeamPopups();
    auto* compare = new QD_DataTeamCompare();
    // The reply is parsed by the compare object itself; this record's own line-up is not changed
    // by another player's data.
    compare->read(buf);
    const auto& open = rolescreens::hooks().openTeamCompare;
    if (open) open(compare, threeVsThree);
    // Drops the reference from new, so an opener that needs the object after its call has to
    // retain it. Without an opener the object is freed here.
    compare->release();
}

void QD_TeamData::sc_ger_update_fightpower(SerBuffer* buf)
{
    WireReader in(buf);
    uint16_t count = 0;
    in.u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t pos = 0;
        uint64_t power = 0;
        if (!in.u8(pos) || !in.u64(power)) break;
        // An entry for an empty position has been read and is dropped, which keeps the following
        // entries aligned.
        if (validPosition(pos) && m_positions[pos - 1].ger != nullptr)
            m_positions[pos - 1].ger->setGerFightPower(power);
    }
}

void QD_TeamData::sc_ger_lieu_pos_list(SerBuffer* buf)
{
    // Clears generals, items and box ids but leaves locks and unlock flags. The box ids come back
    // through applyBoxes, so an info list has to be applied after this reply, not before it.
    for (int i = 0; i < kPositions; ++i) {
        LieutenantData* lieutenant = getLieutenant(i);
        lieutenant->setGer(nullptr);
        lieutenant->setEquip1(nullptr);
        lieutenant->setEquip2(nullptr);
        lieutenant->setEquip3(nullptr);
        lieutenant->setAtkID(0);
        lieutenant->setHP(0);
        lieutenant->setSpecialID(0);
    }
    WireReader in(buf);
    uint16_t count = 0;
    in.u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t uid = 0;
        uint8_t pos = 0;
        if (!in.u64(uid) || !in.u8(pos)) break;
        uint16_t items = 0;
        if (!in.u16(items)) return;  // the rest is abandoned, without a re-sort
        if (validPosition(pos)) getLieutenant(pos - 1)->setGer(QD_GerManager::getInstance()->getGerDataByUID(uid));
        // Same entry layout as in sc_ger_pos_list: the items are read for an invalid position too,
        // so that the next entry starts at the right byte.
        for (uint16_t k = 0; k < items; ++k) {
            uint64_t itemUid = 0;
            if (!in.u64(itemUid)) break;
            if (validPosition(pos)) equipUpLiByItemUID(static_cast<uint8_t>(pos - 1), itemUid);
        }
        if (!in.ok()) break;
    }
    resortGenerals();
}

void QD_TeamData::sc_ger_lieu_standup(SerBuffer* buf)
{
    closeTeamPopups();
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result != 1) {
        // The flag true lets code 5 show its toast, which only applies to lieutenant positions.
        standupRefused(result, true);
        return;
    }
    uint8_t pos = 0;
    uint64_t uid = 0;
    if (in.u8(pos) && in.u64(uid)) gerUpLiByGerID(pos, uid);
    resortGenerals();
}

void QD_TeamData::sc_ger_lieu_untie(SerBuffer* buf)
{
    closeTeamPopups();
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result != 1) {
        engine::CCLog("untie error %d", result);
        if (result == 2) QD_Message::toast("等级不足");
        else if (result == 3) QD_Message::toast("消耗品不足");
        else if (result == 4) QD_Message::toast("未知错误");
        return;
    }
    uint16_t count = 0;
    in.u16(count);
    // Each record names a position that is now unlocked: it gets its boxes and the flag, and its
    // general is cleared. An entry with an invalid position is skipped, a short one ends the loop.
    for (uint16_t i = 0; i < count; ++i) {
        LieutenantInfo info;
        if (!info.read(in)) break;
        LieutenantData* lieutenant = info.target();
        if (lieutenant == nullptr) continue;
        info.applyBoxes(lieutenant);
        lieutenant->setIsUlock(1);
        lieutenant->setGer(nullptr);
    }
}

void QD_TeamData::sc_ger_lieu_info_list(SerBuffer* buf)
{
    WireReader in(buf);
    uint16_t count = 0;
    in.u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        LieutenantInfo info;
        if (!info.read(in)) break;
        // Updates only the lieutenants that are named; the others keep their boxes.
        if (LieutenantData* lieutenant = info.target()) info.applyBoxes(lieutenant);
    }
}

void QD_TeamData::sc_ger_lieu_move_pos(SerBuffer* buf)
{
    closeTeamPopups();
    WireReader in(buf);
    uint8_t result = 0;
    uint8_t a = 0;
    uint8_t b = 0;
    if (!in.u8(result) || !in.u8(a) || !in.u8(b) || result != 1) return;
    if (!validPosition(a) || !validPosition(b)) return;
    exchangeLiGerPos(a, b);
    resortGenerals();
}

void QD_TeamData::setTargetLock(uint8_t value)
{
    // The lock replies are read for a result code only, so the target comes from lockTargetPos and
    // lockTargetBox. They must still name the requested box when the reply arrives; a position of
    // 0 or a box outside 1-3 changes nothing.
    if (!validPosition(lockTargetPos)) return;
    LieutenantData* lieutenant = getLieutenant(lockTargetPos - 1);
    switch (lockTargetBox) {
    case 1: lieutenant->setLock1(value); break;
    case 2: lieutenant->setLock2(value); break;
    case 3: lieutenant->setLock3(value); break;
    default: break;
    }
}

void QD_TeamData::sc_ger_lieu_lock_clo(SerBuffer* buf)
{
    closeTeamPopups();
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    // Only code 1 changes the lock; the other codes are logged, and 2 to 5 also show a toast.
    if (result == 1) {
        setTargetLock(1);
        return;
    }
    engine::CCLog("sc_ger_lieu_lock_clo errorcode %d", result);
    switch (result) {
    case 2: QD_Message::toast("该格子已锁定"); break;
    case 3: QD_Message::toast("该格子未解锁"); break;
    case 4: QD_Message::toast("资源不足,无法锁定"); break;
    case 5: QD_Message::toast("不能锁定更多的格子"); break;
    default: break;
    }
}

void QD_TeamData::sc_ger_lieu_unlock_clo(SerBuffer* buf)
{
    closeTeamPopups();
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result == 1) {
        // The counterpart of sc_ger_lieu_lock_clo: the same stored target, with the flag cleared.
        setTargetLock(0);
        return;
    }
    engine::CCLog("sc_ger_lieu_unlock_clo errorcode %d", result);
    switch (result) {
    case 2: QD_Message::toast("该格子未锁定"); break;
    case 3: QD_Message::toast("该格子未解锁"); break;
    case 4: QD_Message::toast("未知错误"); break;
    default: break;
    }
}

void QD_TeamData::sc_ger_lieu_refresh_clo(SerBuffer* buf)
{
    closeTeamPopups();
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result != 1) {
        engine::CCLog("SC_GER_LIEU_REFRESH_CLO erroe code unknow %d", result);
        if (result == 2) QD_Message::toast("未解锁该副将");
        else if (result == 3) QD_Message::toast("消耗品不足");
        return;
    }
    LieutenantInfo info;
    if (!info.read(in)) return;
    if (LieutenantData* lieutenant = info.target()) info.applyBoxes(lieutenant);
    // The counter is unsigned 16-bit, so the test keeps 0 from wrapping to 65535. This is a local
    // count between replies; 10473 overwrites it with the server's number.
    if (m_nFreeTimes > 0) --m_nFreeTimes;
}

void QD_TeamData::sc_ger_lieu_tie_info(SerBuffer* buf)
{
    WireReader in(buf);
    uint16_t count = 0;
    in.u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t pos = 0;
        if (!in.u8(pos)) break;
        // The flag is only ever set here: a position missing from the list keeps the value it had.
        if (validPosition(pos)) getLieutenant(pos - 1)->setIsUlock(1);
    }
}

void QD_TeamData::sc_ger_lieu_refresh_freetimes(SerBuffer* buf)
{
    WireReader in(buf);
    uint16_t count = 0;
    // A body that cannot be read leaves the previous count in place instead of setting it to 0.
    if (in.u16(count)) m_nFreeTimes = count;
}
