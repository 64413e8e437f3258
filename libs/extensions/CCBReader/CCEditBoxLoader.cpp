/*
 * Loads edit boxes by handling a few String and Integer properties and leaving the rest to the
 * control button loader. The box is created bare and is initialised only when "BackgroundResName"
 * arrives, so that property depends on the size and position having been applied before it.
 */
#include "CCBReader/CCEditBoxLoader.h"

#include "CCBReader/detail/PropertyName.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "platform/CCCommon.h"

namespace engine::extension {

using detail::is;

CCEditBoxLoader* CCEditBoxLoader::loader()
{
    auto* loader = new CCEditBoxLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCEditBoxLoader::createCCNode(engine::CCNode*, CCBReader*) { return CCEditBox::create(); }

void CCEditBoxLoader::onHandlePropTypeString(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                             const char* text, CCBReader* reader)
{
    auto* box = dynamic_cast<CCEditBox*>(node);
    if (box && is(propertyName, "BackgroundResName")) {
        // The record's earlier properties gave the box its size and place.
        const CCSize size = box->getContentSize();
        // Both values are copied out before the initialisation, which takes them as arguments; a
        // size that comes later in the record is not part of it.
        const CCPoint position = box->getPosition();
        CCScale9Sprite* background = CCScale9Sprite::create(text);
        // A missing image is replaced by an empty sprite, so the box is still initialised and
        // stays usable without a background.
        if (!background) {
            CCLog("CCEditBoxLoader: no background image '%s'; the box has none", text ? text : "(null)");
            background = CCScale9Sprite::create();
        }
        // A failure is only logged; the node stays in place and later properties are still applied
        // to it.
        if (!box->initWithSizeAndBackgroundSprite(size, background, position))
            CCLog("CCEditBoxLoader: the edit box could not be initialised");
    } else if (box && is(propertyName, "PlaceHolder")) {
        box->setPlaceHolder(text);
    } else {
        CCControlButtonLoader::onHandlePropTypeString(node, parent, propertyName, text, reader);
    }
}

void CCEditBoxLoader::onHandlePropTypeInteger(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                              int value, CCBReader* reader)
{
    auto* box = dynamic_cast<CCEditBox*>(node);
    // Only a node that is not an edit box reaches the base class here, unlike in the String
    // handler, which also forwards unknown names.
    if (!box) {
        CCControlButtonLoader::onHandlePropTypeInteger(node, parent, propertyName, value, reader);
    } else if (is(propertyName, "MaxLength")) {
        box->setMaxLength(value);
    } else if (is(propertyName, "ReturnType")) {
        // The number is cast without a range check, so the document's values must match the
        // KeyboardReturnType enumerators.
        box->setReturnType(static_cast<KeyboardReturnType>(value));
    }
    // Any other Integer property of an edit box is ignored.
}

}  // namespace engine::extension
