/*
 * Keeps the client's copy of exploration state: which chapters and explore shops are open, how far
 * their dungeons are cleared and what the shops sell. Server replies enter through
 * onServerMsgRecv, which hands the body to a reader by message id. The readers look up records in
 * the template list and put those same objects into the active list, so a change made through one
 * list shows in the other. Dungeon results land only in lists loaded beforehand with
 * initDungeonsByChapterID, and bought counts only in shops already made active.
 */
#include "model/campaign/QD_ExplorerManager.h"

#include <libxml/tree.h>

#include <cstdio>

#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/campaign/QD_ExpDungeonData.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerShop.h"
#include "model/campaign/QD_ExplorerShopItemData.h"
#include "model/campaign/detail/DungeonFile.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/QD_Message.h"
#include "model/main/QD_NotificationManager.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/player/detail/XmlRows.h"

namespace {

QD_ExplorerManager* g_explorerManager = nullptr;

/// Replies and pushes the manager reads, in registration order.
constexpr uint16_t kExplorerReplyIds[] = {10513, 10505, 10713, 10711, 10721, 10702, 10705, 10730, 10519, 10521, 10509};

constexpr const char* kCloseTipText = "训练师，你在探险中探险到的关卡即将关闭了，请速速归来。";
constexpr const char* kCloseTipSuffix = "closetime";
/// Reminder kind of exploration reminders in the reminder store.
constexpr int kExplorationTipKind = 0;
/// The refresh ticket one manual refresh of an explore shop takes.
constexpr uint16_t kRefreshTicket = 20003;

int64_t explorerServerNow() { return SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0; }

/// One entry of 10502/10513: {u16 chapter, u32 close, u32 collect end, u8 collected}.
struct ActiveEntry {
    uint16_t id = 0;
    uint32_t closeTime = 0;
    uint32_t collectEndTime = 0;
    uint8_t collected = 0;
};

// Reads 11 bytes in wire order (2 + 4 + 4 + 1). The && chain stops at the first missing field, so
// after a false return the entry may be part filled and the callers drop it.
bool readActiveEntry(playermsg::WireReader& in, ActiveEntry& entry)
{
    return in.u16(entry.id) && in.u32(entry.closeTime) && in.u32(entry.collectEndTime) && in.u8(entry.collected);
}

/// A count read as signed 16 bits; below 1 reads no entries.
int readCount(playermsg::WireReader& in)
{
    // Raw 0xFFFF becomes -1 here, and the callers' loops then do not run. A missing count gives 0,
    // which has the same effect.
    uint16_t raw = 0;
    if (!in.u16(raw)) return 0;
    return static_cast<int16_t>(raw);
}

void resetDungeons(engine::CCArray* dungeons)
{
    for (unsigned int i = 0; i < dungeons->count(); ++i) {
        auto* dungeon = static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(i));
        dungeon->setBestScore(0);
        dungeon->setState(100);
    }
}

}  // namespace

// The reference from new stays with g_explorerManager until destroyInstance gives it up.
// Registration happens here, once per store, and the destructor undoes it over the same id table,
// so an id added to kExplorerReplyIds is covered on both sides.
QD_ExplorerManager* QD_ExplorerManager::getInstance()
{
    if (!g_explorerManager) {
        g_explorerManager = new QD_ExplorerManager();
        SocketClient* socket = SocketClient::getInstance();
        const auto handler = static_cast<engine::NodeDataSelector>(&QD_ExplorerManager::onServerMsgRecv);
        for (uint16_t id : kExplorerReplyIds) socket->registerResponseObject(id, handler, g_explorerManager);
    }
    return g_explorerManager;
}

void QD_ExplorerManager::destroyInstance()
{
    if (!g_explorerManager) return;
    QD_ExplorerManager* instance = g_explorerManager;
    // Cleared before the release, so that hasInstance() already answers false while the destructor
    // runs.
    g_explorerManager = nullptr;
    instance->release();
}

bool QD_ExplorerManager::hasInstance() { return g_explorerManager != nullptr; }

QD_ExplorerManager::QD_ExplorerManager()
{
    m_pTemplates = engine::CCArray::create();
    m_pTemplates->retain();
    m_pActive = engine::CCArray::create();
    m_pActive->retain();
}

QD_ExplorerManager::~QD_ExplorerManager()
{
    if (SocketClient::isAlive())
        for (uint16_t id : kExplorerReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pActive->release();
    m_pTemplates->release();
    for (auto& entry : m_dungeons) entry.second->release();
}

void QD_ExplorerManager::initExplorerTemplete() { readTemplates(); }

engine::CCArray* QD_ExplorerManager::getTempleteArray() const
{
    if (!m_bTemplatesRead) readTemplates();
    return m_pTemplates;
}

void QD_ExplorerManager::readTemplates() const
{
    // Set before the file is opened, so a missing file costs one attempt: later lookups find the
    // flag set and use the empty list. initExplorerTemplete calls this method directly and so
    // reads again regardless.
    m_bTemplatesRead = true;
    m_pTemplates->removeAllObjects();
    xmlDoc* doc = QD_XmlReader::readXml("xml/chapter/adventurelist.xml");
    if (!doc) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (!playerxml::isElement(node, "chapter") || !playerxml::hasAttributes(node)) continue;
        // The id is needed ahead of the attribute loop because it picks the class. shopTemplateFor
        // finds the two shops with dynamic_cast, so a shop row built as a plain QD_ExplorerData
        // would give it null and its goods could not be applied.
        const int id = playerxml::toInt(playerxml::attribute(node, "id"));
        QD_ExplorerData* record = (id == kGerShopTemplate || id == kItemShopTemplate) ? new QD_ExplorerShop()
                                                                                        : new QD_ExplorerData();
        // Every attribute is looked up by name: the table's rows name them
        // in any order.
        for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
            const std::string name = playerxml::name(attr);
            const std::string text = playerxml::text(attr);
            const int value = playerxml::toInt(text);
            if (name == "id") record->setID(static_cast<uint16_t>(value));
            else if (name == "number") record->setNumber(static_cast<int16_t>(value));
            else if (name == "name") record->name = text;
            else if (name == "description") record->description = text;
            else if (name == "icon") record->icon = text;
            else if (name == "dialog") record->setDialog(static_cast<int16_t>(value));
            else if (name == "type") record->setType(static_cast<uint8_t>(value));
            else if (name == "Chapter_IsGiveup") record->setChapterisgiveup(text == "true" ? 1 : 0);
            else if (name == "activeneedlevel") record->setNeedLevel(static_cast<int16_t>(value));
            else if (name == "activeneedpass") record->setNeedPass(static_cast<int16_t>(value));
            else if (name == "coin") record->setCoin(value);
            else if (name == "goldbonus") record->setGoldBonus(value);
            else if (name == "reputation") record->setReputation(static_cast<int16_t>(value));
            else if (name == "itemid") record->setItemID(static_cast<uint16_t>(value));
            else if (name == "costype1") record->setCostType1(value);
            else if (name == "costype2") record->setCostType2(value);
            else if (name == "costype3") record->setCostType3(value);
            else if (name == "collectype") record->setCollectType(static_cast<uint8_t>(value));
            else if (name == "collectvalue") record->setCollectValue(static_cast<uint16_t>(value));
            else if (name == "clollectnum") record->setCollectNum(value);
            else if (name == "chapterrate") record->setChapterrate(value);
            else if (name == "chaptercard") record->chapterCard = text;
            else if (name == "shopid") record->setShop(value);
            // "pos" is accepted and ignored: exploration records stay at -1.
        }
        record->setPos(-1);
        // The array takes its own reference, and the release after it drops the one from new,
        // leaving the list as the owner.
        m_pTemplates->addObject(record);
        record->release();
    }
    xmlFreeDoc(doc);
}

QD_ExplorerData* QD_ExplorerManager::getExplorerInAllDataByID(uint16_t id) const
{
    engine::CCArray* templates = getTempleteArray();
    for (unsigned int i = 0; i < templates->count(); ++i) {
        auto* record = static_cast<QD_ExplorerData*>(templates->objectAtIndex(i));
        if (record->getID() == id) return record;
    }
    return nullptr;
}

QD_ExplorerData* QD_ExplorerManager::getExplorerDataByID(uint16_t id) const
{
    for (unsigned int i = 0; i < m_pActive->count(); ++i) {
        auto* record = static_cast<QD_ExplorerData*>(m_pActive->objectAtIndex(i));
        if (record->getID() == id) return record;
    }
    return nullptr;
}

engine::CCArray* QD_ExplorerManager::getDungeonArrayByChapterID(uint16_t id) const
{
    auto found = m_dungeons.find(id);
    return found == m_dungeons.end() ? nullptr : found->second;
}

bool QD_ExplorerManager::initDungeonsByChapterID(uint16_t id)
{
    // A stored list is kept with the scores and states it has collected. Reading again would also
    // overwrite the map's pointer and lose the reference it holds.
    if (m_dungeons.count(id)) return true;
    engine::CCArray* dungeons = campaign_detail::readChapterDungeons(id, [] {
        return static_cast<QD_DungeonData*>(new QD_ExpDungeonData());
    });
    if (!dungeons) return false;
    // The map takes over the reader's reference without a retain; removeDungeonsByChapterID and
    // the destructor release it.
    m_dungeons[id] = dungeons;
    return true;
}

bool QD_ExplorerManager::removeDungeonsByChapterID(uint16_t id)
{
    auto found = m_dungeons.find(id);
    if (found == m_dungeons.end()) return false;
    found->second->release();
    m_dungeons.erase(found);
    return true;
}

std::string QD_ExplorerManager::tipKey(const QD_ExplorerData* record)
{
    // Two ints of at most 11 characters, 11 fixed letters and the terminator need 34 bytes at
    // worst, so 48 leaves room.
    char key[48];
    std::snprintf(key, sizeof key, "chapter%dtype%d", record->getID(), record->getType());
    return key;
}

void QD_ExplorerManager::addTip(QD_ExplorerData* record)
{
    if (!record) return;
    int64_t secs = static_cast<int64_t>(record->getCloseTime()) - explorerServerNow();
    // The reminder rings 180 seconds ahead when that moment is still to come, else at the close
    // itself: 500 seconds left gives 320, 180 gives 0, 100 stays 100. A close time already past is
    // negative and sets no reminder. Callers must have set the close time first.
    if (secs - kReminderLead >= 0) secs -= kReminderLead;
    if (secs < 0) return;
    const std::string name = tipKey(record) + kCloseTipSuffix;
    QD_NotificationManager::getInstence()->setLocalTips(kCloseTipText, static_cast<float>(secs), name.c_str(),
                                                         kExplorationTipKind);
}

void QD_ExplorerManager::removeExplorerByChapterId(uint16_t id)
{
    for (unsigned int i = 0; i < m_pActive->count(); ++i) {
        auto* record = static_cast<QD_ExplorerData*>(m_pActive->objectAtIndex(i));
        if (record->getID() != id) continue;
        const std::string key = tipKey(record);
        QD_NotificationManager* tips = QD_NotificationManager::getInstence();
        // Types 4 and 5 may have a second reminder under the bare key, so for id 12 and type 4
        // both "chapter12type4" and "chapter12type4closetime" are removed. For other types just
        // the close reminder goes.
        if (record->getType() == 4 || record->getType() == 5) tips->removeTipsByName(key.c_str());
        tips->removeTipsByName((key + kCloseTipSuffix).c_str());
        m_pActive->removeObjectAtIndex(i);
        break;
    }
    removeDungeonsByChapterID(id);
}

bool QD_ExplorerManager::isEngouCost(int costType, int amount) const
{
    QD_RoleData* role = QD_RoleData::getInstance();
    int64_t held = 0;
    switch (costType) {
    // Widened before the addition, so the sum is made in 64 bits. Gold 30 and bonus 20 cover an
    // amount of 50, since the test below is >=.
    case 1: held = static_cast<int64_t>(role->getGold()) + role->getGoldBoune(); break;
    case 2: held = role->getCoin(); break;
    case 3: held = role->getReputation(); break;
    case 4: held = role->getGoldUsed(); break;
    default: return false;
    }
    return held >= amount;
}

// --- Requests ---

void QD_ExplorerManager::cs_explore_list() { playermsg::send(10512, 10513); }

void QD_ExplorerManager::cs_explore_auto_explore_check() { playermsg::send(10518, 10519); }

void QD_ExplorerManager::cs_explore_encounter_pass_reward(uint16_t chapterId)
{
    playermsg::send(10520, 10521, [chapterId](SerBuffer& out) { out.WriteUINT16(chapterId); });
}

void QD_ExplorerManager::cs_shop_buy_num() { playermsg::send(10701, 10702); }

void QD_ExplorerManager::cs_shop_buy(uint16_t shop, uint16_t sellId, uint8_t count)
{
    // sc_shop_buy takes just a result code from the reply, so what was bought is remembered here
    // for it. There is one slot, so one purchase is to be in flight at a time.
    m_bPurchasePending = true;
    setActiveShop(shop);
    setActiveSellID(sellId);
    setActiveSellNUM(count);
    playermsg::send(10704, 10705, [&](SerBuffer& out) {
        out.WriteUINT16(shop);
        out.WriteUINT16(sellId);
        out.WriteUINT8(count);
    });
}

void QD_ExplorerManager::cs_shop_refresh(uint16_t shopId)
{
    playermsg::send(10720, 10721, [shopId](SerBuffer& out) { out.WriteUINT16(shopId); });
}

// --- Readers ---

int QD_ExplorerManager::sc_explore_one(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t raw = 0;
    if (!in.u8(raw)) return -1;
    const int result = static_cast<int8_t>(raw);
    if (result == 1 || result == 6) {
        const int count = readCount(in);
        for (int i = 0; i < count; ++i) {
            ActiveEntry entry;
            if (!readActiveEntry(in, entry)) break;
            // Result 6 carries entries as well; they are read past, but none becomes active.
            if (result != 1) continue;
            QD_ExplorerData* record = getExplorerInAllDataByID(entry.id);
            if (!record) continue;
            record->setPerfectRewarded(false);
            record->setCloseTime(static_cast<int32_t>(entry.closeTime));
            m_pActive->addObject(record);
            record->setCollectEndTime(static_cast<int32_t>(entry.collectEndTime));
            record->setIsCollected(entry.collected != 0);
            record->setPos(-1);
            // Needs the close time set above: the reminder is computed from it.
            addTip(record);
        }
        return result;
    }
    static const char* const kTexts[] = {"激活上限已满", "探险次数不足", "探险未冷却", "未知错误"};
    // Result 2 maps to index 0 and 5 to index 3. Other values, such as 0 or 7, are returned
    // without a dialog.
    if (result >= 2 && result <= 5) QD_Message::sharedQD_Message()->showMessage("探险", kTexts[result - 2], "确定");
    return result;
}

void QD_ExplorerManager::sc_explore_dungeon_list(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t chapterId = 0;
    if (!in.u16(chapterId)) return;
    engine::CCArray* dungeons = getDungeonArrayByChapterID(chapterId);
    // Without a list loaded by initDungeonsByChapterID the whole reply is dropped, so the chapter
    // has to be loaded before this reply comes in.
    if (!dungeons) return;
    // The first dungeon opens before the entries are read, so it is touchable even if the reply
    // ends early or lists no dungeon.
    if (dungeons->count() > 0) static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(0))->setIsCanTouch(true);
    uint16_t count = 0;
    in.u16(count);
    // -1 means nothing passed: lastPassed + 1 is then 0, and the trailing state byte goes to the
    // first dungeon.
    int lastPassed = -1;
    for (int i = 0; i < count; ++i) {
        uint16_t dungeonId = 0;
        uint8_t score = 0;
        if (!in.u16(dungeonId) || !in.u8(score)) return;
        for (unsigned int d = 0; d < dungeons->count(); ++d) {
            auto* dungeon = static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(d));
            if (dungeon->getID() != dungeonId) continue;
            dungeon->setBestScore(score);
            if (score > 0) {
                dungeon->setState(0);
                lastPassed = i;
            }
        }
    }
    uint8_t nextState = 0;
    if (!in.u8(nextState)) return;
    const unsigned int index = static_cast<unsigned int>(lastPassed + 1);
    if (index >= dungeons->count()) return;
    static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(index))->setState(static_cast<int8_t>(nextState));
}

void QD_ExplorerManager::sc_explore_list(SerBuffer* data)
{
    // The reply is a full snapshot, so everything known is cleared first. Loaded dungeon lists
    // stay but go back to untouched, and a short or empty reply leaves no encounter active.
    engine::CCArray* templates = getTempleteArray();
    for (unsigned int i = 0; i < templates->count(); ++i) {
        auto* record = static_cast<QD_ExplorerData*>(templates->objectAtIndex(i));
        if (engine::CCArray* dungeons = getDungeonArrayByChapterID(record->getID())) resetDungeons(dungeons);
        record->setCloseTime(0);
    }
    // These are borrowed template pointers, so nulling them frees nothing. While they are null,
    // applyShopEntry treats the shop as inactive and activates it again on its next message.
    setGerShop(nullptr);
    setItemShop(nullptr);
    m_pActive->removeAllObjects();

    playermsg::WireReader in(data);
    const int count = readCount(in);
    for (int i = 0; i < count; ++i) {
        ActiveEntry entry;
        if (!readActiveEntry(in, entry)) break;
        QD_ExplorerData* record = getExplorerInAllDataByID(entry.id);
        if (!record) continue;
        record->setCloseTime(static_cast<int32_t>(entry.closeTime));
        record->setCollectEndTime(static_cast<int32_t>(entry.collectEndTime));
        record->setIsCollected(entry.collected != 0);
        m_pActive->addObject(record);
        record->setPos(-1);
        addTip(record);
    }
}

void QD_ExplorerManager::sc_explore_close(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t chapterId = 0;
    if (!in.u16(chapterId)) return;
    if (QD_ExplorerData* record = getExplorerDataByID(chapterId)) m_pActive->removeObject(record);
    removeDungeonsByChapterID(chapterId);
}

void QD_ExplorerManager::sc_explore_auto_check(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t limit = 0;
    if (in.u8(limit)) setAutoExplorerVipLimit(limit);
}

bool QD_ExplorerManager::sc_explore_encounter_pass_reward(SerBuffer* data)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    in.u8(result);
    if (result == 1) return true;
    QD_Message::sharedQD_Message()->showMessage(
        "失败", result == 2 ? "没有这个章节，领取失败！" : "没有全部通过，领取失败！", "确定");
    return false;
}

void QD_ExplorerManager::sc_shop_buy_num(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    for (int i = 0; i < count; ++i) {
        uint16_t shopId = 0, sellId = 0, times = 0;
        if (!in.u16(shopId) || !in.u16(sellId) || !in.u16(times)) return;
        // Looks at active shops alone, so counts for a shop that has not been activated are
        // skipped; the shop's goods have to be applied first.
        QD_ExplorerShop* shop = nullptr;
        if (m_pGerShop && m_pGerShop->getShop() == shopId) shop = m_pGerShop;
        else if (m_pItemShop && m_pItemShop->getShop() == shopId) shop = m_pItemShop;
        if (!shop) continue;
        // The server's total replaces the stored count, whereas sc_shop_buy adds to it.
        if (QD_ExplorerShopItemData* item = shop->getItemByID(sellId)) item->setBuyTimes(times);
        shop->setIsInit(true);
    }
}

void QD_ExplorerManager::sc_shop_buy(SerBuffer* data)
{
    // A 10705 that arrives with no purchase pending is ignored. The flag falls before the body is
    // read, so a short reply ends the purchase as well.
    if (!m_bPurchasePending) return;
    m_bPurchasePending = false;
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result == 1) {
        QD_ExplorerShop* shop = nullptr;
        if (m_pGerShop && m_pGerShop->getShop() == getActiveShop()) shop = m_pGerShop;
        else if (m_pItemShop && m_pItemShop->getShop() == getActiveShop()) shop = m_pItemShop;
        if (!shop) return;
        // The count comes from the remembered request, not from the reply: 3 bought before plus a
        // purchase of 2 gives 5.
        if (QD_ExplorerShopItemData* item = shop->getItemByID(getActiveSellID()))
            item->setBuyTimes(static_cast<uint16_t>(item->getBuyTimes() + getActiveSellNUM()));
        return;
    }
    static const char* const kTexts[] = {"钻石不足",   "金币不足",       "徽章不足",           "积分不足",
                                         "资源不足",   "vip等级不足",    "购买超过关次数上限", "训练师您不拥有该探险"};
    // Results 2 to 9 map to indexes 0 to 7; anything else, 0 included, gets the unknown-error
    // text.
    const char* text = (result >= 2 && result <= 9) ? kTexts[result - 2] : "未知错误";
    QD_Message::sharedQD_Message()->showMessage("探险", text, "关闭");
}

namespace {

/// One shop entry: {u16 shop id, u32 refresh time, u16 n, n x u16 sell id}.
struct ShopEntry {
    uint16_t shopId = 0;
    uint32_t refreshTime = 0;
    std::vector<uint16_t> sellIds;
};

// Fails on a short id list too, and the readers then stop without applying the entry. Its size
// varies (8 bytes and 2 more per good, so 14 for three goods), which means the start of the next
// entry is unknown after a failure.
bool readExplorerShopEntry(playermsg::WireReader& in, ShopEntry& entry)
{
    uint16_t n = 0;
    if (!in.u16(entry.shopId) || !in.u32(entry.refreshTime) || !in.u16(n)) return false;
    entry.sellIds.clear();
    for (int i = 0; i < n; ++i) {
        uint16_t id = 0;
        if (!in.u16(id)) return false;
        entry.sellIds.push_back(id);
    }
    return true;
}

}  // namespace

QD_ExplorerShop* QD_ExplorerManager::shopTemplateFor(uint16_t shopId, bool otherIsItemShop) const
{
    auto* gerTemplate = dynamic_cast<QD_ExplorerShop*>(getExplorerInAllDataByID(kGerShopTemplate));
    auto* itemTemplate = dynamic_cast<QD_ExplorerShop*>(getExplorerInAllDataByID(kItemShopTemplate));
    if (gerTemplate && gerTemplate->getShop() == shopId) return gerTemplate;
    // The refresh replies pass true: if the general shop has shop id 3, then 7 picks the item shop
    // even when its own shop id is different. The encounter and new-shop replies pass false and
    // need an exact match.
    if (otherIsItemShop) return itemTemplate;
    if (itemTemplate && itemTemplate->getShop() == shopId) return itemTemplate;
    return nullptr;
}

void QD_ExplorerManager::applyShopEntry(QD_ExplorerShop* shop, const std::vector<uint16_t>& sellIds,
                                        uint32_t refreshTime)
{
    const bool isGerShop = shop->getID() == kGerShopTemplate;
    QD_ExplorerShop* active = isGerShop ? m_pGerShop : m_pItemShop;
    if (!active) {
        if (isGerShop) setGerShop(shop);
        else setItemShop(shop);
        // The shop may already be in the list, for instance when the explore list reply named its
        // template. Adding it twice would leave one behind after removeExplorerByChapterId, which
        // removes a single record.
        if (m_pActive->indexOfObject(shop) == engine::CC_INVALID_INDEX) m_pActive->addObject(shop);
    }
    // A fresh list replaces the old goods, so bought counts start over. The item references pass
    // to the array, and setShopItems retains the array.
    auto* goods = engine::CCArray::create();
    for (uint16_t id : sellIds) {
        auto* item = new QD_ExplorerShopItemData();
        item->setSellID(id);
        goods->addObject(item);
        item->release();
    }
    shop->setShopItems(goods);
    // For a shop, the close time field holds the refresh time.
    shop->setCloseTime(static_cast<int32_t>(refreshTime));
}

void QD_ExplorerManager::sc_shop_encounter(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    for (int i = 0; i < count; ++i) {
        ShopEntry entry;
        if (!readExplorerShopEntry(in, entry)) return;
        // An entry without goods is read but not applied, so it neither activates the shop nor
        // empties the goods it has.
        if (entry.sellIds.empty()) continue;
        if (QD_ExplorerShop* shop = shopTemplateFor(entry.shopId, false))
            applyShopEntry(shop, entry.sellIds, entry.refreshTime);
    }
}

void QD_ExplorerManager::sc_shop_new(SerBuffer* data)
{
    playermsg::WireReader in(data);
    ShopEntry entry;
    if (!readExplorerShopEntry(in, entry)) return;
    QD_ExplorerShop* shop = shopTemplateFor(entry.shopId, false);
    if (!shop) return;
    const bool active = shop->getID() == kGerShopTemplate ? m_pGerShop != nullptr : m_pItemShop != nullptr;
    // An already active shop keeps its goods and bought counts; this push fills in a shop that is
    // not open yet.
    if (!active) applyShopEntry(shop, entry.sellIds, entry.refreshTime);
}

void QD_ExplorerManager::sc_shop_refresh(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result != 1) {
        QD_Message::sharedQD_Message()->showMessage(result == 2 ? "钻石不足" : "未知错误");
        return;
    }
    uint16_t count = 0;
    if (!in.u16(count)) return;
    for (int i = 0; i < count; ++i) {
        ShopEntry entry;
        if (!readExplorerShopEntry(in, entry)) return;
        if (QD_ExplorerShop* shop = shopTemplateFor(entry.shopId, true))
            applyShopEntry(shop, entry.sellIds, entry.refreshTime);
        ItemManager::getInstance()->removeItemByTypeID(kRefreshTicket, 1);
    }
}

void QD_ExplorerManager::sc_shop_auto_refresh(SerBuffer* data)
{
    playermsg::WireReader in(data);
    ShopEntry entry;
    if (!readExplorerShopEntry(in, entry)) return;
    // Unlike the new-shop push, this replaces the goods of a shop that is already active, through
    // the same applyShopEntry.
    if (QD_ExplorerShop* shop = shopTemplateFor(entry.shopId, true))
        applyShopEntry(shop, entry.sellIds, entry.refreshTime);
}

// A reply needs both its id in kExplorerReplyIds and a case here to reach a reader. sc_explore_one
// has neither, so it runs only when called directly.
void QD_ExplorerManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    switch (messageId) {
    case 10513: sc_explore_list(body); break;
    case 10505: sc_explore_dungeon_list(body); break;
    case 10713: sc_shop_new(body); break;
    case 10711: sc_shop_encounter(body); break;
    case 10721: sc_shop_refresh(body); break;
    case 10702: sc_shop_buy_num(body); break;
    case 10705: sc_shop_buy(body); break;
    case 10730: sc_shop_auto_refresh(body); break;
    case 10519: sc_explore_auto_check(body); break;
    case 10521: sc_explore_encounter_pass_reward(body); break;
    case 10509: sc_explore_close(body); break;
    default: break;
    }
}
