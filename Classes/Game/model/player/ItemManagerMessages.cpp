// The item store's traffic: the requests of modules 106 and 110 and the
// handling of their replies and pushes. Every reply is read here, once.

#include "model/player/ItemManager.h"

#include "Common/QD_GameInfo.h"
#include "model/base/QD_GameInfoTips.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "model/player/DailyRewardValue.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/ItemTemplete.h"
#include "model/player/JN_UseItemRule.h"
#include "model/player/detail/Request.h"
#include "model/player/LieutenantData.h"
#include "model/player/QD_TeamData.h"

namespace {

QD_Message* popups() { return QD_Message::sharedQD_Message(); }

// Gives null for a code without a text here, including the 0 that stays when the result byte could
// not be read; both reinforcement handlers then show no popup.
const char* reinforceFailureText(uint8_t result)
{
    switch (result) {
    case 2: return "金币不足";
    case 3: return "装备等级大于等于训练师等级";
    case 4: return "该装备不存在";
    case 5: return "未知错误";
    case 6: return "该装备不能强化";
    default: return nullptr;
    }
}

// Unlike the reinforcement texts this never gives null, so sc_item_up_rank can pass the result
// straight to the popup whatever the code.
const char* itemRankUpFailureText(uint8_t result)
{
    switch (result) {
    case 2: return "升品失败,装备已达到最高品阶.";
    case 3: return "升品失败,主道具不存在.";
    case 4: return "升品失败,材料道具不存在.";
    case 5: return "升品失败,不同道具不能吞噬.";
    case 6: return "升品失败,金币不足.";
    case 7: return "升品失败,非装备不能升品.";
    default: return "升品失败,未知错误.";
    }
}

// Takes a worn item off its wearer in the line-up: the main positions first,
// then the lieutenants.
void takeOffInTeam(ItemData* item)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    // The wearer is read from the item itself, so the caller must run this before it overwrites
    // the item's general id. When no position matches, the line-up stays as it is.
    const uint64_t wearer = item->getItemGerID();
    for (uint8_t position = 0; position < QD_TeamData::kPositions; ++position) {
        TeamDataStruct* slot = team->getTeamData(position);
        if (slot->ger != nullptr && slot->ger->getGerID() == wearer) {
            team->equipDownByItemUID(position, item->getItemUID());
            return;
        }
    }
    for (uint8_t position = 0; position < QD_TeamData::kPositions; ++position) {
        GerData* ger = team->getLieutenant(position)->getGer();
        if (ger != nullptr && ger->getGerID() == wearer) {
            team->equipDownLiByItemUID(position, item);
            return;
        }
    }
}

}  // namespace

// ------------------------------------------------------------------ requests

void ItemManager::cs_item_bag() { playermsg::send(10601, 10602); }

void ItemManager::cs_item_equip() { playermsg::send(10604, 10605); }

void ItemManager::cs_item_sell()
{
    // The uids are gathered first because the message carries their number ahead of them. The
    // marks stay set after sending; sc_item_sell finishes with them once the result is known.
    std::vector<uint64_t> marked;
    for (engine::CCObject* object : *m_pItemArray) {
        auto* item = static_cast<ItemData*>(object);
        if (item->getReadyForSell()) marked.push_back(item->getItemUID());
    }
    if (marked.empty()) {
        popups()->removeALLMessage();
        popups()->showMessage("未选择出售道具.");
        return;
    }
    playermsg::send(10607, 10608, [&](SerBuffer& data) {
        data.WriteUINT16(static_cast<uint16_t>(marked.size()));
        for (uint64_t uid : marked) data.WriteUINT64(uid);
    });
}

void ItemManager::cs_item_up_equip(uint64_t gerUid, uint8_t pos, uint64_t itemUid, uint64_t oldWearer)
{
    // The body is read by position, so the order general, slot, item, old wearer and the field
    // widths are part of the protocol.
    playermsg::send(10611, 10612, [&](SerBuffer& data) {
        data.WriteUINT64(gerUid);
        data.WriteUINT8(pos);
        data.WriteUINT64(itemUid);
        data.WriteUINT64(oldWearer);
    });
    // This message stays up while the request is under way; sc_item_up_equip removes it as its
    // first step, whatever the result.
    popups()->showMessage("", 15.0f);
}

// The count travels in one byte, so one request covers at most 255 uses.
void ItemManager::cs_item_use(uint64_t uid, uint8_t count)
{
    playermsg::send(10617, 10618, [&](SerBuffer& data) {
        data.WriteUINT64(uid);
        data.WriteUINT8(count);
    });
}

void ItemManager::cs_item_reinforce(uint64_t uid, uint64_t wearer)
{
    playermsg::send(10620, 10621, [&](SerBuffer& data) {
        data.WriteUINT64(uid);
        data.WriteUINT64(wearer);
    });
}

void ItemManager::cs_item_max_reinforce(uint64_t uid, uint64_t wearer)
{
    playermsg::send(10622, 10623, [&](SerBuffer& data) {
        data.WriteUINT64(uid);
        data.WriteUINT64(wearer);
    });
}

void ItemManager::cs_item_up_rank(uint64_t main, uint64_t material, uint64_t mainWearer, uint64_t materialWearer)
{
    playermsg::send(10625, 10626, [&](SerBuffer& data) {
        data.WriteUINT64(main);
        data.WriteUINT64(material);
        data.WriteUINT64(mainWearer);
        data.WriteUINT64(materialWearer);
    });
}

void ItemManager::cs_item_eat(uint64_t treasureUid, engine::CCArray* materials)
{
    // The reply handler reads only uid, rank and experience, so this list is what tells
    // sc_item_eat which items to take from the bag. A second request before the reply replaces it.
    // `materials` must not be this same array, since it would be emptied before it is counted.
    m_pPendingMaterials->removeAllObjects();
    const unsigned int count = materials != nullptr ? materials->count() : 0;
    for (unsigned int i = 0; i < count; ++i) m_pPendingMaterials->addObject(materials->objectAtIndex(i));
    ItemData* treasure = getTreasureByUID(treasureUid);
    // A treasure that is not found is still sent, with wearer 0.
    const uint64_t wearer = treasure != nullptr ? treasure->getItemGerID() : 0;
    playermsg::send(10633, 10634, [&](SerBuffer& data) {
        data.WriteUINT64(treasureUid);
        data.WriteUINT64(wearer);
        // For null materials the count is 0 and the loop below never touches the pointer.
        data.WriteUINT16(static_cast<uint16_t>(count));
        for (unsigned int i = 0; i < count; ++i)
            data.WriteUINT64(static_cast<ItemData*>(materials->objectAtIndex(i))->getItemUID());
    });
}

void ItemManager::cs_item_use_info() { playermsg::send(10637, 10638); }

void ItemManager::cs_daily_get_list() { playermsg::send(11001, 11002); }

void ItemManager::cs_daily_draw(uint8_t type)
{
    playermsg::send(11005, 11006, [&](SerBuffer& data) { data.WriteUINT8(type); });
}

// ------------------------------------------------------------------ records

namespace {

/// The fields every item record starts with: uid, template id, level, rank.
/// Each read field is stored; false when one is missing.
bool readItemHead(SerBuffer* buf, ItemData* item)
{
    // A failed read does not stop the later ones; it only makes the result false. The order must
    // match the record: 8 + 2 + 1 + 1 = 12 bytes.
    uint64_t u64 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    bool complete = true;
    if (buf->ReadUINT64(&u64)) item->setItemUID(u64); else complete = false;
    if (buf->ReadUINT16(&u16)) item->setItemID(u16); else complete = false;
    if (buf->ReadUINT8(&u8)) item->setItemLevel(u8); else complete = false;
    if (buf->ReadUINT8(&u8)) item->setItemRank(u8); else complete = false;
    return complete;
}

}  // namespace

bool ItemManager::readItemRecord(SerBuffer* buf, ItemData* item)
{
    if (buf == nullptr || item == nullptr) return false;
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    // The stack count, the rank end time and the experience follow the head, so a whole bag record
    // takes 12 + 2 + 4 + 2 = 20 bytes.
    bool complete = readItemHead(buf, item);
    if (buf->ReadUINT16(&u16)) item->setItemNumber(u16); else complete = false;
    if (buf->ReadUINT32(&u32)) item->setItemRankOverTim(u32); else complete = false;
    if (buf->ReadUINT16(&u16)) item->setExp(u16); else complete = false;
    return complete;
}

bool ItemManager::readWornItemRecord(SerBuffer* buf, ItemData* item)
{
    if (buf == nullptr || item == nullptr) return false;
    uint64_t u64 = 0;
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    // A worn record has the wearer and slot where a bag record has its stack count: 12 + 8 + 1 + 4
    // + 2 = 27 bytes. The item's number is therefore not set here and keeps the value it was
    // created with.
    bool complete = readItemHead(buf, item);
    if (buf->ReadUINT64(&u64)) item->setItemGerID(u64); else complete = false;
    if (buf->ReadUINT8(&u8)) item->setItemPos(u8); else complete = false;
    if (buf->ReadUINT32(&u32)) item->setItemRankOverTim(u32); else complete = false;
    if (buf->ReadUINT16(&u16)) item->setExp(u16); else complete = false;
    return complete;
}

// ------------------------------------------------------------------ replies

void ItemManager::onServerMsgRecv(engine::CCNode*, void* data)
{
    auto* response = static_cast<SocketResponse*>(data);
    if (response == nullptr) return;
    SerBuffer* buf = response->getData();
    // openReply yields the message id that selects the handler, and the handler goes on reading
    // the same buffer. A new reply needs a case here as well as an entry in kItemReplyIds.
    switch (playermsg::openReply(buf)) {
    case 10602: sc_item_bag(buf); break;
    case 10605: sc_item_equip(buf); break;
    case 10613: sc_item_new(buf); break;
    case 10614: sc_item_update(buf); break;
    case 10619: sc_item_delete(buf); break;
    case 10624: sc_item_update_rank(buf); break;
    case 10610: sc_item_down_equip(buf); break;
    case 10612: sc_item_up_equip(buf); break;
    case 10608: sc_item_sell(buf); break;
    case 10618: sc_item_use(buf); break;
    case 10638: sc_item_use_info(buf); break;
    case 10621: sc_item_reinforce(buf); break;
    case 10623: sc_item_max_reinforce(buf); break;
    case 10626: sc_item_up_rank(buf); break;
    case 10634: sc_item_eat(buf); break;
    case 10632: sc_item_compose(buf); break;
    case 11002: sc_daily_get_list(buf); break;
    case 11006: sc_daily_draw(buf); break;
    default: break;
    }
}

// Appends records to the bag without clearing it or looking for uids already present, so the
// caller decides whether the list replaces or extends the bag. `worn` picks the record layout;
// with the wrong one every following field would be read from the wrong offset.
void ItemManager::readItemList(SerBuffer* buf, bool worn)
{
    // If the count cannot be read it stays 0: no record is added, but the bag is still sorted.
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    for (uint16_t i = 0; i < count; ++i) {
        // A record the buffer cannot finish ends the list and is dropped; the
        // records read before it stay. Each record needs at least one byte, so
        // a count beyond the body stops at the end of the buffer.
        if (buf->remaining() == 0) break;
        auto* item = new ItemData();
        const bool complete = worn ? readWornItemRecord(buf, item) : readItemRecord(buf, item);
        if (complete) m_pItemArray->addObject(item);
        // Drops the reference from `new`. A complete item lives on through the bag's own
        // reference; an incomplete one is freed here.
        item->release();
        if (!complete) break;
    }
    // One sort after the whole list is enough, and it also rebuilds the sub-lists that the windows
    // read.
    sortItemDataArray();
}

void ItemManager::sc_item_bag(SerBuffer* buf)
{
    // This drops the worn items too, as they live in the same array. The worn list of reply 10605
    // has to be handled after this one for them to be in the bag.
    m_pItemArray->removeAllObjects();
    readItemList(buf, false);
}

// Extends the bag with the worn items, so it relies on the bag list having been emptied and filled
// before.
void ItemManager::sc_item_equip(SerBuffer* buf) { readItemList(buf, true); }

void ItemManager::sc_item_new(SerBuffer* buf) { readItemList(buf, false); }

void ItemManager::sc_item_update(SerBuffer* buf)
{
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t uid = 0;
        uint16_t number = 0;
        if (!buf->ReadUINT64(&uid) || !buf->ReadUINT16(&number)) break;
        // The number is the new stack count, not a difference: a stack of 5 with number 3 becomes
        // 3. A 0 is stored as well and leaves the item in the bag; removal is the work of
        // sc_item_delete. Unknown uids are skipped.
        if (ItemData* item = getItemDataByUID(uid)) item->setItemNumber(number);
    }
    sortItemDataArray();
}

void ItemManager::sc_item_delete(SerBuffer* buf)
{
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t uid = 0;
        if (!buf->ReadUINT64(&uid)) break;
        // Each uid is looked up afresh, so a removal never disturbs a running loop over the bag,
        // and a uid no longer present is passed over.
        if (ItemData* item = getItemDataByUID(uid)) m_pItemArray->removeObject(item);
    }
    sortItemDataArray();
}

void ItemManager::sc_item_update_rank(SerBuffer* buf)
{
    uint64_t uid = 0;
    uint8_t rank = 0;
    uint32_t overTime = 0;
    // The three reads stop at the first failure, and the item is looked up only when all
    // succeeded, so a short reply changes no rank.
    const bool read = buf->ReadUINT64(&uid) && buf->ReadUINT8(&rank) && buf->ReadUINT32(&overTime);
    ItemData* item = read ? getItemDataByUID(uid) : nullptr;
    if (item == nullptr) {
        sortItemDataArray();
        return;
    }
    // The rank changes in place; the bag keeps its order until the next sort.
    item->setItemRank(rank);
    item->setItemRankOverTim(overTime);
}

void ItemManager::sc_item_down_equip(SerBuffer* buf)
{
    uint8_t result = 0;
    uint64_t gerUid = 0;
    uint8_t pos = 0;
    // The general and slot are read only after result 1. Any other result, or a short body, goes
    // straight to the sort.
    if (buf->ReadUINT8(&result) && result == 1 && buf->ReadUINT64(&gerUid) && buf->ReadUINT8(&pos)) {
        for (engine::CCObject* object : *m_pItemArray) {
            auto* item = static_cast<ItemData*>(object);
            // The reply names no item, so the worn one is found by wearer and slot together; the
            // first match is freed and the search ends.
            if (item->getItemGerID() == gerUid && item->getItemPos() == pos) {
                item->setItemGerID(0);
                item->setItemPos(0);
                break;
            }
        }
    }
    sortItemDataArray();
}

void ItemManager::sc_item_up_equip(SerBuffer* buf)
{
    popups()->removeALLMessage();
    uint8_t result = 0;
    uint64_t gerUid = 0;
    uint8_t pos = 0;
    uint64_t itemUid = 0;
    if (buf->ReadUINT8(&result) && result == 1 && buf->ReadUINT64(&gerUid) && buf->ReadUINT8(&pos) &&
        buf->ReadUINT64(&itemUid)) {
        // One pass does both halves of the swap in whichever order the items lie. If general 7
        // wears A in slot 2 and the reply puts B there, A gets wearer 0 and slot 0, and B gets 7
        // and 2. The uid test in the first branch keeps an item already in that slot from being
        // taken for the old one.
        ItemData* equipped = nullptr;
        bool oldHandled = false;
        for (engine::CCObject* object : *m_pItemArray) {
            auto* item = static_cast<ItemData*>(object);
            if (!oldHandled && item->getItemUID() != itemUid && item->getItemGerID() == gerUid &&
                item->getItemPos() == pos) {
                item->setItemGerID(0);
                item->setItemPos(0);
                oldHandled = true;
            } else if (equipped == nullptr && item->getItemUID() == itemUid) {
                // Only an item worn by a different general has to leave the line-up first. This
                // must precede setItemGerID, because takeOffInTeam finds the old wearer through
                // the item.
                if (item->getItemGerID() != 0 && item->getItemGerID() != gerUid) takeOffInTeam(item);
                item->setItemGerID(gerUid);
                item->setItemPos(pos);
                equipped = item;
            }
            // With an empty slot there is no old item to find, so the pass then runs to the end of
            // the bag.
            if (oldHandled && equipped != nullptr) break;
        }
        if (equipped != nullptr) {
            QD_TeamData* team = QD_TeamData::getInstance();
            // The line-up is told after the bag item has its new wearer and slot. A position
            // outside kPositions means the general is not in a main position, and the lieutenants
            // are searched instead.
            const uint8_t position = team->getGerPosByGerID(gerUid);
            if (position < QD_TeamData::kPositions) {
                team->equipUpByItemUID(position, itemUid);
            } else {
                for (uint8_t i = 0; i < QD_TeamData::kPositions; ++i) {
                    GerData* ger = team->getLieutenant(i)->getGer();
                    if (ger != nullptr && ger->getGerID() == gerUid) {
                        team->equipUpLiByItemUID(i, itemUid);
                        break;
                    }
                }
            }
        }
    }
    sortItemDataArray();
}

void ItemManager::sc_item_sell(SerBuffer* buf)
{
    popups()->removeALLMessage();
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    // An unreadable result stays 0 and takes the failure branch, which clears the marks instead of
    // removing anything.
    if (result == 1) {
        // Only the result is read from the reply, so what leaves the bag is settled by the store's
        // own state, not by a list of uids. The sort afterwards brings the sub-lists in line.
        removeItemAfterSell();
        sortItemDataArray();
    } else {
        clearItemForSell();
        QD_GameInfoTips::ShowWndTip("item_sell_result.xml", result, "关闭", nullptr);
    }
}

void ItemManager::sc_item_use(SerBuffer* buf)
{
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    switch (result) {
    case 1: {
        uint64_t uid = 0;
        uint8_t count = 0;
        // The stack is reduced before callUi, so whatever that call reaches already finds the new
        // count.
        if (buf->ReadUINT64(&uid) && buf->ReadUINT8(&count)) removeItem(uid, count);
        callUi(10618, nullptr);
        popups()->showMessage("使用成功");
        break;
    }
    case 2: popups()->showMessage("使用失败-数量不足"); break;
    case 3: popups()->showMessage("使用失败-原因未知"); break;
    case 4: popups()->showMessage("今日使用次数已达上限，请明日再使用"); break;
    case 5: popups()->showMessage("体力值已满，使用失败"); break;
    // Takes every code without a case above, including the 0 of an unreadable result.
    default: QD_GameInfoTips::ShowWndTip("useitem_result.xml", result, "关闭", nullptr); break;
    }
    sortItemDataArray();
}

void ItemManager::sc_item_use_info(SerBuffer* buf)
{
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = 0;
        uint8_t left = 0;
        if (!buf->ReadUINT16(&id) || !buf->ReadUINT8(&left)) break;
        auto* rule = new JN_UseItemRule();
        rule->setItemTID(id);
        rule->setLastTime(left);
        // The rule made here carries only the item id and the uses left. An existing rule keeps
        // its Type in the merge unless the new rule's Type is not 0; an unknown item gets a new
        // entry.
        setUseItemLastTimes(rule);
        rule->release();
    }
}

void ItemManager::sc_item_reinforce(SerBuffer* buf)
{
    // Cleared before the result is known, so a failed request leaves an empty list rather than the
    // gains of the previous one.
    m_enhanceLevels.clear();
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    if (result == 1) {
        uint64_t uid = 0;
        uint16_t level = 0;
        // A cut reply ends here with the gains empty and the last enhanced uid unchanged.
        if (!buf->ReadUINT64(&uid) || !buf->ReadUINT16(&level)) return;
        m_lastEnhanceUid = uid;
        m_enhanceLevels.push_back(level);
        if (ItemData* item = getItemDataByUID(uid)) {
            // The list holds levels gained, not levels reached: from level 12 to 15 it becomes
            // {3}. The difference must be taken before setItemLevel overwrites the old level.
            // Without the item in the bag the list keeps the level reached.
            m_enhanceLevels[0] = static_cast<uint16_t>(level - item->getItemLevel());
            item->setItemLevel(static_cast<uint8_t>(level));
        }
        // Level is one of the sort keys, so the item may move within the bag and its sub-list.
        sortItemDataArray();
    } else if (const char* text = reinforceFailureText(result)) {
        popups()->showMessage("强化失败", text, "确定");
    }
}

void ItemManager::sc_item_max_reinforce(SerBuffer* buf)
{
    m_enhanceLevels.clear();
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    if (result == 1) {
        uint64_t uid = 0;
        uint16_t count = 0;
        if (!buf->ReadUINT64(&uid)) return;
        m_lastEnhanceUid = uid;
        buf->ReadUINT16(&count);
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t level = 0;
            if (!buf->ReadUINT16(&level)) break;
            // At this point the entries are the levels reached after each step, in order; they
            // become gains below.
            m_enhanceLevels.push_back(level);
        }
        ItemData* item = getItemDataByUID(uid);
        if (item != nullptr && !m_enhanceLevels.empty()) {
            // The final level is kept aside because the loop below overwrites the last entry with
            // a difference.
            const uint16_t last = m_enhanceLevels.back();
            // Runs from the back so that each entry is reduced by a predecessor still holding its
            // level. From level 10, the levels 11, 13, 16 become 11, 2, 3, and the first entry
            // then becomes 1. The gains 1 + 2 + 3 add up to 16 - 10. The list is not empty here,
            // so size() - 1 cannot wrap.
            for (std::size_t i = m_enhanceLevels.size() - 1; i > 0; --i)
                m_enhanceLevels[i] = static_cast<uint16_t>(m_enhanceLevels[i] - m_enhanceLevels[i - 1]);
            m_enhanceLevels[0] = static_cast<uint16_t>(m_enhanceLevels[0] - item->getItemLevel());
            item->setItemLevel(static_cast<uint8_t>(last));
        }
        sortItemDataArray();
    } else if (const char* text = reinforceFailureText(result)) {
        popups()->showMessage("强化失败", text, "确定");
    }
}

void ItemManager::sc_item_up_rank(SerBuffer* buf)
{
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    // A failure changes nothing in the bag, so it returns without a sort.
    if (result != 1) {
        popups()->showMessage("", itemRankUpFailureText(result), "确定");
        return;
    }
    uint64_t mainUid = 0;
    uint64_t materialUid = 0;
    uint8_t level = 0;
    uint8_t rank = 0;
    // A reply cut short is applied not at all: no half-ranked item, no lost material.
    if (buf->ReadUINT64(&mainUid) && buf->ReadUINT64(&materialUid) && buf->ReadUINT8(&level) &&
        buf->ReadUINT8(&rank)) {
        // Finds both items in one pass. The material is only remembered, since removing it inside
        // the loop would change the array being walked.
        bool mainFound = false;
        ItemData* material = nullptr;
        for (engine::CCObject* object : *m_pItemArray) {
            auto* item = static_cast<ItemData*>(object);
            if (!mainFound && item->getItemUID() == mainUid) {
                mainFound = true;
                item->setItemLevel(level);
                item->setItemRank(rank);
            } else if (material == nullptr && item->getItemUID() == materialUid) {
                material = item;
            }
            if (mainFound && material != nullptr) break;
        }
        if (material != nullptr) {
            // A worn material leaves the line-up before it leaves the bag, because its wearer is
            // read from the item and the removal may free it.
            if (material->getItemGerID() != 0) {
                QD_TeamData* team = QD_TeamData::getInstance();
                team->equipDownByItemUID(team->getGerPosByGerID(material->getItemGerID()), materialUid);
            }
            m_pItemArray->removeObject(material);
        }
    }
    sortItemDataArray();
}

void ItemManager::sc_item_eat(SerBuffer* buf)
{
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    if (result != 1) {
        // Codes other than 4 and 5, including an unreadable 0, share the last text.
        const char* text = result == 4 ? "该宝物已满阶" : result == 5 ? "数据不存在" : "被精炼宝物中有已装备宝物";
        popups()->showMessage("精炼失败", text, "确定");
        return;
    }
    uint64_t uid = 0;
    uint8_t rank = 0;
    uint16_t exp = 0;
    if (buf->ReadUINT64(&uid) && buf->ReadUINT8(&rank) && buf->ReadUINT16(&exp)) {
        if (ItemData* treasure = getTreasureByUID(uid)) {
            // Rank and experience are the treasure's new values, stored as they come and not added
            // to the old ones.
            treasure->setItemRank(rank);
            treasure->setExp(exp);
            // The materials are those cs_item_eat stored; if the treasure is not found they stay
            // in the bag. The loop walks the pending list while the bag shrinks, so it does not
            // change the array it runs over.
            for (engine::CCObject* object : *m_pPendingMaterials) m_pItemArray->removeObject(object);
        }
    }
    sortItemDataArray();
}

void ItemManager::sc_item_compose(SerBuffer* buf)
{
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    if (result != 1) {
        popups()->showMessage("材料不足");
        return;
    }
    uint16_t pieceId = 0;
    if (!buf->ReadUINT16(&pieceId)) return;
    ItemData* piece = nullptr;
    // The first stack with that template id in bag order is the one that pays for the composition.
    for (engine::CCObject* object : *m_pItemArray) {
        if (static_cast<ItemData*>(object)->getItemID() == pieceId) {
            piece = static_cast<ItemData*>(object);
            break;
        }
    }
    if (piece == nullptr) return;
    ItemTemplete* templete = getItemTempleteByID(pieceId);
    // Without a template the need is 0. No count is below 0, so the branch for too few pieces is
    // reached only with a template, which is why it can use `templete` unchecked.
    const uint16_t need = templete != nullptr ? templete->getComposeNum() : 0;
    const uint16_t count = piece->getItemNumber();
    if (count == need) {
        m_pItemArray->removeObject(piece);
        sortItemDataArray();
    } else if (count < need) {
        // Universal pieces of the piece's star made up the rest.
        m_pItemArray->removeObject(piece);
        sortItemDataArray();
        // The template belongs to the store, so it is still valid after the piece itself has been
        // removed.
        const uint8_t type = templete->getItemType();
        uint16_t base = 0;
        // `base` is the 5-star universal piece of the matching kind: 21146 for equipment, 21143
        // for generals. The 4-star and 3-star ones are the ids just below it.
        if (type >= 21 && type <= 23) base = kUniversalEquipPiece5;
        else if (type == 20) base = kUniversalGerPiece3 + 2;
        if (base != 0) {
            // With a need of 30 and 22 pieces owned, 8 universal pieces are taken.
            const auto rest = static_cast<uint8_t>(need - count);
            // The universal piece is chosen by the template's star plus one: an equipment piece of
            // star 3 takes case 4 and uses 21145.
            switch (templete->getItemStar() + 1) {
            case 5: removeItemByTypeID(base, rest); break;
            case 4: removeItemByTypeID(static_cast<uint16_t>(base - 1), rest); break;
            case 3: removeItemByTypeID(static_cast<uint16_t>(base - 2), rest); break;
            default: popups()->showMessage("材料不匹配"); break;
            }
        }
    } else {
        // A surplus stays in the stack, so 45 pieces with a need of 30 leave 15. The bag's
        // membership does not change and no sort is needed.
        piece->setItemNumber(static_cast<uint16_t>(count - need));
    }
    popups()->removeALLMessage();
}

void ItemManager::sc_daily_get_list(SerBuffer* buf)
{
    // The old states go before anything is read, so a reply without a readable count leaves the
    // list empty.
    m_pDailyStateArray->removeAllObjects();
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        uint8_t value = 0;
        uint8_t isGet = 0;
        // A state cut short ends the list; the complete ones before it stay.
        if (!buf->ReadUINT8(&type) || !buf->ReadUINT8(&value) || !buf->ReadUINT8(&isGet)) break;
        auto* state = new DailyRewardValue();
        state->setType(type);
        state->setValue(value);
        state->setIsGet(isGet);
        m_pDailyStateArray->addObject(state);
        state->release();
    }
}

void ItemManager::sc_daily_draw(SerBuffer* buf)
{
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    if (result != 1) return;
    popups()->showMessage("领取成功");
    uint8_t type = 0;
    uint8_t value = 0;
    uint8_t isGet = 0;
    if (!buf->ReadUINT8(&type) || !buf->ReadUINT8(&value) || !buf->ReadUINT8(&isGet)) return;
    // The drawn type's old state is replaced by the one in the reply. The loop must end right
    // after the removal, since the array it walks has changed.
    for (engine::CCObject* object : *m_pDailyStateArray) {
        if (static_cast<DailyRewardValue*>(object)->getType() == type) {
            m_pDailyStateArray->removeObject(object);
            break;
        }
    }
    auto* state = new DailyRewardValue();
    state->setType(type);
    state->setValue(value);
    state->setIsGet(isGet);
    // The new state goes to the end, so the list's order changes and states have to be found by
    // type, not by index. A type not listed before is simply added.
    m_pDailyStateArray->addObject(state);
    state->release();
}
