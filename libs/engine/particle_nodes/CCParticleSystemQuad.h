#pragma once

// The particle system that draws: every live particle is one textured square
// (rotated by its spin) in a quad array mirrored into one GL vertex buffer,
// drawn with a single indexed draw call. GL buffers are made again when the
// application returns to the foreground ("event_come_to_foreground").
// Main thread only (GL).

#include "particle_nodes/CCParticleSystem.h"

namespace engine {

class CCParticleSystemQuad : public CCParticleSystem {
public:
    CCParticleSystemQuad() = default;
    /// Leaves the notification centre, deletes the GL buffers and frees the
    /// quads and indices.
    ~CCParticleSystemQuad() override;

    /// Autoreleased system with room for 150 particles; null when
    /// initialisation fails.
    static CCParticleSystemQuad* create();

    /// The base's, then zeroed quads and indices (false when they cannot be
    /// allocated), the GL buffers, the textured-colour shader and the
    /// foreground observer.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;

    /// setTextureWithRect(texture, the whole texture in points).
    void setTexture(CCTexture2D* texture) override;
    /// Takes the texture (unless it has the current one's GL name) and
    /// points every quad at rect (points) of it.
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    /// Capped at kCCParticleMaxTotalParticles (logged). Above the allocated
    /// count every array grows, all together or (when
    /// memory runs out, logged) not at all; the arrays come back zeroed, so
    /// live particles and texture coordinates are lost until the next
    /// setTexture. Then, on success, resetSystem().
    void setTotalParticles(unsigned int total) override;

    /// One indexed draw of the quads written by the last update; nothing
    /// without a texture or shader.
    void draw() override;

    /// One quad per possible particle (getTotalParticles()); the first
    /// getQuadsDrawn() were written by the last update. Owned.
    const ccV3F_C4B_T2F_Quad* getQuads() const { return m_pQuads; }
    unsigned int getQuadsDrawn() const { return m_uParticleIdx; }

    /// Makes the GL buffers again (the context lost them); the foreground
    /// notification's handler.
    void listenBackToForeground(CCObject* unused);

protected:
    void updateQuadWithParticle(sCCParticle* particle, const CCPoint& newPosition) override;
    /// Uploads the quads written by the last update into the vertex buffer.
    void postStep() override;

private:
    /// Texture coordinates of rect (points) written into every quad.
    void initTexCoordsWithRect(const CCRect& rect);
    /// Two triangles per quad: 4i, 4i+1, 4i+2 and 4i+3, 4i+2, 4i+1.
    void initIndices();
    /// Deletes any previous buffers and vertex-array object, then makes and
    /// fills them from the quads and indices.
    void setupVBOandVAO();
    void deleteBuffers();

    /// Owned (array new); m_uAllocatedParticles each.
    ccV3F_C4B_T2F_Quad* m_pQuads = nullptr;
    /// Owned (array new); six per quad.
    unsigned short* m_pIndices = nullptr;
    /// 0 where vertex-array objects are not available.
    unsigned int m_uVAOname = 0;
    /// Vertices, indices.
    unsigned int m_pBuffersVBO[2] = {0, 0};
    bool m_bObservingForeground = false;
};

}  // namespace engine
