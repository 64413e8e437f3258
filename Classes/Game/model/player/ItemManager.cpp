/*
 * Keeps the player's owned items in one bag list, files them by type into sub-lists, and holds the
 * XML tables used for prices, ranks, rewards and composing. Templates and use rules are read in
 * the constructor before the socket replies are registered; the other tables are read at first
 * lookup, and their flag is set even when the file cannot be read. Bag items name their template
 * by id only, so lookups handle an id without template. Code that adds or removes bag items must
 * finish with updateSubArray, because the sub-lists are rebuilt from the bag, not patched.
 */
#include "model/player/ItemManager.h"

#include "Common/DescriptionCommonUnit.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "Common/QD_XmlReader.h"
#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "model/player/DailyRewardValue.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemTemplete.h"
#include "model/player/JN_UseItemRule.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_ItemQualityCostTemplete.h"
#include "model/player/RewardTemplete.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/Saturate.h"
#include "model/player/detail/XmlRows.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

ItemManager* s_itemManager = nullptr;

// Element names looked for in treasure_rank.xml. The position of a name is the kind index into
// m_treasureRanks, and names are compared with strcmp, so neither order nor spelling may change on
// its own.
const char* const kTreasureKindNames[ItemManager::kTreasureKinds] = {
    "PHYSICAL_DAMAGE_ADDTION", "PHYSICAL_DAMAGE_REDUCTION", "MAGIC_DAMAGE_ADDTION", "MAGIC_DAMAGE_REDUCTION",
    "CRITIC", "CRITIC_REDUCE", "DOOM", "MISS", "SP_INIT", "SP_LEFT", "ABSORB", "DAMAGE_BACK", "REEL", "REEL_REDUCE"};

// A plain range test: it holds only while the ids from kUniversalGerPiece3 to
// kUniversalEquipPiece5 are used for nothing but universal pieces.
bool isUniversalPiece(uint16_t id) { return id >= ItemManager::kUniversalGerPiece3 && id <= ItemManager::kUniversalEquipPiece5; }

// Formats in two passes, so a name of any length fits: the first snprintf only measures, the
// second writes. The pattern must take a string first and may then take an int.
std::string itemTextFormat(const char* pattern, const char* a, int number)
{
    const int size = std::snprintf(nullptr, 0, pattern, a, number);
    std::string text(static_cast<std::size_t>(size), '\0');
    // The size passed is one more than the text because snprintf also writes a terminator, which
    // lands on the string's own closing null.
    std::snprintf(&text[0], text.size() + 1, pattern, a, number);
    return text;
}

engine::CCArray* newList() { return new engine::CCArray(); }

}  // namespace

// ------------------------------------------------------------------ life

ItemManager* ItemManager::getInstance()
{
    // The pointer is set only after the constructor returns, so nothing called from the
    // constructor may use getInstance: it would still see null and start building a second
    // manager.
    if (s_itemManager == nullptr) s_itemManager = new ItemManager();
    return s_itemManager;
}

void ItemManager::destroyInstance()
{
    // Drops the reference that came from new. Clearing the pointer afterwards lets the next
    // getInstance build a fresh manager with empty lists.
    if (s_itemManager != nullptr) s_itemManager->release();
    s_itemManager = nullptr;
}

// The lists that updateSubArray empties and refills, and that the destructor releases. A new
// sub-list must be added here, or it would keep old items after a rebuild and never be released.
std::vector<engine::CCArray*> ItemManager::subLists() const
{
    return {m_pEquipArray,       m_pEquipType1Array,  m_pEquipType2Array,  m_pEquipType3Array,
            m_pEquipType33Array, m_pEquipType34Array, m_pEquipType35Array, m_pEquipType36Array,
            m_pTreasureArray,    m_pType18Array,      m_pOtherArray,       m_pEquipPieceArray,
            m_pGerPieceArray,    m_pFormulaArray,     m_pSpareArray};
}

ItemManager::ItemManager()
{
    // The lists must exist before the tables are read below, since initUseItemLastTimes already
    // writes into m_pUseRuleArray. Each list starts with the one reference that the destructor
    // gives back.
    m_pItemArray = newList();
    m_pEquipArray = newList();
    m_pEquipType1Array = newList();
    m_pEquipType2Array = newList();
    m_pEquipType3Array = newList();
    m_pEquipType33Array = newList();
    m_pEquipType34Array = newList();
    m_pEquipType35Array = newList();
    m_pEquipType36Array = newList();
    m_pTreasureArray = newList();
    m_pType18Array = newList();
    m_pOtherArray = newList();
    m_pEquipPieceArray = newList();
    m_pGerPieceArray = newList();
    m_pFormulaArray = newList();
    m_pSpareArray = newList();
    m_pPendingMaterials = newList();
    m_pUseRuleArray = newList();
    m_pDailyStateArray = newList();
    m_pQualityCostArray = newList();
    m_pDailyRewardArray = newList();
    m_pLevelRewardArray = newList();
    m_pTitleRewardArray = newList();

    // The bag's replies need the templates and the day's use limits merge
    // over the rules; the other tables are read at their first lookup.
    initItemTemplete();
    initUseItemLastTimes();
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kItemReplyIds)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&ItemManager::onServerMsgRecv), this);
}

ItemManager::~ItemManager()
{
    // The manager can outlive the socket client at shutdown; the check avoids asking for an
    // instance that is already gone.
    if (SocketClient::isAlive())
        for (int id : kItemReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    for (engine::CCArray* list : subLists()) list->release();
    for (engine::CCArray* list : {m_pItemArray, m_pPendingMaterials, m_pUseRuleArray, m_pDailyStateArray,
                                  m_pQualityCostArray, m_pDailyRewardArray, m_pLevelRewardArray, m_pTitleRewardArray})
        list->release();
    // The map stores raw pointers and owns the reference each template got from new, so they are
    // released by hand.
    for (auto& entry : m_templates) entry.second->release();
}

// ------------------------------------------------------------------ tables

bool ItemManager::initItemTemplete()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/item/item.xml");
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        // The child list of an XML node also contains text and comment nodes, so anything but an
        // Item element with attributes is passed over.
        if (!playerxml::isElement(node, "Item") || !playerxml::hasAttributes(node)) continue;
        auto* templete = new ItemTemplete();
        playerxml::readOrdered(
            node,
            {"Id", "Type", "Name", "Desc", "Icon", "Card", "Star", "RankMax", "Cost", "Stack", "ComposeItemID",
             "ComposeNeedNum", "ComposeCommonMaxNum"},
            [templete](std::size_t index, const std::string& text) {
                const int number = playerxml::toInt(text);
                // The index is the position in the name list above, so the cases and that list
                // must be changed together. Numbers are narrowed to the field's width: an Id of
                // 65537 would be stored as 1.
                switch (index) {
                case 0: templete->setItemID(static_cast<uint16_t>(number)); break;
                case 1: templete->setItemType(static_cast<uint8_t>(number)); break;
                case 2: templete->setName(text); break;
                case 3: templete->setDesc(text); break;
                case 4: templete->setIcon(text); break;
                case 5: templete->setCard(text); break;
                case 6: templete->setItemStar(static_cast<uint8_t>(number)); break;
                case 7: templete->setItemRankMax(static_cast<uint8_t>(number)); break;
                case 8: templete->setItemCost(static_cast<uint16_t>(number)); break;
                // Only the exact text "false" turns stacking off; any other text handed in here,
                // such as "0", turns it on.
                case 9: templete->setItemStack(text != "false"); break;
                case 10: templete->setComposeItemID(static_cast<uint16_t>(number)); break;
                case 11: templete->setComposeNum(static_cast<uint16_t>(number)); break;
                case 12: templete->setComposeCommonMaxNum(static_cast<uint16_t>(number)); break;
                default: break;
                }
            });
        // Attribute children may repeat, each handing one type and value pair to the template.
        // With several Suit children the last one sets the suit.
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (playerxml::isElement(child, "Attribute")) {
                templete->setAttribute(static_cast<uint16_t>(playerxml::toInt(playerxml::attribute(child, "Type"))),
                                       static_cast<uint16_t>(playerxml::toInt(playerxml::attribute(child, "Value"))));
            } else if (playerxml::isElement(child, "Suit")) {
                templete->setSuitID(static_cast<uint16_t>(playerxml::toInt(playerxml::attribute(child, "id"))));
            }
        }
        // The first row with a given id wins. emplace does not take a second one, so its reference
        // is given back here instead of leaking; otherwise the map now owns it.
        if (!m_templates.emplace(templete->getItemID(), templete).second) templete->release();
    }
    xmlFreeDoc(doc);
    return true;
}

bool ItemManager::initQualityCost() const
{
    // Set before reading, so a missing file is tried once and not again at every lookup; the
    // getter then returns an empty list. The flag and the table change inside a const method
    // because loading is a hidden first-use step.
    m_bQualityCostRead = true;
    xmlDoc* doc = QD_XmlReader::readXml("xml/item/item_rank.xml");
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "rank")) continue;
        auto* row = new QD_ItemQualityCostTemplete();
        playerxml::readOrdered(node, {"star", "quality", "coin"}, [row](std::size_t index, const std::string& text) {
            if (index == 0) row->setStar(static_cast<uint8_t>(playerxml::toInt(text)));
            else if (index == 1) row->setQuality(static_cast<uint16_t>(playerxml::toInt(text)));
            else row->setCoin(playerxml::toInt64(text));
        });
        m_pQualityCostArray->addObject(row);
        // The array holds its own reference after addObject, so the one from new is dropped and
        // the row lives as long as the table.
        row->release();
    }
    xmlFreeDoc(doc);
    return true;
}

// Reads the base use rules. Rows go through setUseItemLastTimes, the same merge that later updates
// use, so a repeated id changes the earlier rule instead of adding a second one.
void ItemManager::initUseItemLastTimes()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/item/Item_UseTimes.xml");
    if (doc == nullptr) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "times")) continue;
        auto* rule = new JN_UseItemRule();
        playerxml::readOrdered(node, {"id", "times", "type"}, [rule](std::size_t index, const std::string& text) {
            const int number = playerxml::toInt(text);
            if (index == 0) rule->setItemTID(static_cast<uint16_t>(number));
            else if (index == 1) rule->setLastTime(static_cast<uint8_t>(number));
            else rule->setType(static_cast<uint8_t>(number));
        });
        setUseItemLastTimes(rule);
        rule->release();
    }
    xmlFreeDoc(doc);
}

// Shared reader for the three reward files. Each reward element becomes a row and each of its
// values children one entry in that row. Rows are appended, so reading the same file into a table
// twice would double it.
bool ItemManager::initRewardTable(const char* file, const char* idName, engine::CCArray* table) const
{
    xmlDoc* doc = QD_XmlReader::readXml(file);
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "reward") || !playerxml::hasAttributes(node)) continue;
        auto* row = new RewardTemplete();
        // Only the first attribute of the element is looked at, and its name must match idName
        // including case. If it does not, the row is still added, but without an id set here.
        if (std::strcmp(playerxml::name(node->properties), idName) == 0)
            row->setID(static_cast<uint8_t>(playerxml::toInt(playerxml::text(node->properties))));
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (!playerxml::isElement(child, "values")) continue;
            auto* value = new RewardTempleteValue();
            playerxml::readOrdered(child, {"type", "value", "number"},
                                   [value](std::size_t index, const std::string& text) {
                                       const int number = playerxml::toInt(text);
                                       if (index == 0) value->setType(static_cast<uint8_t>(number));
                                       else if (index == 1) value->setValueID(static_cast<uint16_t>(number));
                                       else value->setNumber(static_cast<uint32_t>(number));
                                   });
            // The entry belongs to the row's value array from here on, and the row in turn to the
            // table, so releasing the table frees the whole tree.
            row->getValueArray()->addObject(value);
            value->release();
        }
        table->addObject(row);
        row->release();
    }
    xmlFreeDoc(doc);
    return true;
}

bool ItemManager::initDailyRewardTemplete() const
{
    m_bDailyRewardRead = true;
    return initRewardTable("xml/item/reward_daily.xml", "id", m_pDailyRewardArray);
}

bool ItemManager::initLevelRewardTemplete() const
{
    m_bLevelRewardRead = true;
    // This file and the title file spell the attribute "Id", the daily file "id"; the comparison
    // in initRewardTable is case-sensitive.
    return initRewardTable("xml/item/reward_level.xml", "Id", m_pLevelRewardArray);
}

bool ItemManager::initTitleRewardTemplete() const
{
    m_bTitleRewardRead = true;
    return initRewardTable("xml/item/reward_title.xml", "Id", m_pTitleRewardArray);
}

// Reads the table on the first call. The returned list stays owned by the manager, so a caller
// that keeps it longer must retain it. The three reward getters below work the same way.
engine::CCArray* ItemManager::getQualityCostArray() const
{
    if (!m_bQualityCostRead) initQualityCost();
    return m_pQualityCostArray;
}

engine::CCArray* ItemManager::getDailyRewardArray() const
{
    if (!m_bDailyRewardRead) initDailyRewardTemplete();
    return m_pDailyRewardArray;
}

engine::CCArray* ItemManager::getLevelRewardArray() const
{
    if (!m_bLevelRewardRead) initLevelRewardTemplete();
    return m_pLevelRewardArray;
}

engine::CCArray* ItemManager::getTitleRewardArray() const
{
    if (!m_bTitleRewardRead) initTitleRewardTemplete();
    return m_pTitleRewardArray;
}

bool ItemManager::initExp() const
{
    m_bExpRead = true;
    // Cleared first, so that ranks without a row, or all ranks when the file is missing, read as
    // 0.
    std::fill(std::begin(m_treasureExp), std::end(m_treasureExp), 0);
    std::fill(std::begin(m_treasureExp5), std::end(m_treasureExp5), 0);
    xmlDoc* doc = QD_XmlReader::readXml("xml/item/treasure_exp.xml");
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "level")) continue;
        // Fresh for each row, so an attribute that is missing cannot take over the value of the
        // row before. A row without value therefore counts as rank 0.
        int rank = 0;
        uint16_t exp = 0;
        uint16_t exp5 = 0;
        playerxml::readOrdered(node, {"value", "exp", "exp5"}, [&](std::size_t index, const std::string& text) {
            const int number = playerxml::toInt(text);
            if (index == 0) rank = number;
            else if (index == 1) exp = static_cast<uint16_t>(number);
            else exp5 = static_cast<uint16_t>(number);
        });
        // Rows outside the ten ranks have no place in the tables.
        if (rank < 0 || rank >= kTreasureRanks) continue;
        m_treasureExp[rank] = exp;
        m_treasureExp5[rank] = exp5;
    }
    xmlFreeDoc(doc);
    return true;
}

// Fills one rank-to-value map per treasure kind. The element name selects the kind and its rank
// children supply the entries.
bool ItemManager::initItemRank() const
{
    m_bRankRead = true;
    xmlDoc* doc = QD_XmlReader::readXml("xml/item/treasure_rank.xml");
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        int kind = -1;
        for (int i = 0; i < kTreasureKinds; ++i)
            if (std::strcmp(reinterpret_cast<const char*>(node->name), kTreasureKindNames[i]) == 0) kind = i;
        // An element whose name is not in kTreasureKindNames is skipped, which also keeps -1 from
        // being used as an array index.
        if (kind < 0) continue;
        for (const xmlNode* row = node->children; row != nullptr; row = row->next) {
            if (!playerxml::isElement(row, "rank")) continue;
            const auto rank = static_cast<uint8_t>(playerxml::toInt(playerxml::attribute(row, "level")));
            // emplace keeps the first value if a level occurs twice under the same kind.
            m_treasureRanks[kind].emplace(rank, playerxml::toInt(playerxml::attribute(row, "value")));
        }
    }
    xmlFreeDoc(doc);
    return true;
}

// ------------------------------------------------------------------ templates

ItemTemplete* ItemManager::getItemTempleteByID(uint16_t id) const
{
    auto found = m_templates.find(id);
    return found != m_templates.end() ? found->second : nullptr;
}

std::string ItemManager::getItemNameByTid(unsigned int id) const
{
    // Checked before the cast, because narrowing would turn an id such as 65537 into 1 and return
    // the name of another item.
    if (id > 0xFFFF) return std::string();
    ItemTemplete* templete = getItemTempleteByID(static_cast<uint16_t>(id));
    return templete != nullptr ? templete->getName() : std::string();
}

DescriptionCommonUnit* ItemManager::getItemAttributeCommon(uint16_t kind) const
{
    return QD_DescriptionCommonTable::getInstance()->getDesCommon("itematrribute.xml", kind);
}

DescriptionCommonUnit* ItemManager::getItemTypeCommon(uint16_t type) const
{
    return QD_DescriptionCommonTable::getInstance()->getDesCommon("itemtype.xml", type);
}

int ItemManager::getTresureOtherAttributeValue(uint16_t kind, uint8_t rank) const
{
    // The bound is checked before the array is indexed and before the file is read. A kind out of
    // range and a rank without entry both give 0.
    if (kind >= kTreasureKinds) return 0;
    if (!m_bRankRead) initItemRank();
    auto found = m_treasureRanks[kind].find(rank);
    return found != m_treasureRanks[kind].end() ? found->second : 0;
}

uint16_t ItemManager::getExpByRank(uint8_t rank, uint8_t star) const
{
    if (rank >= kTreasureRanks) return 0;
    if (!m_bExpRead) initExp();
    // Star 5 has its own exp column; all other stars share the common one. getRankByExp has to
    // choose the table in the same way.
    return star == 5 ? m_treasureExp5[rank] : m_treasureExp[rank];
}

// Returns the first rank whose table value is greater than exp, which relies on values that rise
// with the rank. With 100, 300, 600 at ranks 0 to 2, exp 99 gives 0, while 100 and 299 both give
// 1.
uint8_t ItemManager::getRankByExp(uint16_t exp, uint8_t star) const
{
    if (!m_bExpRead) initExp();
    const uint16_t* table = star == 5 ? m_treasureExp5 : m_treasureExp;
    for (uint8_t rank = 0; rank < kTreasureRanks; ++rank)
        if (table[rank] > exp) return rank;
    // No entry is above exp, so the last rank is the answer. A table of zeros, as left by a
    // missing file, also ends here.
    return kTreasureRanks - 1;
}

// Merges a rule into the list by item id, so there is at most one rule per id. A new rule is
// stored as the object itself and not as a copy; the caller still has to release its own
// reference.
bool ItemManager::setUseItemLastTimes(JN_UseItemRule* rule)
{
    if (rule == nullptr) return false;
    for (engine::CCObject* object : *m_pUseRuleArray) {
        auto* existing = static_cast<JN_UseItemRule*>(object);
        if (existing->getItemTID() != rule->getItemTID()) continue;
        existing->setLastTime(rule->getLastTime());
        // Type 0 means the update brings no type. A rule with 5 times and type 2 that is merged
        // with 3 times and type 0 ends up with 3 times and type 2.
        if (rule->getType() != 0) existing->setType(rule->getType());
        return true;
    }
    m_pUseRuleArray->addObject(rule);
    return true;
}

int ItemManager::getUseItemLastTimesByTID(uint16_t id) const
{
    for (engine::CCObject* object : *m_pUseRuleArray) {
        auto* rule = static_cast<JN_UseItemRule*>(object);
        if (rule->getItemTID() == id) return rule->getLastTime();
    }
    // -1 means there is no rule for the item, which callers must keep apart from 0, the count of a
    // rule with no uses.
    return -1;
}

int ItemManager::getUseItemType(uint16_t id) const
{
    for (engine::CCObject* object : *m_pUseRuleArray) {
        auto* rule = static_cast<JN_UseItemRule*>(object);
        if (rule->getItemTID() == id) return rule->getType();
    }
    return 0;
}

// Appends to out without clearing it, so ids that the caller already collected stay in front.
void ItemManager::getUseItemTidByType(int type, std::vector<uint16_t>& out) const
{
    for (engine::CCObject* object : *m_pUseRuleArray) {
        auto* rule = static_cast<JN_UseItemRule*>(object);
        if (rule->getType() == type) out.push_back(rule->getItemTID());
    }
}

// ------------------------------------------------------------------ owned items

namespace {

// Linear search for the first item with this uid, or null. The list keeps ownership, so the
// pointer may dangle once the item is removed from the bag and the sub-lists.
ItemData* findByUid(engine::CCArray* list, uint64_t uid)
{
    for (engine::CCObject* object : *list) {
        auto* item = static_cast<ItemData*>(object);
        if (item->getItemUID() == uid) return item;
    }
    return nullptr;
}

}  // namespace

ItemData* ItemManager::getItemDataByUID(uint64_t uid) const { return findByUid(m_pItemArray, uid); }
// Searches only the equip sub-list, so a change to the bag shows here after the next
// updateSubArray. The same holds for treasures below.
ItemData* ItemManager::getEquipByUID(uint64_t uid) const { return findByUid(m_pEquipArray, uid); }
ItemData* ItemManager::getTreasureByUID(uint64_t uid) const { return findByUid(m_pTreasureArray, uid); }

// Adds up all stacks of the id, worn ones included. An id above 65535 matches no item and gives 0.
unsigned int ItemManager::getItemEntityCount(unsigned int id) const
{
    unsigned int total = 0;
    for (engine::CCObject* object : *m_pItemArray) {
        auto* item = static_cast<ItemData*>(object);
        if (item->getItemID() == id) total += item->getItemNumber();
    }
    return total;
}

unsigned int ItemManager::getItemNumForExchangeByType(uint16_t id) const
{
    unsigned int total = 0;
    for (engine::CCObject* object : *m_pItemArray) {
        auto* item = static_cast<ItemData*>(object);
        // Counts only stacks up to level 9, with rank 0 and ItemGerID 0; ItemPos is not looked at.
        if (item->getItemID() != id || item->getItemLevel() > 9 || item->getItemRank() != 0 ||
            item->getItemGerID() != 0)
            continue;
        // A stack counts as at least one piece, even if its stored number is 0.
        total += item->getItemNumber() >= 2 ? item->getItemNumber() : 1;
    }
    return total;
}

int ItemManager::getItemQualityByUid(uint64_t uid) const
{
    ItemData* item = getItemDataByUID(uid);
    if (item == nullptr) return 0;
    ItemTemplete* templete = getItemTempleteByID(item->getItemID());
    // Without a template the quality is taken from the tens of the rank, so rank 30 gives 3 and
    // rank 9 gives 0.
    return templete != nullptr ? templete->getItemStar() : item->getItemRank() / 10;
}

unsigned int ItemManager::getItemCostByUID(uint64_t uid) const
{
    ItemData* item = getItemDataByUID(uid);
    ItemTemplete* templete = item != nullptr ? getItemTempleteByID(item->getItemID()) : nullptr;
    if (templete == nullptr) return 0;
    // Level and rank each add a tenth of the base price per step, and the two factors multiply.
    // Cost 100 at level 5 and rank 5 gives 100 x 1.5 x 1.5 = 225.
    const float price = static_cast<float>(templete->getItemCost()) *
                        (1.0f + 0.1f * static_cast<float>(item->getItemLevel())) *
                        (1.0f + 0.1f * static_cast<float>(item->getItemRank()));
    return playermath::saturate<unsigned int>(price);
}

unsigned int ItemManager::getEnhanceItemCostByUID(uint64_t uid) const
{
    ItemData* item = getItemDataByUID(uid);
    ItemTemplete* templete = item != nullptr ? getItemTempleteByID(item->getItemID()) : nullptr;
    if (templete == nullptr) return 0;
    QD_DescriptionCommonTable* tables = QD_DescriptionCommonTable::getInstance();
    DescriptionCommonUnit* level = tables->getDesCommon("enhance_level_cost.xml", item->getItemLevel());
    DescriptionCommonUnit* type = tables->getDesCommon("itemtype.xml", templete->getItemType());
    DescriptionCommonUnit* star = tables->getDesCommon("enhance_star_ratio.xml", templete->getItemStar());
    // The ratios are stored in percent. An exp of 200 with a type ratio of 150 and a star ratio of
    // 150 gives 1.5 x (200 x 1.5) = 450. A missing row in any of the three tables counts as 0 and
    // makes the whole cost 0.
    const float e = level != nullptr ? static_cast<float>(level->queryValue("exp")->toInt()) : 0.0f;
    const float t = type != nullptr ? static_cast<float>(type->queryValue("EnhanceCostRatio")->toInt()) / 100.0f : 0.0f;
    const float s = star != nullptr ? static_cast<float>(star->queryValue("EnhanceCostRatio")->toInt()) / 100.0f : 0.0f;
    return playermath::saturate<unsigned int>(t * (e * s));
}

// Tells how many targets a piece stack can make: the full sets, plus one more if universal pieces
// can fill the last set. Universal pieces may replace at most m of the c pieces needed, and only
// in that one set. generalPieces selects whether the target is a GerTemplete or an ItemTemplete.
unsigned int ItemManager::composeCount(ItemData* piece, bool generalPieces) const
{
    if (piece == nullptr) return 0;
    ItemTemplete* templete = getItemTempleteByID(piece->getItemID());
    // A piece that needs no pieces cannot be composed (and must not divide).
    if (templete == nullptr || templete->getComposeNum() == 0) return 0;
    const unsigned int n = piece->getItemNumber();
    const unsigned int c = templete->getComposeNum();
    const unsigned int m = templete->getComposeCommonMaxNum();
    const unsigned int full = n / c;
    const unsigned int rest = n % c;
    // Too few own pieces are left for universal ones to close the gap. With c = 10 and m = 3 at
    // least 7 are needed: n = 25 leaves 5 and returns 2. Testing m < c first keeps the unsigned c
    // - m from wrapping around.
    if (m < c && rest < c - m) return full;
    int star = 0;
    if (generalPieces) {
        GerTemplete* target = QD_GerManager::getInstance()->getGerTempleteByID(templete->getComposeItemID());
        star = target != nullptr ? target->getGerStar() : 0;
    } else {
        ItemTemplete* target = getItemTempleteByID(templete->getComposeItemID());
        star = target != nullptr ? target->getItemStar() : 0;
    }
    const uint16_t base = generalPieces ? kUniversalGerPiece3 : kUniversalGerPiece3 + 3;
    // Universal pieces exist for target stars 3 to 5 with consecutive ids, so star 4 is base + 1;
    // the equip ids start three after the ger ids. Continuing with n = 28, c = 10 and m = 3, the
    // rest of 8 needs 2 universal pieces to raise the result from 2 to 3.
    const unsigned int universal = star >= 3 && star <= 5 ? getItemEntityCount(base + star - 3) : 0;
    return rest + universal >= c ? full + 1 : full;
}

unsigned int ItemManager::getCanComposGerNumByType(ItemData* piece) const { return composeCount(piece, true); }
unsigned int ItemManager::getCanComposItemNumByType(ItemData* piece) const { return composeCount(piece, false); }

// Accepts the same seven equip types that updateSubArray files into lists of their own. Any other
// type gives null, so callers must check before they loop over the result.
engine::CCArray* ItemManager::getEquipArrayByType(int type) const
{
    switch (type) {
    case 1: return m_pEquipType1Array;
    case 2: return m_pEquipType2Array;
    case 3: return m_pEquipType3Array;
    case 33: return m_pEquipType33Array;
    case 34: return m_pEquipType34Array;
    case 35: return m_pEquipType35Array;
    case 36: return m_pEquipType36Array;
    default: return nullptr;
    }
}

unsigned int ItemManager::getCanComposGerNum() const
{
    unsigned int total = 0;
    // Goes through the sub-list and not the bag, so the total is as fresh as the last
    // updateSubArray.
    for (engine::CCObject* object : *m_pGerPieceArray) total += composeCount(static_cast<ItemData*>(object), true);
    return total;
}

unsigned int ItemManager::getCanComposItemNum() const
{
    unsigned int total = 0;
    for (engine::CCObject* object : *m_pEquipPieceArray) total += composeCount(static_cast<ItemData*>(object), false);
    return total;
}

std::string ItemManager::realName(uint64_t uid) const
{
    ItemData* item = getItemDataByUID(uid);
    ItemTemplete* templete = item != nullptr ? getItemTempleteByID(item->getItemID()) : nullptr;
    if (templete == nullptr) return std::string();
    // Rank 10 shows a prefix instead of a number; the 0 is an unused argument, as this pattern has
    // no %d. Other ranks above 0 show as a suffix, so rank 3 gives the name followed by +3.
    if (item->getItemRank() == 10) return itemTextFormat("[完美]%s", templete->getName().c_str(), 0);
    if (item->getItemRank() > 0) return itemTextFormat("%s +%d", templete->getName().c_str(), item->getItemRank());
    return templete->getName();
}

namespace {

// Both pointers refer to string literals, so the struct can be returned and copied freely.
struct AttributeText {
    const char* sign;
    unsigned int magnitude;
    const char* suffix;
};

// Splits a value into sign, size and unit. The sign is taken off first because the size is
// unsigned. Kinds 13 and 14 are hundredths shown as percent: -300 becomes "-", 3, "%", while 25 of
// another kind becomes " ", 25, " ".
AttributeText itemAttributeText(int kind, float value)
{
    const bool percent = kind == 13 || kind == 14;
    const float magnitude = std::fabs(value) / (percent ? 100.0f : 1.0f);
    return {value >= 0 ? " " : "-", playermath::saturate<unsigned int>(magnitude), percent ? "%" : " "};
}

}  // namespace

std::string ItemManager::attrConvertToDes(int kind, float value) const
{
    // A kind that does not fit 16 bits is not looked up, as the cast would select another entry.
    // It gets the name "error", just like a kind without entry.
    DescriptionCommonUnit* entry =
        kind >= 0 && kind <= 0xFFFF ? getItemAttributeCommon(static_cast<uint16_t>(kind)) : nullptr;
    const std::string name = entry != nullptr ? entry->queryValue("Name")->toString() : "error";
    const AttributeText text = itemAttributeText(kind, value);
    char buffer[256];
    // snprintf cuts the text at the buffer size, so a very long name loses its end, value
    // included, but cannot overrun.
    std::snprintf(buffer, sizeof buffer, "%s：%s%d%s", name.c_str(), text.sign, static_cast<int>(text.magnitude),
                  text.suffix);
    return buffer;
}

std::string ItemManager::attrConvertToDesValue(int kind, float value) const
{
    const AttributeText text = itemAttributeText(kind, value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%d%s", text.sign, static_cast<int>(text.magnitude), text.suffix);
    return buffer;
}

void ItemManager::setSpriteFrame(engine::CCSprite* sprite, const std::string& name) const
{
    if (sprite == nullptr || name.empty()) return;
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // Both sheets are added before the lookup, since the frame may be in either. If the name is in
    // neither, the sprite keeps the frame it has.
    cache->addSpriteFramesWithFile("pic_1.plist");
    cache->addSpriteFramesWithFile("pic_2.plist");
    if (engine::CCSpriteFrame* frame = cache->spriteFrameByName(name.c_str())) sprite->setDisplayFrame(frame);
}

// ------------------------------------------------------------------ bag order and sub-lists

uint8_t ItemManager::classify(ItemData* item) const
{
    // The type is looked up once and then kept in the item. 0 stands for not known yet, so an item
    // without template is looked up again at each rebuild.
    if (item->getItemType() != 0) return item->getItemType();
    ItemTemplete* templete = getItemTempleteByID(item->getItemID());
    const uint8_t type = templete != nullptr ? templete->getItemType() : 0;
    item->setItemType(type);
    return type;
}

void ItemManager::sortItemDataArray()
{
    // One key per item, taken once: worn first, then rank + 100 x star, then
    // level descending, then template id ascending. An item without template
    // sorts as star 0. The stable sort keeps equal items in bag order.
    struct Keyed {
        uint64_t key;
        engine::CCObject* item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_pItemArray->count());
    for (engine::CCObject* object : *m_pItemArray) {
        auto* item = static_cast<ItemData*>(object);
        ItemTemplete* templete = getItemTempleteByID(item->getItemID());
        const uint64_t star = templete != nullptr ? templete->getItemStar() : 0;
        const uint64_t worn = item->getItemGerID() != 0 ? 1 : 0;
        const uint64_t grade = item->getItemRank() + 100 * star;
        // Each part has 16 bits of its own and cannot spill into the next: grade is at most 255 +
        // 100 x 255 = 25755, and level fits 8 bits. Star 5 rank 0 (500) goes before star 4 rank 10
        // (410). Subtracting the id from 0xFFFF turns its order round, so the lower id gets the
        // larger key.
        keyed.push_back({worn << 48 | grade << 32 | uint64_t{item->getItemLevel()} << 16 |
                             (0xFFFFu - item->getItemID()),
                         object});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    // The vector holds the items while the bag is refilled in the new order.
    for (Keyed& entry : keyed) entry.item->retain();
    m_pItemArray->removeAllObjects();
    for (Keyed& entry : keyed) {
        m_pItemArray->addObject(entry.item);
        entry.item->release();
    }
    // The sub-lists take their order from the bag, so they have to be rebuilt after sorting.
    updateSubArray();
}

void ItemManager::updateSubArray()
{
    // Everything is emptied first, so an item that has left the bag also leaves its sub-list and
    // the reference held there is dropped.
    for (engine::CCArray* list : subLists()) list->removeAllObjects();
    for (engine::CCObject* object : *m_pItemArray) {
        auto* item = static_cast<ItemData*>(object);
        const uint8_t type = classify(item);
        switch (type) {
        case 1: case 2: case 3: case 33: case 34: case 35: case 36: {
            // Equipment is filed twice: in the common equip list, which getEquipByUID searches,
            // and in the list of its own type.
            m_pEquipArray->addObject(item);
            engine::CCArray* own = type == 1    ? m_pEquipType1Array
                                   : type == 2  ? m_pEquipType2Array
                                   : type == 3  ? m_pEquipType3Array
                                   : type == 33 ? m_pEquipType33Array
                                   : type == 34 ? m_pEquipType34Array
                                   : type == 35 ? m_pEquipType35Array
                                                : m_pEquipType36Array;
            own->addObject(item);
            break;
        }
        case 37: m_pFormulaArray->addObject(item); break;
        case 18: m_pType18Array->addObject(item); break;
        case 19:
            // Universal pieces stay in the bag, where getItemEntityCount finds them for
            // composeCount, but go into no sub-list.
            if (!isUniversalPiece(item->getItemID())) m_pOtherArray->addObject(item);
            break;
        // Inserted at the front, so these two types stand before all type 19 items and in reverse
        // bag order among themselves. sortOtherArray relies on that split.
        case 24: case 38: m_pOtherArray->insertObject(item, 0); break;
        case 20: m_pGerPieceArray->addObject(item); break;
        case 21: case 22: case 23: m_pEquipPieceArray->addObject(item); break;
        default:
            // Types not named here, 0 for an unknown template among them, stay in the bag without
            // a sub-list.
            if ((type >= 4 && type <= 17) || (type >= 25 && type <= 32)) m_pTreasureArray->addObject(item);
            break;
        }
    }
}

// Makes one pass over the front part of the other list and swaps the latest type 38 item seen with
// the next type 24 item after it. It reads the type that classify stored in the item, so
// updateSubArray has to run first, and the next rebuild undoes the swaps.
void ItemManager::sortOtherArray()
{
    int latest38 = -1;
    for (unsigned int i = 0; i < m_pOtherArray->count(); ++i) {
        auto* item = static_cast<ItemData*>(m_pOtherArray->objectAtIndex(i));
        const uint8_t type = item->getItemType();
        // The first type 19 item ends the front part that updateSubArray built, so nothing behind
        // it is of type 24 or 38.
        if (type == 19) break;
        if (type == 38) {
            latest38 = static_cast<int>(i);
        } else if (type == 24 && latest38 >= 0) {
            m_pOtherArray->exchangeObjectAtIndex(static_cast<unsigned int>(latest38), i);
            latest38 = -1;
        }
    }
}

void ItemManager::removeItemByUID(uint64_t uid)
{
    if (ItemData* item = getItemDataByUID(uid)) m_pItemArray->removeObject(item);
    // Runs even if the uid was not found; the rebuild then only repeats the current state.
    updateSubArray();
}

void ItemManager::removeItem(uint64_t uid, uint8_t n)
{
    if (ItemData* item = getItemDataByUID(uid)) {
        // A stack of 5 with n = 3 keeps 2; with n = 5 or more the whole entry goes, so no stack is
        // left at 0 and the number cannot wrap below it.
        if (n < item->getItemNumber()) item->setItemNumber(static_cast<uint16_t>(item->getItemNumber() - n));
        else m_pItemArray->removeObject(item);
    }
    updateSubArray();
}

// Takes from the first stack of this id only. If n is larger than that stack, the rest is not
// taken from another one; removeItemsByTypeID does that.
void ItemManager::removeItemByTypeID(uint16_t id, uint8_t n)
{
    for (engine::CCObject* object : *m_pItemArray) {
        auto* item = static_cast<ItemData*>(object);
        if (item->getItemID() != id) continue;
        if (n < item->getItemNumber()) item->setItemNumber(static_cast<uint16_t>(item->getItemNumber() - n));
        else m_pItemArray->removeObject(item);
        // The loop must end here, because removing an object changes the array that is being
        // iterated.
        break;
    }
    updateSubArray();
}

// Takes n pieces across as many stacks as needed, in bag order. With stacks of 3 and 5 and n = 6,
// the first is removed, n drops to 3 and the second keeps 2. If the bag holds fewer than n, all
// stacks of the id go.
void ItemManager::removeItemsByTypeID(uint16_t id, unsigned int n)
{
    for (unsigned int i = 0; i < m_pItemArray->count() && n > 0;) {
        auto* item = static_cast<ItemData*>(m_pItemArray->objectAtIndex(i));
        if (item->getItemID() != id) {
            ++i;
            continue;
        }
        if (n < item->getItemNumber()) {
            item->setItemNumber(static_cast<uint16_t>(item->getItemNumber() - n));
            n = 0;
        } else {
            // The number is read before the removal, which may free the item. The index stays
            // where it is, because the next item moves into this place.
            n -= item->getItemNumber();
            m_pItemArray->removeObjectAtIndex(i);
        }
    }
    updateSubArray();
}

// Resets the marks that removeItemAfterSell acts on, so marks from an abandoned selection do not
// take items along with a later sale. No rebuild is needed, as the bag's content does not change.
void ItemManager::clearItemForSell()
{
    for (engine::CCObject* object : *m_pItemArray) static_cast<ItemData*>(object)->setReadyForSell(false);
}

void ItemManager::removeItemAfterSell()
{
    // Goes from the end to the start, so a removal shifts only items that were already checked.
    // The test before the decrement also makes an empty bag end at once, although i is unsigned.
    for (unsigned int i = m_pItemArray->count(); i-- > 0;)
        if (static_cast<ItemData*>(m_pItemArray->objectAtIndex(i))->getReadyForSell())
            m_pItemArray->removeObjectAtIndex(i);
    updateSubArray();
}

// Returns the first state of this type. On false, value and taken are left as they were, so
// callers must test the result or set both beforehand.
bool ItemManager::firstDailyState(uint8_t type, int& value, bool& taken) const
{
    for (unsigned int i = 0; m_pDailyStateArray && i < m_pDailyStateArray->count(); ++i) {
        auto* state = static_cast<DailyRewardValue*>(m_pDailyStateArray->objectAtIndex(i));
        if (state->getType() != type) continue;
        value = state->getValue();
        taken = state->getIsGet() != 0;
        return true;
    }
    return false;
}
