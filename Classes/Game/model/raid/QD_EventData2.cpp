/*
 * Loads the endless dungeon's two XML tables into memory and answers lookups on them. The
 * constructor makes the three arrays and then runs both loaders, so the tables are read before a
 * caller can hold the record. Stages become objects in a list that is searched by id, while reward
 * texts go into a fixed grid indexed by star and rank. The two rank lists start empty and are
 * filled later from server replies.
 */
#include "model/raid/QD_EventData2.h"

#include "Common/QD_XmlReader.h"
#include "model/campaign/QD_DungeonData.h"
#include "cocoa/CCArray.h"
#include "model/base/NewArray.h"
#include "model/player/detail/XmlRows.h"

namespace {

/// One "Dungeon" row. The attributes stand in the table's fixed order; a row
/// that ends early keeps the defaults of the fields after it.
void fillStage(const xmlNode* node, QD_DungeonData* stage)
{
    // The index given to the callback is a position in this name list, so the list and the switch
    // must change together: "coin" is the seventh name and arrives as case 6.
    playerxml::readOrdered(node,
                           {"ID", "Number", "Name", "activeneedpass", "costenergy", "maxtimes", "coin", "exprole",
                            "expgeneral", "dropitem", "dropitem1", "dropitem2", "boss_postion", "addMorale",
                            "dungeon_icon"},
                           [stage](std::size_t index, const std::string& text) {
                               const int number = playerxml::toInt(text);
                               // Keeps the low 16 bits, so 70000 would become 4464. Coin,
                               // experience, morale and icon use the full int instead.
                               const auto u16 = static_cast<uint16_t>(number);
                               switch (index) {
                               case 0: stage->setID(u16); break;
                               case 1: stage->setNumber(u16); break;
                               case 2: stage->name = text; break;
                               case 3: stage->setActiveNeedPass(u16); break;
                               case 4: stage->setCostEnergy(u16); break;
                               case 5: stage->setMaxTimes(u16); break;
                               case 6: stage->setCoin(number); break;
                               case 7: stage->setExpRole(number); break;
                               case 8: stage->setExpGeneral(number); break;
                               case 9:  // "dropitem" and "dropitem1" both name the first drop
                               case 10: stage->setDropItem1(u16); break;
                               case 11: stage->setDropItem2(u16); break;
                               case 12: stage->bossPosition = text; break;
                               case 13: stage->setAddMorale(number); break;
                               case 14: stage->setDungeon_icon(number); break;
                               default: break;
                               }
                           });
}

}  // namespace

QD_EventData2::QD_EventData2()
    : m_pCurRankList(modelbase::newArray()), m_pLastRankList(modelbase::newArray()),
      m_pDungeonList(modelbase::newArray())
{
    setStar(0);
    setCurDungeonNum(0);
    initDungeons();
    initReward();
}

QD_EventData2::~QD_EventData2()
{
    m_pCurRankList->release();
    m_pLastRankList->release();
    m_pDungeonList->release();
}

// Appends without clearing the list, so a second call would add the stages again.
void QD_EventData2::initDungeons()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/huarong_dungeon.xml");
    if (!doc) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        // Line breaks between elements are nodes of their own in libxml2, so anything but a
        // "Dungeon" element is passed over.
        if (!playerxml::isElement(node, "Dungeon")) continue;
        auto* stage = new QD_DungeonData();
        fillStage(node, stage);
        stage->setBestScore(0);
        m_pDungeonList->addObject(stage);
        // The array has retained the stage, so dropping the creation reference leaves the array as
        // its owner.
        stage->release();
    }
    xmlFreeDoc(doc);
}

void QD_EventData2::initReward()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/huarong_star_reward.xml");
    if (!doc) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* star = root ? root->children : nullptr; star; star = star->next) {
        if (!playerxml::isElement(star, "star")) continue;
        // Attributes are matched by position: "num" must come first on a star, and "rank" then
        // "gold" on a reward. Other orders skip the node.
        const xmlAttr* first = star->properties;
        if (!first || std::string(playerxml::name(first)) != "num") continue;
        const int s = playerxml::toInt(playerxml::text(first));
        if (s < 1) continue;
        for (const xmlNode* reward = star->children; reward; reward = reward->next) {
            if (!playerxml::isElement(reward, "reward")) continue;
            const xmlAttr* attr = reward->properties;
            if (!attr || std::string(playerxml::name(attr)) != "rank") continue;
            const int r = playerxml::toInt(playerxml::text(attr));
            attr = attr->next;
            if (!attr || std::string(playerxml::name(attr)) != "gold") continue;
            // Together with the check for s < 1 this keeps both indexes inside the grid. Star 2
            // with rank 10 lands in m_rewards[1][9]; a repeated pair overwrites the earlier text.
            if (s > kStars || r < 1 || r > kRanks) continue;
            m_rewards[s - 1][r - 1] = playerxml::text(attr);
        }
    }
    xmlFreeDoc(doc);
}

std::string QD_EventData2::getReward(int starIndex, int rankIndex) const
{
    // An empty result can also mean that the file had no text for a valid pair.
    if (starIndex < 0 || starIndex >= kStars || rankIndex < 0 || rankIndex >= kRanks) return std::string();
    return m_rewards[starIndex][rankIndex];
}

QD_DungeonData* QD_EventData2::getDungeonByID(unsigned short id) const
{
    // The list keeps ownership of the stage it returns, so a caller that outlives this record must
    // retain it.
    for (unsigned int i = 0; i < m_pDungeonList->count(); ++i) {
        auto* stage = static_cast<QD_DungeonData*>(m_pDungeonList->objectAtIndex(i));
        if (stage->getID() == id) return stage;
    }
    return nullptr;
}
