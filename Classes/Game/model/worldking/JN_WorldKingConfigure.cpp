/*
 * Loads the World King settings from XML into one object per process and looks up kill titles by
 * number. getInstance makes the object on first use and runs init; destroyInstance drops it, so a
 * pointer taken earlier stays valid only if it was retained. init fills the rule and limits from
 * the first root node, then the title array that queryTitleByNumber scans.
 */
#include "model/worldking/JN_WorldKingConfigure.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/worldking/JN_WorldKingTitle.h"
#include "model/worldking/detail/Number.h"
#include "model/worldking/detail/Wire.h"

namespace {

JN_WorldKingConfigure* g_worldKingConfigure = nullptr;

// The number is already held to the int range, so the cast loses nothing.
int worldKingNumber(QD_XmlNode* node, const char* name)
{
    return static_cast<int>(worldkingnumber::leading(node->queryAttributeByName(name)->getCString()));
}

}  // namespace

JN_WorldKingConfigure* JN_WorldKingConfigure::getInstance()
{
    if (!g_worldKingConfigure) {
        g_worldKingConfigure = new JN_WorldKingConfigure();
        // The result is not checked: after a failed load the defaults stay until destroyInstance.
        g_worldKingConfigure->init(kFile);
    }
    return g_worldKingConfigure;
}

void JN_WorldKingConfigure::destroyInstance()
{
    if (!g_worldKingConfigure) return;
    JN_WorldKingConfigure* settings = g_worldKingConfigure;
    // Cleared before the release, so the global never points at a dying object.
    g_worldKingConfigure = nullptr;
    settings->release();
}

JN_WorldKingConfigure::JN_WorldKingConfigure() : m_pTitles(worldkingwire::newArray()) {}

JN_WorldKingConfigure::~JN_WorldKingConfigure() { m_pTitles->release(); }

bool JN_WorldKingConfigure::init(const char* path)
{
    QD_XmlFile* file = QD_XmlFile::create(path);
    if (!file) return false;
    engine::CCArray* roots = engine::CCArray::create();
    if (!file->queryNodesByName("WorldKing", roots) || roots->count() == 0) return false;
    auto* root = dynamic_cast<QD_XmlNode*>(roots->objectAtIndex(0));
    if (!root) return false;
    m_sRule = root->queryAttributeByName("Rule")->getCString();
    m_nLimitLevel = worldKingNumber(root, "level");
    m_nLimitVip = worldKingNumber(root, "vip");

    engine::CCArray* nodes = engine::CCArray::create();
    if (file->queryNodesByName("WorldKing|Titles|Title", nodes)) {
        m_pTitles->removeAllObjects();
        for (unsigned int i = 0; i < nodes->count(); ++i) {
            auto* node = dynamic_cast<QD_XmlNode*>(nodes->objectAtIndex(i));
            if (!node) break;
            auto* title = new JN_WorldKingTitle();
            if (title->init(node)) m_pTitles->addObject(title);
            // The array keeps its own reference; a title whose init failed is freed here.
            title->release();
        }
    }
    return true;
}

bool JN_WorldKingConfigure::queryTitleByNumber(unsigned short number, JN_WorldKingTitle** out) const
{
    if (!out) return false;
    for (unsigned int i = 0; i < m_pTitles->count(); ++i) {
        auto* title = static_cast<JN_WorldKingTitle*>(m_pTitles->objectAtIndex(i));
        // No break, so the last match wins: with titles at 5, 10 and 20, number 12 ends on 10.
        if (title->getNumber() <= number) *out = title;
    }
    return true;
}
