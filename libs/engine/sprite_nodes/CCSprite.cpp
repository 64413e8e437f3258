#include "sprite_nodes/CCSprite.h"

#include <cstddef>
#include <utility>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace engine {
namespace {

/// Pixels per point; 1 while no director exists.
float contentScale() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getContentScaleFactor()
                                           : 1.0f;
}

template <typename Init>
CCSprite* make(Init init) {
    auto* sprite = new CCSprite;
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    sprite->release();
    return nullptr;
}

bool g_warnedNoProgram = false;

}  // namespace

CCSprite::~CCSprite() {
    if (m_pobTexture) {
        m_pobTexture->release();
    }
}

CCSprite* CCSprite::create() {
    return make([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const char* fileName) {
    return make([fileName](CCSprite* s) { return s->initWithFile(fileName); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
    return make([texture](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    return make([frame](CCSprite* s) { return s->initWithSpriteFrame(frame); });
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
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPoint(0, 0);
    m_sQuad = ccV3F_C4B_T2F_Quad{};
    const ccColor4B white{255, 255, 255, 255};
    m_sQuad.tl.colors = m_sQuad.bl.colors = m_sQuad.tr.colors = m_sQuad.br.colors = white;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    const bool ok = initWithTexture(frame->getTexture(), frame->getRect());
    setDisplayFrame(frame);
    return ok;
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
    updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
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
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) {
        relativeOffset.x = -relativeOffset.x;
    }
    if (m_bFlipY) {
        relativeOffset.y = -relativeOffset.y;
    }
    const CCSize& size = getContentSize();
    m_obOffsetPosition.x = relativeOffset.x + (size.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (size.height - m_obRect.size.height) / 2;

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
    const float scale = contentScale();
    rect = CCRect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                  rect.size.height * scale);
    if (!m_pobTexture) {
        return;
    }
    const float wide = static_cast<float>(m_pobTexture->getPixelsWide());
    const float high = static_cast<float>(m_pobTexture->getPixelsHigh());
    if (wide <= 0 || high <= 0) {
        return;
    }
    float left, right, top, bottom;
    if (m_bRectRotated) {
        left = rect.origin.x / wide;
        right = (rect.origin.x + rect.size.height) / wide;
        top = rect.origin.y / high;
        bottom = (rect.origin.y + rect.size.width) / high;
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
    const CCTexture2D* texture = frame->getTexture();
    const GLuint frameName = texture ? texture->getName() : 0;
    const GLuint ownName = m_pobTexture ? m_pobTexture->getName() : 0;
    return frame->getRect().equals(m_obRect) && frameName == ownName &&
           frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

CCSpriteFrame* CCSprite::displayFrame() {
    const float s = contentScale();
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
    if (m_bOpacityModifyRGB) {
        const float factor = m_cDisplayedOpacity / 255.0f;
        colour.r = static_cast<unsigned char>(colour.r * factor);
        colour.g = static_cast<unsigned char>(colour.g * factor);
        colour.b = static_cast<unsigned char>(colour.b * factor);
    }
    m_sQuad.tl.colors = m_sQuad.bl.colors = m_sQuad.tr.colors = m_sQuad.br.colors = colour;
}

void CCSprite::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!program || !program->isValid()) {
        if (!g_warnedNoProgram) {
            g_warnedNoProgram = true;
            CCLog("CCSprite: no usable shader program; sprites are not drawn");
        }
        return;
    }
    ccGLEnable(getGLServerState());
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);

    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    const auto* base = reinterpret_cast<const unsigned char*>(&m_sQuad);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, texCoords));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV3F_C4B_T2F, colors));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++g_uNumberOfDraws;
}

}  // namespace engine
