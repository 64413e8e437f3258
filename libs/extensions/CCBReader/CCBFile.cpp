/*
 * Holds one reference to the nested root, from the setter until replacement or destruction.
 */
#include "CCBReader/CCBFile.h"

namespace engine::extension {

CCBFile::~CCBFile() {
    if (m_pCCBFileNode) m_pCCBFileNode->release();
}

CCBFile* CCBFile::create() {
    auto* file = new CCBFile();
    if (!file->init()) {
        file->release();
        return nullptr;
    }
    file->autorelease();
    return file;
}

void CCBFile::setCCBFileNode(engine::CCNode* node) {
    // Retaining first keeps the node alive when the same one is set again.
    if (node) node->retain();
    if (m_pCCBFileNode) m_pCCBFileNode->release();
    m_pCCBFileNode = node;
}

}  // namespace engine::extension
