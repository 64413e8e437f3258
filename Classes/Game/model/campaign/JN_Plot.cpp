/*
 * Turns one XML element into an autoreleased plot line, copying the attributes into the object's
 * own members.
 */
#include "model/campaign/JN_Plot.h"

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"
#include "model/player/QD_RoleData.h"

JN_Plot* JN_Plot::create(QD_XmlNode* node)
{
    if (!node) return nullptr;
    auto* plot = new JN_Plot();
    plot->init(node);
    plot->autorelease();
    return plot;
}

bool JN_Plot::init(QD_XmlNode* node)
{
    if (!node) return false;
    m_headIcon = node->queryAttributeByName("headIcon")->getCString();
    m_nHeadPos = std::atoi(node->queryAttributeByName("headPos")->getCString());
    m_sound = node->queryAttributeByName("sound")->getCString();
    m_text = node->queryAttributeByName("text")->getCString();
    // The portrait is chosen while loading and then stored: sex 1 gives pic_mal1_1.png, any other
    // value pic_fem1_1.png.
    if (m_headIcon.empty())
        m_headIcon = QD_RoleData::getInstance()->getSex() == 1 ? "pic_mal1_1.png" : "pic_fem1_1.png";
    return true;
}
