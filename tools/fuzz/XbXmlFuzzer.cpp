// Feeds arbitrary bytes to the ".xb" unscrambler and the XML data readers:
// the bytes are taken as a plain data file and as a scrambled twin (read from
// a scratch file, since the twin reader takes only regular files), decoded,
// parsed and built into the object tree, which is then walked with path and
// attribute queries.

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/QD_Aescypt.h"
#include "Common/QD_XmlReader.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "FuzzSupport.h"

#include <libxml/parser.h>

namespace {

std::string scratchPath()
{
    return "/tmp/xb_xml_fuzzer_" + std::to_string(getpid()) + ".xb";
}

void walk(QD_XmlNode* node, int depth)
{
    node->queryAttributeByName("id")->intValue();
    (*node)["row"];
    if (depth > 300)
        std::abort();  // libxml2 caps nesting far below this
    for (engine::CCObject* child : *node->getChilden())
        walk(static_cast<QD_XmlNode*>(child), depth + 1);
}

// Builds the object tree of a document, queries it and frees both.
void exercise(xmlDoc* doc)
{
    if (doc == nullptr)
        return;
    auto* tree = new QD_XmlFile();
    tree->read2Array(doc);
    engine::CCArray* out = engine::CCArray::create();
    tree->queryNodesByName("root|row", out);
    for (engine::CCObject* top : *tree->getChilden())
        walk(static_cast<QD_XmlNode*>(top), 0);
    xmlNode* root = xmlDocGetRootElement(doc);
    const char* rootName = root != nullptr && root->name != nullptr ? reinterpret_cast<const char*>(root->name) : "x";
    const std::string path = std::string(rootName) + "|row";
    engine::CCArray* first = engine::CCArray::create();
    QD_XmlFile::readNodesFromXmlNode(root, path.c_str(), first);
    tree->release();
    xmlFreeDoc(doc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceEngineLog();
    xmlInitParser();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<unsigned char[]> plain(new unsigned char[size + 1]);
    const size_t kept = QD_Aescypt::decodeBuffer(data, size, plain.get());
    if (kept > size)
        std::abort();

    // The bytes as a plain data file, then as a scrambled twin.
    exercise(QD_XmlReader::parseBuffer(reinterpret_cast<const char*>(data), size, "fuzz plain"));
    static const std::string twin = scratchPath();
    if (FILE* out = std::fopen(twin.c_str(), "wb")) {
        const bool written = std::fwrite(data, 1, size, out) == size;
        if (std::fclose(out) == 0 && written) {
            if (FILE* file = std::fopen(twin.c_str(), "rb"))
                exercise(QD_XmlReader::parseScrambled(file, "fuzz twin"));
        }
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
