#pragma once

#include "Common/GameLib/UnityXml/QD_XmlItem.h"

#include <libxml/tree.h>

#include <string>

// A whole XML data file as a tree of QD_XmlNode objects: the root element and
// every top-level node after it (a trailing comment, say). The libxml2
// document is freed as soon as the tree is built; a scrambled ".xb" twin is
// preferred over the plain file as QD_XmlReader does.
class QD_XmlFile : public QD_XmlItem {
public:
    QD_XmlFile();
    ~QD_XmlFile() override;

    /// Autoreleased file read from `path` (a resource name), or null after
    /// logging "[read xml failed:...]" when there is no document.
    static QD_XmlFile* create(const char* path);

    /// The parsed document (caller frees it with xmlFreeDoc), as QD_XmlReader::readXml.
    static xmlDoc* readXml(const char* name);
    /// Writes the twin's name of `name` to `out` ("a.b.xml" -> "a.b.xb").
    static void parseFileName(const char* name, std::string& out);

    /// Reads and builds the tree; the name becomes `path`. False (and a log
    /// line) when there is no document.
    bool readXmlData(const char* path);
    /// Replaces the top-level nodes with those of `doc` (not freed here).
    void read2Array(xmlDoc* doc);

    /// The first node matching `path` (first component: the root element's
    /// name) in `file`, appended to `out`; false when the file has no root or
    /// nothing matches.
    static bool readNodesFromFile(const char* file, const char* path, engine::CCArray* out);
    /// The first match of a depth-first walk from `node` (whose name is the
    /// first component) appended to `out` as a new QD_XmlNode; false for an
    /// empty path or no match.
    static bool readNodesFromXmlNode(xmlNode* node, const char* path, engine::CCArray* out);

    void print() override;
    engine::CCArray* getChilden() override { return childen; }
    /// The first component names the root element ("HomeLand" yields the root).
    bool queryNodesByName(const char* path, engine::CCArray* out) override;

private:
    /// Retained; QD_XmlNode entries.
    engine::CCArray* childen = nullptr;
};
