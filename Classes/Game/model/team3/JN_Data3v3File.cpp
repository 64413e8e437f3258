/*
 * Loads one picture row from an XML node, looking through the attribute list first because the
 * number is optional.
 */
#include "model/team3/JN_Data3v3File.h"

#include <cstdlib>
#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlAttribute.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"

namespace {

bool hasAttribute(QD_XmlNode* node, const char* name)
{
    engine::CCArray* attributes = node->getAttributes();
    for (unsigned int i = 0; attributes && i < attributes->count(); ++i) {
        auto* attribute = dynamic_cast<QD_XmlAttribute*>(attributes->objectAtIndex(i));
        if (attribute && attribute->getAttrName() && attribute->getAttrName()->getString() == name) return true;
    }
    return false;
}

}  // namespace

bool JN_Data3v3File::init(QD_XmlNode* node)
{
    if (!node) return false;
    m_nNum = 1;
    // The query result is used without a null test, so presence is checked first; without the
    // attribute the 1 set above stands, even when the object is initialised again.
    if (hasAttribute(node, "Number"))
        m_nNum = static_cast<unsigned int>(std::strtoul(node->queryAttributeByName("Number")->getCString(), nullptr, 10));
    m_sFileName = node->queryAttributeByName("File")->getCString();
    return true;
}
