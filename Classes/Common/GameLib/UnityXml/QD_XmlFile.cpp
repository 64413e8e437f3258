/*
 * Loads an XML file through libxml2 by one of two routes. create and readXmlData turn the whole
 * document into reference-counted nodes, which queryNodesByName then searches, whereas
 * readNodesFromFile walks the libxml2 document directly and builds objects just for the match and
 * what lies below it. Both routes free the document before returning, so results must not keep
 * pointers into it.
 */
#include "Common/GameLib/UnityXml/QD_XmlFile.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/QD_XmlReader.h"

#include "platform/CCCommon.h"

#include <cstring>
#include <memory>

using engine::CCArray;
using engine::CCLog;

namespace {

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

}  // namespace

QD_XmlFile::QD_XmlFile()
    : childen(new CCArray())
{
}

QD_XmlFile::~QD_XmlFile()
{
    childen->release();
}

QD_XmlFile* QD_XmlFile::create(const char* path)
{
    // The new object starts with one reference held here. Failure releases it; success hands it to
    // the autorelease pool, so a caller that keeps the file must retain it.
    auto* file = new QD_XmlFile();
    if (!file->readXmlData(path)) {
        file->release();
        return nullptr;
    }
    file->autorelease();
    return file;
}

void QD_XmlFile::parseFileName(const char* name, std::string& out)
{
    out = QD_XmlReader::twinName(name);
}

xmlDoc* QD_XmlFile::readXml(const char* name)
{
    return QD_XmlReader::readXml(name);
}

bool QD_XmlFile::readXmlData(const char* path)
{
    DocPtr doc(readXml(path));
    if (!doc) {
        CCLog("[read xml failed:%s]", path != nullptr ? path : "(null)");
        return false;
    }
    // Reached only after a successful parse, so a failed load leaves the former name and tree in
    // place.
    setName(path);
    read2Array(doc.get());
    return true;
}

void QD_XmlFile::read2Array(xmlDoc* doc)
{
    childen->removeAllObjects();
    if (doc == nullptr)
        return;
    // The walk starts at the root element, so a comment placed before the root is left out.
    for (xmlNode* top = xmlDocGetRootElement(doc); top != nullptr; top = top->next) {
        auto* node = new QD_XmlNode();
        node->init(top);
        childen->addObject(node);
        // The array has retained the node; this drops the creation reference and leaves the array
        // as its owner.
        node->release();
    }
}

bool QD_XmlFile::readNodesFromFile(const char* file, const char* path, CCArray* out)
{
    DocPtr doc(readXml(file));
    if (!doc)
        return false;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr)
        return false;
    return readNodesFromXmlNode(root, path, out);
}

bool QD_XmlFile::readNodesFromXmlNode(xmlNode* node, const char* path, CCArray* out)
{
    if (node == nullptr || path == nullptr || *path == '\0' || out == nullptr)
        return false;
    const char* bar = std::strchr(path, '|');
    const std::size_t headLength = bar != nullptr ? static_cast<std::size_t>(bar - path) : std::strlen(path);
    const char* nodeName = node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "";
    // Both length and characters must agree: with the path "HomeLand|a" the head length is 8, so
    // neither "Home" nor "HomeLands" passes.
    if (std::strlen(nodeName) != headLength || std::strncmp(nodeName, path, headLength) != 0)
        return false;
    if (bar != nullptr) {
        // Only elements own child lists; other kinds point into shared tables.
        if (node->type != XML_ELEMENT_NODE)
            return false;
        for (xmlNode* child = node->children; child != nullptr; child = child->next) {
            // A child that fits the next component but has no match below it returns false, and
            // the walk moves on. For "a|b|c", a second "b" is tried when the first has no "c".
            if (readNodesFromXmlNode(child, bar + 1, out))
                return true;
        }
        return false;
    }
    auto* item = new QD_XmlNode();
    item->init(node);
    out->addObject(item);
    item->release();
    return true;
}

void QD_XmlFile::print()
{
    for (engine::CCObject* object : *childen)
        static_cast<QD_XmlNode*>(object)->print();
}

bool QD_XmlFile::queryNodesByName(const char* path, CCArray* out)
{
    return queryChildren(childen, path, out);
}
