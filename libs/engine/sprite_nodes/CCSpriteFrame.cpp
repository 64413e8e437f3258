/*
 * Describes a piece of a texture, with its rectangle, offset and untrimmed size held both in
 * pixels and in points. The initialisers all end in the one taking pixel values, which derives the
 * points from the content scale. The texture is either held directly or looked up by file name
 * when asked for.
 */
#include "sprite_nodes/CCSpriteFrame.h"

#include "CCDirector.h"
#include "detail/ContentScale.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace engine {
namespace {

// Converts either way depending on s: with a content scale of 2, s = 2 turns a 30 by 40 point
// rectangle into 60 by 80 pixels, and s = 0.5 turns it back.
CCRect scaledRect(const CCRect& r, float s) {
    return CCRect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

}  // namespace

CCSpriteFrame::~CCSpriteFrame() {
    if (m_pobTexture) {
        m_pobTexture->release();
    }
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    auto* frame = new CCSpriteFrame;
    frame->initWithTexture(texture, rect);
    frame->autorelease();
    return frame;
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rectInPixels,
                                                bool rotated, const CCPoint& offsetInPixels,
                                                const CCSize& originalSizeInPixels) {
    auto* frame = new CCSpriteFrame;
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

// Takes points, unlike the longer overload. The frame counts as untrimmed: no offset, and an
// original size equal to the rectangle's.
bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    const CCRect inPixels = scaledRect(rect, detail::contentScale());
    return initWithTexture(texture, inPixels, false, CCPoint(0, 0), inPixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
                                    const CCPoint& offsetInPixels,
                                    const CCSize& originalSizeInPixels) {
    setTexture(texture);
    // The scale is read once and must not be zero. At scale 2 an offset of (4, -2) pixels is
    // stored as (2, -1) points; a later change of scale does not update the stored points.
    const float scale = detail::contentScale();
    m_obRectInPixels = rectInPixels;
    m_obRect = scaledRect(rectInPixels, 1.0f / scale);
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = CCPoint(offsetInPixels.x / scale, offsetInPixels.y / scale);
    m_obOriginalSizeInPixels = originalSizeInPixels;
    m_obOriginalSize =
        CCSize(originalSizeInPixels.width / scale, originalSizeInPixels.height / scale);
    m_bRotated = rotated;
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* fileName, const CCRect& rectInPixels,
                                            bool rotated, const CCPoint& offsetInPixels,
                                            const CCSize& originalSizeInPixels) {
    // Passing null drops any texture held before, so getTexture goes by the file name. Nothing is
    // loaded here, and a bad name only shows up there.
    initWithTexture(nullptr, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    m_strTextureFilename = fileName ? fileName : "";
    return true;
}

CCTexture2D* CCSpriteFrame::getTexture() {
    if (m_pobTexture) {
        return m_pobTexture;
    }
    if (!m_strTextureFilename.empty()) {
        // The result is not kept in the frame, so each call asks the cache again and the frame
        // holds no reference to it.
        return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    }
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    if (texture == m_pobTexture) {
        return;
    }
    if (texture) {
        texture->retain();
    }
    if (m_pobTexture) {
        m_pobTexture->release();
    }
    m_pobTexture = texture;
}

CCObject* CCSpriteFrame::copyWithZone(CCZone*) {
    auto* copy = new CCSpriteFrame;
    copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated,
                                  m_obOffsetInPixels, m_obOriginalSizeInPixels);
    // Has to come after the initialiser, which clears the texture. The copy then shares the
    // texture with this frame, and the caller owns the copy, as it is not autoreleased.
    copy->setTexture(m_pobTexture);
    return copy;
}

}  // namespace engine
