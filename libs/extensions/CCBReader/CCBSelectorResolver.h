#pragma once

#include "cocoa/CCObject.h"

namespace engine::extension {

/// Implemented by objects that turn callback names of a UI document into
/// member functions. A null member-function value means "not found".
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    /// A menu-item handler, called with the tapped item.
    virtual engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                      const char* selectorName) = 0;
    /// A timeline callback, called with the document's root node.
    virtual engine::CallFuncNSelector onResolveCCBCCCallFuncSelector(engine::CCObject* target,
                                                                      const char* selectorName) {
        return nullptr;
    }
    /// A control handler, called with the control and the event mask.
    virtual engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                   const char* selectorName) = 0;
};

}  // namespace engine::extension
