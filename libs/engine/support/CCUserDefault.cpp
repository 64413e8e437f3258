/*
 * Keeps typed settings in memory and mirrors them in an XML file in the writable folder. The first
 * sharedUserDefault call constructs the instance, whose load fills m_values; getters then read
 * only that map. Setters go through store, which writes the whole file by flush when a value
 * really changes. Reading and writing must agree on the element names, the "key" attribute and the
 * hex encoding that carries text XML would alter.
 */
#include "support/CCUserDefault.h"

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/OwnFile.h"

namespace engine {

CCUserDefault* CCUserDefault::m_spUserDefault = nullptr;
std::string CCUserDefault::m_sFilePath;

namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kRootName = "userDefaultRoot";

/// Instances forgotten by purgeSharedUserDefault: kept alive for callers that
/// still hold them, freed at exit.
std::vector<std::unique_ptr<CCUserDefault>>& retiredInstances() {
    static std::vector<std::unique_ptr<CCUserDefault>> retired;
    return retired;
}

/// The platform store's reading of a text as a boolean.
bool textAsBool(const std::string& text) {
    // Leading space is skipped, then a first letter of y or t in either case means true. Otherwise
    // the text is true when a nonzero integer leads it: " +007" is true, while "0", "no" and "0.5"
    // are false.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // strchr also finds the terminating null of its string, so a null character in the text has to
    // be ruled out separately.
    if (i < text.size() && std::strchr("YyTt", text[i]) && text[i] != '\0') return true;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    return i < text.size() && text[i] >= '1' && text[i] <= '9';
}

/// Leading decimal integer of a text, held within the int range; 0 when none.
int textAsInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping just past the range keeps value from overflowing on a long run of digits. The
        // limit is INT_MAX + 1 so that "-2147483648" is still read exactly; "99999999999" stops
        // early and is held at INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Converting a float outside the int range is undefined in C++, so such values are caught first.
// The bound is 2147483648 because a float cannot hold INT_MAX itself. In range, the fraction is
// cut off: -2.7 gives -2.
int floatAsInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// to_chars without a precision writes the shortest text that reads back as the same float,
// whatever the locale: 0.1f becomes "0.1". parseNumber is its counterpart when loading.
std::string floatText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

/// True when XML cannot carry the text unchanged: a carriage return (turned
/// into a line feed on reading) or another control character.
bool needsHex(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\t' && c != '\n') return true;
        if (c == 0x7F) return true;
    }
    return false;
}

/// True when an element's text cannot carry the value unchanged: besides the
/// characters above, a text made only of spaces, tabs and line breaks is
/// dropped by the XML reader as layout between elements.
bool textNeedsHex(const std::string& text) {
    return needsHex(text) ||
           (!text.empty() && text.find_first_not_of(" \t\n") == std::string::npos);
}

std::string toHex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2);
    // The unsigned type matters: a negative char would index before the start of digits. Each byte
    // gives two digits, high half first, so "A" followed by a carriage return becomes "410d".
    for (unsigned char c : text) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Reverses toHex and also accepts capital digits. An odd length or a foreign character fails and
// may leave out partly filled, so callers must not use it after false.
bool fromHex(const char* hex, std::string& out) {
    out.clear();
    // An element without content has null text, which stands for an empty string here.
    if (!hex) return true;
    const size_t length = std::strlen(hex);
    if (length % 2 != 0) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < length; i += 2) {
        const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

// Strict, unlike textAsInt: the entire text must be the number. "12abc", " 12" and a value out of
// range for T all fail, which lets load treat the entry as damaged.
template <typename T>
bool parseNumber(const char* text, T& out) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

// Only the field that belongs to the type is compared. Integer 1 and boolean true therefore
// differ, and storing one over the other changes the type in the file. Two NaN values count as
// equal, so storing NaN again does not rewrite the file.
bool CCUserDefault::Value::operator==(const Value& other) const {
    if (type != other.type) return false;
    switch (type) {
        case Type::Bool: return boolValue == other.boolValue;
        case Type::Integer: return intValue == other.intValue;
        case Type::Float: return floatValue == other.floatValue || (std::isnan(floatValue) && std::isnan(other.floatValue));
        case Type::String: return text == other.text;
    }
    return false;
}

CCUserDefault* CCUserDefault::sharedUserDefault() {
    if (!m_spUserDefault) m_spUserDefault = new CCUserDefault();
    return m_spUserDefault;
}

// Nothing needs flushing here, since store writes each change at once. The next sharedUserDefault
// call builds a new instance from the file.
void CCUserDefault::purgeSharedUserDefault() {
    if (!m_spUserDefault) return;
    retiredInstances().emplace_back(m_spUserDefault);
    m_spUserDefault = nullptr;
}

// The path is worked out again on every call and kept in a static, so the returned reference shows
// the latest result. The file name is appended without a separator, so the folder path has to end
// with one.
const std::string& CCUserDefault::getXMLFilePath() {
    m_sFilePath = CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
    return m_sFilePath;
}

CCUserDefault::CCUserDefault() { load(); }

void CCUserDefault::load() {
    const std::string& path = getXMLFilePath();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;  // a first run: nothing stored yet
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLError error = document.LoadFile(file);
    // LoadFile on an open FILE leaves closing it to the caller. The document has its own copy by
    // now, so the file can go before the elements are read.
    std::fclose(file);
    const tinyxml2::XMLElement* root = document.RootElement();
    if (error != tinyxml2::XML_SUCCESS || !root || std::strcmp(root->Name(), kRootName) != 0) {
        CCLog("UserDefault: %s is damaged; starting from empty settings", kFileName);
        // m_values is still empty at this point, so this replaces the damaged file with one that
        // holds just the root element.
        flush();
        return;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const char* rawKey = entry->Attribute("key");
        const char* text = entry->GetText();
        const std::string kind = entry->Name();
        // Keys are encoded like texts; files without the attribute hold them raw.
        std::string key;
        bool ok = rawKey != nullptr;
        // Attribute with a second argument answers non-null only when the value matches, so any
        // other keyEncoding leaves the key to be taken as it stands.
        if (ok && entry->Attribute("keyEncoding", "hex")) {
            ok = fromHex(rawKey, key);
        } else if (ok) {
            key = rawKey;
        }
        Value value;
        if (ok && kind == "bool") {
            value.type = Type::Bool;
            int number = 0;
            // Only 0 and 1 are accepted; a boolean entry of 2 is skipped as damaged.
            ok = parseNumber(text, number) && (number == 0 || number == 1);
            value.boolValue = number == 1;
        } else if (ok && kind == "integer") {
            value.type = Type::Integer;
            ok = parseNumber(text, value.intValue);
        } else if (ok && kind == "float") {
            value.type = Type::Float;
            ok = parseNumber(text, value.floatValue);
        } else if (ok && kind == "string") {
            value.type = Type::String;
            if (entry->Attribute("encoding", "hex")) {
                ok = fromHex(text, value.text);
            } else {
                // An empty element has no text node, so null is read as the empty string and not
                // as damage.
                value.text = text ? text : "";
            }
        } else {
            ok = false;
        }
        // One bad entry does not cost the others. It never reaches m_values, so the next flush
        // leaves it out of the file.
        if (!ok) {
            CCLog("UserDefault: skipping a damaged <%s> entry", kind.c_str());
            continue;
        }
        // When a key occurs twice in the file, the later entry wins.
        m_values[key] = value;
    }
}

// Rebuilds the whole document from m_values, so an earlier change that could not be written is
// included in the next successful flush.
bool CCUserDefault::flush() {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement(kRootName);
    document.InsertEndChild(root);
    for (const auto& [key, value] : m_values) {
        tinyxml2::XMLElement* entry = nullptr;
        switch (value.type) {
            case Type::Bool:
                entry = document.NewElement("bool");
                entry->SetText(value.boolValue ? "1" : "0");
                break;
            case Type::Integer:
                entry = document.NewElement("integer");
                entry->SetText(std::to_string(value.intValue).c_str());
                break;
            case Type::Float:
                entry = document.NewElement("float");
                entry->SetText(floatText(value.floatValue).c_str());
                break;
            case Type::String:
                entry = document.NewElement("string");
                // The marker attribute is written together with the hex text; without it load
                // would take the digits as the value itself.
                if (textNeedsHex(value.text)) {
                    entry->SetAttribute("encoding", "hex");
                    entry->SetText(toHex(value.text).c_str());
                } else {
                    entry->SetText(value.text.c_str());
                }
                break;
        }
        // Keys use the narrower test, because an attribute made only of spaces is not dropped the
        // way such element text is.
        if (needsHex(key)) {
            entry->SetAttribute("key", toHex(key).c_str());
            entry->SetAttribute("keyEncoding", "hex");
        } else {
            entry->SetAttribute("key", key.c_str());
        }
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    const std::string& path = getXMLFilePath();
    // Written as every file of the data folder is: a new file of this writer's
    // own (never through a link), for the user only, renamed over the old one.
    std::string error;
    // CStrSize counts the terminating null, which must not end up in the file, hence the minus
    // one. The mode 0600 gives read and write access to the owner alone.
    if (platform::writeOwnFile(path, printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1), 0600,
                               platform::OwnFilePlacement::Replace, error) != platform::OwnFileWrite::Written) {
        CCLog("UserDefault: %s %s", path.c_str(), error.c_str());
        CCLog("UserDefault: cannot write %s; the previous file is kept", kFileName);
        return false;
    }
    return true;
}

// The setters all end here. An unchanged value returns before the flush, so setting the same value
// repeatedly causes no disk writes. A failed flush is not reported to the caller, and the new
// value stays in memory.
void CCUserDefault::store(const char* key, const Value& value) {
    if (!key) return;
    auto found = m_values.find(key);
    if (found != m_values.end() && found->second == value) return;
    m_values[key] = value;
    flush();
}

bool CCUserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

// Values of another type are converted: integer -3 and float 0.5 are true, and strings follow
// textAsBool. The default is for a null or absent key, not for a string that does not look like a
// boolean, which gives false.
bool CCUserDefault::getBoolForKey(const char* key, bool defaultValue) {
    if (!key) return defaultValue;
    const auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    const Value& value = found->second;
    switch (value.type) {
        case Type::Bool: return value.boolValue;
        case Type::Integer: return value.intValue != 0;
        case Type::Float: return value.floatValue != 0.0f;
        case Type::String: return textAsBool(value.text);
    }
    return defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }

// Converts like getBoolForKey: true gives 1, float 3.9 gives 3 and the string "12abc" gives 12. A
// string without a leading number gives 0, not defaultValue.
int CCUserDefault::getIntegerForKey(const char* key, int defaultValue) {
    if (!key) return defaultValue;
    const auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    const Value& value = found->second;
    switch (value.type) {
        case Type::Bool: return value.boolValue ? 1 : 0;
        case Type::Integer: return value.intValue;
        case Type::Float: return floatAsInt(value.floatValue);
        case Type::String: return textAsInt(value.text);
    }
    return defaultValue;
}

std::string CCUserDefault::getStringForKey(const char* key) { return getStringForKey(key, std::string()); }

// Unlike the two getters above, this converts nothing: a key stored as integer 5 answers
// defaultValue, not "5".
std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    if (!key) return defaultValue;
    const auto found = m_values.find(key);
    if (found == m_values.end() || found->second.type != Type::String) return defaultValue;
    return found->second.text;
}

// Like the other setters, it fills only the field that matches the type, which is the one that
// comparison and flush look at.
void CCUserDefault::setBoolForKey(const char* key, bool value) {
    Value v;
    v.type = Type::Bool;
    v.boolValue = value;
    store(key, v);
}

void CCUserDefault::setIntegerForKey(const char* key, int value) {
    Value v;
    v.type = Type::Integer;
    v.intValue = value;
    store(key, v);
}

void CCUserDefault::setFloatForKey(const char* key, float value) {
    Value v;
    v.type = Type::Float;
    v.floatValue = value;
    store(key, v);
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value) {
    Value v;
    v.type = Type::String;
    v.text = value;
    store(key, v);
}

}  // namespace engine
