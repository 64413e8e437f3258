#pragma once
// Boxed scalars carried by UI documents: custom properties, keyframe values
// and the base values of animated properties.

#include <string>

#include "cocoa/CCObject.h"

namespace engine::extension {

class CCBValue : public engine::CCObject {
public:
    /// Type codes: int 0, float 1, bool 2 (stored as 0 or 1), byte 3 (0 to
    /// 255), string 4.
    enum Type { kIntValue = 0, kFloatValue = 1, kBoolValue = 2, kUnsignedCharValue = 3, kStringValue = 4 };

    // Each factory answers an autoreleased value.
    static CCBValue* create(int value);
    static CCBValue* create(float value);
    static CCBValue* create(bool value);
    static CCBValue* create(unsigned char value);
    /// A copy of the text; null is taken as "".
    static CCBValue* create(const char* value);

    // The readers do not check the type code.
    int getIntValue() const { return m_value.nValue; }
    float getFloatValue() const { return m_value.fValue; }
    /// True only when the stored integer is exactly 1.
    bool getBoolValue() const { return m_value.nValue == 1; }
    unsigned char getByteValue() const { return static_cast<unsigned char>(m_value.nValue & 0xFF); }
    /// "" unless made from a string.
    const char* getStringValue() const { return m_strValue.c_str(); }
    int getType() const { return m_nType; }

private:
    CCBValue() = default;
    union {
        int nValue;
        float fValue;
    } m_value{0};
    std::string m_strValue;
    int m_nType = kIntValue;
};

}  // namespace engine::extension
