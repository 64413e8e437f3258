/*
 * Makes placeholder nodes and stores the nested root in them when its property arrives.
 */
#include "CCBReader/CCBFileLoader.h"

#include <cstring>

#include "CCBReader/CCBFile.h"

namespace engine::extension {

CCBFileLoader* CCBFileLoader::loader() {
    auto* loader = new CCBFileLoader();
    loader->autorelease();
    return loader;
}

// Null when the placeholder's init fails; neither argument is used.
engine::CCNode* CCBFileLoader::createCCNode(engine::CCNode*, CCBReader*) { return CCBFile::create(); }

void CCBFileLoader::onHandlePropTypeCCBFile(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                            engine::CCNode* fileNode, CCBReader* reader) {
    // The cast gives null for a node of another class, which then goes to the base handler, as
    // does another property name.
    auto* placeholder = dynamic_cast<CCBFile*>(node);
    if (placeholder && std::strcmp(propertyName, "ccbFile") == 0) {
        placeholder->setCCBFileNode(fileNode);
    } else {
        CCNodeLoader::onHandlePropTypeCCBFile(node, parent, propertyName, fileNode, reader);
    }
}

}  // namespace engine::extension
