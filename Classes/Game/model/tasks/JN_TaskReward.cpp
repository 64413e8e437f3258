#include "model/tasks/JN_TaskReward.h"

#include <string>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"

JN_TaskReward* JN_TaskReward::create(QD_XmlNode* node)
{
    auto* reward = new JN_TaskReward();
    if (!reward->init(node)) {
        reward->release();
        return nullptr;
    }
    reward->autorelease();
    return reward;
}

bool JN_TaskReward::init(QD_XmlNode* node)
{
    if (!node) return false;
    m_nTypeId = node->queryAttributeByName("typeid")->intValue();
    m_nValue = node->queryAttributeByName("value")->intValue();
    m_nRewardType = node->queryAttributeByName("rewardType")->intValue();
    return true;
}

std::string JN_TaskReward::getName() const
{
    // A general reward is named after the general: its template id has
    // nothing to do with the item of the same number.
    if (m_nRewardType == kGeneral) return QD_GerManager::getInstance()->getGerRealNameWithType(static_cast<short>(m_nTypeId));
    return ItemManager::getInstance()->realNameByTypeID(static_cast<uint16_t>(m_nTypeId));
}
