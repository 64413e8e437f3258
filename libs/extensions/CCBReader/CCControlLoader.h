#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// The properties every control shares: "enabled", "selected" and the
/// "ccControl" handler binding. Abstract: it creates no node.
class CCControlLoader : public CCNodeLoader {
protected:
    /// Null (logged): a document cannot name this loader's class.
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                               bool value, CCBReader* reader) override;
    void onHandlePropTypeBlockCCControl(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                        const BlockCCControlData* block, CCBReader* reader) override;
};

}  // namespace engine::extension
