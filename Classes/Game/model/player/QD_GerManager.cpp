/*
 * Keeps the player's generals in step with the server and answers questions about them from four
 * XML tables, each read on first use. Replies enter at onServerMsgRecv(), whose handlers change
 * m_gers; those that add generals or change rank and level sort the list again. Template look-ups
 * by type id feed the names, stars, computed attack and HP, and the sort. Two actions span request
 * and reply: eating remembers its foods in m_pendingFoods, and selling relies on the
 * ready-for-sold marks of the generals.
 */
#include "model/player/QD_GerManager.h"

#include "Common/QD_XmlReader.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_DestinyAttribute.h"
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_GerQualityCostSpecialTemplete.h"
#include "model/player/QD_GerQualityCostSpecialTempleteValue.h"
#include "model/player/QD_GerQualityCostTemplete.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/Saturate.h"
#include "model/player/detail/XmlRows.h"
#include "model/player/QD_TeamData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QD_GerManager* s_gerManager = nullptr;

// The constructor and destructor both walk this list. A new reply needs its id here and a case in
// onServerMsgRecv().
constexpr int kGerReplyIds[] = {10402, 10415, 10405, 10421, 10406, 10423, 10425, 10430, 10474};

// Experience cards are the kinds 2 to 6: fed to other generals, never fought.
bool isExperienceCardType(unsigned short type) { return type >= 2 && type <= 6; }

// Each level above 1 adds a tenth of the base and each ten ranks double the result: base 100 at
// level 11 gives 200, and at rank 10 as well 400.
int calByLevelAndRank(int base, unsigned short level, unsigned short rank)
{
    // level is promoted to int before the subtraction, so level 0 gives the factor 0.9 and does
    // not wrap round.
    const float byLevel = static_cast<float>(base) * (static_cast<float>(level - 1) * 0.1f + 1.0f);
    const float value = byLevel * std::exp2(static_cast<float>(rank) * 0.1f);
    // The power of two outgrows int quickly, rank 300 alone being a factor of 2^30, and a plain
    // cast of a float beyond int's range is undefined.
    return playermath::saturate<int>(value);
}

const char* eatFailureText(uint8_t result)
{
    // Codes without a case, 7 among them, get the general text, as does the 0 the caller's result
    // starts from.
    switch (result) {
    case 2: return "被吞噬精灵有已上阵精灵";
    case 3: return "被吞噬精灵超过8个";
    case 4: return "该精灵等级，大于或等于了训练师等级";
    case 5: return "该精灵经验已满";
    case 6: return "数据不存在";
    case 8: return "经验卡牌不能吞噬其他卡牌";
    case 9: return "不能吞噬炼金工厂守护神";
    default: return "未知原因";
    }
}

const char* gerRankUpFailureText(uint8_t result)
{
    // Codes 7, 10 and 11 fall to the default text. 13 does not get here, as sc_ger_up_rank()
    // handles it first.
    switch (result) {
    case 2: return "升品失败,精灵已达到最高品阶";
    case 3: return "升品失败,主精灵不存在";
    case 4: return "升品失败,被吞噬精灵不存在";
    case 5: return "升品失败,不是同一种精灵,不能吞噬";
    case 6: return "升品失败,金币不足";
    case 8: return "升品失败,材料不足.";
    case 9: return "升品失败,不能跨阶升品";
    case 12: return "炼金工厂守护神不能作为材料";
    default: return "升品失败,请检查您的升品条件.";
    }
}

// Sort keys of one general, taken once per sort so the pairwise walk does
// no look-ups.
struct GerSortKey {
    bool inTeam = false;
    // False makes the general unordered against others on the same side of the team split; star
    // then stays 0.
    bool hasTemplate = false;
    bool experienceCard = false;
    uint8_t star = 0;
    uint16_t rank = 0;
    uint16_t level = 0;
    uint16_t type = 0;
};

}  // namespace

QD_GerManager* QD_GerManager::getInstance()
{
    if (s_gerManager == nullptr) s_gerManager = new QD_GerManager();
    return s_gerManager;
}

void QD_GerManager::destroyInstance()
{
    if (s_gerManager != nullptr) s_gerManager->release();
    s_gerManager = nullptr;
}

QD_GerManager::QD_GerManager()
    : m_gers(new engine::CCArray()),
      m_pendingFoods(new engine::CCArray()),
      m_qualityCosts(new engine::CCArray()),
      m_godCosts(new engine::CCArray())
{
    // The initialiser list has made the arrays by now, so a reply finds them in place.
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kGerReplyIds)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_GerManager::onServerMsgRecv),
                                       this);
}

QD_GerManager::~QD_GerManager()
{
    // At shutdown the socket client may be gone before the manager; then there is nothing to
    // withdraw from.
    if (SocketClient::isAlive())
        for (int id : kGerReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_gers->release();
    m_pendingFoods->release();
    m_qualityCosts->release();
    m_godCosts->release();
    // The map holds plain pointers carrying the reference from new, so they are released by hand;
    // the arrays above release their own contents.
    for (auto& entry : m_templates) entry.second->release();
}

// ---------------------------------------------------------------- tables

bool QD_GerManager::loadTemplates() const
{
    // Set before the file is opened, so that a failed load is not repeated at each look-up.
    m_bTemplatesRead = true;
    xmlDoc* doc = QD_XmlReader::readXml("xml/general.xml");
    if (doc == nullptr) return false;
    bool namesLoaded = false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "general") || !playerxml::hasAttributes(node)) continue;
        auto* templete = new GerTemplete();
        // The callback gets a name's index in this list, so the cases below depend on its order: a
        // name inserted in the middle shifts each later case.
        playerxml::readOrdered(
            node,
            {"gertypeid", "gername", "gername2", "gername3", "gerface", "gerface2", "gerface3", "gercard",
             "gercard2", "gercard3", "gerdescription", "gestar", "gerkingdom", "gerAttack", "gerHpMax", "gerCost",
             "rankgod", "ranksaint"},
            [templete](std::size_t index, const std::string& text) {
                // Text fields pass through here as well; their cases ignore the number.
                const int number = playerxml::toInt(text);
                switch (index) {
                case 0: templete->setGerTypeID(static_cast<uint16_t>(number)); break;
                // Indexes 1 to 3 become name slots 0 to 2. Faces and cards are shifted in the same
                // way, by 4 and by 7.
                case 1: case 2: case 3: templete->setGerName(static_cast<int>(index) - 1, text); break;
                case 4: case 5: case 6: templete->setGerFace(static_cast<int>(index) - 4, text); break;
                case 7: case 8: case 9: templete->setGerCard(static_cast<int>(index) - 7, text); break;
                case 10: templete->setGerDescription(text); break;
                case 11: templete->setGerStar(static_cast<uint8_t>(number)); break;
                case 12: templete->setGerKingdom(static_cast<uint8_t>(number)); break;
                case 13: templete->setGerAttack(static_cast<uint32_t>(number)); break;
                case 14: templete->setGerHpMax(static_cast<uint32_t>(number)); break;
                case 15: templete->setGerCost(number); break;
                case 16: templete->setRankGodID(static_cast<uint16_t>(number)); break;
                case 17: templete->setRankSaintID(static_cast<uint16_t>(number)); break;
                default: break;
                }
            });
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (playerxml::isElement(child, "Atrributes")) {
                if (!namesLoaded) {
                    // The destiny table and the attribute names are loaded at
                    // the latest with the first talent.
                    QD_DestinyManager::getInstance();
                    namesLoaded = true;
                }
                for (const xmlNode* row = child->children; row != nullptr; row = row->next) {
                    if (!playerxml::isElement(row, "Attribute")) continue;
                    auto* talent = new QD_DestinyAttribute();
                    talent->setType(playerxml::toInt(playerxml::attribute(row, "Type")));
                    talent->setValue(static_cast<float>(std::atof(playerxml::attribute(row, "Value").c_str())));
                    // Needs the type set above, because the name is looked up by it.
                    QD_DestinyManager::getInstance()->getDestinyAttribute(talent);
                    templete->getTalentList()->addObject(talent);
                    talent->release();
                }
            } else if (playerxml::isElement(child, "skills")) {
                for (const xmlNode* row = child->children; row != nullptr; row = row->next) {
                    if (row->type != XML_ELEMENT_NODE) continue;
                    const char* rowName = reinterpret_cast<const char*>(row->name);
                    // Accepts exactly skill1 to skill7. The tests run from left to right, so the
                    // seventh character is read only when the sixth is a digit. skill3 fills slot
                    // 2, while skill0, skill8 and skill10 are skipped.
                    if (std::strncmp(rowName, "skill", 5) != 0 || rowName[5] < '1' || rowName[5] > '7' ||
                        rowName[6] != '\0')
                        continue;
                    templete->setSkillID(rowName[5] - '1', playerxml::toInt(playerxml::attribute(row, "skillID")));
                }
            } else if (playerxml::isElement(child, "destinys")) {
                int slot = 0;
                for (const xmlNode* row = child->children; row != nullptr; row = row->next) {
                    if (!playerxml::isElement(row, "destiny")) continue;
                    // Slots fill in file order; destinies beyond the last slot are ignored.
                    if (slot >= GerTemplete::kDestinySlots) break;
                    templete->setDestiny(slot++, playerxml::toInt(playerxml::attribute(row, "destinyID")));
                }
            }
        }
        // The first template of a type id stays. A repeated one is freed here with its talents.
        if (!m_templates.emplace(templete->getGerTypeID(), templete).second) templete->release();
    }
    xmlFreeDoc(doc);
    return true;
}

bool QD_GerManager::loadExp() const
{
    m_bExpRead = true;
    xmlDoc* doc = QD_XmlReader::readXml("xml/general_exp.xml");
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "level")) continue;
        // A row without "value" keeps level 0 and lands in slot 0, which calLevelByExp() does not
        // look at.
        int level = 0;
        unsigned long long exp = 0;
        playerxml::readOrdered(node, {"value", "exp"}, [&](std::size_t index, const std::string& text) {
            if (index == 0) level = playerxml::toInt(text);
            else exp = static_cast<unsigned long long>(playerxml::toInt64(text));
        });
        // A level outside the table is dropped, not written past its end. Of two rows for one
        // level the later one counts, unlike with the templates.
        if (level >= 0 && level <= kMaxLevel) m_exp[level] = exp;
    }
    xmlFreeDoc(doc);
    return true;
}

engine::CCArray* QD_GerManager::getQualityCostArray() const
{
    // The caller gets the manager's own array, which is empty when the file could not be read.
    if (!m_bQualityCostRead) loadQualityCost();
    return m_qualityCosts;
}

engine::CCArray* QD_GerManager::getGodCostArray() const
{
    if (!m_bGodCostRead) loadGodCost();
    return m_godCosts;
}

bool QD_GerManager::loadQualityCost() const
{
    m_bQualityCostRead = true;
    xmlDoc* doc = QD_XmlReader::readXml("xml/ger_rank.xml");
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "rank") || !playerxml::hasAttributes(node)) continue;
        auto* row = new QD_GerQualityCostTemplete();
        playerxml::readOrdered(node, {"star", "quality", "coin"}, [row](std::size_t index, const std::string& text) {
            if (index == 0) row->setStar(static_cast<uint8_t>(playerxml::toInt(text)));
            else if (index == 1) row->setQuality(static_cast<uint16_t>(playerxml::toInt(text)));
            else row->setCoin(playerxml::toInt64(text));
        });
        m_qualityCosts->addObject(row);
        row->release();
    }
    xmlFreeDoc(doc);
    return true;
}

bool QD_GerManager::loadGodCost() const
{
    m_bGodCostRead = true;
    xmlDoc* doc = QD_XmlReader::readXml("xml/ger_rank_god.xml");
    if (doc == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "ger") || !playerxml::hasAttributes(node)) continue;
        auto* row = new QD_GerQualityCostSpecialTemplete();
        // "id" counts only as the first attribute; in any other place the row's cost id is not
        // set.
        if (std::strcmp(playerxml::name(node->properties), "id") == 0)
            row->setCostID(static_cast<uint16_t>(playerxml::toInt(playerxml::text(node->properties))));
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (!playerxml::isElement(child, "item") || !playerxml::hasAttributes(child)) continue;
            auto* value = new QD_GerQualityCostSpecialTempleteValue();
            playerxml::readOrdered(child, {"typeid", "num"}, [value](std::size_t index, const std::string& text) {
                if (index == 0) value->setItemTypeID(static_cast<uint16_t>(playerxml::toInt(text)));
                else value->setNum(static_cast<uint32_t>(playerxml::toInt(text)));
            });
            row->getValueArray()->addObject(value);
            value->release();
        }
        // A row is added even when it has no usable "item" child; its value array is then empty.
        m_godCosts->addObject(row);
        row->release();
    }
    xmlFreeDoc(doc);
    return true;
}

// ---------------------------------------------------------------- look-ups

GerTemplete* QD_GerManager::getGerTempleteByID(unsigned short type) const
{
    // An unknown type gives null. The template stays owned by the table, so callers do not release
    // it.
    if (!m_bTemplatesRead) loadTemplates();
    auto found = m_templates.find(type);
    return found != m_templates.end() ? found->second : nullptr;
}

GerData* QD_GerManager::getGerDataByUID(unsigned long long uid) const
{
    // Walks the whole list, so a look-up costs time in proportion to the generals owned.
    for (engine::CCObject* object : *m_gers) {
        auto* ger = static_cast<GerData*>(object);
        if (ger->getGerID() == uid) return ger;
    }
    return nullptr;
}

uint8_t QD_GerManager::getGerTemplateStarByUID(unsigned long long uid) const
{
    GerData* ger = getGerDataByUID(uid);
    // A result of 0 stands for a uid that is not owned as well as for a kind without a template.
    GerTemplete* templete = ger != nullptr ? getGerTempleteByID(ger->getGerTypeID()) : nullptr;
    return templete != nullptr ? templete->getGerStar() : 0;
}

int QD_GerManager::getGerNumByType(unsigned short type) const
{
    QD_TeamData* team = QD_TeamData::getInstance();
    int count = 0;
    for (engine::CCObject* object : *m_gers) {
        auto* ger = static_cast<GerData*>(object);
        // Counts spare generals only: outside the team, level 9 or lower and rank 0. Of three such
        // at levels 1, 9 and 10, two count.
        if (ger->getGerTypeID() == type && !team->checkInTeam(ger) && ger->getGerLevel() <= 9 &&
            ger->getGerQuallity() == 0)
            ++count;
    }
    return count;
}

unsigned long long QD_GerManager::getExpByLevel(int level) const
{
    if (!m_bExpRead) loadExp();
    return level >= 0 && level <= kMaxLevel ? m_exp[level] : 0;
}

int QD_GerManager::calLevelByExp(unsigned long long exp) const
{
    if (!m_bExpRead) loadExp();
    // An entry is the experience at which its level ends: with 100 for level 1 and 300 for level
    // 2, 99 is level 1 and 100 is level 2. The first larger entry ends the search, so the values
    // must rise with the level. Experience past the last entry gives kMaxLevel.
    for (int level = 1; level <= kMaxLevel; ++level)
        if (exp < m_exp[level]) return level;
    return kMaxLevel;
}

unsigned long long QD_GerManager::calEatExpByUID(unsigned long long uid) const
{
    static constexpr double kBonus[] = {10, 20, 50, 100, 200};
    GerData* ger = getGerDataByUID(uid);
    GerTemplete* templete = ger != nullptr ? getGerTempleteByID(ger->getGerTypeID()) : nullptr;
    // Also guards the index into kBonus, which has entries for stars 1 to 5 only.
    if (templete == nullptr || templete->getGerStar() < 1 || templete->getGerStar() > 5) return 0;
    // Half the general's experience plus a bonus by star: three stars and 1000 experience give 500
    // + 50 = 550.
    return playermath::saturate<unsigned long long>(static_cast<double>(ger->getGerExp()) * 0.5 +
                                                    kBonus[templete->getGerStar() - 1]);
}

int QD_GerManager::calGerAttack(int base, unsigned short level, unsigned short rank)
{
    return calByLevelAndRank(base, level, rank);
}

int QD_GerManager::calGerHP(int base, unsigned short level, unsigned short rank)
{
    return calByLevelAndRank(base, level, rank);
}

// ---------------------------------------------------------------- names

namespace {

// format has to take a string and then an int, in that order, since it goes to snprintf() as it
// is.
std::string nameByRank(const GerTemplete* templete, unsigned short rank, const char* format)
{
    if (templete == nullptr) return " ";
    // Each ten ranks move on to the next name and the remainder is shown behind it: rank 23 takes
    // getGerName(3) with +3, and rank 20 the same name alone.
    const char* name = templete->getGerName(static_cast<unsigned short>(rank / 10 + 1));
    const int digit = rank % 10;
    if (digit == 0) return name;
    // The first call only measures. The size leaves out the terminator, so the second call is
    // given one more, and its terminator falls on the string's own closing null.
    const int size = std::snprintf(nullptr, 0, format, name, digit);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(&text[0], text.size() + 1, format, name, digit);
    return text;
}

}  // namespace

std::string QD_GerManager::realName(const GerData* ger, const char* format) const
{
    if (ger == nullptr) return " ";
    return nameByRank(getGerTempleteByID(ger->getGerTypeID()), ger->getGerQuallity(), format);
}

std::string QD_GerManager::getGerRealName(long long uid) const
{
    return realName(getGerDataByUID(static_cast<unsigned long long>(uid)), "%s +%d");
}

std::string QD_GerManager::getGerRealNameNoSpace(long long uid) const
{
    return realName(getGerDataByUID(static_cast<unsigned long long>(uid)), "%s+%d");
}

std::string QD_GerManager::getGerRealNameWithType(short type) const
{
    // Undoes the signed parameter: type 40000 arrives as -25536 and becomes 40000 again.
    GerTemplete* templete = getGerTempleteByID(static_cast<unsigned short>(type));
    return templete != nullptr ? templete->getGerName() : " ";
}

std::string QD_GerManager::getGerRealName(unsigned short type, unsigned short rank) const
{
    return nameByRank(getGerTempleteByID(type), rank, "%s +%d");
}

// ---------------------------------------------------------------- changes

void QD_GerManager::sortGerDataArray()
{
    const unsigned int count = m_gers->count();
    QD_TeamData* team = QD_TeamData::getInstance();
    std::vector<GerSortKey> keys(count);
    for (unsigned int i = 0; i < count; ++i) {
        auto* ger = static_cast<GerData*>(m_gers->objectAtIndex(i));
        GerSortKey& key = keys[i];
        GerTemplete* templete = getGerTempleteByID(ger->getGerTypeID());
        key.inTeam = team->checkInTeam(ger);
        key.hasTemplate = templete != nullptr;
        key.type = ger->getGerTypeID();
        key.experienceCard = isExperienceCardType(key.type);
        key.star = templete != nullptr ? templete->getGerStar() : 0;
        key.rank = ger->getGerQuallity();
        key.level = ger->getGerLevel();
    }
    // A kind without a template is logged once per sort, not at every pair.
    std::vector<uint16_t> logged;
    // b is the later general and a the one now in place; true moves b ahead. Team members lead,
    // experience cards go last, then higher star, rank and level win, and at the end the lower
    // type id. So five stars at rank 0 stand before four stars at rank 20.
    auto comesFirst = [&logged](const GerSortKey& b, const GerSortKey& a) {
        // Tested before the templates, so a team member leads even when its kind has no template.
        if (a.inTeam != b.inTeam) return b.inTeam;
        if (!a.hasTemplate || !b.hasTemplate) {
            const uint16_t missing = !a.hasTemplate ? a.type : b.type;
            bool seen = false;
            for (uint16_t id : logged) seen = seen || id == missing;
            if (!seen) {
                logged.push_back(missing);
                engine::CCLog("[Error]:ivalid gerID %d", missing);
            }
            // The pair keeps its places. Such a general is level with both of two others that are
            // themselves ordered, so this is not a strict weak ordering and must not be handed to
            // std::sort.
            return false;
        }
        if (a.experienceCard != b.experienceCard) return a.experienceCard;
        if (a.star != b.star) return b.star > a.star;
        if (a.rank != b.rank) return b.rank > a.rank;
        if (a.level != b.level) return b.level > a.level;
        return b.type < a.type;
    };
    // The exchange sort of the display order: position i takes every later
    // general that comes before it.
    for (unsigned int i = 0; i < count; ++i) {
        for (unsigned int j = i + 1; j < count; ++j) {
            if (comesFirst(keys[j], keys[i])) {
                // Keys and generals are swapped together, because keys[i] has to describe the
                // general at index i in the next comparison.
                std::swap(keys[i], keys[j]);
                m_gers->exchangeObjectAtIndex(i, j);
            }
        }
    }
}

bool QD_GerManager::removeGerByUID(unsigned long long uid)
{
    GerData* ger = getGerDataByUID(uid);
    if (ger == nullptr) return false;
    // This drops the list's reference and may free the general, so ger is not used afterwards.
    m_gers->removeObject(ger);
    return true;
}

void QD_GerManager::clearGerForSell()
{
    for (engine::CCObject* object : *m_gers) static_cast<GerData*>(object)->setReadyForSold(false);
}

void QD_GerManager::removeGerAfterSell()
{
    // Goes from the back, so that a removal does not shift the generals still to be visited.
    // Testing before the decrement also ends the unsigned loop correctly on an empty list.
    for (unsigned int i = m_gers->count(); i-- > 0;)
        if (static_cast<GerData*>(m_gers->objectAtIndex(i))->getReadyForSold()) m_gers->removeObjectAtIndex(i);
}

void QD_GerManager::setGerInHomeLand(unsigned long long uid, bool inHomeLand)
{
    if (GerData* ger = getGerDataByUID(uid)) ger->setIsHomelandGer(inHomeLand);
}

// ---------------------------------------------------------------- requests

void QD_GerManager::cs_ger_info() { playermsg::send(10401, 10402); }

void QD_GerManager::cs_ger_eat(unsigned long long uid, engine::CCArray* foods)
{
    // Foods of an earlier request are forgotten, so the next reply is applied to the latest
    // selection.
    m_pendingFoods->removeAllObjects();
    const unsigned int count = foods != nullptr ? foods->count() : 0;
    // The body is the eating general's uid, the number of foods (u16) and their uids. The lambda
    // captures locals by reference, so it has to run before this method returns.
    playermsg::send(10422, 10423, [&](SerBuffer& data) {
        data.WriteUINT64(uid);
        data.WriteUINT16(static_cast<uint16_t>(count));
        for (unsigned int i = 0; i < count; ++i) {
            auto* food = static_cast<GerData*>(foods->objectAtIndex(i));
            // sc_ger_eat() takes the consumed generals from this list, not from the message.
            m_pendingFoods->addObject(food);
            data.WriteUINT64(food->getGerID());
        }
    });
}

void QD_GerManager::cs_ger_up_rank(unsigned long long uid, unsigned long long foodUid)
{
    playermsg::send(10424, 10425, [&](SerBuffer& data) {
        // The general to be raised goes first and the consumed one second, the same order in which
        // sc_ger_up_rank() reads them back.
        data.WriteUINT64(uid);
        data.WriteUINT64(foodUid);
    });
}

// ---------------------------------------------------------------- replies

bool QD_GerManager::readGerRecord(SerBuffer* buf, GerData* ger)
{
    if (buf == nullptr || ger == nullptr) return false;
    uint64_t u64 = 0;
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    // The reads follow the wire order and make up 38 bytes: uid, type, rank, level, attack, HP,
    // fight power, experience.
    if (buf->ReadUINT64(&u64)) ger->setGerID(u64);
    if (buf->ReadUINT16(&u16)) ger->setGerTypeID(u16);
    if (buf->ReadUINT16(&u16)) ger->setGerQuallity(u16);
    if (buf->ReadUINT16(&u16)) ger->setGerLevel(u16);
    if (buf->ReadUINT32(&u32)) ger->setGerAttack(u32);
    if (buf->ReadUINT32(&u32)) ger->setGerHpMax(u32);
    if (buf->ReadUINT64(&u64)) ger->setGerFightPower(u64);
    // A record cut short at any point lacks the bytes of this last field, so its read alone
    // decides whether the record is complete.
    if (!buf->ReadUINT64(&u64)) return false;
    ger->setGerExp(u64);
    return true;
}

void QD_GerManager::applyAttackRule(GerData* ger) const
{
    // An HP of 0 is the sign to compute the values here. Attack is then overwritten as well, while
    // with any other HP both stay as received.
    if (ger->getGerHpMax() != 0) return;
    GerTemplete* templete = getGerTempleteByID(ger->getGerTypeID());
    if (templete == nullptr) return;
    ger->setGerAttack(static_cast<uint32_t>(calGerAttack(static_cast<int>(templete->getGerAttack()),
                                                         ger->getGerLevel(), ger->getGerQuallity())));
    ger->setGerHpMax(static_cast<uint32_t>(
        calGerHP(static_cast<int>(templete->getGerHpMax()), ger->getGerLevel(), ger->getGerQuallity())));
}

// Appends without sorting, so that a batch is sorted once by the handler that called it.
void QD_GerManager::readRecords(SerBuffer* buf, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        auto* ger = new GerData();
        const bool complete = readGerRecord(buf, ger);
        // The rule needs type, level and rank, so it runs only on a complete record.
        if (complete) {
            applyAttackRule(ger);
            m_gers->addObject(ger);
        }
        // A complete general lives on through the list's reference; an incomplete one is freed
        // here.
        ger->release();
        // After a cut-off record the buffer no longer stands at the start of another one, so the
        // rest is left.
        if (!complete) break;
    }
}

void QD_GerManager::onServerMsgRecv(engine::CCNode*, void* data)
{
    auto* response = static_cast<SocketResponse*>(data);
    if (response == nullptr) return;
    SerBuffer* buf = response->getData();
    switch (playermsg::openReply(buf)) {
    case 10402: sc_ger_info(buf); break;
    case 10405: sc_ger_update(buf); break;
    case 10406: sc_ger_new(buf); break;
    case 10415: sc_ger_sell(buf); break;
    case 10421: sc_ger_update_exp(buf); break;
    case 10423: sc_ger_eat(buf); break;
    case 10425: sc_ger_up_rank(buf); break;
    case 10430: sc_ger_del(buf); break;
    case 10474: sc_ger_new_list(buf); break;
    default: break;
    }
}

void QD_GerManager::sc_ger_info(SerBuffer* buf)
{
    // New objects are built even for generals already known, so GerData pointers taken earlier no
    // longer belong to the list.
    m_gers->removeAllObjects();
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    readRecords(buf, count);
    sortGerDataArray();
}

void QD_GerManager::sc_ger_update(SerBuffer* buf)
{
    uint64_t uid = 0;
    if (!buf->ReadUINT64(&uid)) return;
    GerData* ger = getGerDataByUID(uid);
    if (ger == nullptr) return;
    // An update cut short leaves the general as it was.
    uint16_t rank = 0, level = 0;
    uint32_t attack = 0, hpMax = 0;
    uint64_t power = 0, exp = 0;
    // The same order as in readGerRecord(), but without the type id, which an update leaves
    // unchanged.
    if (!buf->ReadUINT16(&rank) || !buf->ReadUINT16(&level) || !buf->ReadUINT32(&attack) ||
        !buf->ReadUINT32(&hpMax) || !buf->ReadUINT64(&power) || !buf->ReadUINT64(&exp))
        return;
    // The detailed attributes described the general before the update, so they go with the old
    // values.
    ger->getAttributeList()->removeAllObjects();
    ger->setGerQuallity(rank);
    ger->setGerLevel(level);
    ger->setGerAttack(attack);
    ger->setGerHpMax(hpMax);
    ger->setGerFightPower(power);
    ger->setGerExp(exp);
    // Comes after rank and level are set, since the computed attack and HP depend on them.
    applyAttackRule(ger);
    sortGerDataArray();
}

void QD_GerManager::sc_ger_new(SerBuffer* buf)
{
    readRecords(buf, 1);
    sortGerDataArray();
}

void QD_GerManager::sc_ger_sell(SerBuffer* buf)
{
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    // The reply is applied to the generals marked ready for sale. Any result but 1 clears the
    // marks, so that a later sale does not take these generals along.
    if (result == 1) removeGerAfterSell();
    else clearGerForSell();
}

void QD_GerManager::sc_ger_update_exp(SerBuffer* buf)
{
    uint64_t uid = 0;
    uint64_t exp = 0;
    if (!buf->ReadUINT64(&uid) || !buf->ReadUINT64(&exp)) return;
    // Experience is not a sort key, so the list needs no new sort.
    if (GerData* ger = getGerDataByUID(uid)) ger->setGerExp(exp);
}

void QD_GerManager::sc_ger_eat(SerBuffer* buf)
{
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    buf->SkipBYTE(8);
    if (result == 1) {
        // The loop walks m_pendingFoods while m_gers shrinks, and the pending list's references
        // keep the foods alive meanwhile. Matching by uid also works when sc_ger_info() has
        // rebuilt the generals since the request.
        for (engine::CCObject* object : *m_pendingFoods) removeGerByUID(static_cast<GerData*>(object)->getGerID());
    } else {
        QD_Message::sharedQD_Message()->removeALLMessage();
        QD_Message::sharedQD_Message()->showMessage("吞噬失败", eatFailureText(result), "确定");
    }
    // Emptied after a failure too, as the request is settled either way.
    m_pendingFoods->removeAllObjects();
}

void QD_GerManager::sc_ger_up_rank(SerBuffer* buf)
{
    // Done before the result is read, so waiting messages disappear on success as well.
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    buf->ReadUINT8(&result);
    if (result == 1) {
        uint64_t rankedUp = 0;
        uint64_t consumed = 0;
        // Both uids have to be there before anything changes; otherwise neither general is
        // touched.
        if (!buf->ReadUINT64(&rankedUp) || !buf->ReadUINT64(&consumed)) return;
        removeGerByUID(consumed);
        // Only uids are read here, so rank and level stay as they are; just the detailed
        // attributes are dropped.
        if (GerData* ger = getGerDataByUID(rankedUp)) ger->getAttributeList()->removeAllObjects();
    } else if (result == 13) {
        QD_Message::sharedQD_Message()->showMessage("精灵需要转生");
    } else {
        QD_Message::sharedQD_Message()->showMessage("", gerRankUpFailureText(result), "确定");
    }
}

void QD_GerManager::sc_ger_del(SerBuffer* buf)
{
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t uid = 0;
        // Uids read before a cut-off have already been removed. One that is not owned is passed
        // over by removeGerByUID().
        if (!buf->ReadUINT64(&uid)) break;
        removeGerByUID(uid);
    }
}

void QD_GerManager::sc_ger_new_list(SerBuffer* buf)
{
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    // Spares the sort, which compares each pair of generals, when nothing is added.
    if (count == 0) return;
    readRecords(buf, count);
    sortGerDataArray();
}
