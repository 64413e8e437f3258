/*
 * Sets up a GL framebuffer around a texture, redirects drawing into it and reads its pixels back.
 * Initialisation builds the texture, the framebuffer and the sprite that shows them, and undoes
 * everything when a step fails. begin() saves matrices, framebuffer and the draw-skipping flag,
 * and end() restores them, so the two must come in pairs; beginWithClear(), clear() and
 * newCCImage() are built on that pair. The saved framebuffer and flag are single fields, so a
 * second begin() on the same object before end() would overwrite them.
 */
#include "misc_nodes/CCRenderTexture.h"
#include "shaders/ccSpriteQuadQueue.h"

#include <cstring>
#include <memory>
#include <new>

#include "CCDirector.h"
#include "detail/ContentScale.h"
#include "base_nodes/CCGridBase.h"
#include "cocoa/ccUtils.h"
#include "kazmath/GL/matrix.h"
#include "kazmath/mat4.h"
#include "platform/CCCommon.h"
#include "platform/CCConfiguration.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccGLViewport.h"
#include "sprite_nodes/CCSprite.h"

namespace engine {

namespace {

/// Depth format whose render buffer is the stencil attachment too.
constexpr unsigned int kDepth24Stencil8 = 0x88F0;

bool isQualcommGPU() { return CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_QCOM"); }

/// A texture of storage size filled with zeros; content size in pixels. Null
/// (logged) when the zero buffer cannot be allocated.
CCTexture2D* newBlankTexture(CCTexture2DPixelFormat format, unsigned int storageWide,
                             unsigned int storageHigh, const CCSize& contentInPixels) {
    // Four bytes a pixel, whatever the format. The cast comes first so that the whole product is
    // computed in size_t: 2048 x 2048 gives 16777216 bytes.
    const std::size_t bytes = std::size_t(storageWide) * storageHigh * 4;
    std::unique_ptr<unsigned char[]> zeros(new (std::nothrow) unsigned char[bytes]());
    if (!zeros) {
        CCLog("CCRenderTexture: no memory for a %ux%u texture", storageWide, storageHigh);
        return nullptr;
    }
    // The caller owns the reference that new creates; here it ends up in a member that
    // releaseGLObjects() releases.
    auto* texture = new CCTexture2D();
    texture->initWithData(zeros.get(), format, storageWide, storageHigh, contentInPixels);
    return texture;
}

}  // namespace

CCRenderTexture::~CCRenderTexture() {
    if (m_pSprite) m_pSprite->release();
    releaseGLObjects();
}

// Each field is reset once its object is gone, so a second run does nothing. That happens in
// practice: a failed initialisation calls this, then create() releases the object and the
// destructor calls it again.
void CCRenderTexture::releaseGLObjects() {
    if (m_pTextureCopy) m_pTextureCopy->release();
    m_pTextureCopy = nullptr;
    if (m_pTexture) m_pTexture->release();
    m_pTexture = nullptr;
    if (m_uFBO) glDeleteFramebuffers(1, &m_uFBO);
    m_uFBO = 0;
    if (m_uDepthRenderBufffer) glDeleteRenderbuffers(1, &m_uDepthRenderBufffer);
    m_uDepthRenderBufffer = 0;
}

CCRenderTexture* CCRenderTexture::create(int w, int h) {
    auto* texture = new CCRenderTexture();
    if (!texture->initWithWidthAndHeight(w, h, kCCTexture2DPixelFormat_RGBA8888, 0)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

// Asked during initialisation, not in the constructor, so an override in a derived class takes
// effect.
bool CCRenderTexture::supportsNPOT() const {
    return CCConfiguration::sharedConfiguration()->isSupportsNPOT();
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat format,
                                             unsigned int depthStencilFormat) {
    const float scale = detail::contentScale();
    // Truncated, not rounded: 101 points at scale 0.5 become 50 pixels, and 1 point becomes 0,
    // which is refused below.
    const int pixelsWide = static_cast<int>(static_cast<float>(w) * scale);
    const int pixelsHigh = static_cast<int>(static_cast<float>(h) * scale);
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        CCLog("CCRenderTexture: refused size %dx%d", w, h);
        return false;
    }

    // Read before anything is bound, because each exit after the framebuffer is bound has to put
    // this binding back.
    GLint oldFBO = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
    m_nOldFBO = oldFBO;

    unsigned int storageWide = static_cast<unsigned int>(pixelsWide);
    unsigned int storageHigh = static_cast<unsigned int>(pixelsHigh);
    // Only the storage grows: 200 x 100 pixels are stored as 256 x 128, while the content size
    // stays 200 x 100. begin() and newCCImage() use the content size, so the padding is neither
    // drawn to nor read.
    if (!supportsNPOT()) {
        storageWide = static_cast<unsigned int>(ccNextPOT(storageWide));
        storageHigh = static_cast<unsigned int>(ccNextPOT(storageHigh));
    }
    const CCSize contentInPixels(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    m_ePixelFormat = format;

    m_pTexture = newBlankTexture(format, storageWide, storageHigh, contentInPixels);
    if (!m_pTexture) return false;
    GLint oldRBO = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);

    if (isQualcommGPU()) {
        m_pTextureCopy = newBlankTexture(format, storageWide, storageHigh, contentInPixels);
        if (!m_pTextureCopy) {
            // No framebuffer exists yet and no binding has changed, so releasing the first texture
            // is all the undoing needed.
            releaseGLObjects();
            return false;
        }
    }

    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_pTexture->getName(), 0);
    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &m_uDepthRenderBufffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBufffer);
        // The depth buffer takes the storage size, not the content size, so that it has the same
        // dimensions as the colour texture it is attached beside.
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat,
                              static_cast<GLsizei>(storageWide), static_cast<GLsizei>(storageHigh));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_uDepthRenderBufffer);
        // A packed format carries depth and stencil in one buffer, so the same buffer is attached
        // a second time. Other formats leave the framebuffer without a stencil.
        if (depthStencilFormat == kDepth24Stencil8) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      m_uDepthRenderBufffer);
        }
    }

    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Drawing into an incomplete framebuffer would silently do nothing.
        CCLog("CCRenderTexture: framebuffer incomplete (0x%04X) for %dx%d pixels of format %d",
              status, pixelsWide, pixelsHigh, static_cast<int>(format));
        // The old bindings come back before the objects are deleted, so the caller goes on with
        // the framebuffer it had.
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));
        releaseGLObjects();
        return false;
    }

    m_pTexture->setAliasTexParameters();
    CCSprite* sprite = CCSprite::createWithTexture(m_pTexture);
    if (!sprite) {
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));
        releaseGLObjects();
        return false;
    }
    setSprite(sprite);
    // GL rows run bottom first: the flip shows the picture upright.
    sprite->setScaleY(-1.0f);
    // GL_ONE and GL_ONE_MINUS_SRC_ALPHA: the texture's colours are added as they stand, as suits
    // colours already multiplied by their alpha.
    sprite->setBlendFunc(ccBlendFunc{1, 771});

    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));
    addChild(sprite);
    return true;
}

void CCRenderTexture::setSprite(CCSprite* sprite) {
    if (sprite == m_pSprite) return;
    // The new sprite is retained before the old one is released, so that it survives even if the
    // old one held the last reference to it.
    if (sprite) sprite->retain();
    if (m_pSprite) m_pSprite->release();
    m_pSprite = sprite;
}

void CCRenderTexture::begin() {
    // Quads still queued were meant for the framebuffer bound until now; flushed later, they would
    // land in the texture.
    ccSpriteQuadQueueFlushIfAny();
    // end() makes the same test, so without a texture nothing is pushed and nothing is popped.
    if (!m_pTexture) return;
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();

    CCDirector* director = CCDirector::sharedDirector();
    // Sets the current projection mode again to load its matrices afresh. It must follow the two
    // pushes, since it changes what end() is to restore.
    director->setProjection(director->getProjection());

    const CCSize texSize = m_pTexture->getContentSizeInPixels();
    const CCSize winSize = director->getWinSizeInPixels();
    const float widthRatio = winSize.width / texSize.width;
    const float heightRatio = winSize.height / texSize.height;
    ccGLViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));

    // The director's projection covers the window; scaling the model-view by
    // the window-to-texture ratio makes it cover the texture instead, under
    // the 2D and the 3D projection alike (setProjection leaves the
    // model-view stack current).
    kmMat4 ortho;
    // An orthographic volume from -1/r to 1/r scales by r. With a window 960 pixels wide and a
    // texture of 240, r is 4: drawing 240 pixels wide, a quarter of the window, fills the
    // texture's viewport.
    kmMat4OrthographicProjection(&ortho, -1.0f / widthRatio, 1.0f / widthRatio,
                                 -1.0f / heightRatio, 1.0f / heightRatio, -1.0f, 1.0f);
    kmGLMultMatrix(&ortho);

    GLint oldFBO = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
    m_nOldFBO = oldFBO;
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    // What is drawn into the texture outlives the frame: it is drawn also in
    // a frame that is not.
    m_bDrawsWereSkipped = ccGLDrawsSkipped();
    ccGLSetDrawsSkipped(false);

    if (m_pTextureCopy) {
        // Swaps the attachment to the copy and back, which is the change these GPUs need. The
        // colour clear in between hits the copy, so the picture in the real texture is kept.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_pTextureCopy->getName(), 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_pTexture->getName(), 0);
    }
}

// The clear happens after begin(), with the texture's framebuffer bound. Drawing stays redirected
// on return, so the caller still owes an end().
void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depth,
                                     int stencil, unsigned int flags) {
    begin();

    GLfloat oldColour[4] = {0, 0, 0, 0};
    GLfloat oldDepth = 0;
    GLint oldStencil = 0;
    // Only the clear values of the buffers named in flags are read, changed and put back; the
    // zeros above are never written to GL for the others.
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColour);
        glClearColor(r, g, b, a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepthf(depth);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(stencil);
    }
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT) {
        glClearColor(oldColour[0], oldColour[1], oldColour[2], oldColour[3]);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) glClearDepthf(oldDepth);
    if (flags & GL_STENCIL_BUFFER_BIT) glClearStencil(oldStencil);
}

// A complete begin and end round, so it must not be called between begin() and end() of the same
// object.
void CCRenderTexture::clear(float r, float g, float b, float a) {
    ccSpriteQuadQueueFlushIfAny();
    beginWithClear(r, g, b, a, 0.0f, 0, GL_COLOR_BUFFER_BIT);
    end();
}

void CCRenderTexture::end() {
    // Must come before the framebuffer changes: quads queued since begin() belong in the texture,
    // not on the screen.
    ccSpriteQuadQueueFlushIfAny();
    if (!m_pTexture) return;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    ccGLSetDrawsSkipped(m_bDrawsWereSkipped);
    CCDirector::sharedDirector()->setViewport();
    // The model-view stack is popped last and so stays current, which visit() relies on when it
    // pushes without choosing a mode.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

void CCRenderTexture::visit() {
    if (!isVisible()) return;

    kmGLPushMatrix();
    CCGridBase* grid = getGrid();
    const bool gridActive = grid && grid->isActive();
    if (gridActive) {
        // The grid's capture starts before any transform of this node and ends after its drawing,
        // so the sprite is drawn inside it.
        grid->beforeDraw();
        transformAncestors();
    }
    transform();
    if (m_pSprite) m_pSprite->visit();
    draw();
    if (gridActive) grid->afterDraw(this);
    kmGLPopMatrix();

    setOrderOfArrival(0);
}

CCImage* CCRenderTexture::newCCImage(bool flipImage) {
    if (!m_pTexture) return nullptr;
    const CCSize size = m_pTexture->getContentSizeInPixels();
    const int wide = static_cast<int>(size.width);
    const int high = static_cast<int>(size.height);
    const std::size_t rowBytes = std::size_t(wide) * 4;
    const std::size_t bytes = rowBytes * std::size_t(high);
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[bytes]);
    std::unique_ptr<unsigned char[]> flipped(flipImage ? new (std::nothrow) unsigned char[bytes]
                                                       : nullptr);
    if (!pixels || (flipImage && !flipped)) {
        CCLog("CCRenderTexture: no memory to read %dx%d pixels", wide, high);
        return nullptr;
    }

    begin();
    // Rows are read without padding, as rowBytes assumes. An alignment of 8 left by other code
    // would pad a row of 3 pixels from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the framebuffer that is bound, hence the begin() before it and the end() after it.
    glReadPixels(0, 0, wide, high, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    end();

    unsigned char* data = pixels.get();
    if (flipImage) {
        // GL's first row is the bottom of the picture; images start at the top.
        for (int row = 0; row < high; ++row) {
            // Copies rows in reverse order: with 4 rows, row 0 goes to row 3 and row 3 to row 0.
            std::memcpy(flipped.get() + std::size_t(high - 1 - row) * rowBytes,
                        pixels.get() + std::size_t(row) * rowBytes, rowBytes);
        }
        data = flipped.get();
    }

    auto* image = new CCImage();
    if (!image->initWithImageData(data, static_cast<int>(bytes), CCImage::kFmtRawData, wide, high,
                                  8)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool CCRenderTexture::saveToFile(const char* path) {
    // Asks for rows top first, the order of image files.
    CCImage* image = newCCImage(true);
    if (!image) return false;
    const bool saved = image->saveToFile(path, false);
    image->release();
    return saved;
}

}  // namespace engine
