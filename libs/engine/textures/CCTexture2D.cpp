#include "textures/CCTexture2D.h"

#include <memory>
#include <new>
#include <utility>

#include <unistd.h>

#include "CCDirector.h"
#include "cocoa/ccUtils.h"
#include "platform/CCCommon.h"
#include "platform/CCConfiguration.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccSpriteQuadQueue.h"
#include "textures/CCTextureAlpha.h"
#include "textures/CCTexturePVR.h"
#include "textures/TextureStoragePool.h"

namespace engine {
namespace {

CCTexture2DPixelFormat g_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;

struct UploadFormat {
    GLenum format;
    GLenum type;
};

/// GL format and type of a plain upload; false for formats without one.
bool uploadFormatOf(CCTexture2DPixelFormat format, UploadFormat& out) {
    switch (format) {
    case kCCTexture2DPixelFormat_RGBA8888: out = {GL_RGBA, GL_UNSIGNED_BYTE}; return true;
    case kCCTexture2DPixelFormat_RGB888: out = {GL_RGB, GL_UNSIGNED_BYTE}; return true;
    case kCCTexture2DPixelFormat_RGB565: out = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case kCCTexture2DPixelFormat_A8: out = {GL_ALPHA, GL_UNSIGNED_BYTE}; return true;
    case kCCTexture2DPixelFormat_I8: out = {GL_LUMINANCE, GL_UNSIGNED_BYTE}; return true;
    case kCCTexture2DPixelFormat_AI88: out = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE}; return true;
    case kCCTexture2DPixelFormat_RGBA4444: out = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}; return true;
    case kCCTexture2DPixelFormat_RGB5A1: out = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}; return true;
    default: return false;
    }
}

/// Gives a texture's GL name up: level-0 storage of a plain format without
/// mipmaps waits in the pool for the next texture of its shape; any other
/// name (compressed or mipmapped levels) is deleted.
void giveUpName(GLuint name, CCTexture2DPixelFormat format, unsigned int pixelsWide, unsigned int pixelsHigh,
                bool mipmaps) {
    if (name == 0) return;
    UploadFormat upload{};
    if (!mipmaps && uploadFormatOf(format, upload)) {
        TextureStoragePool::keep(name, TextureStorageShape{pixelsWide, pixelsHigh, upload.format, upload.type});
    } else {
        ccGLDeleteTexture(name);
    }
}

bool isPowerOfTwo(unsigned int value) {
    return ccNextPOT(value) == value;
}

/// Converts RGBA8 pixels into format; null when format needs no conversion
/// (RGBA8888) or none is defined for it.
std::unique_ptr<unsigned char[]> convertPixels(const unsigned char* rgba, std::size_t count,
                                               CCTexture2DPixelFormat format) {
    std::unique_ptr<unsigned char[]> out;
    switch (format) {
    case kCCTexture2DPixelFormat_RGB565:
    case kCCTexture2DPixelFormat_RGBA4444:
    case kCCTexture2DPixelFormat_RGB5A1: {
        out.reset(new (std::nothrow) unsigned char[count * 2]);
        if (!out) return out;
        auto* words = reinterpret_cast<std::uint16_t*>(out.get());
        for (std::size_t i = 0; i < count; ++i, rgba += 4) {
            const unsigned r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
            std::uint16_t word = 0;
            if (format == kCCTexture2DPixelFormat_RGB565) {
                word = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            } else if (format == kCCTexture2DPixelFormat_RGBA4444) {
                word = static_cast<std::uint16_t>((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 |
                                                  (a >> 4));
            } else {
                word = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 |
                                                  (a >> 7));
            }
            words[i] = word;
        }
        return out;
    }
    case kCCTexture2DPixelFormat_A8:
        out.reset(new (std::nothrow) unsigned char[count]);
        if (!out) return out;
        for (std::size_t i = 0; i < count; ++i) out[i] = rgba[4 * i + 3];
        return out;
    case kCCTexture2DPixelFormat_RGB888:
        out.reset(new (std::nothrow) unsigned char[count * 3]);
        if (!out) return out;
        for (std::size_t i = 0; i < count; ++i) {
            out[3 * i] = rgba[4 * i];
            out[3 * i + 1] = rgba[4 * i + 1];
            out[3 * i + 2] = rgba[4 * i + 2];
        }
        return out;
    default:
        return out;
    }
}

}  // namespace

CCTexture2D::~CCTexture2D() {
    if (m_pShaderProgram) {
        m_pShaderProgram->release();
    }
    // Quads queued with this texture are drawn before it goes; drawing them
    // may be what uploads it.
    ccSpriteQuadQueueFlushIfAny();
    giveUpName(m_uName, m_ePixelFormat, m_uPixelsWide, m_uPixelsHigh, m_bHasMipmaps);
    CCTextureAlpha::forget(this);
}

void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) {
    g_defaultAlphaPixelFormat = format;
}

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() {
    return g_defaultAlphaPixelFormat;
}

void CCTexture2D::uploadPixels(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                               unsigned int pixelsHigh) {
    // A texture initialised again: the fields still describe its old storage.
    giveUpName(m_uName, m_ePixelFormat, m_uPixelsWide, m_uPixelsHigh, m_bHasMipmaps);
    const bool aligned = format == kCCTexture2DPixelFormat_RGBA8888 ||
                         (isPowerOfTwo(pixelsWide) && isPowerOfTwo(pixelsHigh));
    glPixelStorei(GL_UNPACK_ALIGNMENT, aligned ? 4 : 1);

    UploadFormat upload{};
    const bool plain = uploadFormatOf(format, upload);
    const TextureStorageShape shape{pixelsWide, pixelsHigh, upload.format, upload.type};
    // Storage a texture that went left behind is filled in place; without
    // pixels to fill it with, new storage is asked for, as its old content
    // must not show.
    m_uName = plain && data ? TextureStoragePool::take(shape) : 0;
    const bool reused = m_uName != 0;
    if (!reused) glGenTextures(1, &m_uName);
    // Also resets what the storage's last owner set.
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    if (reused) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(pixelsWide), static_cast<GLsizei>(pixelsHigh),
                        upload.format, upload.type, data);
    } else if (plain) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format),
                     static_cast<GLsizei>(pixelsWide), static_cast<GLsizei>(pixelsHigh), 0,
                     upload.format, upload.type, data);
    }
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat format,
                               unsigned int pixelsWide, unsigned int pixelsHigh,
                               const CCSize& contentSize) {
    uploadPixels(data, format, pixelsWide, pixelsHigh);
    describe(format, pixelsWide, pixelsHigh, contentSize);
    return true;
}

void CCTexture2D::describe(CCTexture2DPixelFormat format, unsigned int pixelsWide, unsigned int pixelsHigh,
                           const CCSize& contentSize) {
    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = format;
    m_fMaxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
    m_fMaxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    m_bAliased = false;
    m_bNearestInGL = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture"));
}

namespace {

/// False, with a log line, for an image larger than the GL's largest texture.
bool fitsLargestTexture(unsigned int width, unsigned int height) {
    // 0 means the limit is unknown (no context when the configuration was read).
    const int maxSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    if (maxSize > 0 && (width > static_cast<unsigned>(maxSize) || height > static_cast<unsigned>(maxSize))) {
        CCLog("CCTexture2D: an image of %ux%u is larger than the largest texture (%d)", width, height,
              maxSize);
        return false;
    }
    return true;
}

/// The format an image with alpha is stored in: the default alpha format,
/// or RGBA8888 when the default has no conversion from RGBA pixels.
CCTexture2DPixelFormat alphaImageFormat() {
    switch (g_defaultAlphaPixelFormat) {
    case kCCTexture2DPixelFormat_RGBA8888:
    case kCCTexture2DPixelFormat_RGB888:
    case kCCTexture2DPixelFormat_RGB565:
    case kCCTexture2DPixelFormat_A8:
    case kCCTexture2DPixelFormat_RGBA4444:
    case kCCTexture2DPixelFormat_RGB5A1:
        return g_defaultAlphaPixelFormat;
    default:
        return kCCTexture2DPixelFormat_RGBA8888;
    }
}

}  // namespace

bool CCTexture2D::initWithImage(CCImage* image) {
    if (!image || !image->getData()) {
        CCLog("CCTexture2D: no image to make a texture of");
        return false;
    }
    const unsigned int width = image->getWidth();
    const unsigned int height = image->getHeight();
    if (!fitsLargestTexture(width, height)) return false;
    return initPremultipliedATextureWithImage(image, width, height);
}

CCTexture2DPixelFormat CCTexture2D::uploadImagePixels(const CCImage& image, CCTexture2DPixelFormat format) {
    const unsigned int width = image.getWidth();
    const unsigned int height = image.getHeight();
    CCTextureAlpha::note(this, image);
    // Image pixels are always 4 bytes R, G, B, A (opaque images carry alpha
    // 255), so each conversion reads 4 bytes per pixel.
    std::unique_ptr<unsigned char[]> converted;
    if (format != kCCTexture2DPixelFormat_RGBA8888) {
        converted = convertPixels(image.getData(), std::size_t{width} * height, format);
        if (!converted) {
            CCLog("CCTexture2D: no conversion to pixel format %d; the image is uploaded as RGBA8888",
                  static_cast<int>(format));
            format = kCCTexture2DPixelFormat_RGBA8888;
        }
    }
    const void* pixels = converted ? converted.get() : static_cast<const void*>(image.getData());
    uploadPixels(pixels, format, width, height);
    return format;
}

bool CCTexture2D::initPremultipliedATextureWithImage(CCImage* image, unsigned int width,
                                                     unsigned int height) {
    CCTexture2DPixelFormat format;
    if (image->hasAlpha()) {
        format = g_defaultAlphaPixelFormat;
    } else if (image->getBitsPerComponent() >= 8) {
        format = kCCTexture2DPixelFormat_RGB888;
    } else {
        format = kCCTexture2DPixelFormat_RGB565;
    }
    format = uploadImagePixels(*image, format);
    describe(format, width, height, CCSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())));
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

namespace {

void applyFilter(GLuint name, bool nearest, bool mipmaps) {
    ccGLBindTexture2D(name);
    GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    if (mipmaps) minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

bool CCTexture2D::initWithPngFile(std::unique_ptr<unsigned char[]> file, std::size_t bytes,
                                  unsigned int pixelsWide, unsigned int pixelsHigh, bool premultiplied) {
    if (!file || bytes == 0 || bytes > 0x7FFFFFFFu || !fitsLargestTexture(pixelsWide, pixelsHigh)) return false;
    m_pPendingPng = std::move(file);
    m_uPendingPngBytes = bytes;
    // Every decoded image has alpha.
    describe(alphaImageFormat(), pixelsWide, pixelsHigh,
             CCSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)));
    m_bHasPremultipliedAlpha = premultiplied;
    return true;
}

GLuint CCTexture2D::getName() const {
    // Asked for to draw: the first drawn frame uploads the pixels, a frame
    // that is not drawn uploads nothing. Textures are never made const; the
    // upload only fills in what the texture already promised.
    if (m_pPendingPng && !ccGLDrawsSkipped()) const_cast<CCTexture2D*>(this)->uploadPendingPng();
    return m_uName;
}

void CCTexture2D::uploadPendingPng() {
    const std::unique_ptr<unsigned char[]> file = std::move(m_pPendingPng);
    const std::size_t bytes = std::exchange(m_uPendingPngBytes, 0);
    auto* image = new CCImage;
    if (!image->initWithImageData(file.get(), static_cast<int>(bytes)) || image->getWidth() != m_uPixelsWide ||
        image->getHeight() != m_uPixelsHigh) {
        CCLog("CCTexture2D: a %ux%u image does not decode; it draws nothing", m_uPixelsWide, m_uPixelsHigh);
    } else {
        m_ePixelFormat = uploadImagePixels(*image, m_ePixelFormat);
        // A filter chosen before the upload.
        if (m_bNearestInGL) applyFilter(m_uName, true, m_bHasMipmaps);
    }
    image->release();
}

bool CCTexture2D::initWithPVRFile(const char* fullPath) {
    // The texture cache probes for a PVR next to every PNG; a missing file is
    // the common case and not worth a log line.
    if (!fullPath || access(fullPath, R_OK) != 0) {
        return false;
    }
    auto* pvr = new CCTexturePVR;
    if (!pvr->initWithContentsOfFile(fullPath)) {
        return false;  // the loader has released itself
    }
    pvr->setRetainName(true);
    giveUpName(m_uName, m_ePixelFormat, m_uPixelsWide, m_uPixelsHigh, m_bHasMipmaps);
    m_uName = pvr->getName();
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    m_ePixelFormat = pvr->getFormat();
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    m_bAliased = false;  // the loader set linear filtering
    m_bNearestInGL = false;
    // The process-wide PVR premultiplied setting, which nothing turns on.
    m_bHasPremultipliedAlpha = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture"));
    pvr->release();
    return true;
}


void CCTexture2D::setAliasTexParameters() {
    m_bAliased = true;
    if (!m_bNearestInGL) {
        // A texture not uploaded yet takes the filter with its pixels.
        if (!m_pPendingPng) applyFilter(m_uName, true, m_bHasMipmaps);
        m_bNearestInGL = true;
    }
}

void CCTexture2D::setAntiAliasTexParameters() {
    m_bAliased = false;
    if (m_bNearestInGL) {
        if (!m_pPendingPng) applyFilter(m_uName, false, m_bHasMipmaps);
        m_bNearestInGL = false;
    }
}

void CCTexture2D::prepareFilterForDraw(bool onWholeTexels) {
    const bool nearest = m_bAliased || (onWholeTexels && !m_bHasMipmaps);
    if (nearest != m_bNearestInGL && getName() != 0) {
        applyFilter(m_uName, nearest, m_bHasMipmaps);
        m_bNearestInGL = nearest;
    }
}

CCSize CCTexture2D::getContentSize() const {
    // No director yet (a texture made at start-up or in a tool): 1 pixel per point.
    const float scale = CCDirector::hasSharedDirector()
                            ? CCDirector::sharedDirector()->getContentScaleFactor()
                            : 1.0f;
    return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

void CCTexture2D::setShaderProgram(CCGLProgram* program) {
    if (program) {
        program->retain();
    }
    if (m_pShaderProgram) {
        m_pShaderProgram->release();
    }
    m_pShaderProgram = program;
}

}  // namespace engine
