/*
 * Builds a suit from its XML node and answers which of its steps a number of worn parts unlocks.
 * init() fills the part ids and then the list of steps, each made by JN_SuitActivateData. The star
 * is not stored but looked up through ItemManager from the first part on each call.
 */
#include "model/player/JN_SuitTemplate.h"

#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/NSGameHelper.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/JN_SuitActivateData.h"

JN_SuitTemplate* JN_SuitTemplate::create(QD_XmlNode* node)
{
    auto* suit = new JN_SuitTemplate();
    if (!suit->init(node)) {
        suit->release();
        return nullptr;
    }
    suit->autorelease();
    return suit;
}

JN_SuitTemplate::~JN_SuitTemplate()
{
    if (m_activations != nullptr) m_activations->release();
}

bool JN_SuitTemplate::init(QD_XmlNode* node)
{
    if (node == nullptr) return false;
    m_id = node->queryAttributeByName("id")->intValue();
    m_name = node->queryAttributeByName("name")->getCString();
    // An empty group names no part (the value-list reader would give one 0).
    const char* group = node->queryAttributeByName("group")->getCString();
    // The zeros and a count of 0 stand as the result when the group is empty and the parser is
    // skipped.
    int values[kMaxParts] = {};
    int count = 0;
    if (group != nullptr && std::strlen(group) > 0)
        NSGameHelper::resolvIntValueFromString(group, values, count, kMaxParts);
    m_groupCount = static_cast<uint16_t>(count);
    // All six slots are written, so a repeated init() leaves no old ids behind: a group "101,102"
    // gives 101, 102 and four zeros.
    for (int i = 0; i < kMaxParts; ++i) m_parts[i] = i < count ? static_cast<uint16_t>(values[i]) : 0;

    if (m_activations == nullptr) {
        m_activations = engine::CCArray::create();
        m_activations->retain();
    }
    m_activations->removeAllObjects();
    auto* children = engine::CCArray::create();
    node->queryNodesByName("activate", children);
    for (engine::CCObject* child : *children) {
        if (JN_SuitActivateData* step = JN_SuitActivateData::create(static_cast<QD_XmlNode*>(child)))
            m_activations->addObject(step);
    }
    return true;
}

bool JN_SuitTemplate::getActivateOptionsByPartCount(engine::CCArray* out, int wornParts) const
{
    if (out == nullptr || m_activations == nullptr || m_activations->count() == 0) return false;
    for (engine::CCObject* object : *m_activations) {
        auto* step = static_cast<JN_SuitActivateData*>(object);
        // With steps needing 2, 4 and 6 parts, four worn parts add the first two. The scan does
        // not stop at a step that is out of reach, so steps need not be sorted by need.
        if (step->getNeedAmount() <= wornParts) out->addObject(step);
    }
    // This counts the whole array, so pass an empty one to learn whether this suit added a step.
    return out->count() > 0;
}

int JN_SuitTemplate::getSuitStar() const
{
    // A suit without parts looks up id 0 here, as unused slots hold 0.
    ItemTemplete* first = ItemManager::getInstance()->getItemTempleteByID(m_parts[0]);
    return first != nullptr ? first->getItemStar() : 0;
}
