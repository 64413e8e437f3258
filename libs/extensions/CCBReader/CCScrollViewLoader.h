/*
 * Declares the loader for scrollable nodes of a document. It overrides node creation and the
 * handlers for the value types in which a scroll view has properties of its own, leaving the rest
 * to CCNodeLoader.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Loader of "CCScrollView" nodes: "contentSize" (the view size),
/// "clipsToBounds", "bounces", "container" (a nested document scrolled as
/// content), "scale", "direction".
class CCScrollViewLoader : public CCNodeLoader {
public:
    /// Autoreleased.
    static CCScrollViewLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              engine::CCSize size, CCBReader* reader) override;
    // A null file node leaves the view's current container in place and is not passed to the base
    // class.
    void onHandlePropTypeCCBFile(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                 engine::CCNode* fileNode, CCBReader* reader) override;
    void onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName, bool value,
                               CCBReader* reader) override;
    void onHandlePropTypeFloat(engine::CCNode* node, engine::CCNode* parent, const char* propertyName, float value,
                               CCBReader* reader) override;
    // Direction arrives as a plain integer and is range checked before it becomes an enum value.
    void onHandlePropTypeIntegerLabeled(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                        int value, CCBReader* reader) override;
};

}  // namespace engine::extension
