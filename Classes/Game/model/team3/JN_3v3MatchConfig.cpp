/*
 * Reads the match's picture table from XML and loads its sprite sheets on request. init() stores
 * the three sheet names and fills three row lists; the read...Resule() methods later pass a name
 * to the sprite-frame cache, so they do nothing useful before init(). Rows are found by number
 * with a linear walk over a list.
 */
#include "model/team3/JN_3v3MatchConfig.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/team3/JN_Data3v3File.h"
#include "model/worldking/detail/Wire.h"

namespace {

void addSheet(const std::string& file)
{
    // An empty name means no sheet was read, and the cache is not asked.
    if (!file.empty()) engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(file.c_str());
}

}  // namespace

JN_3v3MatchConfig::JN_3v3MatchConfig()
    : m_pPileumList(worldkingwire::newArray()),
      m_pBackgroundList(worldkingwire::newArray()),
      m_pOrderList(worldkingwire::newArray())
{
}

JN_3v3MatchConfig::~JN_3v3MatchConfig()
{
    m_pPileumList->release();
    m_pBackgroundList->release();
    m_pOrderList->release();
}

bool JN_3v3MatchConfig::init(const char* path)
{
    QD_XmlFile* file = path ? QD_XmlFile::create(path) : nullptr;
    if (!file) return false;
    engine::CCArray* roots = engine::CCArray::create();
    // These checks come before the first assignment, so a failed init() leaves earlier names and
    // lists intact.
    if (!file->queryNodesByName("Match3v3", roots) || roots->count() == 0) return false;
    auto* root = dynamic_cast<QD_XmlNode*>(roots->objectAtIndex(0));
    if (!root) return false;
    m_sPileumResource = root->queryAttributeByName("Pileumrecourse")->getCString();
    m_sBackgroundResource = root->queryAttributeByName("Backgroundrecourse")->getCString();
    m_sOrderResource = root->queryAttributeByName("Ordersrecourse")->getCString();

    const struct {
        const char* path;
        engine::CCArray* list;
    } groups[] = {{"Pileums|Pileum", m_pPileumList},
                  {"Backgrounds|Background", m_pBackgroundList},
                  {"Orders|Order", m_pOrderList}};
    for (const auto& group : groups) {
        engine::CCArray* rows = engine::CCArray::create();
        // A group without rows keeps its previous list, and the other groups are still read.
        if (!root->queryNodesByName(group.path, rows)) continue;
        group.list->removeAllObjects();
        for (unsigned int i = 0; i < rows->count(); ++i) {
            auto* row = new JN_Data3v3File();
            if (row->init(dynamic_cast<QD_XmlNode*>(rows->objectAtIndex(i)))) group.list->addObject(row);
            // Drops the reference from new: an added row lives on through the list, a rejected one
            // is freed here.
            row->release();
        }
    }
    return true;
}

void JN_3v3MatchConfig::readPileumResule() const { addSheet(m_sPileumResource); }

void JN_3v3MatchConfig::readBackgroundResule() const { addSheet(m_sBackgroundResource); }

void JN_3v3MatchConfig::readOrderResule() const { addSheet(m_sOrderResource); }

JN_Data3v3File* JN_3v3MatchConfig::firstNumbered(engine::CCArray* list, unsigned int number)
{
    for (unsigned int i = 0; list && i < list->count(); ++i) {
        auto* row = dynamic_cast<JN_Data3v3File*>(list->objectAtIndex(i));
        if (!row) return nullptr;
        // With rows numbered 3, 5, 5, asking for 5 gives the second row; the third is never
        // reached.
        if (row->getNum() == number) return row;
    }
    return nullptr;
}
