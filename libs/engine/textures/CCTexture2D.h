#pragma once

// One GL ES 2.0 2D texture and what drawing needs to know of it: its size in
// pixels, the part of it that holds content (content size, maxS/maxT), its
// pixel format and whether its colours are premultiplied by alpha. Images
// keep their exact size (nothing is padded to a power of two). Main thread
// only (GL); the GL name lives as long as the object.

#include <cstddef>
#include <memory>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "label_nodes/CCLabelProtocol.h"
#include "platform/CCGL.h"

namespace engine {

class CCGLProgram;
class CCImage;

/// Pixel formats; the values are stored and compared as numbers.
enum CCTexture2DPixelFormat {
    kCCTexture2DPixelFormat_RGBA8888 = 0,
    kCCTexture2DPixelFormat_RGB888 = 1,
    kCCTexture2DPixelFormat_RGB565 = 2,
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_I8 = 4,
    kCCTexture2DPixelFormat_AI88 = 5,
    kCCTexture2DPixelFormat_RGBA4444 = 6,
    kCCTexture2DPixelFormat_RGB5A1 = 7,
    kCCTexture2DPixelFormat_PVRTC4 = 8,
    kCCTexture2DPixelFormat_PVRTC2 = 9,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

class CCTexture2D : public CCObject {
public:
    CCTexture2D() = default;
    /// Releases the program; the GL name's storage goes to TextureStoragePool or is deleted.
    ~CCTexture2D() override;

    /// Format used for images with alpha (every decoded image); RGBA8888
    /// unless changed. Process-wide.
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();

    /// Creates the GL texture and uploads data (pixelsWide x pixelsHigh of
    /// format, rows packed) as level 0; contentSize in pixels. Formats
    /// without a plain upload (PVRTC) leave the GL texture empty. True.
    bool initWithData(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    /// False for a null image or one larger than the GL's largest texture
    /// (logged); otherwise uploads it and answers true.
    bool initWithImage(CCImage* image);
    /// Chooses the format (default alpha format for images with alpha, else
    /// RGB888, or RGB565 below 8 bits per component), converts the pixels and
    /// uploads them; takes the image's premultiplied flag. True.
    bool initPremultipliedATextureWithImage(CCImage* image, unsigned int width, unsigned int height);
    /// Renders UTF-8 text with a platform font into a new image (fontSize and
    /// dimensions in pixels, dimensions 0 for the text's own extent) and
    /// uploads it. False for a vertical alignment out of range, a box larger
    /// than the largest texture (refused before rendering) or text that
    /// cannot be rendered. Defined in CCTexture2DText.cpp.
    bool initWithString(const char* text, const char* fontName, float fontSize,
                        const CCSize& dimensions, CCTextAlignment hAlignment,
                        CCVerticalTextAlignment vAlignment);
    /// Takes a whole PNG file (bytes, already checked chunk by chunk) of
    /// pixelsWide x pixelsHigh and makes a texture of it as
    /// initWithImage would, except that the pixels are decoded and uploaded
    /// when the GL name is first asked for (the first draw): an image that
    /// is loaded but never drawn costs only its file. Sizes, format and the
    /// premultiplied flag are known at once. Should the compressed data
    /// still fail to decode then, the texture stays empty (name 0, draws
    /// nothing) after one log line. False for an image larger than the GL's
    /// largest texture (logged).
    bool initWithPngFile(std::unique_ptr<unsigned char[]> file, std::size_t bytes, unsigned int pixelsWide,
                         unsigned int pixelsHigh, bool premultiplied);
    /// Loads a PVR file (plain, ".ccz" or ".gz") and adopts its GL texture;
    /// false for a missing or unreadable file. Never premultiplied.
    bool initWithPVRFile(const char* fullPath);

    /// Nearest filtering (nearest-mipmap-nearest minification with mipmaps)
    /// for every draw from now on.
    void setAliasTexParameters();
    /// Linear filtering (linear-mipmap-nearest minification with mipmaps),
    /// the default: draws that land one texel per pixel still sample nearest,
    /// which shows the same pixels.
    void setAntiAliasTexParameters();
    /// Whether the game asked for nearest filtering.
    bool isAliasTexParameters() const { return m_bAliased; }
    /// Sets the filter the next draw samples with, binding the texture only
    /// when the filter changes: nearest when aliased, or when every quad of
    /// the draw samples whole texels (`onWholeTexels`) and the texture has no
    /// mipmaps; linear otherwise.
    void prepareFilterForDraw(bool onWholeTexels);
    /// Whether the GL texture samples nearest now.
    bool samplesNearest() const { return m_bNearestInGL; }

    virtual CCTexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() const { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    /// GL texture name; 0 while empty. Uploads a PNG given to
    /// initWithPngFile on the first call.
    virtual GLuint getName() const;
    /// Whether a PNG's pixels still wait for their first use.
    bool isUploadPending() const { return m_pPendingPng != nullptr; }
    /// Texture coordinate where the content ends horizontally (1 when it fills the texture).
    virtual GLfloat getMaxS() const { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() const { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    /// Content size in points: pixels divided by the director's content scale factor.
    virtual CCSize getContentSize() const;
    /// Not retained for the caller; "ShaderPositionTexture" after init.
    virtual CCGLProgram* getShaderProgram() const { return m_pShaderProgram; }
    /// Retains the new program, releases the old one.
    virtual void setShaderProgram(CCGLProgram* program);

    const CCSize& getContentSizeInPixels() const { return m_tContentSize; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() const { return m_bHasMipmaps; }

private:
    /// Takes kept storage of the same shape (TextureStoragePool) or a new GL
    /// name, sets linear filtering and clamping and uploads level 0.
    void uploadPixels(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                      unsigned int pixelsHigh);
    /// Converts an image's RGBA pixels to format (RGBA8888 when no
    /// conversion can be made) and uploads them; answers the format used.
    CCTexture2DPixelFormat uploadImagePixels(const CCImage& image, CCTexture2DPixelFormat format);
    /// Sets sizes, format and filter state of a new texture (not
    /// premultiplied, no mipmaps, linear) and the default program.
    void describe(CCTexture2DPixelFormat format, unsigned int pixelsWide, unsigned int pixelsHigh,
                  const CCSize& contentSize);
    /// Decodes and uploads the pending PNG, once.
    void uploadPendingPng();

    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    GLuint m_uName = 0;
    GLfloat m_fMaxS = 0.0f;
    GLfloat m_fMaxT = 0.0f;
    /// Pixels.
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bHasMipmaps = false;
    /// The filter the game chose (linear unless set to alias).
    bool m_bAliased = false;
    /// The filter the GL texture has; kept so that no draw sets it twice.
    bool m_bNearestInGL = false;
    /// Retained.
    CCGLProgram* m_pShaderProgram = nullptr;
    /// The PNG file whose pixels are uploaded on first use; null after.
    std::unique_ptr<unsigned char[]> m_pPendingPng;
    std::size_t m_uPendingPngBytes = 0;
};

}  // namespace engine
