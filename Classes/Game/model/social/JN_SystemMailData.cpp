/*
 * Fills one mail template from the attributes of an XML node, narrowing the id to 16 bits, so a
 * "tid" of 65537 is stored as 1.
 */
#include "model/social/JN_SystemMailData.h"

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"

bool JN_SystemMailData::init(const QD_XmlNode* node)
{
    if (!node) return false;
    m_nTemplateId = static_cast<uint16_t>(std::strtoul(node->queryAttributeByName("tid")->getCString(), nullptr, 10));
    m_title = node->queryAttributeByName("title")->getCString();
    m_content = node->queryAttributeByName("content")->getCString();
    return true;
}
