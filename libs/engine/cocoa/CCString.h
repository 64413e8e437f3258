#pragma once

#include <cstdarg>
#include <string>

#include "cocoa/CCObject.h"
#include "platform/CCCommon.h"

namespace engine {

/// Reference-counted byte string (UTF-8 by convention).
class CCString : public CCObject {
public:
    CCString() = default;
    /// Null is taken as the empty text.
    explicit CCString(const char* text);
    explicit CCString(const std::string& text);

    /// Autoreleased string holding the text.
    static CCString* create(const std::string& text);
    /// Autoreleased string formatted as by vsnprintf; results longer than
    /// kMaxFormattedLength characters are cut there.
    static CCString* createWithFormat(const char* format, ...) CC_FORMAT_PRINTF(1, 2);
    /// Autoreleased string of the bytes up to the first zero byte (or all
    /// `length` bytes); null for null bytes.
    static CCString* createWithData(const unsigned char* bytes, unsigned long length);
    /// Autoreleased string of the whole file that path resolves to (up to its
    /// first zero byte); null when the file cannot be read.
    static CCString* createWithContentsOfFile(const char* path);

    /// Replaces the text with the formatted one (cut as createWithFormat
    /// does); false when the format cannot be rendered, the text then empty.
    bool initWithFormat(const char* format, ...) CC_FORMAT_PRINTF(2, 3);

    /// Zero-terminated; valid until the string changes or dies.
    const char* getCString() const { return m_sString.c_str(); }
    const std::string& getString() const { return m_sString; }
    /// Number of bytes.
    unsigned int length() const { return static_cast<unsigned int>(m_sString.size()); }
    /// atoi of the text; 0 when empty.
    int intValue() const;
    /// atof of the text; 0 when empty.
    float floatValue() const;
    /// False for the empty text, "0" and "false" (case matters); true otherwise.
    bool boolValue() const;
    /// strcmp of the two texts; null is taken as the empty text.
    int compare(const char* text) const;

    /// New string (count 1, owned by the caller) with the text up to its first zero byte.
    CCObject* copyWithZone(CCZone* zone) override;
    /// True for a CCString with the same bytes.
    bool isEqual(const CCObject* other) const override;

    /// Longest result the format operations keep.
    static constexpr unsigned int kMaxFormattedLength = 102399;

private:
    bool initWithFormatAndValist(const char* format, va_list args);

    std::string m_sString;
};

}  // namespace engine
