/*
 * Keeps one process-wide registry of description tables and fills each table on demand. Building
 * the registry reads the configuration, for which loadDesCommon() creates an empty table per
 * listed name. Lookups go through getTable(), which reads a table's file the first time it is
 * asked for. Units and tables handed out are owned here, so such pointers must not be used after
 * destroyInstance().
 */
#include "Common/QD_DescriptionCommonTable.h"

#include "Common/QD_DescriptionCommon.h"
#include "Common/QD_XmlReader.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

const char kConfigPath[] = "xml/description/config.xml";
// Must end in a slash, since the key is appended directly: "background_music.xml" becomes
// "xml/description/background_music.xml".
const char kTableFolder[] = "xml/description/";

QD_DescriptionCommonTable* s_instance = nullptr;

void releaseAtExit()
{
    QD_DescriptionCommonTable::destroyInstance();
}

}  // namespace

QD_DescriptionCommonTable* QD_DescriptionCommonTable::getInstance()
{
    if (s_instance == nullptr) {
        // The static runs its initialiser once, so the exit handler is registered a single time
        // even when the registry is destroyed and built again.
        static const bool registered = (std::atexit(releaseAtExit), true);
        (void)registered;
        s_instance = new QD_DescriptionCommonTable();
    }
    return s_instance;
}

void QD_DescriptionCommonTable::destroyInstance()
{
    if (s_instance != nullptr) {
        QD_DescriptionCommonTable* dying = s_instance;
        // Cleared before the release, so that the global never points at an object being
        // destroyed.
        s_instance = nullptr;
        dying->release();
    }
}

QD_DescriptionCommonTable::QD_DescriptionCommonTable()
{
    loadConfig(kConfigPath);
}

QD_DescriptionCommonTable::~QD_DescriptionCommonTable()
{
    // Gives back the reference that came from `new` in loadDesCommon().
    for (auto& entry : m_mapTables)
        entry.second.table->release();
}

void QD_DescriptionCommonTable::loadConfig(std::string path)
{
    xmlDoc* doc = QD_XmlReader::readXml(path.c_str());
    if (doc == nullptr)
        return;
    xmlNode* root = xmlDocGetRootElement(doc);
    for (xmlNode* node = root != nullptr ? root->children : nullptr; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || node->properties == nullptr)
            continue;
        xmlAttr* first = node->properties;
        // Only the first attribute counts: an element that has "path" in second place is skipped.
        if (first->name == nullptr || std::strcmp(reinterpret_cast<const char*>(first->name), "path") != 0)
            continue;
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(first));
        const std::string key = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        if (value != nullptr)
            xmlFree(value);
        loadDesCommon(key);
    }
    xmlFreeDoc(doc);
}

void QD_DescriptionCommonTable::loadDesCommon(std::string key)
{
    // Tested before `new`, so a name listed twice creates no second table that nobody would
    // release.
    if (m_mapTables.count(key) != 0)
        return;
    Entry entry;
    entry.table = new QD_DescriptionCommon();
    // The map's copy of the entry takes over the table pointer; its `read` flag is still false,
    // which makes the first lookup load the file.
    m_mapTables.emplace(std::move(key), entry);
}

DescriptionCommonUnit* QD_DescriptionCommonTable::getDesCommon(std::string key, unsigned short id) const
{
    QD_DescriptionCommon* table = getTable(key);
    return table != nullptr ? table->getDesCommon(id) : nullptr;
}

QD_DescriptionCommon* QD_DescriptionCommonTable::getTable(const std::string& key) const
{
    const auto found = m_mapTables.find(key);
    if (found == m_mapTables.end())
        return nullptr;
    Entry& entry = found->second;
    if (!entry.read) {
        // Set whatever load() finds, so a missing file costs one search and later lookups use the
        // empty table.
        entry.read = true;
        entry.table->load(kTableFolder + key);
    }
    return entry.table;
}
