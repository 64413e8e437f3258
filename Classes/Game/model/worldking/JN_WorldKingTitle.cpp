#include "model/worldking/JN_WorldKingTitle.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"
#include "model/worldking/detail/Number.h"

bool JN_WorldKingTitle::init(QD_XmlNode* node)
{
    if (!node) return false;
    // A count past 65535 wraps, as the 16-bit field holds it.
    m_nNumber = static_cast<uint16_t>(worldkingnumber::leading(node->queryAttributeByName("kill")->getCString()));
    m_sTitle = node->queryAttributeByName("name")->getCString();
    return true;
}
