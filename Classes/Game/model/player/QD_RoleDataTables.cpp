// The role record's tables: the level limits, loaded when the record is made;
// the VIP rows, top-up packages, first-top-up rewards, the level curve and the
// purchase prices, read at their first lookup and kept as long as the record.

#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/QD_XmlReader.h"
#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "model/player/JN_FirstPayTemplete.h"
#include "model/player/QD_PayTemplete.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_VipConfig.h"
#include "model/player/detail/XmlRows.h"

namespace {

/// Walks the element children of the root of `path`; false when the file
/// cannot be read. `visit(root)` runs first with the root itself.
template <typename RootVisit, typename ChildVisit>
bool walkTable(const char* path, RootVisit&& visitRoot, ChildVisit&& visit)
{
    // The document belongs to this function and is freed below, so a visitor must copy what it
    // wants to keep and must not store node pointers.
    xmlDoc* doc = QD_XmlReader::readXml(path);
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    // An empty document has no root: neither visitor runs, yet the result is still true because
    // the file was read.
    if (root != nullptr) {
        visitRoot(root);
        // libxml2 also keeps whitespace and comments between elements as sibling nodes, hence the
        // type test before each visit.
        for (const xmlNode* node = root->children; node != nullptr; node = node->next)
            if (node->type == XML_ELEMENT_NODE) visit(node);
    }
    xmlFreeDoc(doc);
    return true;
}

template <typename ChildVisit>
bool walkRows(const char* path, ChildVisit&& visit)
{
    // For tables whose root attributes carry nothing of interest, the root visitor is an empty
    // lambda.
    return walkTable(path, [](const xmlNode*) {}, visit);
}

bool roleXmlNamed(const xmlNode* node, const char* name)
{
    // libxml2 names are unsigned char strings, so strcmp needs the cast. The comparison is
    // case-sensitive.
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Element names for one purchase kind: block is the child of the root, and row is the price
// element inside it.
struct PurchaseBlock {
    const char* block;
    const char* row;
};

/// Block and row element of each purchase kind 1-5 of "xml/role_buyenergy.xml".
constexpr PurchaseBlock kPurchaseBlocks[] = {{"rolebuyenergy", "energybuy"},
                                             {"rolebuydiscover", "discoverbug"},
                                             {"rolebuyPVPtime", "PVP"},
                                             {"rolebuyplunder", "plunderBuy"},
                                             {"rolebuycoin", "coinbug"}};

}  // namespace

// The first call reads the file, later ones return the same array. The record keeps its reference,
// so a caller must not release the result.
engine::CCArray* QD_RoleData::getPayTempletes() const
{
    if (!m_bPayRead) initPayTemplete();
    return m_pPayTempletes;
}

engine::CCArray* QD_RoleData::getFirstPayTempletes() const
{
    if (!m_bFirstPayRead) initFirstPayTemplete();
    return m_pFirstPayTempletes;
}

// The description sits in the same file as the packages, so both getters share m_bPayRead and
// whichever is called first fills both.
const std::string& QD_RoleData::getPayDesc() const
{
    if (!m_bPayRead) initPayTemplete();
    return m_strPayDesc;
}

void QD_RoleData::initFirstPayTemplete() const
{
    // Set before the read, so a file that cannot be read is not tried again at each lookup and
    // rows are never added twice. The method is const, so the flag has to be mutable.
    m_bFirstPayRead = true;
    walkRows("xml/shop/firstpay.xml", [this](const xmlNode* node) {
        if (!playerxml::hasAttributes(node)) return;
        auto* row = new JN_FirstPayTemplete();
        // The index passed to the lambda is the position in the name list: 0 is id, 1 is num and 2
        // is rewardtype. Reordering the list means reordering the branches.
        playerxml::readOrdered(node, {"id", "num", "rewardtype"}, [row](std::size_t index, const std::string& text) {
            const double value = std::atof(text.c_str());
            // Goes through a 64-bit integer because converting a negative double straight to an
            // unsigned type is undefined in C++.
            if (index == 0) row->setID(static_cast<uint32_t>(static_cast<long long>(value)));
            else if (index == 1) row->setNum(static_cast<int32_t>(value));
            else row->setType(static_cast<int32_t>(value));
        });
        // The array retains the row and the release gives up the reference from new, which leaves
        // the array as sole owner.
        m_pFirstPayTempletes->addObject(row);
        row->release();
    });
}

// Fills the package array and the description from one file, chosen by the source type: 0 and 1
// read payApp.xml, other values read pay.xml.
void QD_RoleData::initPayTemplete() const
{
    m_bPayRead = true;
    const int source = NSGameHelper::getSrcType();
    const char* path = source == 0 || source == 1 ? "xml/shop/payApp.xml" : "xml/shop/pay.xml";
    walkRows(path, [this](const xmlNode* node) {
        if (!(roleXmlNamed(node, "pay") || roleXmlNamed(node, "firstPay")) || !playerxml::hasAttributes(node)) return;
        // A row whose first attribute is desc holds the description and is no package. Only the
        // first attribute is looked at, so desc must lead its row; the hasAttributes test above
        // makes sure there is one.
        if (std::strcmp(playerxml::name(node->properties), "desc") == 0) {
            m_strPayDesc = playerxml::text(node->properties);
            return;
        }
        auto* package = new QD_PayTemplete();
        playerxml::readOrdered(node, {"id", "icon", "gold", "extreward", "bonus", "price"},
                               [package](std::size_t index, const std::string& text) {
                                   const int value = playerxml::toInt(text);
                                   switch (index) {
                                   // Parsed in 64 bits so that an id above 2147483647 still fits
                                   // the unsigned 32-bit field.
                                   case 0: package->setID(static_cast<uint32_t>(playerxml::toInt64(text))); break;
                                   case 1: package->m_strIcon = text; break;
                                   case 2: package->setGold(value); break;
                                   case 3: package->setExtreward(value); break;
                                   case 4: package->setBonus(value); break;
                                   default: package->setPrice(value); break;
                                   }
                               });
        m_pPayTempletes->addObject(package);
        package->release();
    });
}

// Finds the setter by the element's name and hands it the level. An element that is in neither the
// table nor the special case is ignored, so a new limit needs an entry here.
void QD_RoleData::readLevelLimitRow(const char* element, const std::string& level, const std::string& vip)
{
    struct Limit {
        const char* element;
        void (QD_RoleData::*set)(uint16_t);
    };
    // Member pointers keep the match between element and setter in one list. They share one
    // signature, so each setter listed must take a uint16_t.
    static const Limit kLimits[] = {
        {"rolenormal", &QD_RoleData::setRoleNormalLimit},
        {"roleadventure", &QD_RoleData::setRoleAdventureLimit},
        {"rolecarbon", &QD_RoleData::setCarbonLimit},
        {"rolehulao", &QD_RoleData::setRoleHulaoLimit},
        {"rolehuarong", &QD_RoleData::setRoleHuaRongLimit},
        {"roleplunder", &QD_RoleData::setRolePlunderLimit},
        {"rolepvp", &QD_RoleData::setRolePvpLimit},
        {"roleking", &QD_RoleData::setRoleKingLimit},
        {"rolenanm", &QD_RoleData::setRoleNanMLimit},
        {"rolechangban", &QD_RoleData::setRoleChangbanLimit},
        {"roleger", &QD_RoleData::setRoleChallengeGodLimit},
        {"roleaid", &QD_RoleData::setRoleAidLimit},
        {"roleones", &QD_RoleData::setRoleOnesLimit},
        {"roleonessign", &QD_RoleData::setRoleOnesSignLimit},
        {"rolegwushuang", &QD_RoleData::setRoleWushuangLimit},
        {"rolepurgatory", &QD_RoleData::setRoleAdvanceLimit},
        {"rolechat", &QD_RoleData::setRoleChatLimit},
        {"rolesweep", &QD_RoleData::setRoleSweepLimit},
    };
    const int value = playerxml::toInt(level);
    // Handled apart from the table because its setter takes a uint8_t and does not fit the table's
    // member pointer type.
    if (std::strcmp(element, "roleemperor") == 0) {
        setRoleEmperorLimit(static_cast<uint8_t>(value));
        return;
    }
    for (const Limit& limit : kLimits) {
        if (std::strcmp(element, limit.element) != 0) continue;
        (this->*limit.set)(static_cast<uint16_t>(value));
        // This element alone carries a second condition, the VIP level, so its row sets two
        // fields.
        if (std::strcmp(element, "rolesweep") == 0) setRoleSweepVip(static_cast<uint8_t>(playerxml::toInt(vip)));
        return;
    }
}

// Hands each child of the root to readLevelLimitRow, which decides by the element name. The vip
// text is passed for every row but used for rolesweep only.
void QD_RoleData::loadLevelLimit()
{
    walkRows("xml/role_level_limit.xml", [this](const xmlNode* node) {
        readLevelLimitRow(reinterpret_cast<const char*>(node->name), playerxml::attribute(node, "level"),
                          playerxml::attribute(node, "vip"));
    });
}

engine::CCArray* QD_RoleData::getVipConfigs() const
{
    readVipConfig();
    return m_pVipConfigs;
}

// Takes the recovery amounts from the root's attributes and one QD_VipConfig from each vip child.
// Rows stay in file order, and getNowBuyLimit and getVipLevelUpPay index them by VIP level, so the
// file must list the levels from 0 upwards without gaps.
void QD_RoleData::initVipConfig() const
{
    m_bVipRead = true;
    walkTable(
        "xml/role_vip_config.xml",
        [this](const xmlNode* root) {
            for (const xmlAttr* attr = root->properties; attr != nullptr; attr = attr->next) {
                const char* name = playerxml::name(attr);
                const int value = playerxml::toInt(playerxml::text(attr));
                // The attribute names must be spelled exactly as the file has them; an unknown
                // name is passed over and an absent one leaves its field unchanged.
                if (std::strcmp(name, "energyrecovery") == 0) m_nEnergyRecoveryTimes = static_cast<uint16_t>(value);
                else if (std::strcmp(name, "dicoveryrecovery") == 0)
                    m_nDiscoveryRecoveryTimes = static_cast<uint16_t>(value);
                else if (std::strcmp(name, "pvprecovery") == 0) m_nPvpRecoveryTimes = static_cast<uint16_t>(value);
                else if (std::strcmp(name, "plunderrecovery") == 0)
                    m_nPlunderRecoveryTimes = static_cast<uint16_t>(value);
                else if (std::strcmp(name, "coinrecovery") == 0) m_nCoinRecoveryimes = value;
            }
        },
        [this](const xmlNode* node) {
            if (!roleXmlNamed(node, "vip")) return;
            auto* row = new QD_VipConfig();
            // Attributes may come in any order because each is matched by name.
            for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
                const char* name = playerxml::name(attr);
                const std::string text = playerxml::text(attr);
                const int value = playerxml::toInt(text);
                if (std::strcmp(name, "level") == 0) row->setlevel(static_cast<int16_t>(value));
                else if (std::strcmp(name, "energybuymax") == 0) row->setEnergyBuyLimit(value);
                else if (std::strcmp(name, "dicoverybuymax") == 0) row->setDiscoveryLimit(value);
                else if (std::strcmp(name, "pvpbuymax") == 0) row->setPvpLimit(value);
                else if (std::strcmp(name, "plunderbuymax") == 0) row->setPlunderLimit(value);
                else if (std::strcmp(name, "coinbuymax") == 0) row->setCoinBuyLimit(value);
                else if (std::strcmp(name, "lvuppay") == 0) row->setLvuppay(playerxml::toInt64(text));
                else if (std::strcmp(name, "maxfriendnum") == 0) row->setMaxFriendNum(value);
            }
            m_pVipConfigs->addObject(row);
            row->release();
        });
}

// Reads the curve once. Rows keep the order of the file, which getLevelByExp depends on.
void QD_RoleData::readLevelCurve()
{
    if (m_bLevelRowsRead) return;
    m_bLevelRowsRead = true;
    walkRows("xml/role_level_exp.xml", [this](const xmlNode* node) {
        if (!roleXmlNamed(node, "level")) return;
        m_levelRows.push_back({playerxml::toInt(playerxml::attribute(node, "value")),
                               static_cast<int32_t>(playerxml::toInt(playerxml::attribute(node, "exp")))});
    });
}

// Sorts the price rows into m_priceRows by kind, with kind 1 at index 0 as in kPurchaseBlocks. A
// block that appears twice adds its rows to the same list.
void QD_RoleData::readPurchasePrices()
{
    if (m_bPriceRowsRead) return;
    m_bPriceRowsRead = true;
    walkRows("xml/role_buyenergy.xml", [this](const xmlNode* node) {
        for (int kind = 0; kind < 5; ++kind) {
            const PurchaseBlock& block = kPurchaseBlocks[kind];
            if (!roleXmlNamed(node, block.block)) continue;
            // A price row: its first attribute `times`, its next `gold`.
            for (const xmlNode* row = node->children; row != nullptr; row = row->next) {
                if (!playerxml::isElement(row, block.row)) continue;
                const xmlAttr* times = row->properties;
                // Attributes are taken by position here, not searched by name: a row that puts
                // gold first, or something between the two, is skipped.
                if (times == nullptr || std::strcmp(playerxml::name(times), "times") != 0) continue;
                const xmlAttr* gold = times->next;
                if (gold == nullptr || std::strcmp(playerxml::name(gold), "gold") != 0) continue;
                m_priceRows[kind].push_back(
                    {playerxml::toInt(playerxml::text(times)), playerxml::toInt(playerxml::text(gold))});
            }
        }
    });
}

// Searches the rows for an exact level. A level without a row gives 0, so callers cannot tell it
// from a row whose exp is 0.
uint64_t QD_RoleData::getExpByLevel(int level)
{
    readLevelCurve();
    for (const LevelRow& row : m_levelRows)
        if (row.value == level) return static_cast<uint64_t>(row.exp);
    return 0;
}

// Needs rows with rising totals. With 100 for level 1 and 300 for level 2, an exp of 99 gives 1,
// 100 gives 2, and 300 gives 0 because no total lies ahead.
int QD_RoleData::getLevelByExp(int64_t exp)
{
    readLevelCurve();
    // A row's exp is the total that ends its level: the level being played is
    // the first whose total lies ahead.
    for (const LevelRow& row : m_levelRows)
        if (row.exp > exp) return row.value;
    return 0;
}

// Looks for the row whose times equals the number of purchases already made today. After two
// energy purchases the row with times 2 gives the price; the first purchase of the day uses times
// 0. An unknown kind or a count without a row gives 0.
int QD_RoleData::getNeedGoldByTime(int kind)
{
    if (kind < 1 || kind > 5) return 0;
    readPurchasePrices();
    const uint16_t counts[] = {m_nEnergyBuyTimes, m_nDiscoveryBuyTimes, m_nPvpBuyTimes, m_nPlunderBuyTimes,
                               m_nCoinBuyTimes};
    const int today = counts[kind - 1];
    for (const PriceRow& row : m_priceRows[kind - 1])
        if (row.times == today) return row.gold;
    return 0;
}

// Answers -1 for an unknown kind and 0 when the VIP table has no rows, so goBuy sends nothing in
// the second case.
int QD_RoleData::getNowBuyLimit(int kind)
{
    if (kind < 1 || kind > 5) return -1;
    readVipConfig();
    const unsigned int rows = m_pVipConfigs->count();
    if (rows == 0) return 0;
    // A VIP level beyond the table uses its last row: with 12 rows, level 15 reads index 11.
    const unsigned int index = m_nVipLevel < rows ? m_nVipLevel : rows - 1;
    auto* row = static_cast<QD_VipConfig*>(m_pVipConfigs->objectAtIndex(index));
    switch (kind) {
    case kBuyTimes_Energy: return row->getEnergyBuyLimit();
    case kBuyTimes_Discovery: return row->getDiscoveryLimit();
    case kBuyTimes_Pvp: return row->getPvpLimit();
    case kBuyTimes_Plunder: return row->getPlunderLimit();
    // The range check at the top leaves only the coin kind for this branch.
    default: return row->getCoinBuyLimit();
    }
}

// What is still to be paid for the next VIP level: if the next row asks for 1000 and m_nGoldPay is
// 300, the result is 700. It is 0 above level 15 and when the table has no next row.
int QD_RoleData::getVipLevelUpPay()
{
    if (m_nVipLevel > 15) return 0;
    readVipConfig();
    const unsigned int next = m_nVipLevel + 1u;
    if (next >= m_pVipConfigs->count()) return 0;
    auto* row = static_cast<QD_VipConfig*>(m_pVipConfigs->objectAtIndex(next));
    return static_cast<int>(row->getLvuppay() - m_nGoldPay);
}
