/*
 * Draws a textured quad, either by itself or as one entry in a batch node's texture atlas. The
 * rectangle, trim offset, flips and colour are worked into m_sQuad as they change. An unbatched
 * sprite keeps its vertices in its own space and draw applies the matrices; a batched one is
 * marked dirty, and updateTransform later writes vertices in the batch's space to the atlas.
 * Whether m_pobBatchNode is set decides between these paths throughout, including in the child
 * methods, which keep the atlas in step with the node tree.
 */
#include "sprite_nodes/CCSprite.h"

#include <cstddef>
#include <utility>

#include "CCDirector.h"
#include "detail/ContentScale.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccSpriteQuadQueue.h"
#include "textures/ccTexelAlignment.h"
#include "kazmath/GL/matrix.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace engine {
namespace {

// Shared by the create functions: a sprite whose init succeeds is returned autoreleased, so the
// caller must retain it to keep it. On failure the reference from new is released and the result
// is null.
template <typename Init>
CCSprite* makeSprite(Init init) {
    auto* sprite = new CCSprite;
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    sprite->release();
    return nullptr;
}

// Shared by all sprites, so the missing-program message is logged once per process and not on
// every draw.
bool g_spriteWarnedNoProgram = false;

}  // namespace

// The batch node and its atlas are not released here, because setBatchNode stores both without
// retaining them.
CCSprite::~CCSprite() {
    if (m_pobTexture) {
        m_pobTexture->release();
    }
}

CCSprite* CCSprite::create() {
    return makeSprite([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const char* fileName) {
    return makeSprite([fileName](CCSprite* s) { return s->initWithFile(fileName); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
    return makeSprite([texture](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    return makeSprite([frame](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* spriteFrameName) {
    // A name the cache doesn't know gives a null frame, which createWithSpriteFrame turns into a
    // null sprite.
    return createWithSpriteFrame(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName));
}

bool CCSprite::init() {
    return initWithTexture(nullptr, CCRect());
}

bool CCSprite::initWithTexture(CCTexture2D* texture) {
    CCRect rect;
    if (texture) {
        rect.size = texture->getContentSize();
    }
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
    if (!CCNodeRGBA::init()) {
        return false;
    }
    // Cleared before the setters below run: setTexture does nothing while a batch node is set, and
    // the transform setters would start marking the sprite dirty.
    m_pobBatchNode = nullptr;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_bRecursiveDirty = false;
    setDirty(false);
    m_bOpacityModifyRGB = true;
    // These values for premultiplied alpha matter when texture is null on a new sprite: setTexture
    // then sees no change and returns before updateBlendFunc, so they stay in force.
    m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPoint(0, 0);
    m_bHasChildren = false;
    m_sQuad = ccV3F_C4B_T2F_Quad{};
    const ccColor4B white{255, 255, 255, 255};
    m_sQuad.tl.colors = m_sQuad.bl.colors = m_sQuad.tr.colors = m_sQuad.br.colors = white;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Runs after the rectangle is set, since it rebuilds the local vertices from it. It also
    // resets the atlas index and clears the dirty flags.
    setBatchNode(nullptr);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    const bool ok = initWithTexture(frame->getTexture(), frame->getRect());
    // The call above knows just the texture and rectangle. This one adds the frame's rotation,
    // trim offset and original size, and must follow it because initWithTexture sets the rectangle
    // as unrotated and untrimmed.
    setDisplayFrame(frame);
    return ok;
}

bool CCSprite::initWithSpriteFrameName(const char* spriteFrameName) {
    CCSpriteFrame* frame =
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    return frame && initWithSpriteFrame(frame);
}

bool CCSprite::initWithFile(const char* fileName) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
    if (!texture) {
        return false;
    }
    CCRect rect;
    rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithFile(const char* fileName, const CCRect& rect) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
    if (!texture) {
        return false;
    }
    return initWithTexture(texture, rect);
}

void CCSprite::setTexture(CCTexture2D* texture) {
    // A batched sprite draws from its batch's atlas, so its own texture can't be changed while it
    // is in one.
    if (m_pobBatchNode || texture == m_pobTexture) {
        return;
    }
    if (texture) {
        texture->retain();
    }
    if (m_pobTexture) {
        m_pobTexture->release();
    }
    m_pobTexture = texture;
    // Blending depends on whether the new texture's colours are already multiplied by alpha, so it
    // is chosen again with each change of texture.
    updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
    // Premultiplied colours are added as they are (GL_ONE), and so the vertex colour must be
    // scaled by opacity too. Other textures, and no texture at all, leave that multiplication to
    // GL_SRC_ALPHA.
    if (m_pobTexture && m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(true);
    } else {
        m_sBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    }
}

void CCSprite::setTextureRect(const CCRect& rect) {
    setTextureRect(rect, false, rect.size);
}

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    // Set before setTextureCoords runs, which reads this flag to choose its layout.
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // The trim offset is measured from the centre of the untrimmed image, so flipping an axis just
    // negates it there.
    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) {
        relativeOffset.x = -relativeOffset.x;
    }
    if (m_bFlipY) {
        relativeOffset.y = -relativeOffset.y;
    }
    const CCSize& size = getContentSize();
    // Turns the offset from the centre into the trimmed rectangle's lower-left corner within the
    // content size. With a content width of 100, a rectangle width of 60 and an offset of 5, x is
    // 5 + 20 = 25; flipped in x it is -5 + 20 = 15, so the empty margins of 25 and 15 change
    // sides.
    m_obOffsetPosition.x = relativeOffset.x + (size.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (size.height - m_obRect.size.height) / 2;

    if (m_pobBatchNode) {
        setDirty(true);  // the batch draw recomputes the quad
    } else {
        setQuadVerticesFromRect();
    }
}

// Produces vertices in the sprite's own space with z 0. For batched sprites updateTransform does
// this work instead, with the transform applied.
void CCSprite::setQuadVerticesFromRect() {
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    m_sQuad.tl.vertices = {x1, y2, 0};
    m_sQuad.bl.vertices = {x1, y1, 0};
    m_sQuad.tr.vertices = {x2, y2, 0};
    m_sQuad.br.vertices = {x2, y1, 0};
}

void CCSprite::setTextureCoords(CCRect rect) {
    // The rectangle comes in points while the texture is measured in pixels. rect is passed by
    // value, so scaling it leaves the caller's rectangle alone.
    const float scale = detail::contentScale();
    rect = CCRect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                  rect.size.height * scale);
    const CCTexture2D* texture =
        m_pobBatchNode && m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : m_pobTexture;
    // Without a texture, or with one of no size, there is nothing to divide by and the old
    // coordinates stay.
    if (!texture) {
        return;
    }
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    if (wide <= 0 || high <= 0) {
        return;
    }
    float left, right, top, bottom;
    // A rotated frame lies on its side in the texture, while its size is given upright, so its
    // height runs along the texture's x. At content scale 1, origin (10, 20) and size 30 x 40 in a
    // 100 x 200 texture give left 0.1, right (10 + 40) / 100 = 0.5, top 0.1 and bottom (20 + 30) /
    // 200 = 0.25.
    if (m_bRectRotated) {
        left = rect.origin.x / wide;
        right = (rect.origin.x + rect.size.height) / wide;
        top = rect.origin.y / high;
        bottom = (rect.origin.y + rect.size.width) / high;
        // The sprite's x axis runs along the texture's y here, so a horizontal flip swaps top and
        // bottom, and a vertical one swaps left and right.
        if (m_bFlipX) {
            std::swap(top, bottom);
        }
        if (m_bFlipY) {
            std::swap(left, right);
        }
        m_sQuad.bl.texCoords = {left, top};
        m_sQuad.br.texCoords = {left, bottom};
        m_sQuad.tl.texCoords = {right, top};
        m_sQuad.tr.texCoords = {right, bottom};
    } else {
        // The same 30 x 40 rectangle unrotated gives left 0.1, right 0.4, top 0.1 and bottom 0.3.
        left = rect.origin.x / wide;
        right = (rect.origin.x + rect.size.width) / wide;
        top = rect.origin.y / high;
        bottom = (rect.origin.y + rect.size.height) / high;
        if (m_bFlipX) {
            std::swap(left, right);
        }
        if (m_bFlipY) {
            std::swap(top, bottom);
        }
        m_sQuad.bl.texCoords = {left, bottom};
        m_sQuad.br.texCoords = {right, bottom};
        m_sQuad.tl.texCoords = {left, top};
        m_sQuad.tr.texCoords = {right, top};
    }
}

void CCSprite::setFlipX(bool flipX) {
    if (m_bFlipX != flipX) {
        m_bFlipX = flipX;
        // Passing the current values again is enough to apply the flip, as setTextureRect
        // recomputes both the texture coordinates and the mirrored trim offset.
        setTextureRect(m_obRect, m_bRectRotated, getContentSize());
    }
}

void CCSprite::setFlipY(bool flipY) {
    if (m_bFlipY != flipY) {
        m_bFlipY = flipY;
        setTextureRect(m_obRect, m_bRectRotated, getContentSize());
    }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // The offset and the texture have to be in place before setTextureRect: it reads the offset to
    // position the quad and divides by the texture's pixel size.
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    CCTexture2D* texture = frame->getTexture();
    if (texture != m_pobTexture) {
        setTexture(texture);
    }
    m_bRectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), m_bRectRotated, frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const {
    if (!frame) {
        return false;
    }
    // The same texture object is the same GL texture (each owns its name);
    // comparing objects asks no texture to upload its pixels.
    return frame->getRect().equals(m_obRect) && frame->getTexture() == m_pobTexture &&
           frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

CCSpriteFrame* CCSprite::displayFrame() {
    // The sprite's values are in points and are multiplied back to pixels for the new frame: at
    // scale 2 a 50 x 30 rectangle becomes 100 x 60.
    const float s = detail::contentScale();
    const CCSize& size = getContentSize();
    return CCSpriteFrame::createWithTexture(
        m_pobTexture,
        CCRect(m_obRect.origin.x * s, m_obRect.origin.y * s, m_obRect.size.width * s,
               m_obRect.size.height * s),
        m_bRectRotated,
        CCPoint(m_obUnflippedOffsetPositionFromCenter.x * s,
                m_obUnflippedOffsetPositionFromCenter.y * s),
        CCSize(size.width * s, size.height * s));
}

void CCSprite::setOpacity(unsigned char opacity) {
    CCNodeRGBA::setOpacity(opacity);
    // updateColor reads the displayed opacity, so the base class has to update it first. The three
    // methods below keep the same order.
    updateColor();
}

void CCSprite::updateDisplayedOpacity(unsigned char parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify) {
    if (m_bOpacityModifyRGB != modify) {
        m_bOpacityModifyRGB = modify;
        updateColor();
    }
}

void CCSprite::updateColor() {
    ccColor4B colour{m_tDisplayedColor.r, m_tDisplayedColor.g, m_tDisplayedColor.b,
                     m_cDisplayedOpacity};
    // For premultiplied blending the colour is scaled by opacity and the fraction cut off: red 200
    // at opacity 128 becomes 100, while alpha stays 128.
    if (m_bOpacityModifyRGB) {
        const float factor = m_cDisplayedOpacity / 255.0f;
        colour.r = static_cast<unsigned char>(colour.r * factor);
        colour.g = static_cast<unsigned char>(colour.g * factor);
        colour.b = static_cast<unsigned char>(colour.b * factor);
    }
    m_sQuad.tl.colors = m_sQuad.bl.colors = m_sQuad.tr.colors = m_sQuad.br.colors = colour;
    if (m_pobBatchNode) {
        // With a slot in the atlas the new colour is written there at once, vertices unchanged.
        // Without one the sprite is marked dirty, so that updateTransform sends the quad later.
        if (m_uAtlasIndex != CCSpriteIndexNotInitialized && m_pobTextureAtlas) {
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        } else {
            setDirty(true);
        }
    }
}

void CCSprite::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!program || !program->isValid()) {
        if (!g_spriteWarnedNoProgram) {
            g_spriteWarnedNoProgram = true;
            CCLog("CCSprite: no usable shader program; sprites are not drawn");
        }
        return;
    }
    // When the queue takes the quad, this method makes no GL calls itself. If either matrix is
    // missing, control falls through to the direct draw below.
    if (drawsAsQueuedQuad() && ccSpriteQuadQueueAccepts(program)) {
        // The sprite program reads only the model-view-projection matrix:
        // the quad joins the queue with it, and merges with its neighbours.
        const kmMat4* projection = kmGLGetTop(KM_GL_PROJECTION, nullptr);
        const kmMat4* modelView = kmGLGetTop(KM_GL_MODELVIEW, nullptr);
        if (projection && modelView) {
            kmMat4 mvp;
            kmMat4Multiply(&mvp, projection, modelView);
            ccSpriteQuadQueueAppend(m_sQuad, mvp, m_pobTexture, m_sBlendFunc);
            return;
        }
    }
    ccGLEnable(getGLServerState());
    // Uniforms are set on the program in use, so it must be made current before its built-in
    // uniforms are written.
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    if (m_pobTexture) {
        bool onWholeTexels = false;
        // The whole-texel test is made just for textures with smooth filtering and no mipmaps; for
        // others the flag stays false and the matrix work is saved.
        if (!m_pobTexture->isAliasTexParameters() && !m_pobTexture->hasMipmaps()) {
            const kmMat4* projection = kmGLGetTop(KM_GL_PROJECTION, nullptr);
            const kmMat4* modelView = kmGLGetTop(KM_GL_MODELVIEW, nullptr);
            if (projection && modelView) {
                kmMat4 mvp;
                kmMat4Multiply(&mvp, projection, modelView);
                onWholeTexels = ccQuadSamplesWholeTexels(
                    m_sQuad, mvp, ccCurrentPixelViewport(),
                    static_cast<float>(m_pobTexture->getPixelsWide()),
                    static_cast<float>(m_pobTexture->getPixelsHigh()));
            }
        }
        // Comes before the bind below, so that the texture being drawn is the one left bound
        // whatever this call binds.
        m_pobTexture->prepareFilterForDraw(onWholeTexels);
    }
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);

    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    // Points straight at the quad in client memory, which GL accepts as an address only while no
    // array buffer is bound. The stride is one whole vertex, so each attribute steps through the
    // four corners in the order the quad struct stores them.
    const auto* base = reinterpret_cast<const unsigned char*>(&m_sQuad);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, texCoords));
    // GL_TRUE maps the colour bytes from 0 to 255 onto 0 to 1 for the shader.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV3F_C4B_T2F, colors));
    if (!ccGLDrawsSkipped()) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Counted even when ccGLDrawsSkipped holds back the GL call.
    ++g_uNumberOfDraws;
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
    CCAnimation* animation =
        animationName ? CCAnimationCache::sharedAnimationCache()->animationByName(animationName)
                      : nullptr;
    if (!animation) {
        CCLog("CCSprite: no animation named %s", animationName ? animationName : "(null)");
        return;
    }
    CCArray* frames = animation->getFrames();
    // The sign is tested before the cast, as -1 would otherwise become a huge unsigned number. For
    // an animation of 4 frames the valid indices are 0 to 3; others are logged and the sprite
    // keeps its current frame.
    if (!frames || frameIndex < 0 || static_cast<unsigned int>(frameIndex) >= frames->count()) {
        CCLog("CCSprite: animation %s has no frame %d", animationName, frameIndex);
        return;
    }
    auto* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(frameIndex));
    setDisplayFrame(frame->getSpriteFrame());
}

// Transform ------------------------------------------------------------------

void CCSprite::setDirtyAfterTransformChange() {
    // m_bRecursiveDirty means the subtree has already been marked, so several changes before the
    // next updateTransform walk the children once. Unbatched sprites need no mark, since draw
    // reads the current matrices.
    if (m_pobBatchNode && !m_bRecursiveDirty) {
        m_bRecursiveDirty = true;
        setDirty(true);
        if (m_bHasChildren) {
            setDirtyRecursively(true);
        }
    }
}

void CCSprite::setPosition(const CCPoint& position) {
    // The base class stores the value and then the sprite is marked, so a batched quad is
    // recomputed from the new transform. The setters that follow work the same way.
    CCNodeRGBA::setPosition(position);
    setDirtyAfterTransformChange();
}

void CCSprite::setRotation(float degrees) {
    CCNodeRGBA::setRotation(degrees);
    setDirtyAfterTransformChange();
}

void CCSprite::setRotationX(float degrees) {
    CCNodeRGBA::setRotationX(degrees);
    setDirtyAfterTransformChange();
}

void CCSprite::setRotationY(float degrees) {
    CCNodeRGBA::setRotationY(degrees);
    setDirtyAfterTransformChange();
}

void CCSprite::setSkewX(float degrees) {
    CCNodeRGBA::setSkewX(degrees);
    setDirtyAfterTransformChange();
}

void CCSprite::setSkewY(float degrees) {
    CCNodeRGBA::setSkewY(degrees);
    setDirtyAfterTransformChange();
}

void CCSprite::setScaleX(float scaleX) {
    CCNodeRGBA::setScaleX(scaleX);
    setDirtyAfterTransformChange();
}

void CCSprite::setScaleY(float scaleY) {
    CCNodeRGBA::setScaleY(scaleY);
    setDirtyAfterTransformChange();
}

void CCSprite::setScale(float scale) {
    CCNodeRGBA::setScale(scale);
    setDirtyAfterTransformChange();
}

void CCSprite::setVertexZ(float z) {
    CCNodeRGBA::setVertexZ(z);
    setDirtyAfterTransformChange();
}

void CCSprite::setAnchorPoint(const CCPoint& point) {
    CCNodeRGBA::setAnchorPoint(point);
    setDirtyAfterTransformChange();
}

void CCSprite::setVisible(bool visible) {
    CCNodeRGBA::setVisible(visible);
    // Visibility counts as a transform change because a hidden batched sprite stays in the atlas,
    // and updateTransform has to collapse its quad.
    setDirtyAfterTransformChange();
}

void CCSprite::ignoreAnchorPointForPosition(bool ignore) {
    CCNodeRGBA::ignoreAnchorPointForPosition(ignore);
}

// Children -------------------------------------------------------------------

void CCSprite::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) {
        CCNodeRGBA::addChild(child, zOrder, tag);  // refused there, with its check
        return;
    }
    // A child that already has a parent skips the atlas steps, so it isn't appended to the batch
    // before the base class has dealt with it.
    if (m_pobBatchNode && !child->getParent()) {
        auto* sprite = dynamic_cast<CCSprite*>(child);
        if (!sprite) {
            CCLog("CCSprite: only sprites can be children of a batched sprite");
            return;
        }
        // If the batch refuses the sprite, it isn't added to the node tree either, which keeps the
        // atlas and the children in agreement.
        if (!m_pobBatchNode->appendChild(sprite)) {
            return;
        }
        if (!m_bReorderChildDirty) {
            setReorderChildDirtyRecursively();
        }
    }
    CCNodeRGBA::addChild(child, zOrder, tag);
    m_bHasChildren = true;
}

void CCSprite::reorderChild(CCNode* child, int zOrder) {
    if (!child || child->getZOrder() == zOrder) {
        return;
    }
    // The first reorder marks this sprite and its ancestors and tells the batch; while the flag
    // stays set, further reorders skip both.
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    CCNodeRGBA::reorderChild(child, zOrder);
}

void CCSprite::removeChild(CCNode* child, bool cleanup) {
    if (!child || !getChildren() || !getChildren()->containsObject(child)) {
        return;
    }
    // The quad is taken out of the atlas before the base class detaches the child, which may drop
    // the last reference to it.
    if (m_pobBatchNode) {
        if (auto* sprite = dynamic_cast<CCSprite*>(child)) {
            m_pobBatchNode->removeSpriteFromAtlas(sprite);
        }
    }
    CCNodeRGBA::removeChild(child, cleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
    // The children leave the atlas while the list still holds them; after the base call it can no
    // longer be walked for this.
    if (m_pobBatchNode && getChildren()) {
        for (CCObject* object : *getChildren()) {
            if (auto* sprite = dynamic_cast<CCSprite*>(object)) {
                m_pobBatchNode->removeSpriteFromAtlas(sprite);
            }
        }
    }
    CCNodeRGBA::removeAllChildrenWithCleanup(cleanup);
    m_bHasChildren = false;
}

void CCSprite::sortAllChildren() {
    CCNodeRGBA::sortAllChildren();
    if (!m_bReorderChildDirty) {
        return;
    }
    if (m_pobBatchNode && getChildren()) {
        for (CCObject* object : *getChildren()) {
            static_cast<CCNode*>(object)->sortAllChildren();
        }
    }
    m_bReorderChildDirty = false;
}

// Batching -------------------------------------------------------------------

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode) {
    // Stored without a retain, as is the atlas, so both must outlive their use here or be cleared
    // by passing null.
    m_pobBatchNode = batchNode;
    if (batchNode) {
        m_transformToBatch = CCAffineTransformIdentity;
        m_pobTextureAtlas = batchNode->getTextureAtlas();
    } else {
        m_pobTextureAtlas = nullptr;
        m_uAtlasIndex = CCSpriteIndexNotInitialized;
        m_bRecursiveDirty = false;
        setDirty(false);
        // updateTransform left the vertices in the batch's space. Drawn alone, the sprite needs
        // them in its own space again, or its transform would be applied twice.
        setQuadVerticesFromRect();
    }
}

void CCSprite::setDirtyRecursively(bool value) {
    m_bRecursiveDirty = value;
    setDirty(value);
    if (m_bHasChildren && getChildren()) {
        for (CCObject* object : *getChildren()) {
            if (auto* sprite = dynamic_cast<CCSprite*>(object)) {
                // Descendants get true whatever value was passed, so passing false clears this
                // sprite's flags but still marks everything below it.
                sprite->setDirtyRecursively(true);
            }
        }
    }
}

void CCSprite::setReorderChildDirtyRecursively() {
    // A sprite already marked has marked its ancestors too, so the climb stops here and repeated
    // calls cost little.
    if (m_bReorderChildDirty) {
        return;
    }
    m_bReorderChildDirty = true;
    // Marks the chain of sprites up to the batch node, so a later sort can find its way down to
    // the level that changed.
    for (CCNode* node = getParent(); node && node != m_pobBatchNode; node = node->getParent()) {
        auto* sprite = dynamic_cast<CCSprite*>(node);
        if (!sprite) {
            break;
        }
        sprite->setReorderChildDirtyRecursively();
    }
}

void CCSprite::updateTransform() {
    // Only batched sprites keep a quad in the batch's space.
    if (m_bDirty && m_pobBatchNode) {
        // The cast to CCSprite below relies on addChild refusing other node types under a batched
        // sprite. The batch node itself counts as no parent sprite.
        CCNode* parent = getParent();
        const auto* parentSprite =
            parent && parent != m_pobBatchNode ? static_cast<CCSprite*>(parent) : nullptr;
        // All four corners move to one point, so the quad covers no pixels yet keeps its atlas
        // slot. m_bShouldBeHidden hands the state down, which means a parent has to be updated
        // before its children.
        if (!isVisible() || (parentSprite && parentSprite->m_bShouldBeHidden)) {
            m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices =
                m_sQuad.bl.vertices = ccVertex3F{0, 0, 0};
            m_bShouldBeHidden = true;
        } else {
            m_bShouldBeHidden = false;
            if (parentSprite) {
                // The sprite's own transform is applied first and the parent's second. The
                // parent's m_transformToBatch must already be current, another reason for updating
                // parents first.
                m_transformToBatch =
                    CCAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch);
            } else {
                m_transformToBatch = nodeToParentTransform();
            }
            const CCAffineTransform& t = m_transformToBatch;
            const float x1 = m_obOffsetPosition.x;
            const float y1 = m_obOffsetPosition.y;
            const float x2 = x1 + m_obRect.size.width;
            const float y2 = y1 + m_obRect.size.height;
            const float z = getVertexZ();
            auto corner = [&t, z](float px, float py) {
                // With a = d = 2, b = c = 0, tx = 10 and ty = 5, the point (3, 4) lands on (16,
                // 13). The vertex z passes through untransformed.
                return ccVertex3F{t.a * px + t.c * py + t.tx, t.b * px + t.d * py + t.ty, z};
            };
            m_sQuad.bl.vertices = corner(x1, y1);
            m_sQuad.br.vertices = corner(x2, y1);
            m_sQuad.tl.vertices = corner(x1, y2);
            m_sQuad.tr.vertices = corner(x2, y2);
        }
        if (m_pobTextureAtlas) {
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        }
        // Clearing this lets the next transform change mark the sprite and its subtree again.
        m_bRecursiveDirty = false;
        setDirty(false);
    }
    // Called for clean sprites as well, and after the work above, so anything it updates further
    // down sees this sprite's finished transform and hidden state.
    CCNodeRGBA::updateTransform();
}

}  // namespace engine
