/*
 * Reads one level-and-VIP restriction row and checks the current role against it, fetching the
 * role's values anew at each call.
 */
#include "model/main/JN_ActivatyRestrict.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"
#include "model/player/QD_RoleData.h"

JN_ActivatyRestrict* JN_ActivatyRestrict::create(QD_XmlNode* node)
{
    auto* restrict = new JN_ActivatyRestrict();
    if (!restrict->init(node)) {
        // Drops the only reference, so a row whose init failed is freed here.
        restrict->release();
        return nullptr;
    }
    restrict->autorelease();
    return restrict;
}

bool JN_ActivatyRestrict::init(QD_XmlNode* node)
{
    if (!node) return false;
    m_type = static_cast<unsigned short>(node->queryAttributeByName("type")->intValue());
    m_level = static_cast<unsigned short>(node->queryAttributeByName("level")->intValue());
    m_vip = static_cast<unsigned char>(node->queryAttributeByName("vip")->intValue());
    return true;
}

bool JN_ActivatyRestrict::isActivated() const
{
    const QD_RoleData* role = QD_RoleData::getInstance();
    // Both minimums are inclusive: with level 30 and VIP 2, a role at level 30 and VIP 1 fails.
    return role->getLevel() >= m_level && role->getVipLevel() >= m_vip;
}
