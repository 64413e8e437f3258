/*
 * Adds a button's own properties on top of those handled by CCControlLoader. There is one override
 * for each property type in which a button has names of its own; a type not overridden here goes
 * straight to the inherited handler. An override that does not recognise the name, or is given a
 * node that is not a button, must forward the call, or the inherited properties are lost for that
 * type.
 */
#pragma once

#include "CCBReader/CCControlLoader.h"

namespace engine::extension {

/// Loader of "CCControlButton" nodes: "zoomOnTouchDown", the per-state
/// "title|n", "titleTTF|n", "titleTTFSize|n", "titleColor|n" and
/// "backgroundSpriteFrame|n" (n: 1 normal, 2 highlighted, 3 disabled),
/// "labelAnchorPoint" and "preferedSize"; the control's properties through
/// CCControlLoader.
class CCControlButtonLoader : public CCControlLoader {
public:
    /// Autoreleased.
    static CCControlButtonLoader* loader();

protected:
    // Creates an empty button; neither argument is used, and its look comes from the property
    // handlers afterwards.
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                               bool value, CCBReader* reader) override;
    void onHandlePropTypeString(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                const char* text, CCBReader* reader) override;
    void onHandlePropTypeFontTTF(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                 const char* fontName, CCBReader* reader) override;
    // Takes font sizes only; a recognised size that is out of range is dropped.
    void onHandlePropTypeFloatScale(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                    float value, CCBReader* reader) override;
    void onHandlePropTypePoint(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                               engine::CCPoint point, CCBReader* reader) override;
    void onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              engine::CCSize size, CCBReader* reader) override;
    // A null frame for a known state is ignored.
    void onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                     engine::CCSpriteFrame* frame, CCBReader* reader) override;
    void onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                engine::ccColor3B color, CCBReader* reader) override;
};

}  // namespace engine::extension
