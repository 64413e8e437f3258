/*
 * Applies the typed properties of a document record to a CCControlButton. Each property handler
 * casts the node, compares the property name, then either calls the matching setter or passes the
 * same arguments on to CCControlLoader, so a name unknown here can still reach the properties
 * shared by controls. Names such as "titleColor|2" carry a control state in their suffix;
 * isStateProperty takes them apart and yields the state the setter needs. A value refused under a
 * recognised name is dropped and does not go on to the base class.
 */
#include "CCBReader/CCControlButtonLoader.h"

#include <cstring>

#include "CCBReader/detail/PropertyName.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"

namespace engine::extension {

using detail::is;

namespace {

/// Whether name is "<prefix>|1", "|2" or "|3"; the state those numbers
/// stand for (normal, highlighted, disabled) goes to state.
bool isStateProperty(const char* name, const char* prefix, unsigned int& state)
{
    // n is the index where the separator has to stand. "title|2" with prefix "title" gives n = 5:
    // name[5] is '|', name[6] is '2' and name[7] ends the string. "titleTTF|2" fails with that
    // prefix because name[5] is 'T'. The tests must keep their order: each one proves that the
    // next character read still lies inside the string.
    const size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) != 0 || name[n] != '|' || name[n + 1] == '\0' || name[n + 2] != '\0')
        return false;
    // A suffix outside 1 to 3, as in "title|4", leaves state unwritten and returns false, so the
    // caller hands the property to its base class.
    switch (name[n + 1]) {
        case '1': state = CCControlStateNormal; return true;
        case '2': state = CCControlStateHighlighted; return true;
        case '3': state = CCControlStateDisabled; return true;
        default: return false;
    }
}

}  // namespace

CCControlButtonLoader* CCControlButtonLoader::loader()
{
    // The creating reference goes to the autorelease pool; a caller that keeps the loader has to
    // retain it.
    auto* loader = new CCControlButtonLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCControlButtonLoader::createCCNode(engine::CCNode*, CCBReader*) { return CCControlButton::create(); }

void CCControlButtonLoader::onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent,
                                                  const char* propertyName, bool value, CCBReader* reader)
{
    // The cast gives null for a node of another class, and the handler then falls through to the
    // base class whatever the name is.
    auto* button = dynamic_cast<CCControlButton*>(node);
    if (button && is(propertyName, "zoomOnTouchDown")) {
        button->setZoomOnTouchDown(value);
    } else {
        CCControlLoader::onHandlePropTypeCheck(node, parent, propertyName, value, reader);
    }
}

void CCControlButtonLoader::onHandlePropTypeString(engine::CCNode* node, engine::CCNode* parent,
                                                   const char* propertyName, const char* text, CCBReader* reader)
{
    auto* button = dynamic_cast<CCControlButton*>(node);
    unsigned int state = 0;
    if (button && isStateProperty(propertyName, "title", state)) {
        // A null text becomes "", so the state gets an empty title and CCString::create is never
        // handed null.
        button->setTitleForState(CCString::create(text ? text : ""), state);
    } else {
        CCControlLoader::onHandlePropTypeString(node, parent, propertyName, text, reader);
    }
}

void CCControlButtonLoader::onHandlePropTypeFontTTF(engine::CCNode* node, engine::CCNode* parent,
                                                    const char* propertyName, const char* fontName, CCBReader* reader)
{
    auto* button = dynamic_cast<CCControlButton*>(node);
    unsigned int state = 0;
    // "titleTTFSize|1" does not match here: the prefix is 8 characters long and name[8] is 'S',
    // not '|'.
    if (button && isStateProperty(propertyName, "titleTTF", state)) {
        button->setTitleTTFForState(fontName, state);
    } else {
        CCControlLoader::onHandlePropTypeFontTTF(node, parent, propertyName, fontName, reader);
    }
}

void CCControlButtonLoader::onHandlePropTypeFloatScale(engine::CCNode* node, engine::CCNode* parent,
                                                       const char* propertyName, float value, CCBReader* reader)
{
    auto* button = dynamic_cast<CCControlButton*>(node);
    unsigned int state = 0;
    if (button && isStateProperty(propertyName, "titleTTFSize", state)) {
        // The range test sits inside the branch, so a size out of range leaves the state's earlier
        // size in place and is not offered to CCControlLoader.
        if (isTextExtentInRange(value, propertyName)) button->setTitleTTFSizeForState(value, state);
    } else {
        CCControlLoader::onHandlePropTypeFloatScale(node, parent, propertyName, value, reader);
    }
}

void CCControlButtonLoader::onHandlePropTypePoint(engine::CCNode* node, engine::CCNode* parent,
                                                  const char* propertyName, engine::CCPoint point, CCBReader* reader)
{
    auto* button = dynamic_cast<CCControlButton*>(node);
    if (button && is(propertyName, "labelAnchorPoint")) {
        button->setLabelAnchorPoint(point);
    } else {
        CCControlLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
    }
}

void CCControlButtonLoader::onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent,
                                                 const char* propertyName, engine::CCSize size, CCBReader* reader)
{
    auto* button = dynamic_cast<CCControlButton*>(node);
    // The document's spelling has a single "r" while the setter has two; the literal must stay as
    // it is or the property is no longer matched.
    if (button && is(propertyName, "preferedSize")) {
        button->setPreferredSize(size);
    } else {
        CCControlLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

void CCControlButtonLoader::onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent,
                                                        const char* propertyName, engine::CCSpriteFrame* frame,
                                                        CCBReader* reader)
{
    auto* button = dynamic_cast<CCControlButton*>(node);
    unsigned int state = 0;
    if (button && isStateProperty(propertyName, "backgroundSpriteFrame", state)) {
        // A null frame keeps the background the state already has; the property still counts as
        // handled.
        if (frame) button->setBackgroundSpriteFrameForState(frame, state);
    } else {
        CCControlLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
    }
}

void CCControlButtonLoader::onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent,
                                                   const char* propertyName, engine::ccColor3B color, CCBReader* reader)
{
    auto* button = dynamic_cast<CCControlButton*>(node);
    unsigned int state = 0;
    if (button && isStateProperty(propertyName, "titleColor", state)) {
        button->setTitleColorForState(color, state);
    } else {
        CCControlLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

}  // namespace engine::extension
