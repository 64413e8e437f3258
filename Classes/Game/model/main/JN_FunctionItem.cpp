/*
 * Turns one feature element into an item by copying its attributes into fields during init; create
 * hands out the item only when init succeeds.
 */
#include "model/main/JN_FunctionItem.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"

JN_FunctionItem* JN_FunctionItem::create(QD_XmlNode* node)
{
    auto* item = new JN_FunctionItem();
    if (!item->init(node)) {
        item->release();
        return nullptr;
    }
    // The caller gets no reference of its own and must retain the item, or add it to an array, to
    // keep it.
    item->autorelease();
    return item;
}

bool JN_FunctionItem::init(QD_XmlNode* node)
{
    if (!node) return false;
    // Each text is copied into a string, so the item does not depend on the node afterwards.
    auto text = [node](const char* name) { return std::string(node->queryAttributeByName(name)->getCString()); };
    auto number = [node](const char* name) {
        return static_cast<unsigned short>(node->queryAttributeByName(name)->intValue());
    };
    m_type = number("type");
    m_needLevel = number("level");
    m_name = text("name");
    m_enable = text("enable");
    m_disable = text("disable");
    m_activateCcbi = text("activateccbi");
    m_nameEnable = text("openlable");
    m_nameDisable = text("closelable");
    m_des = text("des");
    return true;
}
