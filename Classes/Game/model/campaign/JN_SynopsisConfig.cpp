/*
 * Loads the plot table into a singleton built on first use and searches it linearly by dungeon and
 * condition. getInstance() creates the object and runs init(); lookups then only read the array.
 * The items they return belong to that array until init() runs again or destroyInstance() deletes
 * the table.
 */
#include "model/campaign/JN_SynopsisConfig.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "model/campaign/JN_SynopsisItem.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

namespace {
JN_SynopsisConfig* g_synopsisConfig = nullptr;
}

JN_SynopsisConfig* JN_SynopsisConfig::getInstance()
{
    if (!g_synopsisConfig) {
        g_synopsisConfig = new JN_SynopsisConfig();
        // A failed load keeps the object, so later calls return the same empty table without
        // trying the file again.
        if (!g_synopsisConfig->init()) engine::CCLog("[Error]:JN_SynopsisConfig init failed");
    }
    return g_synopsisConfig;
}

bool JN_SynopsisConfig::hasInstance() { return g_synopsisConfig != nullptr; }

void JN_SynopsisConfig::destroyInstance()
{
    delete g_synopsisConfig;
    // Cleared so that the next getInstance() builds and loads a new table instead of returning a
    // deleted one.
    g_synopsisConfig = nullptr;
}

JN_SynopsisConfig::JN_SynopsisConfig()
{
    m_pItems = new engine::CCArray();
    m_pItems->init();
}

JN_SynopsisConfig::~JN_SynopsisConfig() { m_pItems->release(); }

bool JN_SynopsisConfig::init()
{
    // Emptied before the file is opened, so a failed reload leaves no plots.
    m_pItems->removeAllObjects();
    QD_XmlFile* file = QD_XmlFile::create("xml/synopsis.xml");
    if (!file) return false;
    engine::CCArray* nodes = engine::CCArray::create();
    file->queryNodesByName("synopsis|plots", nodes);
    for (unsigned int i = 0; i < nodes->count(); ++i)
        if (JN_SynopsisItem* item = JN_SynopsisItem::create(static_cast<QD_XmlNode*>(nodes->objectAtIndex(i))))
            m_pItems->addObject(item);
    return true;
}

JN_SynopsisItem* JN_SynopsisConfig::querySynopsisItem(int dungeonId, int condition) const
{
    for (unsigned int i = 0; i < m_pItems->count(); ++i) {
        auto* item = static_cast<JN_SynopsisItem*>(m_pItems->objectAtIndex(i));
        if (item->getDungeonID() == dungeonId && item->getCondition() == condition) return item;
    }
    return nullptr;
}

bool JN_SynopsisConfig::querySynopsisItem(int dungeonId, int condition, engine::CCArray** out) const
{
    if (!out || !*out) return false;
    JN_SynopsisItem* item = querySynopsisItem(dungeonId, condition);
    if (!item) return false;
    (*out)->addObjectsFromArray(item->getPlots());
    return true;
}
