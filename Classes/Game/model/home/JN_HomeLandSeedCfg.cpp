/*
 * Fills one seed row from its XML node, copying the icon name so that the row does not depend on
 * the node afterwards.
 */
#include "model/home/JN_HomeLandSeedCfg.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"

bool JN_HomeLandSeedCfg::init(QD_XmlNode* node)
{
    if (!node) return false;
    auto number = [node](const char* name) { return node->queryAttributeByName(name)->intValue(); };
    m_nTypeID = static_cast<uint16_t>(number("typeid"));
    // Narrowed to 8 bits, the width of kCoin and kReputation it is compared with.
    m_nType = static_cast<uint8_t>(number("type"));
    m_nRipeTime = static_cast<uint32_t>(number("ripeTime"));
    m_nPrice = static_cast<uint32_t>(number("price"));
    m_sProductIcon = node->queryAttributeByName("productIcon")->getCString();
    return true;
}
