/*
 * Loads the Home Land tables from one XML file into three arrays and a bonus table, then answers
 * lookups from them by scanning in file order. The arrays exist from construction, so a lookup
 * before init finds empty tables. Part of what init reads goes into static members of the machine
 * and product classes and is therefore shared by the whole program. The lookups hand out pointers
 * to rows the arrays hold, and reading again replaces those rows.
 */
#include "model/home/JN_HomeLandConfigure.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/NSGameHelper.h"
#include "model/base/NewArray.h"
#include "model/home/JN_HomeLandMachineCfg.h"
#include "model/home/JN_HomeLandSeedCfg.h"
#include "model/home/JN_HomelandProduct.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "platform/CCCommon.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

/// Rows of `path` under `root` made by `Row::init` into `rows`, replacing
/// them; the table stays as it was when the file has no such part.
template <typename Row>
void readRows(QD_XmlNode* root, const char* path, engine::CCArray* rows, void (*seen)(Row*) = nullptr)
{
    engine::CCArray* nodes = engine::CCArray::create();
    if (!root->queryNodesByName(path, nodes)) return;
    rows->removeAllObjects();
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        auto* row = new Row();
        // A row whose init fails is neither stored nor reported to the callback.
        if (row->init(static_cast<QD_XmlNode*>(nodes->objectAtIndex(i)))) {
            rows->addObject(row);
            if (seen) seen(row);
        }
        // The array retains what it is given, so this gives up only the reference from new. For a
        // rejected row it is the last reference and frees it.
        row->release();
    }
}

// Remembers the first coin seed and the first reputation seed as base seeds. An id of 0 means "not
// chosen yet", so file order decides: coin seeds 501 and then 502 leave 501. A later read does not
// replace an id that is already non-zero.
void noteBaseSeed(JN_HomeLandSeedCfg* seed)
{
    if (JN_HomelandProduct::m_nCoinBaseTid == 0 && seed->getType() == JN_HomeLandSeedCfg::kCoin)
        JN_HomelandProduct::m_nCoinBaseTid = seed->getTypeID();
    if (JN_HomelandProduct::m_nRepulationBaseTid == 0 && seed->getType() == JN_HomeLandSeedCfg::kReputation)
        JN_HomelandProduct::m_nRepulationBaseTid = seed->getTypeID();
}

// Shared by the type and ripe time lookups, so both answer from the same row when a type id occurs
// twice.
JN_HomeLandSeedCfg* firstSeed(engine::CCArray* seeds, uint16_t typeId)
{
    for (unsigned int i = 0; i < seeds->count(); ++i) {
        auto* seed = static_cast<JN_HomeLandSeedCfg*>(seeds->objectAtIndex(i));
        if (seed->getTypeID() == typeId) return seed;
    }
    return nullptr;
}

}  // namespace

JN_HomeLandConfigure::JN_HomeLandConfigure()
    : m_pMachines(modelbase::newArray()), m_pSeeds(modelbase::newArray()), m_pProducts(modelbase::newArray())
{}

// Rows go with their array unless someone else retained them.
JN_HomeLandConfigure::~JN_HomeLandConfigure()
{
    m_pMachines->release();
    m_pSeeds->release();
    m_pProducts->release();
}

// Both failure returns come before the first write, so a failed read leaves the tables and the
// shared picture names as they were.
bool JN_HomeLandConfigure::init(const char* path)
{
    QD_XmlFile* file = QD_XmlFile::create(path);
    if (!file) return false;
    engine::CCArray* roots = engine::CCArray::create();
    if (!file->queryNodesByName("HomeLand", roots)) return false;
    // Only the first HomeLand element is read; further ones are ignored.
    auto* root = static_cast<QD_XmlNode*>(roots->objectAtIndex(0));

    // A missing Machines child reads the HomeLand node's own attributes.
    QD_XmlNode* pictures = (*root)["Machines"];
    // Copies each value into a string of its own, because the static names outlive the XML nodes.
    auto picture = [pictures](const char* name) { return std::string(pictures->queryAttributeByName(name)->getCString()); };
    JN_HomeLandMachineCfg::m_szResourceList = picture("resource");
    JN_HomeLandMachineCfg::m_szNormal = picture("normal");
    JN_HomeLandMachineCfg::m_szProductingCoin = picture("productingCoin");
    JN_HomeLandMachineCfg::m_szMatureCoin = picture("matureCoin");
    JN_HomeLandMachineCfg::m_szMatureReputation = picture("matureReputation");
    JN_HomeLandMachineCfg::m_szProductingReputation = picture("productingReputation");
    JN_HomeLandMachineCfg::m_szLock = picture("lock");

    const JN_FunctionItem* function = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kFunctionType);
    if (function) {
        // The member is written only when the row exists, so a first read without it keeps the
        // initial 0.
        m_nLimitLevel = static_cast<uint16_t>(function->getNeedLevel());
    } else {
        engine::CCLog("Home Land: function %d has no row in the function table, open from level 0", kFunctionType);
    }

    readRows<JN_HomeLandMachineCfg>(root, "Machines|Machine", m_pMachines);
    // The callback sees the seeds in file order, which makes the first of each kind the base seed.
    readRows<JN_HomeLandSeedCfg>(root, "Seeds|Seed", m_pSeeds, &noteBaseSeed);
    engine::CCArray* bonus = engine::CCArray::create();
    if (root->queryNodesByName("MonsterAddPersent", bonus)) {
        auto* node = static_cast<QD_XmlNode*>(bonus->objectAtIndex(0));
        for (int star = 1; star <= kStars; ++star) {
            const std::string name = "s" + std::to_string(star);
            // Stars count from 1 and slots from 0: star 3 reads attribute "s3" into slot 2, and
            // star 7 fills the last slot, 6.
            m_nMonsterAddPersent[star - 1] = node->queryAttributeByName(name.c_str())->intValue();
        }
    }
    readRows<JN_HomelandProduct>(root, "Products|Product", m_pProducts);
    return true;
}

bool JN_HomeLandConfigure::queryMchineByNumber(uint16_t number, JN_HomeLandMachineCfg** out) const
{
    for (unsigned int i = 0; i < m_pMachines->count(); ++i) {
        auto* machine = static_cast<JN_HomeLandMachineCfg*>(m_pMachines->objectAtIndex(i));
        if (machine->getNumber() != number) continue;
        // Callers that only ask whether the number exists may pass null.
        if (out) *out = machine;
        return true;
    }
    return false;
}

int JN_HomeLandConfigure::getSeedTypeByTID(uint16_t typeId) const
{
    const JN_HomeLandSeedCfg* seed = firstSeed(m_pSeeds, typeId);
    // 0 is neither the coin nor the reputation kind, so isCoinSeed answers false for an unknown
    // id.
    return seed ? seed->getType() : 0;
}

uint32_t JN_HomeLandConfigure::getSeedRipeTimeByTID(uint16_t typeId) const
{
    const JN_HomeLandSeedCfg* seed = firstSeed(m_pSeeds, typeId);
    // A row may itself hold 0, so a result of 0 does not prove that the seed is unknown.
    return seed ? seed->getRipeTime() : 0;
}

void JN_HomeLandConfigure::setSeedMaturePicById(engine::CCSprite* sprite, uint16_t typeId) const
{
    if (!sprite) return;
    for (unsigned int i = 0; i < m_pSeeds->count(); ++i) {
        auto* seed = static_cast<JN_HomeLandSeedCfg*>(m_pSeeds->objectAtIndex(i));
        if (seed->getTypeID() != typeId) continue;
        // The sheet has to be in the frame cache before the icon is looked up there by name. The
        // loop goes on after a match, so with repeated rows the last picture stays.
        loadMachineResource();
        NSGameHelper::setSpriteFrameWithFrameCache(sprite, seed->getProductIcon().c_str());
    }
}

void JN_HomeLandConfigure::loadMachineResource() const
{
    // The name is empty until init has read it, and then there is no sheet to load.
    if (JN_HomeLandMachineCfg::m_szResourceList.empty()) return;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            JN_HomeLandMachineCfg::m_szResourceList.c_str());
}

JN_HomelandProduct* JN_HomeLandConfigure::getBaseProduct(int level) const
{
    const unsigned int count = m_pProducts->count();
    if (count == 0) return nullptr;
    for (unsigned int i = 0; i < count; ++i) {
        auto* product = static_cast<JN_HomelandProduct*>(m_pProducts->objectAtIndex(i));
        if (product->getLevel() == level) return product;
    }
    // The fallback goes by position, not by nearest level. With rows for levels 1, 2 and 3, level
    // 9 gets the row of level 3, and so does level 0. The row for the highest levels therefore
    // belongs at the end of the file.
    return static_cast<JN_HomelandProduct*>(m_pProducts->objectAtIndex(count - 1));
}

int JN_HomeLandConfigure::getMonsterAddPersentByStar(int star) const
{
    // The range check guards the array index: star 7 reads slot 6, while 0 and 8 give 0 without
    // touching the table.
    return star >= 1 && star <= kStars ? m_nMonsterAddPersent[star - 1] : 0;
}

// Goes from template to star to bonus, so a template with a star outside 1 to 7 also gives 0.
int JN_HomeLandConfigure::getMonsterAddPersentByTID(uint16_t templateId) const
{
    const GerTemplete* templete = QD_GerManager::getInstance()->getGerTempleteByID(templateId);
    return templete ? getMonsterAddPersentByStar(templete->getGerStar()) : 0;
}

int JN_HomeLandConfigure::getMonsterAddPersentByUID(uint64_t uid) const
{
    // The star comes straight from the manager; the range check in getMonsterAddPersentByStar
    // turns one outside 1 to 7 into 0.
    return getMonsterAddPersentByStar(QD_GerManager::getInstance()->getGerTemplateStarByUID(uid));
}
