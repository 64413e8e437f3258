/*
 * Wraps a std::string in a reference-counted object and builds it from text, formatted arguments,
 * raw bytes or a file. The static creators hand back autoreleased objects, and file loading goes
 * through createWithData, so both stop at the first zero byte. Both formatting entry points share
 * initWithFormatAndValist, which measures first and then writes.
 */
#include "cocoa/CCString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cocoa/CCZone.h"
#include "platform/CCFileUtils.h"

namespace engine {

CCString::CCString(const char* text) : m_sString(text ? text : "") {}

CCString::CCString(const std::string& text) : m_sString(text) {}

CCString* CCString::create(const std::string& text) {
    auto* string = new CCString(text);
    string->autorelease();
    return string;
}

CCString* CCString::createWithFormat(const char* format, ...) {
    auto* string = new CCString();
    va_list args;
    va_start(args, format);
    // The result is not checked: a format that fails gives an empty string object, not null.
    string->initWithFormatAndValist(format, args);
    va_end(args);
    string->autorelease();
    return string;
}

CCString* CCString::createWithData(const unsigned char* bytes, unsigned long length) {
    if (!bytes) return nullptr;
    const void* zero = std::memchr(bytes, 0, length);
    // The bytes {'a','b',0,'c'} give length 2; with no zero byte all of the input is used, so it
    // need not be terminated.
    const unsigned long textLength =
        zero ? static_cast<unsigned long>(static_cast<const unsigned char*>(zero) - bytes) : length;
    auto* string = new CCString(std::string(reinterpret_cast<const char*>(bytes), textLength));
    string->autorelease();
    return string;
}

CCString* CCString::createWithContentsOfFile(const char* path) {
    if (!path) return nullptr;
    unsigned long size = 0;
    unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!bytes) return nullptr;
    CCString* string = createWithData(bytes, size);
    // createWithData has copied the text, so the file buffer, which this function must free, can
    // go whether or not a string was made.
    delete[] bytes;
    return string;
}

bool CCString::initWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = initWithFormatAndValist(format, args);
    va_end(args);
    return ok;
}

bool CCString::initWithFormatAndValist(const char* format, va_list args) {
    m_sString.clear();
    if (!format) return false;
    // Measuring consumes a va_list, so it works on a copy and leaves args fresh for the real
    // write.
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) return false;
    // Size the buffer to the result (capped) instead of a fixed large work area.
    const unsigned int kept =
        static_cast<unsigned int>(needed) < kMaxFormattedLength ? needed : kMaxFormattedLength;
    // One extra byte makes room for the terminator vsnprintf writes. Formatting 1234 with "%d"
    // needs 4, so the text grows to 5 bytes and is then trimmed back to 4.
    m_sString.resize(kept + 1);
    std::vsnprintf(&m_sString[0], kept + 1, format, args);
    m_sString.resize(kept);
    return true;
}

int CCString::intValue() const { return m_sString.empty() ? 0 : std::atoi(m_sString.c_str()); }

float CCString::floatValue() const {
    return m_sString.empty() ? 0.0f : static_cast<float>(std::atof(m_sString.c_str()));
}

bool CCString::boolValue() const {
    return !(m_sString.empty() || m_sString == "0" || m_sString == "false");
}

int CCString::compare(const char* text) const {
    return std::strcmp(m_sString.c_str(), text ? text : "");
}

CCObject* CCString::copyWithZone(CCZone* zone) {
    // The copy keeps the text up to its first zero byte.
    if (zone && zone->m_pCopyObject) {
        auto* target = static_cast<CCString*>(zone->m_pCopyObject);
        target->m_sString = getCString();
        return target;
    }
    return new CCString(getCString());
}

bool CCString::isEqual(const CCObject* other) const {
    const auto* string = dynamic_cast<const CCString*>(other);
    // Compares the full contents, including bytes after an embedded zero, where compare() would
    // stop. The cast yields null for a null or differently typed object, which makes the answer
    // false.
    return string && string->m_sString == m_sString;
}

}  // namespace engine
