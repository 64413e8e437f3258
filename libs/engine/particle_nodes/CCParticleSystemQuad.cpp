/*
 * Keeps one textured quad per particle slot in main memory and mirrors the quads into GL buffers.
 * For each live particle the base update calls updateQuadWithParticle, which writes corners and
 * colour at m_uParticleIdx; postStep then uploads that many quads and draw renders them in one
 * call. Texture coordinates are written separately, when a texture or rect is set, and stay in
 * place from frame to frame. Quads, indices and GL buffers are all sized by m_uAllocatedParticles,
 * so whatever changes that count must rebuild them before the next update or draw.
 */
#include "particle_nodes/CCParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

#include "CCDirector.h"
#include "detail/ContentScale.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCNotificationCenter.h"
#include "textures/CCTexture2D.h"
#include "textures/QuadBuffers.h"

namespace engine {

namespace {

constexpr const char* kParticleForegroundEvent = "event_come_to_foreground";
constexpr float kQuadDegreesToRadians = 0.017453292f;

// The entry points are looked up at run time, so all three must be present before a vertex-array
// object is made; with one missing, draw sets the attributes itself.
bool particlesCanUseVertexArrays() {
    const CCGLExtensionFunctions& gl = ccGLExtensions();
    return gl.genVertexArraysOES && gl.bindVertexArrayOES && gl.deleteVertexArraysOES;
}

/// A colour channel (0 to 1) as a byte, truncated. Rounding drift of the
/// per-frame colour steps can leave a channel a hair outside 0..1.
uint8_t toByte(float channel) {
    // Clamping comes before the cast because converting an out-of-range float to uint8_t is
    // undefined. A channel of 0.5 gives 127.5, stored as 127.
    return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, channel)) * 255.0f);
}

/// Zeroed arrays, or null when memory runs out.
template <typename T>
std::unique_ptr<T[]> zeroedArray(unsigned int count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

}  // namespace

CCParticleSystemQuad::~CCParticleSystemQuad() {
    if (m_bObservingForeground && CCNotificationCenter::hasSharedNotificationCenter()) {
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kParticleForegroundEvent);
    }
    deleteBuffers();
    delete[] m_pQuads;
    delete[] m_pIndices;
}

CCParticleSystemQuad* CCParticleSystemQuad::create() {
    auto* system = new CCParticleSystemQuad();
    if (!system->init()) {
        // Drops the only reference, which runs the destructor; that copes with arrays that are
        // still null.
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    numberOfParticles = m_uAllocatedParticles;  // capped by the base

    auto quads = zeroedArray<ccV3F_C4B_T2F_Quad>(numberOfParticles);
    // The bound keeps count * 6 from wrapping around in 32 bits and yielding an array that is too
    // short. At the cap of 16384 particles the array holds 98304 indices, and the largest vertex
    // index is 65535, the last an unsigned short can hold.
    auto indices = numberOfParticles <= 0xFFFFFFFFu / 6u
                       ? zeroedArray<unsigned short>(numberOfParticles * 6u)
                       : std::unique_ptr<unsigned short[]>();
    if (!quads || !indices) {
        CCLog("CCParticleSystemQuad: no memory for %u quads", numberOfParticles);
        // The scheduler holds the node while its update is scheduled.
        unscheduleUpdate();
        return false;
    }
    delete[] m_pQuads;
    delete[] m_pIndices;
    m_pQuads = quads.release();
    m_pIndices = indices.release();

    // Indices must be filled before setupVBOandVAO, which copies them into the element buffer.
    initIndices();
    setupVBOandVAO();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(
        kCCShader_PositionTextureColor));

    // A repeated init must not register a second time; the destructor reads the same flag to know
    // whether there is anything to remove.
    if (!m_bObservingForeground) {
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, static_cast<CallFuncOSelector>(&CCParticleSystemQuad::listenBackToForeground),
            kParticleForegroundEvent, nullptr);
        m_bObservingForeground = true;
    }
    return true;
}

// The quads and indices in main memory outlive the GL context, so the new buffers can be filled
// from them.
void CCParticleSystemQuad::listenBackToForeground(CCObject*) { setupVBOandVAO(); }

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    // A null texture gives an empty rect, for which initTexCoordsWithRect returns early and leaves
    // the old coordinates in the quads.
    const CCSize size = texture ? texture->getContentSize() : CCSize();
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect) {
    // The call names the base class because the virtual setTexture would lead back here without
    // end. The coordinates are rewritten even when the texture stays, since the rect may differ.
    if (!m_pTexture || !texture || texture->getName() != m_pTexture->getName()) {
        CCParticleSystem::setTexture(texture);
    }
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect) {
    const float scale = detail::contentScale();
    // Points become pixels because the texture is measured in pixels. At scale 2, a rect 32 points
    // wide at x = 32 in a 128-pixel texture has left = 64 / 128 = 0.5 and right = 0.5 + 64 / 128 =
    // 1.
    const CCRect rect(pointRect.origin.x * scale, pointRect.origin.y * scale,
                      pointRect.size.width * scale, pointRect.size.height * scale);
    float wide = rect.size.width;
    float high = rect.size.height;
    if (m_pTexture) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    if (wide <= 0.0f || high <= 0.0f || !m_pQuads) return;

    const float left = rect.origin.x / wide;
    const float right = left + rect.size.width / wide;
    // Texture rows run downwards: the bottom of the picture has the larger v.
    const float top = rect.origin.y / high;
    const float bottom = top + rect.size.height / high;
    // Covers every slot, not just the live ones, because updateQuadWithParticle writes only
    // vertices and colours, and a particle born later must find its coordinates ready.
    for (unsigned int i = 0; i < m_uAllocatedParticles; ++i) {
        ccV3F_C4B_T2F_Quad& quad = m_pQuads[i];
        quad.bl.texCoords = ccTex2F{left, bottom};
        quad.br.texCoords = ccTex2F{right, bottom};
        quad.tl.texCoords = ccTex2F{left, top};
        quad.tr.texCoords = ccTex2F{right, top};
    }
}

void CCParticleSystemQuad::initIndices() {
    quadbuffers::fillIndices(m_pIndices, m_uAllocatedParticles);
}

void CCParticleSystemQuad::setTotalParticles(unsigned int total) {
    total = cappedTotalParticles(total);
    if (total > m_uAllocatedParticles) {
        // All three arrays are replaced together or not at all, so the
        // particle, quad and index counts always agree.
        auto particles = zeroedArray<sCCParticle>(total);
        auto quads = zeroedArray<ccV3F_C4B_T2F_Quad>(total);
        auto indices = total <= 0xFFFFFFFFu / 6u ? zeroedArray<unsigned short>(total * 6u)
                                                 : std::unique_ptr<unsigned short[]>();
        if (!particles || !quads || !indices) {
            CCLog("CCParticleSystemQuad: no memory for %u particles; keeping %u", total,
                  m_uAllocatedParticles);
            // Leaves before resetSystem, so the running particles and the old total carry on
            // undisturbed.
            return;
        }
        delete[] m_pParticles;
        delete[] m_pQuads;
        delete[] m_pIndices;
        m_pParticles = particles.release();
        m_pQuads = quads.release();
        m_pIndices = indices.release();
        m_uAllocatedParticles = total;
        m_uTotalParticles = total;
        m_uParticleCount = 0;
        m_uParticleIdx = 0;
        initIndices();
        setupVBOandVAO();
    } else {
        // A smaller total only lowers the limit; the arrays keep their size, and growing back
        // within it needs no allocation.
        m_uTotalParticles = total;
    }
    resetSystem();
}

void CCParticleSystemQuad::updateQuadWithParticle(sCCParticle* particle,
                                                  const CCPoint& newPosition) {
    if (m_uParticleIdx >= m_uAllocatedParticles) return;
    ccV3F_C4B_T2F_Quad& quad = m_pQuads[m_uParticleIdx];

    const ccColor4F& c = particle->color;
    // Premultiplies when the flag is set: red 1 with alpha 0.5 is stored as red 127, alpha 127.
    // The alpha byte itself is never scaled.
    const float alpha = m_bOpacityModifyRGB ? c.a : 1.0f;
    const ccColor4B colour{toByte(c.r * alpha), toByte(c.g * alpha), toByte(c.b * alpha),
                           toByte(c.a)};
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = colour;

    const float h = particle->size * 0.5f;
    const float x = newPosition.x;
    const float y = newPosition.y;
    if (particle->rotation != 0.0f) {
        // The minus makes a positive rotation clockwise. At 90 degrees cr is 0 and sr is -1, so
        // the top right corner (h, h) moves to (h, -h), the bottom right.
        const float t = -particle->rotation * kQuadDegreesToRadians;
        const float cr = std::cos(t);
        const float sr = std::sin(t);
        // Corner offsets (±h, ±h) turned clockwise by the rotation.
        auto corner = [&](float dx, float dy) {
            return ccVertex3F{x + dx * cr - dy * sr, y + dx * sr + dy * cr, 0.0f};
        };
        quad.bl.vertices = corner(-h, -h);
        quad.br.vertices = corner(h, -h);
        quad.tl.vertices = corner(-h, h);
        quad.tr.vertices = corner(h, h);
    } else {
        quad.bl.vertices = ccVertex3F{x - h, y - h, 0.0f};
        quad.br.vertices = ccVertex3F{x + h, y - h, 0.0f};
        quad.tl.vertices = ccVertex3F{x - h, y + h, 0.0f};
        quad.tr.vertices = ccVertex3F{x + h, y + h, 0.0f};
    }
}

void CCParticleSystemQuad::postStep() {
    if (m_uParticleIdx == 0 || !m_pBuffersVBO[0]) return;
    // Only the quads drawn are read by the draw call.
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad)) * m_uParticleIdx, m_pQuads);
    // Unbinding keeps later vertex pointers set by other code from being read as offsets into this
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::deleteBuffers() {
    quadbuffers::release(m_pBuffersVBO, m_uVAOname);
}

void CCParticleSystemQuad::setupVBOandVAO() {
    // Runs again after growth and on return to the foreground, so the previous buffers go first or
    // they would leak.
    deleteBuffers();
    quadbuffers::create(m_pBuffersVBO, particlesCanUseVertexArrays() ? &m_uVAOname : nullptr, m_pQuads,
                        m_pIndices, m_uAllocatedParticles, 2);
    CHECK_GL_ERROR_DEBUG();
}

void CCParticleSystemQuad::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!m_pTexture || !program || !program->isValid() || !m_pBuffersVBO[0]) return;

    ccGLEnable(getGLServerState());
    program->use();
    program->setUniformsForBuiltins();
    m_pTexture->prepareFilterForDraw(false);
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);

    // Six indices per quad, so three live particles draw 18 indices from the start of the element
    // buffer.
    const auto count = static_cast<GLsizei>(m_uParticleIdx * 6);
    if (m_uVAOname) {
        // The vertex-array object remembers the attribute pointers and the element buffer, so
        // nothing else needs binding; going back to 0 afterwards protects that record from later
        // binds.
        ccGLBindVAO(m_uVAOname);
        if (!ccGLDrawsSkipped()) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        ccGLBindVAO(0);
    } else {
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        quadbuffers::setAttributePointers(2);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        if (!ccGLDrawsSkipped()) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Counts the draw even when ccGLDrawsSkipped() held back the GL call or no quad was written.
    ++g_uNumberOfDraws;
}

}  // namespace engine
