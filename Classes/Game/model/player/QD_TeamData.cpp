/*
 * Keeps the player's line-up: main positions with a general and items each, and a lieutenant for
 * each position. Construction creates the lieutenants, loads their unlock conditions and registers
 * for the server replies; the box, lock cost and fight power tables have read methods of their
 * own. Equip calls find an item through ItemManager and put it where its item position says. The
 * destiny checks then search the same positions and lieutenants by template id. Generals and items
 * placed in the main positions are retained here and released when replaced or cleared.
 */
#include "model/player/QD_TeamData.h"

#include "Common/QD_XmlReader.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/QD_GerManager.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/XmlRows.h"
#include "model/player/LiBoxTemlete.h"
#include "model/player/LieutenantData.h"
#include "Common/SocketClient.h"

#include <cstring>

namespace {

QD_TeamData* s_teamData = nullptr;

// Retains before releasing, so storing the item a slot already holds cannot destroy it in between.
// A null item empties the slot.
void store(ItemData*& slot, ItemData* item)
{
    if (item != nullptr) item->retain();
    if (slot != nullptr) slot->release();
    slot = item;
}

/// Calls `visit` for every element `row` among the root's children of the
/// table `path`; a missing file visits nothing.
template <typename Visit>
void eachRow(const char* path, const char* row, Visit&& visit)
{
    xmlDoc* doc = QD_XmlReader::readXml(path);
    if (doc == nullptr) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    // A document without a root gives a null start node and the loop does not run.
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next)
        if (playerxml::isElement(node, row)) visit(node);
    xmlFreeDoc(doc);
}

}  // namespace

QD_TeamData* QD_TeamData::getInstance()
{
    // The pointer is set only after the constructor returns, so code run by the constructor must
    // use this and not getInstance, which would start a second construction.
    if (s_teamData == nullptr) s_teamData = new QD_TeamData();
    return s_teamData;
}

void QD_TeamData::destroyInstance()
{
    // Gives up the static's reference instead of deleting, so the object lives on while something
    // else retains it.
    if (s_teamData != nullptr) s_teamData->release();
    s_teamData = nullptr;
}

// The constructor and the destructor both walk this list, so an id added here is registered and
// also unregistered.
const uint16_t QD_TeamData::kReplyIds[18] = {10408, 10410, 10412, 10420, 10440, 10443, 10451, 10453, 10457,
                                             10460, 10462, 10464, 10466, 10468, 10470, 10473, 13528, 13530};

QD_TeamData::QD_TeamData()
    : m_lieutenants(new engine::CCArray()),
      m_boxTemplates(new engine::CCArray()),
      m_fightPowerTable(new engine::CCArray())
{
    // Lies outside the range getTeamData accepts, so it selects no position.
    m_nCurIndex = -1;
    // One lieutenant for each position must exist before loadTables, which writes into them, and
    // getLieutenant relies on the array being full.
    for (int i = 0; i < kPositions; ++i) {
        auto* lieutenant = new LieutenantData();
        m_lieutenants->addObject(lieutenant);
        lieutenant->release();
    }
    loadTables();
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kReplyIds)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_TeamData::onServerMsgRecv), this);
}

void QD_TeamData::loadTables()
{
    // The file counts from 1 and the array from 0, so index 1 sets lieutenant 0. An index of 0 or
    // one past the last position gives null and the row is skipped.
    eachRow("xml/item/ger_assistant.xml", "ant", [this](const xmlNode* node) {
        const int index = playerxml::toInt(playerxml::attribute(node, "index"));
        LieutenantData* lieutenant = getLieutenant(index - 1);
        if (lieutenant == nullptr) return;
        lieutenant->setLockLevel(static_cast<uint8_t>(playerxml::toInt(playerxml::attribute(node, "level"))));
        lieutenant->setReputation(playerxml::toInt(playerxml::attribute(node, "reputation")));
    });
}

// Called by getLiBoxTemleteByID at its first lookup. The flag goes up before the file is opened,
// so a missing file is tried once and leaves the list empty.
void QD_TeamData::readBoxTable() const
{
    m_bBoxesRead = true;
    eachRow("xml/item/LiBoxTemlete.xml", "libox", [this](const xmlNode* node) {
        auto* box = new LiBoxTemlete();
        for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
            const char* name = playerxml::name(attr);
            const std::string text = playerxml::text(attr);
            const int number = playerxml::toInt(text);
            if (std::strcmp(name, "liid") == 0) box->setID(static_cast<uint16_t>(number));
            else if (std::strcmp(name, "type") == 0) box->setType(static_cast<uint8_t>(number));
            else if (std::strcmp(name, "name") == 0) box->setName(text);
            else if (std::strcmp(name, "icon") == 0) box->setIcon(text);
            else if (std::strcmp(name, "star") == 0) box->setStar(static_cast<uint16_t>(number));
            else if (std::strcmp(name, "value") == 0) box->setValue(static_cast<uint16_t>(number));
        }
        m_boxTemplates->addObject(box);
        box->release();
    });
}

void QD_TeamData::readLockCosts() const
{
    m_bLockCostsRead = true;
    eachRow("xml/item/ger_assistant_lock.xml", "lock", [this](const xmlNode* node) {
        const int pos = playerxml::toInt(playerxml::attribute(node, "pos"));
        // Here pos already counts from 0, unlike index in the assistant table. The test keeps
        // writes inside the three entries of m_lockCosts.
        if (pos < 0 || pos > 2) return;
        LockCost& cost = m_lockCosts[pos];
        cost.costtype = static_cast<uint16_t>(playerxml::toInt(playerxml::attribute(node, "costtype")));
        cost.costnum = static_cast<uint8_t>(playerxml::toInt(playerxml::attribute(node, "costnum")));
        // Read in 64 bits so that a price above 2147483647 still reaches the unsigned field whole.
        cost.gold = static_cast<uint32_t>(playerxml::toInt64(playerxml::attribute(node, "gold")));
    });
}

// Adds one row for each battle element in file order; the list takes over the reference from new.
void QD_TeamData::readFightPowerTable() const
{
    m_bFightPowerRead = true;
    eachRow("xml/ger_fightNum_to_buff.xml", "battle", [this](const xmlNode* node) {
        auto* row = new QD_FightDataCover();
        row->setFightPower(playerxml::toInt(playerxml::attribute(node, "fightpower")));
        row->setAddPower(playerxml::toInt(playerxml::attribute(node, "toadd")));
        m_fightPowerTable->addObject(row);
        row->release();
    });
}

QD_TeamData::~QD_TeamData()
{
    // Checking isAlive first keeps getInstance from being called when the socket client is already
    // gone, as can happen at shutdown.
    if (SocketClient::isAlive())
        for (uint16_t id : kReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    clearPositions();
    m_lieutenants->release();
    m_boxTemplates->release();
    m_fightPowerTable->release();
}

// Drops the references held by the main positions and nulls the pointers, so the positions can be
// filled again. Lieutenants are not touched.
void QD_TeamData::clearPositions()
{
    for (TeamDataStruct& position : m_positions) {
        if (position.ger != nullptr) position.ger->release();
        position.ger = nullptr;
        for (ItemData*& item : position.items) store(item, nullptr);
    }
}

// The pointer leads into this object's own array and is valid as long as the object is. Positions
// outside 0 to 2 give null.
const QD_TeamData::LockCost* QD_TeamData::getLockCost(int pos) const
{
    if (pos < 0 || pos >= 3) return nullptr;
    if (!m_bLockCostsRead) readLockCosts();
    return &m_lockCosts[pos];
}

TeamDataStruct* QD_TeamData::getTeamData(int index)
{
    return index >= 0 && index < kPositions ? &m_positions[index] : nullptr;
}

// Returns a borrowed pointer. Within 0 to kPositions - 1 it is not null, because the constructor
// fills each index; checkInTeam and the equip methods count on that.
LieutenantData* QD_TeamData::getLieutenant(int index) const
{
    if (index < 0 || index >= kPositions) return nullptr;
    return static_cast<LieutenantData*>(m_lieutenants->objectAtIndex(static_cast<unsigned int>(index)));
}

// The new general is retained before the old one is released, so setting the same general again is
// harmless. Null empties the position.
void QD_TeamData::setPositionGer(int index, GerData* ger)
{
    TeamDataStruct* position = getTeamData(index);
    if (position == nullptr) return;
    if (ger != nullptr) ger->retain();
    if (position->ger != nullptr) position->ger->release();
    position->ger = ger;
}

// Compares ids and not pointers, so another object for the same general also matches. Lieutenants
// count as part of the team here.
bool QD_TeamData::checkInTeam(const GerData* ger) const
{
    if (ger == nullptr) return false;
    for (const TeamDataStruct& position : m_positions)
        if (position.ger != nullptr && position.ger->getGerID() == ger->getGerID()) return true;
    for (int i = 0; i < kPositions; ++i) {
        GerData* lieutenant = getLieutenant(i)->getGer();
        if (lieutenant != nullptr && lieutenant->getGerID() == ger->getGerID()) return true;
    }
    return false;
}

// Searches the main positions only. kPositions means not found, so the result must be compared
// with it before it is used as an index.
uint8_t QD_TeamData::getGerPosByGerID(uint64_t gerUid) const
{
    for (uint8_t i = 0; i < kPositions; ++i)
        if (m_positions[i].ger != nullptr && m_positions[i].ger->getGerID() == gerUid) return i;
    return kPositions;
}

// Adds up the main positions in 64 bits; lieutenants add nothing to this total.
uint64_t QD_TeamData::getFightPower() const
{
    uint64_t total = 0;
    for (const TeamDataStruct& position : m_positions)
        if (position.ger != nullptr) total += position.ger->getGerFightPower();
    return total;
}

// The item's own position picks the slot: 1 to 6 go to index 0 to 5, so an item with position 3
// lands in items[2] and replaces what was there. False means nothing was changed.
bool QD_TeamData::equipUpByItemUID(uint8_t position, uint64_t itemUid)
{
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(itemUid);
    if (item == nullptr || position >= kPositions) return false;
    const uint8_t slot = item->getItemPos();
    // From position 4 on, the item must also be found by getEquipByUID; being known to
    // getItemDataByUID is not enough.
    if (slot >= 4 && slot <= TeamDataStruct::kItemSlots && items->getEquipByUID(itemUid) == nullptr) return false;
    if (slot >= 1 && slot <= 6) {
        store(m_positions[position].items[slot - 1], item);
        return true;
    }
    // Positions from 7 up to kItemSlots are accepted without storing anything in the main
    // position.
    return slot >= 7 && slot <= TeamDataStruct::kItemSlots;
}

// The item only tells which slot to empty; the reference held by that slot is dropped.
bool QD_TeamData::equipDownByItemUID(uint8_t position, uint64_t itemUid)
{
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(itemUid);
    if (item == nullptr || position >= kPositions) return false;
    const uint8_t slot = item->getItemPos();
    if (slot < 1 || slot > 6) return false;
    store(m_positions[position].items[slot - 1], nullptr);
    return true;
}

// A lieutenant has three equipment places, so only item positions 1 to 3 are accepted. The
// position test comes first, which makes getLieutenant return a valid pointer.
bool QD_TeamData::equipUpLiByItemUID(uint8_t position, uint64_t itemUid)
{
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(itemUid);
    if (item == nullptr || position >= kPositions) return false;
    LieutenantData* lieutenant = getLieutenant(position);
    switch (item->getItemPos()) {
    case 1: lieutenant->setEquip1(item); return true;
    case 2: lieutenant->setEquip2(item); return true;
    case 3: lieutenant->setEquip3(item); return true;
    default: return false;
    }
}

// Takes the item itself where the other three equip methods take a uid, so no lookup in
// ItemManager is needed.
bool QD_TeamData::equipDownLiByItemUID(uint8_t position, ItemData* item)
{
    if (item == nullptr || position >= kPositions) return false;
    LieutenantData* lieutenant = getLieutenant(position);
    switch (item->getItemPos()) {
    case 1: lieutenant->setEquip1(nullptr); return true;
    case 2: lieutenant->setEquip2(nullptr); return true;
    case 3: lieutenant->setEquip3(nullptr); return true;
    default: return false;
    }
}

// Reads the table on first use, then searches it in order, so the first row wins if an id appears
// twice. An unknown id is logged and gives null; the table keeps ownership of the result.
LiBoxTemlete* QD_TeamData::getLiBoxTemleteByID(uint16_t id) const
{
    if (!m_bBoxesRead) readBoxTable();
    for (engine::CCObject* object : *m_boxTemplates) {
        auto* box = static_cast<LiBoxTemlete*>(object);
        if (box->getID() == id) return box;
    }
    engine::CCLog("not find libox %d", id);
    return nullptr;
}

// Matches the template type, so any copy of that general counts, while checkInTeam looks for one
// particular general.
bool QD_TeamData::IsFindInTeam(uint16_t type) const
{
    for (const TeamDataStruct& position : m_positions)
        if (position.ger != nullptr && position.ger->getGerTypeID() == type) return true;
    return false;
}

// With anyLieutenant false, a general counts only when its lieutenant is active; with true,
// activity is ignored.
bool QD_TeamData::IsFindInLiTeam(uint16_t type, bool anyLieutenant) const
{
    for (int i = 0; i < kPositions; ++i) {
        LieutenantData* lieutenant = getLieutenant(i);
        GerData* ger = lieutenant->getGer();
        if (ger != nullptr && ger->getGerTypeID() == type && (anyLieutenant || lieutenant->isActive())) return true;
    }
    return false;
}

// Looks at one position's six slots and compares template ids, so which copy of the item is worn
// makes no difference.
bool QD_TeamData::IsFindInItem(uint16_t itemId, const TeamDataStruct* position) const
{
    if (position == nullptr) return false;
    for (int slot = 0; slot < 6; ++slot)
        if (position->items[slot] != nullptr && position->items[slot]->getItemID() == itemId) return true;
    return false;
}

bool QD_TeamData::IsFindInItem(uint16_t itemId, const LieutenantData* lieutenant) const
{
    if (lieutenant == nullptr) return false;
    for (ItemData* item : {lieutenant->getEquip1(), lieutenant->getEquip2(), lieutenant->getEquip3()})
        if (item != nullptr && item->getItemID() == itemId) return true;
    return false;
}

namespace {

// The four needs of a destiny; each is found when `found` says so or when it
// names no template of the destiny's kind.
template <typename Found>
bool everyNeed(const QD_DestinyData* destiny, Found&& found)
{
    // Type 1 means the needs are general templates; other types name item templates. This decides
    // where an id is looked up.
    const bool generals = destiny->getDestinyType() == 1;
    for (int need : {destiny->getDestinyNeed1(), destiny->getDestinyNeed2(), destiny->getDestinyNeed3(),
                     destiny->getDestinyNeed4()}) {
        const auto id = static_cast<uint16_t>(need);
        const bool hasTemplate = generals ? QD_GerManager::getInstance()->getGerTempleteByID(id) != nullptr
                                          : ItemManager::getInstance()->getItemTempleteByID(id) != nullptr;
        // Needs without a template are skipped, not failed. With needs 101, 102, 0 and 0, where 0
        // has no template, only 101 and 102 must be found; if none of the four has one, the result
        // is true.
        if (hasTemplate && !found(id)) return false;
    }
    return true;
}

}  // namespace

// Returns 1 when the main positions meet the needs, 2 when the active lieutenants do, and 0
// otherwise. Each group must meet all the needs alone: one general in the team and another among
// the lieutenants do not add up. An item destiny looks only at the position passed in.
int QD_TeamData::IsUnLockDestiny(const QD_DestinyData* destiny, const TeamDataStruct* position) const
{
    if (destiny == nullptr || position == nullptr) return 0;
    if (destiny->getDestinyType() == 1) {
        if (everyNeed(destiny, [this](uint16_t id) { return IsFindInTeam(id); })) return 1;
        if (everyNeed(destiny, [this](uint16_t id) { return IsFindInLiTeam(id, false); })) return 2;
        return 0;
    }
    return everyNeed(destiny, [this, position](uint16_t id) { return IsFindInItem(id, position); }) ? 1 : 0;
}

// The order is reversed from the other overload: lieutenants are tried first, active or not, and
// give 2. The main team gives 1 only if this lieutenant is active. An item destiny checks this
// lieutenant's three pieces of equipment.
int QD_TeamData::IsUnLockDestiny(const QD_DestinyData* destiny, const LieutenantData* lieutenant) const
{
    if (destiny == nullptr || lieutenant == nullptr) return 0;
    if (destiny->getDestinyType() == 1) {
        if (everyNeed(destiny, [this](uint16_t id) { return IsFindInLiTeam(id, true); })) return 2;
        if (lieutenant->isActive() && everyNeed(destiny, [this](uint16_t id) { return IsFindInTeam(id); })) return 1;
        return 0;
    }
    return everyNeed(destiny, [this, lieutenant](uint16_t id) { return IsFindInItem(id, lieutenant); }) ? 1 : 0;
}

// These five requests have no body. The second number is the reply id, and each of them is in
// kReplyIds, so the answers reach onServerMsgRecv.
void QD_TeamData::cs_ger_pos_list() { playermsg::send(10411, 10412); }
void QD_TeamData::cs_ger_lieu_pos_list() { playermsg::send(10450, 10451); }
void QD_TeamData::cs_ger_lieu_info_list() { playermsg::send(10459, 10460); }
void QD_TeamData::cs_ger_lieu_tie_info() { playermsg::send(10469, 10470); }
void QD_TeamData::cs_ger_lieu_refresh_freetimes() { playermsg::send(10472, 10473); }
