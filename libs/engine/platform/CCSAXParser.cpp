#include "platform/CCSAXParser.h"

#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace engine {
namespace {

/// Walks a parsed document and turns its nodes into delegator events.
/// Declarations and comments keep the visitor's defaults (ignored).
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(CCSAXParser* parser) : m_parser(parser) {}

    bool VisitEnter(const tinyxml2::XMLElement& element,
                    const tinyxml2::XMLAttribute* firstAttribute) override {
        // One list reused for every element: no allocation per start tag once
        // it has grown to the widest element.
        m_atts.clear();
        for (const tinyxml2::XMLAttribute* a = firstAttribute; a; a = a->Next()) {
            m_atts.push_back(a->Name());
            m_atts.push_back(a->Value());
        }
        m_atts.push_back(nullptr);
        m_parser->startElement(element.Value(), m_atts.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override {
        m_parser->endElement(element.Value());
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override {
        const char* value = text.Value();
        m_parser->textHandler(value, static_cast<int>(std::strlen(value)));
        return true;
    }

    bool Visit(const tinyxml2::XMLUnknown&) override { return true; }

private:
    CCSAXParser* m_parser;  ///< not owned
    std::vector<const char*> m_atts;
};

/// True when the document has exactly one root element and nothing but blank
/// text, declarations and comments beside it. tinyxml2 itself accepts text
/// before the root and several roots, neither of which is well-formed XML.
bool hasOneRootOnly(const tinyxml2::XMLDocument& document) {
    int roots = 0;
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (node->ToElement()) {
            ++roots;
        } else if (const tinyxml2::XMLText* text = node->ToText()) {
            if (std::strspn(text->Value(), " \t\r\n") != std::strlen(text->Value())) return false;
        }
    }
    return roots == 1;
}

}  // namespace

bool CCSAXParser::init(const char* /*encoding*/) { return true; }

bool CCSAXParser::parse(const char* fileName) {
    if (!fileName) return false;
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(fileName, "rt", &size);
    bool ok = false;
    if (data && size > 0) {
        if (size > 0xFFFFFFFFul) {
            CCLog("CCSAXParser: %s is too large to parse", fileName);
        } else {
            ok = parse(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
        }
    }
    delete[] data;
    return ok;
}

bool CCSAXParser::parse(const char* xmlData, unsigned int length) {
    if (!xmlData || length == 0) return false;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(xmlData, length) != tinyxml2::XML_SUCCESS) {
        CCLog("CCSAXParser: malformed XML: %s (line %d)", document.ErrorName(),
              document.ErrorLineNum());
        return false;
    }
    if (!hasOneRootOnly(document)) {
        CCLog("CCSAXParser: malformed XML: the document needs exactly one root element");
        return false;
    }
    XmlSaxHander handler(this);
    return document.Accept(&handler);
}

void CCSAXParser::startElement(const char* name, const char** atts) {
    if (m_pDelegator) m_pDelegator->startElement(this, name, atts);
}

void CCSAXParser::endElement(const char* name) {
    if (m_pDelegator) m_pDelegator->endElement(this, name);
}

void CCSAXParser::textHandler(const char* text, int len) {
    if (m_pDelegator) m_pDelegator->textHandler(this, text, len);
}

}  // namespace engine
