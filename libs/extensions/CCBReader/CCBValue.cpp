/*
 * Builds autoreleased values tagged with their type, which tells where the payload sits: int, bool
 * and unsigned char share nValue, float uses fValue and text goes to m_strValue.
 */
#include "CCBReader/CCBValue.h"

namespace engine::extension {

namespace {
CCBValue* adopt(CCBValue* value) {
    value->autorelease();
    return value;
}
}  // namespace

CCBValue* CCBValue::create(int value) {
    auto* v = new CCBValue();
    v->m_value.nValue = value;
    v->m_nType = kIntValue;
    return adopt(v);
}

CCBValue* CCBValue::create(float value) {
    auto* v = new CCBValue();
    v->m_value.fValue = value;
    v->m_nType = kFloatValue;
    return adopt(v);
}

CCBValue* CCBValue::create(bool value) {
    auto* v = new CCBValue();
    v->m_value.nValue = value ? 1 : 0;
    v->m_nType = kBoolValue;
    return adopt(v);
}

CCBValue* CCBValue::create(unsigned char value) {
    auto* v = new CCBValue();
    v->m_value.nValue = value;
    v->m_nType = kUnsignedCharValue;
    return adopt(v);
}

CCBValue* CCBValue::create(const char* value) {
    auto* v = new CCBValue();
    // Null becomes an empty string, because assigning a null pointer to a std::string is undefined
    // behaviour.
    v->m_strValue = value ? value : "";
    v->m_nType = kStringValue;
    return adopt(v);
}

}  // namespace engine::extension
