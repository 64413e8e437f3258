/*
 * Holds an attribute's name and value as two reference-counted strings that exist from
 * construction on, so the getters have something to return before init runs.
 */
#include "Common/GameLib/UnityXml/QD_XmlAttribute.h"

#include <cstdio>

using engine::CCString;

QD_XmlAttribute::QD_XmlAttribute()
    : m_pAttrName(new CCString())
    , m_pAttrValue(new CCString())
{
}

QD_XmlAttribute::~QD_XmlAttribute()
{
    m_pAttrName->release();
    m_pAttrValue->release();
}

bool QD_XmlAttribute::init(const char* attrName, const char* attrValue)
{
    // Both replacements are built before the old strings are released, so the arguments may point
    // into those strings.
    CCString* newName = new CCString(attrName);
    CCString* newValue = new CCString(attrValue);
    m_pAttrName->release();
    m_pAttrValue->release();
    m_pAttrName = newName;
    m_pAttrValue = newValue;
    return true;
}

void QD_XmlAttribute::print()
{
    std::printf("%s=\"%s\" ", m_pAttrName->getCString(), m_pAttrValue->getCString());
}
