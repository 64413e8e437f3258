#pragma once
// Base of every node loader of UI documents. For one node record the reader
// asks the loader registered for the record's class name to create the node
// (loadCCNode) and then to read its properties block (parseProperties). Each
// property is read by the parse operation of its type code and applied by the
// matching handle operation by property name; class loaders override the
// handle operations for their own names and pass every other name on to their
// base. Main thread only.

#include <array>
#include <string>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace engine {
class CCAnimation;
class CCDictionary;
class CCNode;
class CCSpriteFrame;
class CCTexture2D;
}  // namespace engine

namespace engine::extension {

class CCBReader;

/// A menu-item callback bound by a Block property.
struct BlockData {
    engine::CallFuncOSelector mSELMenuHandler = nullptr;
    engine::CCObject* mTarget = nullptr;  ///< not retained
};

/// A control callback bound by a BlockCCControl property.
struct BlockCCControlData {
    engine::ControlSelector mSELCCControlHandler = nullptr;
    engine::CCObject* mTarget = nullptr;  ///< not retained
    int mControlEvents = 0;               ///< the control-event mask
};

using CCBFloatPair = std::array<float, 2>;
using CCBFlipPair = std::array<bool, 2>;
using CCBColor4FVar = std::array<engine::ccColor4F, 2>;  ///< colour, variance

class CCNodeLoader : public engine::CCObject {
public:
    /// Makes the (empty) custom-property dictionary.
    CCNodeLoader();
    ~CCNodeLoader() override;

    /// An autoreleased loader of plain CCNode objects.
    static CCNodeLoader* loader();

    /// createCCNode(parent, reader); the reader calls parseProperties itself.
    virtual engine::CCNode* loadCCNode(engine::CCNode* parent, CCBReader* reader);
    /// Reads the properties block of the current node record and applies the
    /// properties meant for this platform. Stops early when the reader has
    /// rejected the document.
    virtual void parseProperties(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    /// Unclaimed integer, float, bool and string properties of every node this
    /// loader made, by name (a later value replaces an earlier one). Owned.
    virtual engine::CCDictionary* getCustomProperties() { return m_pCustomProperties; }

protected:
    /// The node of one record, autoreleased.
    virtual engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader);

    // Parse operations: read one value through the reader's cursor.
    virtual engine::CCPoint parsePropTypePosition(engine::CCNode* node, engine::CCNode* parent,
                                                  CCBReader* reader, const char* propertyName);
    virtual engine::CCPoint parsePropTypePoint(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual engine::CCPoint parsePropTypePointLock(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual engine::CCSize parsePropTypeSize(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual CCBFloatPair parsePropTypeScaleLock(engine::CCNode* node, engine::CCNode* parent,
                                                CCBReader* reader, const char* propertyName);
    virtual float parsePropTypeFloat(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual float parsePropTypeDegrees(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader,
                                       const char* propertyName);
    virtual float parsePropTypeFloatScale(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual int parsePropTypeInteger(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual int parsePropTypeIntegerLabeled(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual CCBFloatPair parsePropTypeFloatVar(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual bool parsePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader,
                                    const char* propertyName);
    /// Null when no frame was found.
    virtual engine::CCSpriteFrame* parsePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent,
                                                            CCBReader* reader, const char* propertyName);
    /// Null when no animation was found.
    virtual engine::CCAnimation* parsePropTypeAnimation(engine::CCNode* node, engine::CCNode* parent,
                                                        CCBReader* reader);
    /// Null for an empty name or an image that cannot be loaded.
    virtual engine::CCTexture2D* parsePropTypeTexture(engine::CCNode* node, engine::CCNode* parent,
                                                      CCBReader* reader);
    virtual unsigned char parsePropTypeByte(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader,
                                            const char* propertyName);
    virtual engine::ccColor3B parsePropTypeColor3(engine::CCNode* node, engine::CCNode* parent,
                                                  CCBReader* reader, const char* propertyName);
    virtual CCBColor4FVar parsePropTypeColor4FVar(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual CCBFlipPair parsePropTypeFlip(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual engine::ccBlendFunc parsePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent,
                                                       CCBReader* reader);
    virtual std::string parsePropTypeFntFile(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual std::string parsePropTypeString(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual std::string parsePropTypeText(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual std::string parsePropTypeFontTTF(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    /// False when no callback was bound (`out` then unchanged).
    virtual bool parsePropTypeBlock(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader,
                                    BlockData& out);
    virtual bool parsePropTypeBlockCCControl(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader,
                                             BlockCCControlData& out);
    /// The nested document's root; null when it could not be read.
    virtual engine::CCNode* parsePropTypeCCBFile(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);
    virtual CCBFloatPair parsePropTypeFloatXY(engine::CCNode* node, engine::CCNode* parent, CCBReader* reader);

    // Handle operations: apply one value to the node by property name.
    virtual void onHandlePropTypePosition(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                          engine::CCPoint position, CCBReader* reader);
    virtual void onHandlePropTypePoint(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                       engine::CCPoint point, CCBReader* reader);
    virtual void onHandlePropTypePointLock(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                           engine::CCPoint point, CCBReader* reader);
    virtual void onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                      engine::CCSize size, CCBReader* reader);
    virtual void onHandlePropTypeScaleLock(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                           const CCBFloatPair& scale, CCBReader* reader);
    virtual void onHandlePropTypeFloat(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                       float value, CCBReader* reader);
    virtual void onHandlePropTypeDegrees(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                         float degrees, CCBReader* reader);
    virtual void onHandlePropTypeFloatScale(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                            float value, CCBReader* reader);
    virtual void onHandlePropTypeInteger(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                         int value, CCBReader* reader);
    virtual void onHandlePropTypeIntegerLabeled(engine::CCNode* node, engine::CCNode* parent,
                                                const char* propertyName, int value, CCBReader* reader);
    virtual void onHandlePropTypeFloatVar(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                          const CCBFloatPair& value, CCBReader* reader);
    virtual void onHandlePropTypeFloatXY(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                         const CCBFloatPair& value, CCBReader* reader);
    virtual void onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                       bool value, CCBReader* reader);
    virtual void onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent,
                                             const char* propertyName, engine::CCSpriteFrame* frame,
                                             CCBReader* reader);
    virtual void onHandlePropTypeAnimation(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                           engine::CCAnimation* animation, CCBReader* reader);
    virtual void onHandlePropTypeTexture(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                         engine::CCTexture2D* texture, CCBReader* reader);
    virtual void onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                      unsigned char value, CCBReader* reader);
    virtual void onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                        engine::ccColor3B color, CCBReader* reader);
    virtual void onHandlePropTypeColor4FVar(engine::CCNode* node, engine::CCNode* parent,
                                            const char* propertyName, const CCBColor4FVar& value,
                                            CCBReader* reader);
    virtual void onHandlePropTypeFlip(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                      const CCBFlipPair& flip, CCBReader* reader);
    virtual void onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                           engine::ccBlendFunc blendFunc, CCBReader* reader);
    virtual void onHandlePropTypeFntFile(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                         const char* fntFile, CCBReader* reader);
    virtual void onHandlePropTypeString(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                        const char* text, CCBReader* reader);
    virtual void onHandlePropTypeText(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                      const char* text, CCBReader* reader);
    virtual void onHandlePropTypeFontTTF(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                         const char* fontName, CCBReader* reader);
    /// `block` is null when no callback was bound.
    virtual void onHandlePropTypeBlock(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                       const BlockData* block, CCBReader* reader);
    /// Called only with a bound callback.
    virtual void onHandlePropTypeBlockCCControl(engine::CCNode* node, engine::CCNode* parent,
                                                const char* propertyName, const BlockCCControlData* block,
                                                CCBReader* reader);
    virtual void onHandlePropTypeCCBFile(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                         engine::CCNode* fileNode, CCBReader* reader);

    /// Stores a value (retained) under the name, replacing an older one.
    void setCustomProperty(const char* propertyName, engine::CCObject* value);

    /// Logs "Unexpected property: '%s'!\n".
    static void logUnexpectedProperty(const char* propertyName);

    /// True when a font size or a side of a text box can be drawn: 0 to
    /// kMaxTextExtent (points). Otherwise logs the property as out of range
    /// and answers false; the caller then leaves the node as it is.
    static bool isTextExtentInRange(float value, const char* propertyName);
    /// No text image may be wider or higher than this many pixels.
    static constexpr float kMaxTextExtent = 65535.0f;

    /// Makes parseProperties skip the handle operation of the property being
    /// parsed: its value was refused (and logged) by the parse operation.
    void refuseValue() { m_bValueRefused = true; }

private:
    engine::CCDictionary* m_pCustomProperties = nullptr;  ///< owned
    /// Set by refuseValue(); cleared before each property.
    bool m_bValueRefused = false;
};

}  // namespace engine::extension
