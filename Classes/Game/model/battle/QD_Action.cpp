/*
 * Turns one XML action element into a template held in plain members. All text is copied, so the
 * template does not depend on the XML nodes after construction. Attributes of the element itself
 * are read first, then its children are sorted by tag name into the effect list or the single
 * cut-in; children with other names are skipped.
 */
#include "model/battle/QD_Action.h"

#include <cstdlib>
#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"

namespace {

/// Longest effect layout name and longest action or sound name kept.
constexpr std::size_t kEffectNameMax = 99;
constexpr std::size_t kShortNameMax = 79;

// The limit counts bytes, not characters; a longer value is cut, not refused.
std::string actionText(QD_XmlNode* node, const char* attribute, std::size_t max)
{
    std::string value = node->queryAttributeByName(attribute)->getString();
    if (value.size() > max) value.resize(max);
    return value;
}

int32_t integer(QD_XmlNode* node, const char* attribute)
{
    // strtol stops at its own limits, but where long has 64 bits those lie far outside int32_t, so
    // the value is clamped again before narrowing. For example, 3000000000 becomes 2147483647.
    const long value = std::strtol(node->queryAttributeByName(attribute)->getCString(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float real(QD_XmlNode* node, const char* attribute)
{
    return std::strtof(node->queryAttributeByName(attribute)->getCString(), nullptr);
}

}  // namespace

QD_Action::QD_Action(QD_XmlNode* element)
{
    m_actionName = actionText(element, "actionName", kShortNameMax);
    m_actionFlipName = actionText(element, "actionFlipName", kShortNameMax);
    m_actionType = integer(element, "actionType");
    m_actionTime = real(element, "actionTime");
    // Narrowing keeps the low eight bits. The action table has already refused ids outside 0 to
    // 255, so nothing is lost for its rows.
    m_actionId = static_cast<uint8_t>(integer(element, "actionID"));
    m_moveTime = real(element, "moveTime");
    m_moveType = static_cast<uint8_t>(integer(element, "moveType"));

    engine::CCArray* children = element->getChilden();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<QD_XmlNode*>(children->objectAtIndex(i));
        const std::string& kind = child->getName()->getString();
        if (kind == "speffect") {
            QD_ActionEffect effect;
            effect.name = actionText(child, "effectName", kEffectNameMax);
            effect.startTime = real(child, "effectStartTime");
            effect.effectTime = real(child, "effectTime");
            effect.effectType = integer(child, "effectType");
            effect.sound = actionText(child, "sound", kShortNameMax);
            effect.flipType = integer(child, "flipType");
            effect.turnMove = integer(child, "actionturnmove");
            m_effects.push_back(std::move(effect));
        } else if (kind == "effect") {
            // Starting from a fresh effect keeps values of an earlier "effect" child from leaking
            // in, so the last one wins completely. Its startTime, flipType and turnMove stay 0.
            m_cutIn = QD_ActionEffect();
            m_cutIn.name = actionText(child, "effectName", kEffectNameMax);
            m_cutIn.effectTime = real(child, "effectTime");
            m_cutIn.sound = actionText(child, "sound", kShortNameMax);
            // The cut-in has no place to show at, so effectType carries its chance here instead.
            m_cutIn.effectType = integer(child, "ccbirate");
            m_hasCutIn = true;
        }
    }
}
