#pragma once

#include "CCBReader/CCControlButtonLoader.h"

namespace engine::extension {

/// Loader of "CCEditBox" nodes: "BackgroundResName" initialises the box with
/// the content size and position its record set before it; "PlaceHolder",
/// "MaxLength" and "ReturnType"; other Integer properties are ignored; the
/// rest as for a control button.
class CCEditBoxLoader : public CCControlButtonLoader {
public:
    /// Autoreleased.
    static CCEditBoxLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeString(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                const char* text, CCBReader* reader) override;
    void onHandlePropTypeInteger(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                 int value, CCBReader* reader) override;
};

}  // namespace engine::extension
