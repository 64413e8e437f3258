/*
 * Reads a node's properties from the document stream and applies them. parseProperties drives the
 * work: for each property it reads a type code, a name and a platform byte, calls the parse method
 * for that code, and passes the result to the matching handle method. A parse method must consume
 * exactly what its type occupies, since nothing in the stream marks where the next property
 * begins. Handle methods match the property name and set the node, store a custom property or log
 * the name; derived loaders override them and pass unknown names up. Parse methods also record
 * base values for animated properties.
 */
#include "CCBReader/CCNodeLoader.h"

#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBFile.h"
#include "CCBReader/CCBOverlapReasons.h"
#include "CCBReader/CCBSelectorNames.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBRelativePositioning.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/ccColor3BWapper.h"
#include "CCBReader/detail/PropertyName.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace engine::extension {

using detail::is;
using engine::CCNode;

namespace {

// These are the type codes found in the stream, numbered by position from 0 (Size is 1, FloatXY is
// 27). Inserting or reordering entries would make existing documents decode with the wrong parse
// method, so a new code belongs at the end.
enum PropertyType {
    kCCBPropTypePosition = 0,
    kCCBPropTypeSize,
    kCCBPropTypePoint,
    kCCBPropTypePointLock,
    kCCBPropTypeScaleLock,
    kCCBPropTypeDegrees,
    kCCBPropTypeInteger,
    kCCBPropTypeFloat,
    kCCBPropTypeFloatVar,
    kCCBPropTypeCheck,
    kCCBPropTypeSpriteFrame,
    kCCBPropTypeTexture,
    kCCBPropTypeByte,
    kCCBPropTypeColor3,
    kCCBPropTypeColor4FVar,
    kCCBPropTypeFlip,
    kCCBPropTypeBlendFunc,
    kCCBPropTypeFntFile,
    kCCBPropTypeText,
    kCCBPropTypeFontTTF,
    kCCBPropTypeIntegerLabeled,
    kCCBPropTypeBlock,
    kCCBPropTypeAnimation,
    kCCBPropTypeCCBFile,
    kCCBPropTypeString,
    kCCBPropTypeBlockCCControl,
    kCCBPropTypeFloatScale,
    kCCBPropTypeFloatXY,
};

// Packs a pair in the form the animation manager gets as base value: the two numbers as read plus
// their type code, so that they can be resolved later against the container or resolution.
engine::CCArray* pairValue(float x, float y, int type) {
    return engine::CCArray::create(CCBValue::create(x), CCBValue::create(y), CCBValue::create(type));
}

}  // namespace

// The dictionary starts with the one reference that new gives it. The loader owns that reference,
// and the destructor drops it.
CCNodeLoader::CCNodeLoader() : m_pCustomProperties(new engine::CCDictionary()) {}

CCNodeLoader::~CCNodeLoader() { m_pCustomProperties->release(); }

CCNodeLoader* CCNodeLoader::loader() {
    auto* loader = new CCNodeLoader();
    loader->autorelease();
    return loader;
}

// Forwards to the virtual createCCNode, so a derived loader chooses the node class by overriding
// that method alone. No properties are read here; that is left to parseProperties.
CCNode* CCNodeLoader::loadCCNode(CCNode* parent, CCBReader* reader) { return createCCNode(parent, reader); }

CCNode* CCNodeLoader::createCCNode(CCNode*, CCBReader*) { return CCNode::create(); }

void CCNodeLoader::logUnexpectedProperty(const char* propertyName) {
    engine::CCLog("Unexpected property: '%s'!\n", propertyName);
}

// Both ends count as in range, so 0 and kMaxTextExtent pass while -1 is logged and rejected. The
// method only reports; the caller has to leave the value unapplied when it gets false.
bool CCNodeLoader::isTextExtentInRange(float value, const char* propertyName) {
    // Also false for NaN.
    if (value >= 0.0f && value <= kMaxTextExtent) return true;
    engine::CCLog("CCBReader: %s %g is out of range (0 to %g); not applied", propertyName,
                  static_cast<double>(value), static_cast<double>(kMaxTextExtent));
    return false;
}

// The value is stored under its property name in the loader's own dictionary. The node itself is
// not touched.
void CCNodeLoader::setCustomProperty(const char* propertyName, engine::CCObject* value) {
    m_pCustomProperties->setObject(value, std::string(propertyName));
}

// Handles the regular properties first and the extra ones after them, as the stream holds them.
// The loop ends at the first reader failure, and properties applied before that stay applied. The
// node that receives the values can change on the way, from a nested document's placeholder to the
// root of that document.
void CCNodeLoader::parseProperties(CCNode* node, CCNode* parent, CCBReader* reader) {
    const int regular = reader->readInt(false);
    const int extra = reader->readInt(false);
    if (reader->hasFailed()) return;
    // The sum is formed in long long because two valid counts can overflow int: 0x7FFFFFFF regular
    // and 1 extra would exceed the limit and fail here. Past this check, total fits in an int.
    if (regular < 0 || extra < 0 || static_cast<long long>(regular) + extra > 0x7FFFFFFF) {
        reader->fail("implausible property count");
        return;
    }
    const int total = regular + extra;
    // Until an override reaches the nested root, the node may be a placeholder.
    auto* placeholder = dynamic_cast<CCBFile*>(node);
    for (int i = 0; i < total && !reader->hasFailed(); ++i) {
        const int type = reader->readInt(false);
        const std::string name = reader->readCachedString();
        const unsigned char platform = reader->readByte();
        if (reader->hasFailed()) return;
        // Cleared for each property; otherwise one refused position or size would also suppress
        // the next one.
        m_bValueRefused = false;
        // Platform bytes 0 and 1 let the value through. For other bytes only the handler call is
        // skipped, while the parse still runs so that the next read starts at the next property. A
        // Check with byte 2, for example, has its bool read but not handed to
        // onHandlePropTypeCheck.
        bool set = platform == 0 || platform == 1;
        // With 3 regular and 2 extra properties, indices 0 to 2 are regular, and 3 and 4 are
        // extra.
        const bool isExtra = i >= regular;

        // This holds at the first extra property met once the placeholder has its nested node.
        // Reassigning node lasts for the rest of the loop, so later extras go to the nested root
        // as well, and clearing placeholder makes the switch happen once.
        if (placeholder && placeholder->getCCBFileNode() && isExtra) {
            // Overrides for the nested document's root, which names the
            // properties it exposes in its user object.
            node = placeholder->getCCBFileNode();
            placeholder = nullptr;
            // If the nested root has no such array, the cast gives null and listed stays false, so
            // this value is parsed but not applied.
            auto* exposed = dynamic_cast<engine::CCArray*>(node->getUserObject());
            bool listed = false;
            if (exposed) {
                for (engine::CCObject* object : *exposed) {
                    auto* text = dynamic_cast<engine::CCString*>(object);
                    if (text && text->getString() == name) {
                        listed = true;
                        break;
                    }
                }
            }
            set = set && listed;
        } else if (isExtra && node == reader->getAnimationManager()->getRootNode()) {
            // An extra property on this document's own root is one that it exposes. Its name is
            // added to an array in the root's user object, created on first need, which is the
            // list the branch above searches when this document is nested in another. The name is
            // added whatever the platform byte says.
            auto* exposed = dynamic_cast<engine::CCArray*>(node->getUserObject());
            if (!exposed) {
                exposed = engine::CCArray::create();
                node->setUserObject(exposed);
            }
            exposed->addObject(engine::CCString::create(name));
        }

        const char* prop = name.c_str();
        switch (type) {
            case kCCBPropTypePosition: {
                const engine::CCPoint v = parsePropTypePosition(node, parent, reader, prop);
                // Position and Size are the two types whose parse method can refuse a value. The
                // refusal flag is tested after the parse call because that call sets it.
                if (set && !m_bValueRefused) onHandlePropTypePosition(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypePoint: {
                const engine::CCPoint v = parsePropTypePoint(node, parent, reader);
                if (set) onHandlePropTypePoint(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypePointLock: {
                const engine::CCPoint v = parsePropTypePointLock(node, parent, reader);
                if (set) onHandlePropTypePointLock(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeSize: {
                const engine::CCSize v = parsePropTypeSize(node, parent, reader);
                if (set && !m_bValueRefused) onHandlePropTypeSize(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeScaleLock: {
                const CCBFloatPair v = parsePropTypeScaleLock(node, parent, reader, prop);
                if (set) onHandlePropTypeScaleLock(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeFloat: {
                const float v = parsePropTypeFloat(node, parent, reader);
                if (set) onHandlePropTypeFloat(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeDegrees: {
                const float v = parsePropTypeDegrees(node, parent, reader, prop);
                if (set) onHandlePropTypeDegrees(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeFloatScale: {
                const float v = parsePropTypeFloatScale(node, parent, reader);
                if (set) onHandlePropTypeFloatScale(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeInteger: {
                const int v = parsePropTypeInteger(node, parent, reader);
                if (set) onHandlePropTypeInteger(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeIntegerLabeled: {
                const int v = parsePropTypeIntegerLabeled(node, parent, reader);
                if (set) onHandlePropTypeIntegerLabeled(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeFloatVar: {
                const CCBFloatPair v = parsePropTypeFloatVar(node, parent, reader);
                if (set) onHandlePropTypeFloatVar(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeCheck: {
                const bool v = parsePropTypeCheck(node, parent, reader, prop);
                if (set) onHandlePropTypeCheck(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeSpriteFrame: {
                engine::CCSpriteFrame* v = parsePropTypeSpriteFrame(node, parent, reader, prop);
                // The frame may be null, after a failed read or when none was found, and is passed
                // on all the same. Handlers therefore have to check it before use, as
                // CCMenuItemImageLoader does.
                if (set) onHandlePropTypeSpriteFrame(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeAnimation: {
                engine::CCAnimation* v = parsePropTypeAnimation(node, parent, reader);
                if (set) onHandlePropTypeAnimation(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeTexture: {
                engine::CCTexture2D* v = parsePropTypeTexture(node, parent, reader);
                if (set) onHandlePropTypeTexture(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeByte: {
                const unsigned char v = parsePropTypeByte(node, parent, reader, prop);
                if (set) onHandlePropTypeByte(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeColor3: {
                const engine::ccColor3B v = parsePropTypeColor3(node, parent, reader, prop);
                if (set) onHandlePropTypeColor3(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeColor4FVar: {
                const CCBColor4FVar v = parsePropTypeColor4FVar(node, parent, reader);
                if (set) onHandlePropTypeColor4FVar(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeFlip: {
                const CCBFlipPair v = parsePropTypeFlip(node, parent, reader);
                if (set) onHandlePropTypeFlip(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeBlendFunc: {
                const engine::ccBlendFunc v = parsePropTypeBlendFunc(node, parent, reader);
                if (set) onHandlePropTypeBlendFunc(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeFntFile: {
                const std::string v = parsePropTypeFntFile(node, parent, reader);
                // The text pointer belongs to the local string and is valid only during the
                // handler call; a handler that needs it longer must copy it. The same goes for the
                // font, string and text cases below.
                if (set) onHandlePropTypeFntFile(node, parent, prop, v.c_str(), reader);
                break;
            }
            case kCCBPropTypeFontTTF: {
                const std::string v = parsePropTypeFontTTF(node, parent, reader);
                if (set) onHandlePropTypeFontTTF(node, parent, prop, v.c_str(), reader);
                break;
            }
            case kCCBPropTypeString: {
                const std::string v = parsePropTypeString(node, parent, reader);
                if (set) onHandlePropTypeString(node, parent, prop, v.c_str(), reader);
                break;
            }
            case kCCBPropTypeText: {
                const std::string v = parsePropTypeText(node, parent, reader);
                if (set) onHandlePropTypeText(node, parent, prop, v.c_str(), reader);
                break;
            }
            case kCCBPropTypeBlock: {
                BlockData block;
                const bool bound = parsePropTypeBlock(node, parent, reader, block);
                // An unbound selector still reaches the handler, as null. The control variant
                // below differs: its handler is not called at all unless the binding succeeded.
                if (set) onHandlePropTypeBlock(node, parent, prop, bound ? &block : nullptr, reader);
                break;
            }
            case kCCBPropTypeBlockCCControl: {
                BlockCCControlData block;
                const bool bound = parsePropTypeBlockCCControl(node, parent, reader, block);
                if (set && bound) onHandlePropTypeBlockCCControl(node, parent, prop, &block, reader);
                break;
            }
            case kCCBPropTypeCCBFile: {
                // The nested document is read here even when set is false, because its file name
                // has to be consumed in any case. The flag only decides whether the resulting node
                // is handed over.
                CCNode* v = parsePropTypeCCBFile(node, parent, reader);
                if (set) onHandlePropTypeCCBFile(node, parent, prop, v, reader);
                break;
            }
            case kCCBPropTypeFloatXY: {
                const CCBFloatPair v = parsePropTypeFloatXY(node, parent, reader);
                if (set) onHandlePropTypeFloatXY(node, parent, prop, v, reader);
                break;
            }
            default:
                // The value's layout is unknown, so nothing after it can be read in step.
                engine::CCLog("Unexpected property type: '%d'!\n", type);
                reader->fail("unknown property type code");
                return;
        }
    }
}

// Parse operations ---------------------------------------------------------------------

engine::CCPoint CCNodeLoader::parsePropTypePosition(CCNode* node, CCNode* parent, CCBReader* reader,
                                                    const char* propertyName) {
    // x and y are in the unit given by type, and getAbsolutePosition converts them using the size
    // of the parent's container.
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    const int type = reader->readInt(false);
    const engine::CCSize container = reader->getAnimationManager()->getContainerSize(parent);
    bool inRange = true;
    const engine::CCPoint pt = getAbsolutePosition(engine::CCPoint(x, y), type, container, propertyName, &inRange);
    if (!inRange) {
        // The refusal makes parseProperties skip the handler. The node stays where it is, and no
        // base value is recorded for it.
        refuseValue();
        return node->getPosition();
    }
    // The position is set during parsing, so an override of onHandlePropTypePosition finds the
    // node already moved.
    node->setPosition(pt);
    // The base value keeps x, y and type as read, not the converted point, so the position can be
    // worked out again for another container size.
    if (reader->isAnimatedProperty(propertyName))
        reader->getAnimationManager()->setBaseValue(pairValue(x, y, type), node, propertyName);
    return pt;
}

engine::CCPoint CCNodeLoader::parsePropTypePoint(CCNode*, CCNode*, CCBReader* reader) {
    // Each coordinate is read in its own statement because C++ does not fix the order in which
    // function arguments are evaluated; two reads inside the constructor call could swap x and y.
    // Unlike a position, a point has no type code after it.
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    return engine::CCPoint(x, y);
}

engine::CCPoint CCNodeLoader::parsePropTypePointLock(CCNode*, CCNode*, CCBReader* reader) {
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    return engine::CCPoint(x, y);
}

engine::CCSize CCNodeLoader::parsePropTypeSize(CCNode*, CCNode* parent, CCBReader* reader) {
    const float w = reader->readFloat();
    const float h = reader->readFloat();
    const int type = reader->readInt(false);
    // After a failed read the numbers mean nothing, so the container lookup and the range check
    // are skipped.
    if (reader->hasFailed()) return engine::CCSize();
    const engine::CCSize container = reader->getAnimationManager()->getContainerSize(parent);
    bool inRange = true;
    // The size is converted from its unit to an absolute one using the parent's container. When it
    // is out of range, the refusal keeps it from the handler, and the returned size goes unused.
    const engine::CCSize size = getAbsoluteSize(engine::CCSize(w, h), type, container, &inRange);
    if (!inRange) refuseValue();
    return size;
}

CCBFloatPair CCNodeLoader::parsePropTypeScaleLock(CCNode* node, CCNode*, CCBReader* reader,
                                                  const char* propertyName) {
    float x = reader->readFloat();
    float y = reader->readFloat();
    const int type = reader->readInt(false);
    // The scale takes effect on the node here, from the unconverted pair and its type. The
    // converted pair returned below is for the handler.
    setRelativeScale(node, x, y, type, propertyName);
    // This has to come before the multiplication below, since the base value carries the type and
    // must hold the unscaled numbers. With 0.5 and 1, the multiplying type and a resolution scale
    // of 2, the base value keeps 0.5 and 1 while the method returns 1 and 2.
    if (reader->isAnimatedProperty(propertyName))
        reader->getAnimationManager()->setBaseValue(pairValue(x, y, type), node, propertyName);
    if (type == kCCBScaleTypeMultiplyResolution) {
        x *= CCBReader::getResolutionScale();
        y *= CCBReader::getResolutionScale();
    }
    return {x, y};
}

float CCNodeLoader::parsePropTypeFloat(CCNode*, CCNode*, CCBReader* reader) { return reader->readFloat(); }

float CCNodeLoader::parsePropTypeDegrees(CCNode* node, CCNode*, CCBReader* reader, const char* propertyName) {
    const float degrees = reader->readFloat();
    // Base values are recorded during parsing, before the handler runs, so the animation manager
    // gets them even if a derived handler treats the name in its own way.
    if (reader->isAnimatedProperty(propertyName))
        reader->getAnimationManager()->setBaseValue(CCBValue::create(degrees), node, propertyName);
    return degrees;
}

float CCNodeLoader::parsePropTypeFloatScale(CCNode*, CCNode*, CCBReader* reader) {
    float value = reader->readFloat();
    // The type code follows the number and must be read even when it changes nothing. With a
    // resolution scale of 2, a value of 3 becomes 6 for the multiplying type and stays 3 for other
    // types.
    const int type = reader->readInt(false);
    if (type == kCCBScaleTypeMultiplyResolution) value *= CCBReader::getResolutionScale();
    return value;
}

int CCNodeLoader::parsePropTypeInteger(CCNode*, CCNode*, CCBReader* reader) { return reader->readInt(true); }

int CCNodeLoader::parsePropTypeIntegerLabeled(CCNode*, CCNode*, CCBReader* reader) { return reader->readInt(true); }

CCBFloatPair CCNodeLoader::parsePropTypeFloatVar(CCNode*, CCNode*, CCBReader* reader) {
    const float value = reader->readFloat();
    const float variance = reader->readFloat();
    return {value, variance};
}

bool CCNodeLoader::parsePropTypeCheck(CCNode* node, CCNode*, CCBReader* reader, const char* propertyName) {
    const bool value = reader->readBool();
    if (reader->isAnimatedProperty(propertyName))
        reader->getAnimationManager()->setBaseValue(CCBValue::create(value), node, propertyName);
    return value;
}

engine::CCSpriteFrame* CCNodeLoader::parsePropTypeSpriteFrame(CCNode* node, CCNode*, CCBReader* reader,
                                                              const char* propertyName) {
    const std::string sheet = reader->readCachedString();
    const std::string frameName = reader->readCachedString();
    // Both names are consumed before the check, and a failed read then avoids a lookup with
    // incomplete names.
    if (reader->hasFailed()) return nullptr;
    engine::CCSpriteFrame* frame = reader->findSpriteFrame(sheet, frameName, true);
    // A frame that was not found is not recorded, so the animation manager is not given a null
    // base value.
    if (frame && reader->isAnimatedProperty(propertyName))
        reader->getAnimationManager()->setBaseValue(frame, node, propertyName);
    return frame;
}

engine::CCAnimation* CCNodeLoader::parsePropTypeAnimation(CCNode*, CCNode*, CCBReader* reader) {
    // Directories are stripped from both strings, so the animation file is requested by its bare
    // name: "a/b.plist" becomes "b.plist".
    const std::string file = CCBReader::lastPathComponent(reader->readCachedString());
    const std::string name = CCBReader::lastPathComponent(reader->readCachedString());
    if (reader->hasFailed() || name.empty()) return nullptr;
    engine::CCAnimationCache* animations = engine::CCAnimationCache::sharedAnimationCache();
    // The file has to be added to the shared cache first, because the lookup by name below
    // searches that cache.
    animations->addAnimationsWithFile(file.c_str());
    return animations->animationByName(name.c_str());
}

engine::CCTexture2D* CCNodeLoader::parsePropTypeTexture(CCNode*, CCNode*, CCBReader* reader) {
    const std::string file = reader->readCachedString();
    // An empty name means that no texture was chosen. In that case, as for a failed read or a
    // refused name, the handler gets null and the texture cache is not touched.
    if (reader->hasFailed() || file.empty() || CCBReader::refusesFileName(file)) return nullptr;
    return engine::CCTextureCache::sharedTextureCache()->addImage(file.c_str());
}

unsigned char CCNodeLoader::parsePropTypeByte(CCNode* node, CCNode*, CCBReader* reader, const char* propertyName) {
    const unsigned char value = reader->readByte();
    if (reader->isAnimatedProperty(propertyName))
        reader->getAnimationManager()->setBaseValue(CCBValue::create(value), node, propertyName);
    return value;
}

engine::ccColor3B CCNodeLoader::parsePropTypeColor3(CCNode* node, CCNode*, CCBReader* reader,
                                                    const char* propertyName) {
    // The channels are stored in the order red, green, blue, one byte each. The separate
    // statements keep that order.
    const unsigned char r = reader->readByte();
    const unsigned char g = reader->readByte();
    const unsigned char b = reader->readByte();
    const engine::ccColor3B color{r, g, b};
    // The colour is wrapped in an object because a base value has to be a reference-counted
    // object, and ccColor3B is a plain struct.
    if (reader->isAnimatedProperty(propertyName))
        reader->getAnimationManager()->setBaseValue(ccColor3BWapper::create(color), node, propertyName);
    return color;
}

CCBColor4FVar CCNodeLoader::parsePropTypeColor4FVar(CCNode*, CCNode*, CCBReader* reader) {
    // The braces zero the whole array first. Each element then takes four floats in the order r,
    // g, b, a, and all of one colour is read before the next begins.
    CCBColor4FVar value{};
    for (engine::ccColor4F& c : value) {
        c.r = reader->readFloat();
        c.g = reader->readFloat();
        c.b = reader->readFloat();
        c.a = reader->readFloat();
    }
    return value;
}

CCBFlipPair CCNodeLoader::parsePropTypeFlip(CCNode*, CCNode*, CCBReader* reader) {
    const bool x = reader->readBool();
    const bool y = reader->readBool();
    return {x, y};
}

engine::ccBlendFunc CCNodeLoader::parsePropTypeBlendFunc(CCNode*, CCNode*, CCBReader* reader) {
    const int source = reader->readInt(false);
    const int destination = reader->readInt(false);
    // The casts are needed because ccBlendFunc holds unsigned members and brace initialisation
    // does not accept a narrowing from int.
    return engine::ccBlendFunc{static_cast<unsigned int>(source), static_cast<unsigned int>(destination)};
}

std::string CCNodeLoader::parsePropTypeFntFile(CCNode*, CCNode*, CCBReader* reader) {
    const std::string& file = reader->readCachedString();
    // A refused file name turns into an empty string, so the handler is still called and has to
    // cope with an empty name.
    return CCBReader::refusesFileName(file) ? std::string() : file;
}
std::string CCNodeLoader::parsePropTypeString(CCNode*, CCNode*, CCBReader* reader) {
    return reader->readCachedString();
}
std::string CCNodeLoader::parsePropTypeText(CCNode*, CCNode*, CCBReader* reader) { return reader->readCachedString(); }
std::string CCNodeLoader::parsePropTypeFontTTF(CCNode*, CCNode*, CCBReader* reader) {
    return reader->readCachedString();
}

bool CCNodeLoader::parsePropTypeBlock(CCNode* node, CCNode*, CCBReader* reader, BlockData& out) {
    const std::string selector = reader->readCachedString();
    const int targetType = reader->readInt(false);
    if (reader->hasFailed()) return false;
    // The selector name is attached to the node before binding is tried, so it is kept even when
    // bindMenuCallback returns false.
    CCBSelectorNames::set(node, selector);
    return reader->bindMenuCallback(node, selector, targetType, out);
}

bool CCNodeLoader::parsePropTypeBlockCCControl(CCNode* node, CCNode*, CCBReader* reader, BlockCCControlData& out) {
    const std::string selector = reader->readCachedString();
    const int targetType = reader->readInt(false);
    // Control callbacks carry one more integer than menu callbacks, the events they react to. It
    // has to be read before the failure check to keep the stream in step.
    const int events = reader->readInt(false);
    if (reader->hasFailed()) return false;
    CCBSelectorNames::set(node, selector);
    return reader->bindControlCallback(node, selector, targetType, events, out);
}

CCNode* CCNodeLoader::parsePropTypeCCBFile(CCNode*, CCNode* parent, CCBReader* reader) {
    const std::string file = reader->readCachedString();
    if (reader->hasFailed()) return nullptr;
    // Reading the nested document happens in the middle of this node's property list, and the list
    // continues once it returns. The parent passed on is the placeholder's parent, not the
    // placeholder itself.
    return reader->readNestedDocument(file, parent);
}

CCBFloatPair CCNodeLoader::parsePropTypeFloatXY(CCNode*, CCNode*, CCBReader* reader) {
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    return {x, y};
}

// Handle operations ----------------------------------------------------------------------

void CCNodeLoader::onHandlePropTypePosition(CCNode* node, CCNode*, const char* propertyName, engine::CCPoint position,
                                            CCBReader*) {
    // The handlers of this class are the last stop for names that derived loaders did not take, so
    // a name unknown here is logged and its value dropped.
    if (is(propertyName, "position")) {
        node->setPosition(position);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

void CCNodeLoader::onHandlePropTypePoint(CCNode* node, CCNode*, const char* propertyName, engine::CCPoint point,
                                         CCBReader*) {
    // Plain nodes know a single point property; derived loaders must match their own names before
    // passing the call up, or the value is only logged.
    if (is(propertyName, "anchorPoint")) {
        node->setAnchorPoint(point);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

void CCNodeLoader::onHandlePropTypePointLock(CCNode*, CCNode*, const char* propertyName, engine::CCPoint,
                                             CCBReader*) {
    // A plain node has no property of this type, so a name that arrives here was not claimed by a
    // derived loader.
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeSize(CCNode* node, CCNode*, const char* propertyName, engine::CCSize size,
                                        CCBReader*) {
    if (is(propertyName, "contentSize")) {
        node->setContentSize(size);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

void CCNodeLoader::onHandlePropTypeScaleLock(CCNode* node, CCNode*, const char* propertyName,
                                             const CCBFloatPair& scale, CCBReader*) {
    if (is(propertyName, "scale")) {
        // Index 0 is the horizontal factor and index 1 the vertical one, already multiplied by the
        // resolution scale where the type asked for it.
        node->setScaleX(scale[0]);
        node->setScaleY(scale[1]);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

void CCNodeLoader::onHandlePropTypeFloat(CCNode*, CCNode*, const char* propertyName, float value, CCBReader*) {
    // Floats are not matched against any name here. Whatever derived loaders leave over is kept as
    // a custom property instead of being logged as unexpected.
    setCustomProperty(propertyName, CCBValue::create(value));
}

void CCNodeLoader::onHandlePropTypeDegrees(CCNode* node, CCNode*, const char* propertyName, float degrees,
                                           CCBReader*) {
    if (is(propertyName, "rotation")) {
        node->setRotation(degrees);
    } else if (is(propertyName, "rotationX")) {
        node->setRotationX(degrees);
    } else if (is(propertyName, "rotationY")) {
        node->setRotationY(degrees);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

void CCNodeLoader::onHandlePropTypeFloatScale(CCNode*, CCNode*, const char* propertyName, float, CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeInteger(CCNode* node, CCNode*, const char* propertyName, int value, CCBReader*) {
    if (is(propertyName, "tag")) {
        node->setTag(value);
    } else {
        // Apart from "tag", an integer is taken as a custom property, so a misspelt name is stored
        // without a log message.
        setCustomProperty(propertyName, CCBValue::create(value));
    }
}

void CCNodeLoader::onHandlePropTypeIntegerLabeled(CCNode*, CCNode*, const char* propertyName, int, CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeFloatVar(CCNode*, CCNode*, const char* propertyName, const CCBFloatPair&,
                                            CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeFloatXY(CCNode* node, CCNode*, const char* propertyName,
                                           const CCBFloatPair& value, CCBReader*) {
    // The pair comes unconverted from parsePropTypeFloatXY, with the x skew first.
    if (is(propertyName, "skew")) {
        node->setSkewX(value[0]);
        node->setSkewY(value[1]);
    } else {
        logUnexpectedProperty(propertyName);
    }
}

void CCNodeLoader::onHandlePropTypeCheck(CCNode* node, CCNode*, const char* propertyName, bool value, CCBReader*) {
    if (is(propertyName, "visible")) {
        node->setVisible(value);
    } else if (is(propertyName, "ignoreAnchorPointForPosition")) {
        node->ignoreAnchorPointForPosition(value);
    } else {
        // Flags that no loader claimed also end up here. "isTouchEnabled" on a node that is not a
        // layer, for example, is passed up by CCLayerLoader and stored as a custom property.
        setCustomProperty(propertyName, CCBValue::create(value));
    }
}

void CCNodeLoader::onHandlePropTypeSpriteFrame(CCNode*, CCNode*, const char* propertyName, engine::CCSpriteFrame*,
                                               CCBReader*) {
    // The name is logged whether or not a frame was found, since the frame itself is not looked
    // at.
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeAnimation(CCNode*, CCNode*, const char* propertyName, engine::CCAnimation*,
                                             CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeTexture(CCNode*, CCNode*, const char* propertyName, engine::CCTexture2D*,
                                           CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeByte(CCNode*, CCNode*, const char* propertyName, unsigned char, CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeColor3(CCNode*, CCNode*, const char* propertyName, engine::ccColor3B,
                                          CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeColor4FVar(CCNode*, CCNode*, const char* propertyName, const CCBColor4FVar&,
                                              CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeFlip(CCNode*, CCNode*, const char* propertyName, const CCBFlipPair&,
                                        CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeBlendFunc(CCNode*, CCNode*, const char* propertyName, engine::ccBlendFunc,
                                             CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeFntFile(CCNode*, CCNode*, const char* propertyName, const char*, CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeString(CCNode* node, CCNode*, const char* propertyName, const char* text,
                                          CCBReader*) {
    // Overlap reasons go to their own store, and the early return keeps them out of the custom
    // properties.
    if (is(propertyName, CCBOverlapReasons::kPropertyName)) {
        CCBOverlapReasons::set(node, text ? text : "");
        return;
    }
    // There is no return here, so a sound file is set on the node and also stored as a custom
    // property.
    if (is(propertyName, "soundFile")) node->setSoundFile(text);
    setCustomProperty(propertyName, CCBValue::create(text));
}

void CCNodeLoader::onHandlePropTypeText(CCNode*, CCNode*, const char* propertyName, const char*, CCBReader*) {
    // Text values are logged, whereas String values with unknown names are stored, so a label
    // loader has to override this method to receive its text.
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeFontTTF(CCNode*, CCNode*, const char* propertyName, const char*, CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeBlock(CCNode*, CCNode*, const char* propertyName, const BlockData*, CCBReader*) {
    // This can run with a null block, because parseProperties passes null for a selector that was
    // not bound; the name is logged in both cases.
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeBlockCCControl(CCNode*, CCNode*, const char* propertyName,
                                                  const BlockCCControlData*, CCBReader*) {
    logUnexpectedProperty(propertyName);
}

void CCNodeLoader::onHandlePropTypeCCBFile(CCNode*, CCNode*, const char* propertyName, CCNode*, CCBReader*) {
    // The nested node is not attached to anything here. A loader whose node holds a nested
    // document has to override this method to take it.
    logUnexpectedProperty(propertyName);
}

}  // namespace engine::extension
