/*
 * Applies document properties to a bitmap font label. Each handler serves one property name of one
 * value type: it casts the node, compares the name and calls the setter, or else forwards the
 * unchanged arguments to CCNodeLoader. The handlers share no state and the loader holds none, so
 * one loader can serve many labels.
 */
#include "CCBReader/CCLabelBMFontLoader.h"

#include "CCBReader/detail/PropertyName.h"
#include "label_nodes/CCLabelBMFont.h"

namespace engine::extension {

using detail::is;

CCLabelBMFontLoader* CCLabelBMFontLoader::loader() {
    // The pool owns the new loader's only reference; retain it to keep it past the pool's next
    // drain.
    auto* loader = new CCLabelBMFontLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCLabelBMFontLoader::createCCNode(engine::CCNode*, CCBReader*) {
    // The label starts without font or text; those come later through the "fntFile" and "string"
    // properties.
    return engine::CCLabelBMFont::create();
}

void CCLabelBMFontLoader::onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent,
                                                 const char* propertyName, engine::ccColor3B color,
                                                 CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelBMFont*>(node);
    // The cast is tested first, so a node of another class goes to CCNodeLoader even when the name
    // is "color".
    if (label && is(propertyName, "color")) {
        label->setColor(color);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent,
                                               const char* propertyName, unsigned char value, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelBMFont*>(node);
    if (label && is(propertyName, "opacity")) {
        // The value is an unsigned char, so it lies within 0 to 255 and needs no range test.
        label->setOpacity(value);
    } else {
        CCNodeLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent,
                                                    const char* propertyName, engine::ccBlendFunc blendFunc,
                                                    CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelBMFont*>(node);
    if (label && is(propertyName, "blendFunc")) {
        label->setBlendFunc(blendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeFntFile(engine::CCNode* node, engine::CCNode* parent,
                                                  const char* propertyName, const char* fntFile, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelBMFont*>(node);
    // The font is matched by name as well as by type; a font file property under another name goes
    // to the base class.
    if (label && is(propertyName, "fntFile")) {
        label->setFntFile(fntFile);
    } else {
        CCNodeLoader::onHandlePropTypeFntFile(node, parent, propertyName, fntFile, reader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeText(engine::CCNode* node, engine::CCNode* parent,
                                               const char* propertyName, const char* text, CCBReader* reader) {
    auto* label = dynamic_cast<engine::CCLabelBMFont*>(node);
    // "string" is the property's name, while its value type is Text. A property of type String
    // with the same name does not come through here, as that handler is not overridden.
    if (label && is(propertyName, "string")) {
        label->setString(text);
    } else {
        CCNodeLoader::onHandlePropTypeText(node, parent, propertyName, text, reader);
    }
}

}  // namespace engine::extension
