#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Loader of "CCBFile" placeholders: the "ccbFile" property names the nested
/// document whose root replaces the placeholder.
class CCBFileLoader : public CCNodeLoader {
public:
    /// Autoreleased.
    static CCBFileLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeCCBFile(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                 engine::CCNode* fileNode, CCBReader* reader) override;
};

}  // namespace engine::extension
