/*
 * Copies a libxml2 node into a tree of objects and answers lookups by name on it. init copies
 * recursively, so later queries use the objects' own strings and arrays and the document may be
 * freed. The two single lookups never return null: a missing attribute gives an empty string, and
 * a missing child gives the node itself.
 */
#include "Common/GameLib/UnityXml/QD_XmlNode.h"

#include "Common/GameLib/UnityXml/QD_XmlAttribute.h"

#include "platform/CCCommon.h"

#include <cstdio>
#include <cstring>

using engine::CCArray;
using engine::CCLog;
using engine::CCString;

QD_XmlNode::QD_XmlNode()
    : attributes(new CCArray())
    , childen(new CCArray())
{
}

QD_XmlNode::~QD_XmlNode()
{
    attributes->release();
    childen->release();
}

bool QD_XmlNode::init(xmlNode* node)
{
    if (node == nullptr)
        return false;
    setName(node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "");
    // Both arrays are emptied before the type check, so an object reused for a text or comment
    // node does not keep the children and attributes of its former element.
    childen->removeAllObjects();
    attributes->removeAllObjects();
    // Only elements have attribute lists and child lists of their own; other
    // node kinds (entity references in particular) point into shared tables.
    if (node->type != XML_ELEMENT_NODE)
        return true;
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        auto* item = new QD_XmlNode();
        // Recursion goes as deep as the elements are nested.
        item->init(child);
        childen->addObject(item);
        item->release();
    }
    for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        // libxml2 returns the attribute's text as a newly allocated string, which is why it is
        // freed with xmlFree once the item has been initialised from it.
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr));
        auto* item = new QD_XmlAttribute();
        item->init(reinterpret_cast<const char*>(attr->name), value != nullptr ? reinterpret_cast<const char*>(value) : "");
        attributes->addObject(item);
        item->release();
        if (value != nullptr)
            xmlFree(value);
    }
    return true;
}

CCString* QD_XmlNode::queryAttributeByName(const char* attrName) const
{
    if (attrName != nullptr) {
        for (engine::CCObject* object : *attributes) {
            auto* attr = static_cast<QD_XmlAttribute*>(object);
            if (std::strcmp(attr->getAttrName()->getCString(), attrName) == 0)
                return attr->getAttrValue();
        }
    }
    auto* empty = new CCString();
    empty->autorelease();
    return empty;
}

QD_XmlNode* QD_XmlNode::operator[](const char* childName) const
{
    if (childName != nullptr) {
        for (engine::CCObject* object : *childen) {
            auto* child = static_cast<QD_XmlNode*>(object);
            if (std::strcmp(child->getName()->getCString(), childName) == 0)
                return child;
        }
    }
    CCLog("[Error:]no xmlnode named %s,return the root instead", childName != nullptr ? childName : "(null)");
    // In a chain of lookups, the next one then searches this node's own children, so it can return
    // a node one level higher than the chain suggests.
    return const_cast<QD_XmlNode*>(this);
}

void QD_XmlNode::print()
{
    // The dump is flat: each node is one self-closed tag on its own line, followed by its children
    // without indentation or a closing tag.
    std::printf("<%s ", name->getCString());
    for (engine::CCObject* object : *attributes)
        static_cast<QD_XmlAttribute*>(object)->print();
    std::printf("/>\n");
    for (engine::CCObject* object : *childen)
        static_cast<QD_XmlNode*>(object)->print();
}

bool QD_XmlNode::queryNodesByName(const char* path, CCArray* out)
{
    return queryChildren(childen, path, out);
}
