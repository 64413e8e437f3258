/*
 * Reads one help rule from its XML element, with create returning an autoreleased row only if init
 * accepted the node.
 */
#include "model/main/JN_RuleData.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"

JN_RuleData* JN_RuleData::create(QD_XmlNode* node)
{
    auto* rule = new JN_RuleData();
    if (!rule->init(node)) {
        rule->release();
        return nullptr;
    }
    rule->autorelease();
    return rule;
}

bool JN_RuleData::init(QD_XmlNode* node)
{
    // Checked before any field is set; create turns this false into a null result.
    if (!node) return false;
    m_type = node->queryAttributeByName("functionType")->intValue();
    m_richText = node->queryAttributeByName("richText")->boolValue();
    m_content = node->queryAttributeByName("content")->getCString();
    return true;
}
