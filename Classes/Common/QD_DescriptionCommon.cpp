/*
 * Turns one XML table file into a map from 16-bit id to a unit of named fields. load() gets the
 * document from QD_XmlReader, walks the direct children of the root once and frees the document;
 * getDesCommon() then only searches the map. Until load() has run, every lookup gives null.
 */
#include "Common/QD_DescriptionCommon.h"

#include "Common/DescriptionCommonUnit.h"
#include "Common/QD_XmlReader.h"

#include <libxml/tree.h>

#include <cstdlib>

namespace {

// xmlNodeGetContent returns an allocated copy that must go back through xmlFree; a null result
// becomes empty text.
std::string attributeText(xmlAttr* attr)
{
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    if (value != nullptr)
        xmlFree(value);
    return text;
}

// atoi's reading of the id text, kept to its low 16 bits (70000 -> 4464);
// strtoll so that out-of-range texts are defined.
unsigned short entryId(const std::string& text)
{
    // Text that does not start with a number gives id 0, and "-1" gives 65535.
    return static_cast<unsigned short>(std::strtoll(text.c_str(), nullptr, 10) & 0xFFFF);
}

}  // namespace

QD_DescriptionCommon::QD_DescriptionCommon() = default;

QD_DescriptionCommon::~QD_DescriptionCommon() = default;

void QD_DescriptionCommon::load(std::string path)
{
    if (m_bLoaded)
        return;
    // Set before reading, so a missing file is not searched for again.
    m_bLoaded = true;
    xmlDoc* doc = QD_XmlReader::readXml(path.c_str());
    if (doc == nullptr)
        return;
    xmlNode* root = xmlDocGetRootElement(doc);
    for (xmlNode* node = root != nullptr ? root->children : nullptr; node != nullptr; node = node->next) {
        // Skips the whitespace and comment nodes between entries, and elements without attributes,
        // which have no id.
        if (node->type != XML_ELEMENT_NODE || node->properties == nullptr)
            continue;
        auto unit = std::make_unique<DescriptionCommonUnit>();
        xmlAttr* attr = node->properties;
        const unsigned short id = entryId(attributeText(attr));
        for (attr = attr->next; attr != nullptr; attr = attr->next)
            unit->insertPair(reinterpret_cast<const char*>(attr->name), attributeText(attr));
        // emplace leaves an existing entry alone; the unit of a repeated id is simply destroyed.
        m_mapUnits.emplace(id, std::move(unit));
    }
    xmlFreeDoc(doc);
}

DescriptionCommonUnit* QD_DescriptionCommon::getDesCommon(unsigned short id) const
{
    const auto found = m_mapUnits.find(id);
    return found != m_mapUnits.end() ? found->second.get() : nullptr;
}
