#pragma once

// The textured rectangle of the scene graph: shows a rectangle of a texture
// (possibly a rotated, trimmed sheet frame), tinted by its colour and
// opacity. Self-rendered it draws one triangle strip from its own quad in
// client memory; inside a sprite batch node it only keeps its quad in the
// batch's atlas up to date (recomputed when dirty) and the batch draws.
// Geometry in points; the texture rectangle is converted to pixels with the
// director's content scale factor. Main thread only.

#include "CCProtocols.h"
#include "base_nodes/CCNodeRGBA.h"
#include "ccTypes.h"

namespace engine {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

/// Atlas index of a sprite that has no quad slot.
constexpr unsigned int CCSpriteIndexNotInitialized = 0xFFFFFFFFu;

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCSprite() { m_pQueuedQuadType = &typeid(CCSprite); }
    /// Releases the texture.
    ~CCSprite() override;

    /// Autoreleased sprite, or null when initialisation fails.
    static CCSprite* create();
    /// The image file through the texture cache; null when it cannot be loaded.
    static CCSprite* create(const char* fileName);
    static CCSprite* createWithTexture(CCTexture2D* texture);
    /// Null for a null frame.
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
    /// The sprite-frame cache's frame of that name; null when it has none.
    static CCSprite* createWithSpriteFrameName(const char* spriteFrameName);

    /// No texture, empty rectangle.
    bool init() override;
    /// The whole texture (its content size in points).
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    /// Sets the defaults (program "ShaderPositionTextureColor", premultiplied
    /// blending, anchor (0.5, 0.5), white opaque vertices), then the texture
    /// and the rectangle (points). False only when the node init fails.
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    /// False when the sprite-frame cache has no frame of that name.
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    /// False when the texture cache cannot load the file.
    virtual bool initWithFile(const char* fileName);
    virtual bool initWithFile(const char* fileName, const CCRect& rect);

    // Texture and rectangle ----------------------------------------------------

    /// Retains the new texture, releases the old one, and chooses blending and
    /// opacity-modifies-RGB from its premultiplied flag. Nothing when unchanged
    /// or while batched (a batched sprite shows its batch's texture).
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() const override { return m_pobTexture; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() const override { return m_sBlendFunc; }
    /// (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) with opacity-modifies-RGB on for a
    /// premultiplied texture; (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) with it
    /// off otherwise.
    virtual void updateBlendFunc();

    /// Not rotated, untrimmed size = the rectangle's.
    virtual void setTextureRect(const CCRect& rect);
    /// Content size := untrimmedSize; the quad and texture coordinates follow
    /// the rectangle, the offset and the flips. Points.
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect) { m_obRect = rect; }
    /// Texture coordinates of the quad for rect (points).
    virtual void setTextureCoords(CCRect rect);
    /// Points.
    const CCRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    /// Lower-left corner of the rectangle inside the content size, points.
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }
    /// Corners top-left, bottom-left, top-right, bottom-right.
    const ccV3F_C4B_T2F_Quad& getQuad() const { return m_sQuad; }

    void setFlipX(bool flipX);
    bool isFlipX() const { return m_bFlipX; }
    void setFlipY(bool flipY);
    bool isFlipY() const { return m_bFlipY; }

    // Frames -------------------------------------------------------------------

    /// Shows the frame: its texture, rectangle, rotation, offset and untrimmed size.
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    /// The frame's rectangle, texture and offset are the sprite's.
    virtual bool isFrameDisplayed(CCSpriteFrame* frame) const;
    /// A new autoreleased frame of what the sprite shows.
    virtual CCSpriteFrame* displayFrame();
    /// Shows frame frameIndex of the animation-cache animation of that name;
    /// nothing (logged) when there is no such animation or frame.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    // Colour -------------------------------------------------------------------

    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    /// Whether vertex colours are multiplied by the opacity.
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_bOpacityModifyRGB; }

    // Transform (a batched sprite marks itself and its children dirty once) --

    void setPosition(const CCPoint& position) override;
    using CCNode::setPosition;
    void setRotation(float degrees) override;
    void setRotationX(float degrees) override;
    void setRotationY(float degrees) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setVertexZ(float z) override;
    void setAnchorPoint(const CCPoint& point) override;
    void setVisible(bool visible) override;
    void ignoreAnchorPointForPosition(bool ignore) override;

    // Children (a batched sprite's children join its batch) -----------------

    using CCNode::addChild;
    /// While batched the child must be a sprite (anything else is refused,
    /// logged); it gets quads in the batch.
    void addChild(CCNode* child, int zOrder, int tag) override;
    /// Nothing when z equals the child's z order.
    void reorderChild(CCNode* child, int zOrder) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// Sorts the children when marked; while batched the children sort theirs.
    void sortAllChildren() override;

    // Batching -----------------------------------------------------------------

    /// Not retained; null while self-rendered.
    virtual CCSpriteBatchNode* getBatchNode() const { return m_pobBatchNode; }
    /// Given a batch: draws through its atlas from now on. Null: self-rendered
    /// again (no atlas slot, quad rebuilt in its own space).
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);
    /// Not retained; the batch's atlas while batched.
    CCTextureAtlas* getTextureAtlas() const { return m_pobTextureAtlas; }
    void setTextureAtlas(CCTextureAtlas* atlas) { m_pobTextureAtlas = atlas; }
    /// The quad slot; CCSpriteIndexNotInitialized without one.
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    /// The quad must be recomputed at the next batch draw.
    virtual bool isDirty() const { return m_bDirty; }
    virtual void setDirty(bool dirty) { m_bDirty = dirty; }
    /// Dirty, and every sprite child (recursively) dirty too.
    virtual void setDirtyRecursively(bool value);
    /// Marks this sprite's children, and its batched ancestors', for sorting.
    virtual void setReorderChildDirtyRecursively();
    /// The sprite or a batched ancestor is invisible: its quad is collapsed.
    bool shouldBeHidden() const { return m_bShouldBeHidden; }
    /// The transform into the batch node's space, valid after updateTransform.
    const CCAffineTransform& getTransformToBatch() const { return m_transformToBatch; }
    /// Batched: recomputes the quad when dirty (collapsed when hidden) and
    /// writes it into the atlas; then the children's.
    void updateTransform() override;

    // Drawing ------------------------------------------------------------------

    /// One triangle strip; nothing (logged once) without a usable program.
    void draw() override;

protected:
    /// Writes the displayed colour (premultiplied when opacity modifies RGB)
    /// into the four vertices.
    void updateColor();

private:
    /// The transform setters' common tail while batched.
    void setDirtyAfterTransformChange();
    /// The quad's corners from the offset and rectangle, in the sprite's space.
    void setQuadVerticesFromRect();

    /// Not retained; the batch's atlas while batched.
    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    unsigned int m_uAtlasIndex = CCSpriteIndexNotInitialized;
    /// Not retained (the batch owns this sprite through the tree).
    CCSpriteBatchNode* m_pobBatchNode = nullptr;
    bool m_bDirty = false;
    /// Dirty has already been pushed to the children.
    bool m_bRecursiveDirty = false;
    bool m_bHasChildren = false;
    bool m_bShouldBeHidden = false;
    /// Children or a batched descendant changed order since the last sort.
    /// Kept here as well as in CCNode, whose own flag only covers sorting.
    bool m_bReorderChildDirty = false;
    CCAffineTransform m_transformToBatch;
    ccBlendFunc m_sBlendFunc;
    /// Retained; may be null.
    CCTexture2D* m_pobTexture = nullptr;
    /// Points.
    CCRect m_obRect;
    bool m_bRectRotated = false;
    /// Points.
    CCPoint m_obOffsetPosition;
    /// The frame's offset as the sheet states it, points.
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    ccV3F_C4B_T2F_Quad m_sQuad;
    bool m_bOpacityModifyRGB = false;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
};

}  // namespace engine
