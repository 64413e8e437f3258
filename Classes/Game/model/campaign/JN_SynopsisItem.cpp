/*
 * Builds one plot from an XML element: its two lookup keys come from attributes, its lines from
 * child elements. create() hands out an autoreleased item, so a caller that keeps it must retain
 * it, for instance by adding it to an array.
 */
#include "model/campaign/JN_SynopsisItem.h"

#include <cstdlib>
#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "model/campaign/JN_Plot.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"

JN_SynopsisItem* JN_SynopsisItem::create(QD_XmlNode* node)
{
    if (!node) return nullptr;
    auto* item = new JN_SynopsisItem();
    item->init(node);
    item->autorelease();
    return item;
}

JN_SynopsisItem::JN_SynopsisItem()
{
    m_pPlots = new engine::CCArray();
    m_pPlots->init();
}

JN_SynopsisItem::~JN_SynopsisItem() { m_pPlots->release(); }

bool JN_SynopsisItem::init(QD_XmlNode* node)
{
    if (!node) return false;
    m_nDungeonID = std::atoi(node->queryAttributeByName("dungeonID")->getCString());
    m_nCondition = std::atoi(node->queryAttributeByName("condition")->getCString());
    m_pPlots->removeAllObjects();
    engine::CCArray* children = node->getChilden();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        // Children that are not nodes, have no name or are not called "plot" are skipped.
        auto* child = dynamic_cast<QD_XmlNode*>(children->objectAtIndex(i));
        if (!child || !child->getName() || std::strcmp(child->getName()->getCString(), "plot") != 0) continue;
        if (JN_Plot* plot = JN_Plot::create(child)) m_pPlots->addObject(plot);
    }
    return true;
}
