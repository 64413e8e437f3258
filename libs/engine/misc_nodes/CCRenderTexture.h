#pragma once

// A node that owns an off-screen texture with its own GL framebuffer. Between
// begin() and end() whatever is visited draws into the texture instead of the
// screen; the texture is shown through an internal sprite (flipped in y, as
// GL rows run bottom first) and can be read back as an image or saved to a
// file. Sizes are in points unless they say pixels. Main thread only (GL).

#include "base_nodes/CCNode.h"
#include "textures/CCTexture2D.h"

namespace engine {

class CCImage;
class CCSprite;

class CCRenderTexture : public CCNode {
public:
    CCRenderTexture() = default;
    /// Releases the sprite, the texture and the texture copy and deletes the
    /// framebuffer and the depth buffer.
    ~CCRenderTexture() override;

    /// Autoreleased w x h (points) RGBA8888 render texture without depth
    /// buffer; null when initialisation fails.
    static CCRenderTexture* create(int w, int h);
    /// depthStencilFormat: 0 for none, else a GL render-buffer format
    /// (GL_DEPTH24_STENCIL8_OES also attaches it as stencil).
    /// The texture has the size in pixels (points x content scale factor) as
    /// content, stored in power-of-two sides where the GL lacks
    /// non-power-of-two textures. False (logged, nothing kept, GL bindings
    /// restored) when memory runs out or the framebuffer is incomplete.
    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat format,
                                unsigned int depthStencilFormat = 0);

    /// Drawing goes to the texture until end(): pushes both matrices, sets the
    /// director's projection and a viewport of the texture's pixel size, and
    /// binds the framebuffer (saving the one bound). Draws are made also in a
    /// frame that skips its own (ccGLDrawsSkipped): the texture keeps them.
    void begin();
    /// begin(), then clears the buffers named in flags (GL_COLOR_BUFFER_BIT,
    /// GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT) to the given values; GL's
    /// clear values are left as they were.
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil,
                        unsigned int flags);
    /// Fills the texture with the colour (channels 0 to 1).
    void clear(float r, float g, float b, float a);
    /// Binds the saved framebuffer, skips draws again when begin() found
    /// them skipped, restores the director's viewport and pops both matrices.
    void end();

    /// Visits the sprite only; other children are drawn only through
    /// begin()/end().
    void visit() override;
    /// Nothing.
    void draw() override {}

    /// A new image (reference count 1: the caller releases it) of the texture's
    /// pixel size. flipImage: rows top first, as images are; otherwise GL's
    /// order, bottom first. Null without a texture or memory.
    CCImage* newCCImage(bool flipImage = true);
    /// Writes the picture: PNG with alpha when the path contains ".png",
    /// JPEG otherwise. False when it cannot be read or written.
    bool saveToFile(const char* path);

    /// Retained; shows the texture.
    CCSprite* getSprite() const { return m_pSprite; }
    void setSprite(CCSprite* sprite);

protected:
    /// Whether textures may have sides that are not powers of two; the GL
    /// configuration's answer (tests override it).
    virtual bool supportsNPOT() const;

private:
    /// Texture and framebuffer made by a failed initialisation are dropped.
    void releaseGLObjects();

    /// Retained.
    CCSprite* m_pSprite = nullptr;
    unsigned int m_uFBO = 0;
    /// 0 without a depth buffer.
    unsigned int m_uDepthRenderBufffer = 0;
    /// The framebuffer bound before begin().
    int m_nOldFBO = 0;
    /// Whether draws were skipped when begin() lifted that (see ccGLDrawsSkipped).
    bool m_bDrawsWereSkipped = false;
    /// Retained; the colour attachment (the sprite shows it too).
    CCTexture2D* m_pTexture = nullptr;
    /// Retained; made only on GPUs reporting "GL_QCOM", which keep stale
    /// contents across framebuffer switches unless the attachment changes.
    CCTexture2D* m_pTextureCopy = nullptr;
    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
};

}  // namespace engine
