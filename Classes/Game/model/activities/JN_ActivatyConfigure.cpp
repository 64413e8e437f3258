/*
 * Reads the activity table from an XML file on first use and answers look-ups by type. getInstance
 * runs init, which takes the sprite sheet's path from the first group, loads its frames, then
 * turns the rows of each group into items. The items stay in m_pItems until the instance is
 * destroyed.
 */
#include "model/activities/JN_ActivatyConfigure.h"

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/activities/JN_ActivatyItem.h"

namespace {

JN_ActivatyConfigure* g_activityConfigure = nullptr;

std::string activityAttribute(QD_XmlNode* node, const char* name)
{
    engine::CCString* value = node->queryAttributeByName(name);
    return value ? value->getCString() : "";
}

}  // namespace

JN_ActivatyConfigure* JN_ActivatyConfigure::getInstance()
{
    if (!g_activityConfigure) {
        g_activityConfigure = new JN_ActivatyConfigure();
        // A failed init is only logged. The instance stays with an empty list, so look-ups give
        // null and the file is not tried again until destroyInstance.
        if (!g_activityConfigure->init()) engine::CCLog("[Error]:ActivatyConfigure init failed");
    }
    return g_activityConfigure;
}

void JN_ActivatyConfigure::destroyInstance()
{
    delete g_activityConfigure;
    g_activityConfigure = nullptr;
}

// Made with new rather than create(), so this object owns a reference that outlives the
// autorelease pool; the destructor gives it back.
JN_ActivatyConfigure::JN_ActivatyConfigure() : m_pItems(new engine::CCArray()) { m_pItems->init(); }

JN_ActivatyConfigure::~JN_ActivatyConfigure() { m_pItems->release(); }

bool JN_ActivatyConfigure::init()
{
    QD_XmlFile* file = QD_XmlFile::create(kFile);
    if (!file) return false;
    engine::CCArray* groups = engine::CCArray::create();
    // A file without groups counts as success with no items; only a file that cannot be opened
    // fails.
    if (!file->queryNodesByName("activatys", groups) || groups->count() == 0) return true;
    // Only the first group's resource is read; the attribute on later groups has no effect.
    m_resource = activityAttribute(static_cast<QD_XmlNode*>(groups->objectAtIndex(0)), "resource");
    loadResource2SpriteCache();
    for (unsigned int i = 0; i < groups->count(); ++i) addActivaty(static_cast<QD_XmlNode*>(groups->objectAtIndex(i)));
    return true;
}

bool JN_ActivatyConfigure::addActivaty(QD_XmlNode* node)
{
    if (!node) return false;
    engine::CCArray* rows = engine::CCArray::create();
    if (!node->queryNodesByName("activaty", rows)) return true;
    for (unsigned int i = 0; i < rows->count(); ++i) {
        auto* row = static_cast<QD_XmlNode*>(rows->objectAtIndex(i));
        // A missing attribute arrives as an empty text, which atoi turns into 0.
        auto* item = new JN_ActivatyItem(std::atoi(activityAttribute(row, "type").c_str()),
                                         std::atoi(activityAttribute(row, "level").c_str()),
                                         activityAttribute(row, "name"), activityAttribute(row, "activateccbi"));
        m_pItems->addObject(item);
        // The array retains the item, so the reference from new is released and the array is left
        // as owner.
        item->release();
    }
    return true;
}

JN_ActivatyItem* JN_ActivatyConfigure::queryActivatyItemByType(unsigned short type) const
{
    for (unsigned int i = 0; i < m_pItems->count(); ++i) {
        auto* item = static_cast<JN_ActivatyItem*>(m_pItems->objectAtIndex(i));
        // The first match in file order wins, so a later row with the same type is not found.
        if (item->getActivatyType() == type) return item;
    }
    return nullptr;
}

void JN_ActivatyConfigure::loadResource2SpriteCache()
{
    if (m_resource.empty()) return;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(m_resource.c_str());
}
