#pragma once

// The textured rectangle of the scene graph: shows a rectangle of a texture
// (possibly a rotated, trimmed sheet frame), tinted by its colour and
// opacity, drawn as one triangle strip from its own quad in client memory.
// Geometry in points; the texture rectangle is converted to pixels with the
// director's content scale factor. Main thread only.

#include "CCProtocols.h"
#include "base_nodes/CCNodeRGBA.h"
#include "ccTypes.h"

namespace engine {

class CCSpriteFrame;
class CCTexture2D;

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCSprite() = default;
    /// Releases the texture.
    ~CCSprite() override;

    /// Autoreleased sprite, or null when initialisation fails.
    static CCSprite* create();
    /// The image file through the texture cache; null when it cannot be loaded.
    static CCSprite* create(const char* fileName);
    static CCSprite* createWithTexture(CCTexture2D* texture);
    /// Null for a null frame.
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);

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
    /// False when the texture cache cannot load the file.
    virtual bool initWithFile(const char* fileName);
    virtual bool initWithFile(const char* fileName, const CCRect& rect);

    // Texture and rectangle ----------------------------------------------------

    /// Retains the new texture, releases the old one, and chooses blending and
    /// opacity-modifies-RGB from its premultiplied flag. Nothing when unchanged.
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
    /// The frame's rectangle, texture (GL name) and offset are the sprite's.
    virtual bool isFrameDisplayed(CCSpriteFrame* frame) const;
    /// A new autoreleased frame of what the sprite shows.
    virtual CCSpriteFrame* displayFrame();

    // Colour -------------------------------------------------------------------

    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    /// Whether vertex colours are multiplied by the opacity.
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_bOpacityModifyRGB; }

    // Drawing ------------------------------------------------------------------

    /// One triangle strip; nothing (logged once) without a usable program.
    void draw() override;

protected:
    /// Writes the displayed colour (premultiplied when opacity modifies RGB)
    /// into the four vertices.
    void updateColor();

private:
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
