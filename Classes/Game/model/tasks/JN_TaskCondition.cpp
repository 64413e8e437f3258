/*
 * Fills a task condition from an XML node's type, target, value and showType attributes; a null
 * node returns false before any field is changed.
 */
#include "model/tasks/JN_TaskCondition.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"

bool JN_TaskCondition::init(const QD_XmlNode* node)
{
    if (!node) return false;
    m_nType = node->queryAttributeByName("type")->intValue();
    m_nTarget = node->queryAttributeByName("target")->intValue();
    m_nValue = static_cast<int64_t>(node->queryAttributeByName("value")->intValue());
    m_nShowType = node->queryAttributeByName("showType")->intValue();
    return true;
}
