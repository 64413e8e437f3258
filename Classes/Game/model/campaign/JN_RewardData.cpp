/*
 * Parses one reward element into numbers; text that does not start with a number becomes 0.
 */
#include "model/campaign/JN_RewardData.h"

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"

bool JN_RewardData::init(QD_XmlNode* node)
{
    if (!node) return false;
    // The cast keeps the low 16 bits, so 65537 would be stored as 1.
    m_nTypeId = static_cast<uint16_t>(std::atoi(node->queryAttributeByName("id")->getCString()));
    m_nType = static_cast<uint16_t>(std::atoi(node->queryAttributeByName("type")->getCString()));
    m_nValue = std::atoi(node->queryAttributeByName("value")->getCString());
    return true;
}
