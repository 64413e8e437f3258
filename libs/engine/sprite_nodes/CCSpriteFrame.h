#pragma once

// One image of a texture as a sprite shows it: the rectangle, whether it is
// stored turned by 90 degrees, and how it was trimmed (offset of the trimmed
// centre from the untrimmed centre, untrimmed size). Every value is kept in
// pixels and in points (pixels divided by the director's content scale factor
// when the frame is initialised).

#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace engine {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    CCSpriteFrame() = default;
    /// Releases the texture.
    ~CCSpriteFrame() override;

    /// Autoreleased frame for a rect in points; null for a failed init.
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    /// Autoreleased frame from pixel values.
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rectInPixels,
                                            bool rotated, const CCPoint& offsetInPixels,
                                            const CCSize& originalSizeInPixels);

    /// rect in points; not rotated, no offset, untrimmed size = the rect's. True.
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    /// Retains the texture (may be null) and stores the values. True.
    bool initWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
                         const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels);
    /// As above without a texture: getTexture() loads fileName through the
    /// texture cache when asked.
    bool initWithTextureFilename(const char* fileName, const CCRect& rectInPixels, bool rotated,
                                 const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels);

    /// The texture; without one, the texture cache's texture for the file
    /// name (not kept by the frame); null when there is neither.
    CCTexture2D* getTexture();
    /// Retains the new texture and releases the old one.
    void setTexture(CCTexture2D* texture);

    /// Points.
    const CCRect& getRect() const { return m_obRect; }
    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    bool isRotated() const { return m_bRotated; }
    /// Points.
    const CCPoint& getOffset() const { return m_obOffset; }
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    /// Points.
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }

    /// A new frame owned by the caller with the same file name, pixel values
    /// and texture.
    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated = false;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    /// Retained; may be null.
    CCTexture2D* m_pobTexture = nullptr;
    std::string m_strTextureFilename;
};

}  // namespace engine
