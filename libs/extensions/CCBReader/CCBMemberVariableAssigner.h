#pragma once

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}

namespace engine::extension {

class CCBValue;

/// Implemented by objects that take named nodes of a UI document (the owner,
/// the document root or a fallback given to the reader).
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    /// Offered a node bound to `target` under `memberName`; true when taken.
    /// The node is not retained for the callee.
    virtual bool onAssignCCBMemberVariable(engine::CCObject* target, const char* memberName,
                                           engine::CCNode* node) = 0;
    /// Offered a custom property of the node `target`; true when taken.
    virtual bool onAssignCCBCustomProperty(engine::CCObject* target, const char* memberName,
                                           CCBValue* value) {
        return false;
    }
};

}  // namespace engine::extension
