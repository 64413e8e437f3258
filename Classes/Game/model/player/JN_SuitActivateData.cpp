/*
 * Builds one suit step from its node: the number of parts needed and a retained list of
 * attributes. create() hands back a step only when init() succeeded, and getActivateAttr() then
 * adds the step's own attribute objects to the caller's array, without copying them.
 */
#include "model/player/JN_SuitActivateData.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/player/JN_SuitAttribute.h"

JN_SuitActivateData* JN_SuitActivateData::create(QD_XmlNode* node)
{
    auto* step = new JN_SuitActivateData();
    if (!step->init(node)) {
        step->release();
        return nullptr;
    }
    step->autorelease();
    return step;
}

JN_SuitActivateData::~JN_SuitActivateData()
{
    if (m_attributes != nullptr) m_attributes->release();
}

bool JN_SuitActivateData::init(QD_XmlNode* node)
{
    if (node == nullptr) return false;
    m_needAmount = node->queryAttributeByName("needAmount")->intValue();
    auto* children = engine::CCArray::create();
    node->queryNodesByName("attr", children);
    if (m_attributes == nullptr) {
        // The array comes autoreleased, so the retain keeps it alive until the destructor releases
        // it.
        m_attributes = engine::CCArray::create();
        m_attributes->retain();
    }
    // Emptying the list lets a repeated init() replace the attributes instead of adding to them.
    m_attributes->removeAllObjects();
    for (engine::CCObject* child : *children) {
        if (JN_SuitAttribute* attribute = JN_SuitAttribute::create(static_cast<QD_XmlNode*>(child)))
            m_attributes->addObject(attribute);
    }
    return true;
}

bool JN_SuitActivateData::getActivateAttr(engine::CCArray* out) const
{
    // On failure the caller's array is left untouched.
    if (out == nullptr || m_attributes == nullptr || m_attributes->count() == 0) return false;
    out->addObjectsFromArray(m_attributes);
    return true;
}
