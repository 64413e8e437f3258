#pragma once

// Reader of PVR texture containers (versions 2 and 3), plain or inside the
// engine's CCZ and gzip containers, that creates the GL texture with all its
// mipmap levels. Lives only while a CCTexture2D adopts its GL name. Main
// thread only (GL).
//
// Every length in a file is checked against the bytes present: the level
// table never points outside the buffer and no upload reads past a level.

#include "cocoa/CCObject.h"
#include "platform/CCGL.h"
#include "textures/CCTexture2D.h"

namespace engine {

/// One row of the process-wide table of PVR pixel formats.
struct ccPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    /// GL upload format and type; unused (0xFFFFFFFF) for compressed rows.
    GLenum format;
    GLenum type;
    unsigned int bpp;
    bool compressed;
    bool alpha;
    CCTexture2DPixelFormat ccPixelFormat;
};

/// One mipmap level: where its data lies in the file buffer and its length.
struct ccPVRMipmap {
    const unsigned char* address = nullptr;
    unsigned int len = 0;
};

/// Levels the loader keeps at most; files with more are refused.
constexpr unsigned int CC_PVRMIPMAP_MAX = 16;

/// What the loader takes the GL to support. Normally the configuration's
/// extension tests; tests may substitute their own.
struct CCTexturePVRSupport {
    bool pvrtc = false;
    bool bgra8888 = false;
};

class CCTexturePVR : public CCObject {
public:
    CCTexturePVR() = default;
    /// Deletes the GL name unless a texture took it over (retain name).
    ~CCTexturePVR() override;

    /// Reads (inflating ".ccz" and ".gz" names), parses and uploads the file.
    /// On failure the object releases itself: the caller must not touch it
    /// afterwards. A missing file fails without a log line.
    bool initWithContentsOfFile(const char* path);

    /// Parse one header kind and fill the level table from data (not copied:
    /// the table points into it). False, changing nothing the caller relies
    /// on, for a file of the other kind, an unknown pixel format, an
    /// unsupported BGRA texture, more than CC_PVRMIPMAP_MAX levels or lengths
    /// that exceed the buffer.
    bool unpackPVRv2Data(unsigned char* data, unsigned int length);
    bool unpackPVRv3Data(unsigned char* data, unsigned int length);
    /// Uploads every level; false on a compressed format without PVRTC
    /// support or any GL error. True with no levels (no GL texture then).
    bool createGLTexture();

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    /// Byte length of level i (0 for a level that does not exist).
    unsigned int getMipmapLength(unsigned int i) const {
        return i < m_uNumberOfMipmaps ? m_asMipmaps[i].len : 0;
    }
    CCTexture2DPixelFormat getFormat() const { return m_eFormat; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    /// True: the destructor leaves the GL name to whoever took it.
    void setRetainName(bool retainName) { m_bRetainName = retainName; }
    bool isRetainName() const { return m_bRetainName; }

    /// Replaces the support the loader assumes; null goes back to the
    /// configuration's. Process-wide.
    static void overrideSupport(const CCTexturePVRSupport* support);

private:
    void reset();

    ccPVRMipmap m_asMipmaps[CC_PVRMIPMAP_MAX];
    unsigned int m_uNumberOfMipmaps = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
    GLuint m_uName = 0;
    bool m_bHasAlpha = false;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bForcePremultipliedAlpha = false;
    bool m_bRetainName = false;
    CCTexture2DPixelFormat m_eFormat = kCCTexture2DPixelFormat_RGBA8888;
    /// Points into the process-wide table; null until a header is read.
    const ccPVRTexturePixelFormatInfo* m_pPixelFormatInfo = nullptr;
};

}  // namespace engine
