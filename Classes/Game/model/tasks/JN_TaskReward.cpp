#include "tasks/JN_TaskReward.h"

#include <string>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCString.h"
#include "base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "player/ItemManager.h"
#include "player/QD_GerManager.h"
#include "sprite_nodes/CCSprite.h"

namespace {

constexpr float kRewardFontSize = 22.0f;

}  // namespace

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

engine::CCNode* JN_TaskReward::createRewardNode() const
{
    engine::CCNode* node = engine::CCNode::create();
    engine::CCLabelTTF* label = engine::CCLabelTTF::create("", "", kRewardFontSize);
    // The name's star colour comes with it; the text is set below.
    if (m_nRewardType == kGeneral)
        NSGameHelper::setMonsterIconDetailByTid(static_cast<uint16_t>(m_nTypeId), 0, nullptr, label, nullptr);
    else
        NSGameHelper::setItemIconDetailByTid(static_cast<uint16_t>(m_nTypeId), 0, nullptr, label, nullptr);
    const std::string text = getName() + "+" + std::to_string(m_nValue);
    label->setString(text.c_str());
    label->setFontSize(kRewardFontSize);
    label->setAnchorPoint(engine::CCPoint(0, 0));
    node->addChild(label);
    node->setContentSize(label->getContentSize());
    return node;
}

void JN_TaskReward::setIcon(engine::CCSprite* sprite) const
{
    if (!sprite) return;
    if (m_nRewardType == kGeneral)
        NSGameHelper::setMonsterIconDetailByTid(static_cast<uint16_t>(m_nTypeId), 0, sprite, nullptr, nullptr);
    else
        NSGameHelper::setItemIconDetailByTid(static_cast<uint16_t>(m_nTypeId), 0, sprite, nullptr, nullptr);
    sprite->setScale(1.0f);
}
