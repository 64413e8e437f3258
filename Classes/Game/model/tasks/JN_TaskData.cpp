/*
 * Builds one task row from its XML element: plain attributes first, then the condition, then the
 * rewards. The constructor allocates the condition and the reward array before anything is read,
 * so both getters work even on a row whose init() failed. Only a null node makes create() return
 * null.
 */
#include "model/tasks/JN_TaskData.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/NSGameHelper.h"
#include "model/tasks/JN_TaskCondition.h"
#include "model/tasks/JN_TaskReward.h"

JN_TaskData::JN_TaskData()
{
    m_pRewards = new engine::CCArray();
    m_pRewards->init();
    m_pCondition = new JN_TaskCondition();
}

JN_TaskData::~JN_TaskData()
{
    m_pRewards->release();
    m_pCondition->release();
}

JN_TaskData* JN_TaskData::create(QD_XmlNode* node)
{
    auto* row = new JN_TaskData();
    if (!row->init(node)) {
        // The new row starts with one reference; this drops it, and the destructor then frees the
        // condition and the reward array.
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool JN_TaskData::init(QD_XmlNode* node)
{
    if (!node) return false;
    // Copies the characters into a std::string, so the row does not depend on the node afterwards.
    auto text = [node](const char* name) { return std::string(node->queryAttributeByName(name)->getCString()); };
    m_nId = static_cast<unsigned int>(node->queryAttributeByName("id")->intValue());
    m_nType = node->queryAttributeByName("type")->intValue();
    m_name = text("name");
    m_description = text("description");
    m_nChangePage = node->queryAttributeByName("changePage")->intValue();
    m_icon = text("Icon");
    // Without a "condition" child the lookup answers the row itself, whose
    // attributes of the same names the condition then reads.
    m_pCondition->init((*node)["condition"]);
    engine::CCArray* found = engine::CCArray::create();
    // A task without rewards is still a valid row and keeps its reward array as it was.
    if (!node->queryNodesByName("rewards|reward", found)) return true;
    m_pRewards->removeAllObjects();
    for (unsigned int i = 0; i < found->count(); ++i)
        if (JN_TaskReward* reward = JN_TaskReward::create(static_cast<QD_XmlNode*>(found->objectAtIndex(i))))
            m_pRewards->addObject(reward);
    return true;
}

void JN_TaskData::setAchievmentIcon(engine::CCSprite* sprite) const
{
    if (sprite) NSGameHelper::setSpriteFrame(sprite, m_icon.c_str());
}
