/*
 * Applies document properties to a label drawn with a TrueType font. Handlers pick the property by
 * value type and then by name, call the label's setter, and forward what they do not recognise to
 * CCNodeLoader. Font size and dimensions are range-checked before use, and alignments are limited
 * to the values 0 to 2. Refused extents are dropped on the spot, whereas a refused alignment still
 * goes to the base handler.
 */
#include "CCBReader/CCLabelTTFLoader.h"

#include "CCBReader/detail/PropertyName.h"
#include "label_nodes/CCLabelTTF.h"

namespace engine::extension {

using detail::is;

CCLabelTTFLoader* CCLabelTTFLoader::loader() {
    // The reference made by new is given to the autorelease pool, so a caller must retain the
    // loader to keep it.
    auto* loader = new CCLabelTTFLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCLabelTTFLoader::createCCNode(engine::CCNode*, CCBReader*) { return engine::CCLabelTTF::create(); }

void CCLabelTTFLoader::onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                              engine::ccColor3B color, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    // A failed cast leaves label null and sends the call to the base class before the name is even
    // compared.
    if (label && is(propertyName, "color")) {
        label->setColor(color);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                            unsigned char value, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    if (label && is(propertyName, "opacity")) {
        label->setOpacity(value);
    } else {
        CCNodeLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent,
                                                 const char* propertyName, engine::ccBlendFunc blendFunc,
                                                 CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    if (label && is(propertyName, "blendFunc")) {
        // The pair of blend factors is passed on as read, without a check.
        label->setBlendFunc(blendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeFontTTF(engine::CCNode* node, engine::CCNode* parent,
                                               const char* propertyName, const char* fontName, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    // Only the font's name is set here; its size arrives separately as a FloatScale property named
    // "fontSize".
    if (label && is(propertyName, "fontName")) {
        label->setFontName(fontName);
    } else {
        CCNodeLoader::onHandlePropTypeFontTTF(node, parent, propertyName, fontName, reader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeText(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                            const char* text, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    // The label's text has the value type Text although the property is called "string".
    if (label && is(propertyName, "string")) {
        label->setString(text);
    } else {
        CCNodeLoader::onHandlePropTypeText(node, parent, propertyName, text, reader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeFloatScale(engine::CCNode* node, engine::CCNode* parent,
                                                  const char* propertyName, float value, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    if (label && is(propertyName, "fontSize")) {
        // An extent out of range leaves the current font size as it is. The inner test must not
        // join the outer condition, or a refused size would be forwarded to CCNodeLoader as if its
        // name were unknown.
        if (isTextExtentInRange(value, propertyName)) label->setFontSize(value);
    } else {
        CCNodeLoader::onHandlePropTypeFloatScale(node, parent, propertyName, value, reader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeIntegerLabeled(engine::CCNode* node, engine::CCNode* parent,
                                                      const char* propertyName, int value, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    // Both alignments take 0 to 2; other values of a damaged document are not applied.
    if (label && (value < 0 || value > 2)) label = nullptr;
    // With label cleared, neither name can match. For example, "horizontalAlignment" with value 3
    // sets label to null, fails both tests and ends in CCNodeLoader, while value 2 keeps label and
    // is applied.
    if (label && is(propertyName, "horizontalAlignment")) {
        // The cast itself checks nothing; it relies on the 0 to 2 test above, as does the vertical
        // case.
        label->setHorizontalAlignment(static_cast<engine::CCTextAlignment>(value));
    } else if (label && is(propertyName, "verticalAlignment")) {
        label->setVerticalAlignment(static_cast<engine::CCVerticalTextAlignment>(value));
    } else {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                            engine::CCSize size, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    if (label && is(propertyName, "dimensions")) {
        // Width and height must both pass, since they are set together: a valid width with a
        // height out of range changes neither. The height is not examined once the width has
        // failed.
        if (isTextExtentInRange(size.width, propertyName) && isTextExtentInRange(size.height, propertyName))
            label->setDimensions(size);
    } else {
        CCNodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

}  // namespace engine::extension
