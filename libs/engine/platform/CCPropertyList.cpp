#include "platform/CCPropertyList.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCSAXParser.h"

namespace engine {
namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// The text without leading and trailing XML whitespace.
std::string trimmed(const std::string& text) {
    std::string::size_type begin = 0;
    std::string::size_type end = text.size();
    while (begin < end && isXmlSpace(text[begin])) ++begin;
    while (end > begin && isXmlSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool isBlank(const char* text, int len) {
    for (int i = 0; i < len; ++i) {
        if (!isXmlSpace(text[i])) return false;
    }
    return true;
}

/// Decimal text of an integer element: optional sign, decimal or 0x-hex
/// digits, within 64 bits (signed when negative). False for anything else.
bool integerText(const std::string& raw, std::string& out) {
    const std::string text = trimmed(raw);
    std::string::size_type i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) return false;
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        if (digit >= base) return false;
        if (magnitude > (~0ull - digit) / base) return false;
        magnitude = magnitude * base + digit;
    }
    char buffer[32];
    if (!negative) {
        std::snprintf(buffer, sizeof(buffer), "%llu", magnitude);
    } else if (magnitude == 0) {
        std::snprintf(buffer, sizeof(buffer), "0");
    } else if (magnitude <= 9223372036854775808ull) {
        std::snprintf(buffer, sizeof(buffer), "-%llu", magnitude);
    } else {
        return false;
    }
    out = buffer;
    return true;
}

/// Shortest text of a real element that reads back as the same double;
/// whole numbers below 1e15 without exponent ("2", not "2e+00").
bool realText(const std::string& raw, std::string& out) {
    const std::string text = trimmed(raw);
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    char buffer[64];
    if (std::isnan(value)) {
        out = "nan";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
        return true;
    }
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof(buffer), "%.0f", value);
        out = buffer;
        return true;
    }
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    out = buffer;
    return true;
}

/// Builds the object tree from the parser's events. Every container on the
/// stack holds one reference owned by the builder until it is handed to its
/// parent at its end tag; whatever is left at the end (after an error) is
/// released by the destructor.
class PlistBuilder : public CCSAXDelegator {
public:
    explicit PlistBuilder(const char* sourceName) : m_source(sourceName ? sourceName : "(data)") {}

    ~PlistBuilder() override {
        for (Frame& frame : m_stack) frame.container->release();
        if (m_root) m_root->release();
    }

    /// The root object (count 1, now the caller's), or null after an error or
    /// when the document held no value.
    CCObject* takeRoot() {
        if (!m_error.empty()) {
            CCLog("Property list %s is malformed: %s", m_source, m_error.c_str());
            return nullptr;
        }
        CCObject* root = m_root;
        m_root = nullptr;
        return root;
    }

    const char* source() const { return m_source; }

    void startElement(void*, const char* name, const char**) override {
        if (m_skipDepth > 0) {
            ++m_skipDepth;
            return;
        }
        if (!m_error.empty()) return;
        if (m_leaf != Leaf::None) return fail("element inside a value");

        if (std::strcmp(name, "plist") == 0) {
            if (m_sawPlist || !m_stack.empty() || m_root) return fail("misplaced plist element");
            m_sawPlist = true;
            return;
        }
        if (std::strcmp(name, "key") == 0) {
            if (m_stack.empty() || !m_stack.back().isDict || m_stack.back().hasKey) {
                return fail("misplaced key");
            }
            m_leaf = Leaf::Key;
            m_text.clear();
            return;
        }
        if (!canTakeValue()) return;

        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (m_stack.size() >= static_cast<size_t>(CCPropertyList::kMaxDepth)) {
                return fail("containers nested too deeply");
            }
            const bool isDict = name[0] == 'd';
            CCObject* container = isDict ? static_cast<CCObject*>(new CCDictionary())
                                         : static_cast<CCObject*>(new CCArray());
            m_stack.push_back(Frame{container, isDict, false, std::string()});
            return;
        }
        m_text.clear();
        if (std::strcmp(name, "string") == 0) {
            m_leaf = Leaf::String;
        } else if (std::strcmp(name, "integer") == 0) {
            m_leaf = Leaf::Integer;
        } else if (std::strcmp(name, "real") == 0) {
            m_leaf = Leaf::Real;
        } else if (std::strcmp(name, "true") == 0) {
            m_leaf = Leaf::True;
        } else if (std::strcmp(name, "false") == 0) {
            m_leaf = Leaf::False;
        } else if (m_stack.empty() && !m_sawPlist) {
            fail("not a property list");
        } else {
            // date, data and unknown elements: left out with everything inside.
            m_skipDepth = 1;
        }
    }

    void endElement(void*, const char* name) override {
        if (m_skipDepth > 0) {
            if (--m_skipDepth == 0 && m_error.empty()) dropPendingKey();
            return;
        }
        if (!m_error.empty()) return;

        if (m_leaf != Leaf::None) {
            const Leaf leaf = m_leaf;
            m_leaf = Leaf::None;
            endLeaf(leaf);
            return;
        }
        if (std::strcmp(name, "plist") == 0) return;
        // The parser guarantees matching tags, so this closes the top container.
        if (m_stack.empty()) return fail("unexpected end tag");
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        if (frame.hasKey) {
            frame.container->release();
            return fail("key without a value");
        }
        addValue(frame.container);
    }

    void textHandler(void*, const char* text, int len) override {
        if (m_skipDepth > 0 || !m_error.empty()) return;
        if (m_leaf == Leaf::None || m_leaf == Leaf::True || m_leaf == Leaf::False) {
            if (!isBlank(text, len)) fail("text outside a value");
            return;
        }
        m_text.append(text, static_cast<size_t>(len));
    }

private:
    enum class Leaf { None, Key, String, Integer, Real, True, False };

    struct Frame {
        CCObject* container;  ///< owned until handed to the parent
        bool isDict;
        bool hasKey;
        std::string key;
    };

    void fail(const char* why) {
        if (m_error.empty()) m_error = why;
    }

    /// True when a value may start here; a dictionary needs a key first and
    /// the document takes one root.
    bool canTakeValue() {
        if (m_stack.empty()) {
            if (m_root || m_hadRoot) {
                fail("more than one root value");
                return false;
            }
            return true;
        }
        if (m_stack.back().isDict && !m_stack.back().hasKey) {
            fail("value without a key");
            return false;
        }
        return true;
    }

    void dropPendingKey() {
        if (m_stack.empty()) {
            m_hadRoot = true;
        } else if (m_stack.back().isDict) {
            m_stack.back().hasKey = false;
        }
    }

    void endLeaf(Leaf leaf) {
        std::string text;
        switch (leaf) {
            case Leaf::Key: {
                Frame& frame = m_stack.back();
                frame.key = m_text;
                frame.hasKey = true;
                return;
            }
            case Leaf::String:
                return addValue(new CCString(m_text));
            case Leaf::Integer:
                if (!integerText(m_text, text)) return fail("bad integer");
                return addValue(new CCString(text));
            case Leaf::Real:
                if (!realText(m_text, text)) return fail("bad real");
                return addValue(new CCString(text));
            case Leaf::True:
                return addValue(new CCString("1"));
            case Leaf::False:
                return addValue(new CCString("0"));
            case Leaf::None:
                return;
        }
    }

    /// Takes over the new object's reference: the parent (or the root slot)
    /// holds the only one afterwards.
    void addValue(CCObject* value) {
        if (m_stack.empty()) {
            m_root = value;
            m_hadRoot = true;
            return;
        }
        Frame& parent = m_stack.back();
        if (!parent.isDict) {
            static_cast<CCArray*>(parent.container)->addObject(value);
        } else if (parent.key.empty()) {
            // Dictionaries take no empty text keys; the entry is left out.
            CCLog("Property list %s: entry with an empty key left out", m_source);
        } else {
            static_cast<CCDictionary*>(parent.container)->setObject(value, parent.key);
        }
        parent.hasKey = false;
        value->release();
    }

    const char* m_source;
    std::vector<Frame> m_stack;
    CCObject* m_root = nullptr;
    bool m_hadRoot = false;  ///< a root value was seen (kept or left out)
    bool m_sawPlist = false;
    Leaf m_leaf = Leaf::None;
    std::string m_text;      ///< text of the open leaf element
    int m_skipDepth = 0;     ///< open elements of a value being left out
    std::string m_error;     ///< first structural error
};

bool startsWithAt(const char* data, std::size_t length, std::size_t at, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return at <= length && length - at >= n && std::memcmp(data + at, prefix, n) == 0;
}

/// Index just past the first terminator at or after from (length when absent).
std::size_t skipPast(const char* data, std::size_t length, std::size_t from, const char* terminator) {
    const std::size_t n = std::strlen(terminator);
    for (std::size_t i = from; i + n <= length; ++i) {
        if (std::memcmp(data + i, terminator, n) == 0) return i + n;
    }
    return length;
}

/// The XML parser never makes a text node of whitespace alone, so a
/// <string>   </string> would read as "" and a <key> </key> lose its entry.
/// Whitespace that follows a <string> or <key> start tag up to the next tag is
/// rewritten as character references, which the parser turns back into the
/// same characters (line ends normalised as XML reads them). Comments, CDATA
/// sections, processing instructions and declarations are passed over
/// unchanged. False (out untouched) when nothing needed rewriting, which is
/// the usual case and costs no copy.
bool protectBlankLeafText(const char* data, std::size_t length, std::string& out) {
    bool changed = false;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < length) {
        const void* found = std::memchr(data + i, '<', length - i);
        if (!found) break;
        i = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (startsWithAt(data, length, i, "<!--")) {
            i = skipPast(data, length, i + 4, "-->");
            continue;
        }
        if (startsWithAt(data, length, i, "<![CDATA[")) {
            i = skipPast(data, length, i + 9, "]]>");
            continue;
        }
        if (startsWithAt(data, length, i, "<?")) {
            i = skipPast(data, length, i + 2, "?>");
            continue;
        }
        std::size_t textStart = 0;
        if (startsWithAt(data, length, i, "<string>")) {
            textStart = i + 8;
        } else if (startsWithAt(data, length, i, "<key>")) {
            textStart = i + 5;
        } else {
            ++i;
            continue;
        }
        std::size_t textEnd = textStart;
        while (textEnd < length && isXmlSpace(data[textEnd])) ++textEnd;
        if (textEnd > textStart && textEnd < length && data[textEnd] == '<') {
            if (!changed) out.reserve(length + 64);
            changed = true;
            out.append(data + copied, textStart - copied);
            for (std::size_t k = textStart; k < textEnd; ++k) {
                switch (data[k]) {
                    case ' ': out += "&#32;"; break;
                    case '\t': out += "&#9;"; break;
                    case '\n': out += "&#10;"; break;
                    case '\r':
                        // CR LF and a lone CR both read as one line feed.
                        out += "&#10;";
                        if (k + 1 < textEnd && data[k + 1] == '\n') ++k;
                        break;
                }
            }
            copied = textEnd;
        }
        i = textEnd;
    }
    if (changed) out.append(data + copied, length - copied);
    return changed;
}

/// The root object of the document, or null (logged) when it is malformed.
CCObject* parseRoot(const char* data, unsigned long length, const char* sourceName) {
    PlistBuilder builder(sourceName);
    if (!data || length == 0 || length > 0xFFFFFFFFul) {
        CCLog("Property list %s is empty or too large", builder.source());
        return nullptr;
    }
    std::string protectedText;
    if (protectBlankLeafText(data, length, protectedText)) {
        if (protectedText.size() > 0xFFFFFFFFul) {
            CCLog("Property list %s is empty or too large", builder.source());
            return nullptr;
        }
        data = protectedText.data();
        length = protectedText.size();
    }
    CCSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&builder);
    if (!parser.parse(data, static_cast<unsigned int>(length))) {
        CCLog("Property list %s is not well-formed XML", builder.source());
        return nullptr;
    }
    return builder.takeRoot();
}

void appendEscaped(std::string& xml, const std::string& text) {
    for (const char c : text) {
        switch (c) {
            case '&': xml += "&amp;"; break;
            case '<': xml += "&lt;"; break;
            case '>': xml += "&gt;"; break;
            // A raw carriage return would come back as a line feed.
            case '\r': xml += "&#13;"; break;
            default: xml += c; break;
        }
    }
}

void appendIndent(std::string& xml, int depth) { xml.append(static_cast<size_t>(depth), '\t'); }

bool appendValue(std::string& xml, CCObject* value, int depth);

bool appendContainer(std::string& xml, CCObject* object, int depth) {
    if (depth >= CCPropertyList::kMaxDepth) return false;
    if (auto* dict = dynamic_cast<CCDictionary*>(object)) {
        appendIndent(xml, depth);
        xml += "<dict>\n";
        const bool integerKeys = dict->keyKind() == CCDictionary::KeyKind::Integer;
        for (CCDictElement* element : *dict) {
            CCObject* value = element->getObject();
            if (!dynamic_cast<CCString*>(value) && !dynamic_cast<CCDictionary*>(value) &&
                !dynamic_cast<CCArray*>(value)) {
                continue;
            }
            appendIndent(xml, depth + 1);
            xml += "<key>";
            appendEscaped(xml, integerKeys ? std::to_string(element->getIntKey())
                                           : std::string(element->getStrKey()));
            xml += "</key>\n";
            if (!appendValue(xml, value, depth + 1)) return false;
        }
        appendIndent(xml, depth);
        xml += "</dict>\n";
        return true;
    }
    auto* array = static_cast<CCArray*>(object);
    appendIndent(xml, depth);
    xml += "<array>\n";
    for (CCObject* item : *array) {
        if (!appendValue(xml, item, depth + 1)) return false;
    }
    appendIndent(xml, depth);
    xml += "</array>\n";
    return true;
}

/// Objects other than strings and containers are skipped (true).
bool appendValue(std::string& xml, CCObject* value, int depth) {
    if (auto* string = dynamic_cast<CCString*>(value)) {
        appendIndent(xml, depth);
        xml += "<string>";
        appendEscaped(xml, string->getString());
        xml += "</string>\n";
        return true;
    }
    if (dynamic_cast<CCDictionary*>(value) || dynamic_cast<CCArray*>(value)) {
        return appendContainer(xml, value, depth);
    }
    return true;
}

}  // namespace

CCDictionary* CCPropertyList::createDictionaryWithData(const char* data, unsigned long length,
                                                       const char* sourceName) {
    CCObject* root = parseRoot(data, length, sourceName);
    if (auto* dict = dynamic_cast<CCDictionary*>(root)) return dict;
    if (root) {
        CCLog("Property list %s: the root is not a dictionary", sourceName ? sourceName : "(data)");
        root->release();
    }
    return new CCDictionary();
}

CCArray* CCPropertyList::createArrayWithData(const char* data, unsigned long length,
                                             const char* sourceName) {
    CCObject* root = parseRoot(data, length, sourceName);
    if (auto* array = dynamic_cast<CCArray*>(root)) return array;
    if (root) {
        CCLog("Property list %s: the root is not an array", sourceName ? sourceName : "(data)");
        root->release();
    }
    return new CCArray();
}

bool CCPropertyList::serialize(CCObject* root, std::string& xml) {
    if (!dynamic_cast<CCDictionary*>(root) && !dynamic_cast<CCArray*>(root)) {
        CCLog("Property list: only a dictionary or an array can be written");
        return false;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    if (!appendContainer(text, root, 0)) {
        CCLog("Property list: containers nested deeper than %d", kMaxDepth);
        return false;
    }
    text += "</plist>\n";
    xml = std::move(text);
    return true;
}

bool CCPropertyList::writeToFile(CCObject* root, const std::string& fullPath) {
    std::string xml;
    if (!serialize(root, xml)) return false;
    // Written beside the target and renamed over it, so a failed write never
    // leaves a half-written file in its place.
    const std::string temporary = fullPath + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        CCLog("Property list: cannot write %s", fullPath.c_str());
        return false;
    }
    const bool written = std::fwrite(xml.data(), 1, xml.size(), file) == xml.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        CCLog("Property list: cannot write %s", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
