#pragma once

// An array of textured quads that share one texture, drawn as any prefix of
// the array with a single indexed draw call. The quads live in client memory;
// a vertex buffer (refilled whole when dirty), a static index buffer and,
// where the GL has them, a vertex-array object mirror them on the GPU.
// Sprite batch nodes and character-map atlas nodes keep their quads here.
// Main thread only (GL).

#include "cocoa/CCObject.h"
#include "ccTypes.h"
#include "platform/CCGL.h"

namespace engine {

class CCTexture2D;

class CCTextureAtlas : public CCObject {
public:
    CCTextureAtlas() = default;
    /// Frees the arrays, deletes the GPU objects, releases the texture and
    /// stops observing the return to the foreground.
    ~CCTextureAtlas() override;

    /// Autoreleased atlas, or null when initialisation fails.
    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);

    /// Empty atlas of capacity quads (texture retained; null accepted). False
    /// when the arrays cannot be allocated or capacity exceeds kMaxCapacity.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    /// Quads a 16-bit index buffer can address.
    static constexpr unsigned int kMaxCapacity = 16384;

    virtual unsigned int getTotalQuads() const { return m_uTotalQuads; }
    virtual unsigned int getCapacity() const { return m_uCapacity; }
    /// Not retained for the caller; may be null.
    virtual CCTexture2D* getTexture() const { return m_pTexture; }
    /// Retains the new texture, releases the old one.
    virtual void setTexture(CCTexture2D* texture);
    /// The quad array (capacity quads; null after a failed resize). Marks the
    /// atlas dirty: the caller is expected to write into it.
    virtual ccV3F_C4B_T2F_Quad* getQuads();
    /// The quad array for reading; dirty unchanged.
    const ccV3F_C4B_T2F_Quad* peekQuads() const { return m_pQuads; }
    /// Replaces the array pointer (the atlas frees it later); dirty unchanged.
    virtual void setQuads(ccV3F_C4B_T2F_Quad* quads) { m_pQuads = quads; }

    /// Copies quad into slot index (below the capacity); total grows to cover
    /// it. An index out of range is logged and ignored.
    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    /// Inserts quad at index (at most total), moving the later ones up. Needs
    /// room (total below the capacity); otherwise logged and ignored.
    void insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    /// Removes the live quad at index, moving the later ones down. An index
    /// at or past total is logged and ignored.
    void removeQuadAtIndex(unsigned int index);
    /// total := 0; dirty unchanged.
    void removeAllQuads() { m_uTotalQuads = 0; }
    /// Grows or shrinks the arrays (total is cut to fit). False (logged) when
    /// newCapacity exceeds kMaxCapacity, the atlas left unchanged, or when
    /// memory runs out, the atlas left empty with capacity 0.
    bool resizeCapacity(unsigned int newCapacity);

    /// drawNumberOfQuads(total, 0, onWholeTexels).
    void drawQuads(bool onWholeTexels = false);
    /// Binds the texture, uploads the quads when dirty and draws n quads from
    /// start with one call. Nothing at all for n == 0. The caller has set the
    /// program, its uniforms and the blend function. The texture samples
    /// nearest when aliased or when the caller found that every quad lands
    /// one texel per pixel (`onWholeTexels`), linear otherwise.
    void drawNumberOfQuads(unsigned int n, unsigned int start, bool onWholeTexels = false);

    /// Deletes and makes the GPU objects again, and marks dirty.
    void listenBackToForeground(CCObject* sender);

    /// Whether the next draw refills the vertex buffer.
    bool isDirty() const { return m_bDirty; }
    /// The index array (capacity x 6 values).
    const GLushort* getIndices() const { return m_pIndices; }

private:
    void setupIndices();
    void setupVBOandVAO();
    void mapBuffers();
    void releaseGPUObjects();
    void uploadQuads(unsigned int count);

    GLushort* m_pIndices = nullptr;
    GLuint m_uVAOname = 0;
    /// Vertex buffer, index buffer.
    GLuint m_pBuffersVBO[2] = {0, 0};
    bool m_bDirty = false;
    unsigned int m_uTotalQuads = 0;
    unsigned int m_uCapacity = 0;
    /// Retained; may be null.
    CCTexture2D* m_pTexture = nullptr;
    /// malloc'd, capacity quads.
    ccV3F_C4B_T2F_Quad* m_pQuads = nullptr;
    /// Vertex-array objects and buffer mapping are available; otherwise every
    /// draw binds the buffers and attribute pointers itself and uploads with
    /// glBufferSubData.
    bool m_bUseVAO = false;
};

}  // namespace engine
