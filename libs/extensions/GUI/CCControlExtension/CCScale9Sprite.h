#pragma once

// One image region drawn stretched to any size while its borders keep their
// size: the region is cut by cap insets into three columns and three rows;
// corners are drawn unscaled, edges stretched along one axis, the centre
// along both. The nine pieces are sprites of one batch node (one draw).
//
// Cap insets, in the region's own space (x right, y down from its top edge):
// x = left column width, y = top row height, width = centre column width,
// height = centre row height, all in points. The right column and bottom row
// take what is left. A zero rectangle means the middle third each way.

#include "base_nodes/CCNodeRGBA.h"

namespace engine {
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;
}  // namespace engine

namespace engine::extension {

class CCScale9Sprite : public CCNodeRGBA {
public:
    CCScale9Sprite() = default;
    /// Releases the nine pieces and the batch node.
    ~CCScale9Sprite() override;

    /// No initialiser run: no batch node, no pieces; shows nothing until
    /// setSpriteFrame. Autoreleased.
    static CCScale9Sprite* create();
    /// initWithFile(file); autoreleased, null on failure.
    static CCScale9Sprite* create(const char* file);
    /// initWithSpriteFrame(frame); autoreleased, null on failure.
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* frame);
    /// initWithSpriteFrameName(name); null when the frame cache lacks it.
    static CCScale9Sprite* createWithSpriteFrameName(const char* name);

    /// No batch node: an empty sprite.
    bool init() override;
    /// Slices when a batch node is given; a zero rect means the whole texture.
    virtual bool initWithBatchNode(CCSpriteBatchNode* batch, CCRect rect, bool rotated, CCRect capInsets);
    virtual bool initWithBatchNode(CCSpriteBatchNode* batch, CCRect rect, CCRect capInsets);
    /// A batch node over the image file (through the texture cache); false
    /// when the image cannot be loaded.
    virtual bool initWithFile(const char* file, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect);
    virtual bool initWithFile(CCRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    /// False for a null frame.
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame, CCRect capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    /// False when the sprite-frame cache has no frame of that name.
    virtual bool initWithSpriteFrameName(const char* name, CCRect capInsets);
    virtual bool initWithSpriteFrameName(const char* name);

    /// Cuts the region into the nine pieces on the batch node (retained),
    /// resets the content and preferred size to the region's size and keeps
    /// colour and opacity of an already sliced sprite. False for a null batch.
    virtual bool updateWithBatchNode(CCSpriteBatchNode* batch, CCRect rect, bool rotated, CCRect capInsets);
    /// A new batch node over the frame's texture, sliced with default insets;
    /// the four inset fields become 0. Nothing for a null frame.
    virtual void setSpriteFrame(CCSpriteFrame* frame);

    /// The region's size after the last slicing, points.
    virtual CCSize getOriginalSize() const { return m_originalSize; }
    virtual CCSize getPreferredSize() const { return m_preferredSize; }
    /// setContentSize(size), then remembers it as the preferred size.
    virtual void setPreferredSize(CCSize size);
    /// The insets as last given (zero = the default thirds).
    virtual CCRect getCapInsets() const { return m_capInsets; }
    /// Slices again with these insets, keeping the content size.
    virtual void setCapInsets(CCRect insets);
    virtual float getInsetLeft() const { return m_insetLeft; }
    virtual void setInsetLeft(float inset);
    virtual float getInsetTop() const { return m_insetTop; }
    virtual void setInsetTop(float inset);
    virtual float getInsetRight() const { return m_insetRight; }
    virtual void setInsetRight(float inset);
    virtual float getInsetBottom() const { return m_insetBottom; }
    virtual void setInsetBottom(float inset);

    /// Points; the pieces are laid out at the next visit.
    void setContentSize(const CCSize& size) override;
    /// Lays the pieces out when the size changed, then visits as a node.
    void visit() override;
    /// The node's own opacity (no cascading), then every piece's.
    void setOpacity(unsigned char opacity) override;
    /// Stores the flag and passes it to every piece.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_bOpacityModifyRGB; }

    /// The pieces' batch node; null before the first slicing. Not owned by the caller.
    CCSpriteBatchNode* getBatchNode() const { return m_pScale9Image; }

private:
    /// Places and scales the pieces for the content size.
    void updatePositions();
    /// Cap insets from the four inset fields, then setCapInsets.
    void updateCapInset();
    /// Releases the nine pieces (the batch node's children go separately).
    void releasePieces();

    CCSize m_originalSize;
    CCSize m_preferredSize;
    CCRect m_capInsets;
    float m_insetLeft = 0.0f;
    float m_insetTop = 0.0f;
    float m_insetRight = 0.0f;
    float m_insetBottom = 0.0f;
    bool m_bSpritesGenerated = false;
    /// The region in the texture, points.
    CCRect m_spriteRect;
    /// Whether the region is stored turned by a quarter turn in the texture;
    /// kept from the last slicing so re-slicing cuts it the same way.
    bool m_bSpriteFrameRotated = false;
    /// The insets in use; never zero after slicing.
    CCRect m_capInsetsInternal;
    bool m_positionsAreDirty = false;
    bool m_bOpacityModifyRGB = false;
    CCSpriteBatchNode* m_pScale9Image = nullptr;  // retained
    // The pieces; each owned (one reference) and a child of the batch node.
    CCSprite* m_pTopLeft = nullptr;
    CCSprite* m_pTop = nullptr;
    CCSprite* m_pTopRight = nullptr;
    CCSprite* m_pLeft = nullptr;
    CCSprite* m_pCentre = nullptr;
    CCSprite* m_pRight = nullptr;
    CCSprite* m_pBottomLeft = nullptr;
    CCSprite* m_pBottom = nullptr;
    CCSprite* m_pBottomRight = nullptr;
};

}  // namespace engine::extension
