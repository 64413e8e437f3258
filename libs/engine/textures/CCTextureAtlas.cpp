/*
 * Keeps an array of quads in client memory and mirrors it in a vertex buffer and an index buffer
 * on the GPU. The editing methods change the client array and set the dirty flag; the next draw
 * uploads the quads from slot 0 to the end of its range and clears the flag. The capacity sizes
 * both arrays and both buffers, so resizeCapacity changes them together, while the total says how
 * many leading slots are in use. The client array outlives the GPU objects, which lets them be
 * rebuilt from it on a return to the foreground.
 */
#include "textures/CCTextureAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCNotificationCenter.h"
#include "textures/CCTexture2D.h"
#include "textures/QuadBuffers.h"

namespace engine {
namespace {

constexpr const char* kAtlasForegroundEvent = "event_come_to_foreground";
constexpr std::size_t kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
// Two triangles of three indices each, so 12 bytes a quad.
constexpr std::size_t kIndexBytesPerQuad = 6 * sizeof(GLushort);

// The array is uploaded as raw bytes, so padding in these structs would shift what the GPU reads;
// four vertices of 24 bytes make the 96 of a quad.
static_assert(sizeof(ccV3F_C4B_T2F) == 24, "vertex layout is 24 bytes");
static_assert(kQuadBytes == 96, "quad layout is 96 bytes");

// All three entry points are needed; with one missing, the atlas binds its buffers and attributes
// anew on each draw.
bool atlasCanUseVertexArrays() {
    const CCGLExtensionFunctions& gl = ccGLExtensions();
    return gl.genVertexArraysOES && gl.bindVertexArrayOES && gl.deleteVertexArraysOES;
}

}  // namespace

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    auto* atlas = new CCTextureAtlas;
    if (atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    // Runs the destructor on an atlas whose init failed, which works because init leaves its
    // pointers null and the texture reference dropped.
    atlas->release();
    return nullptr;
}

CCTextureAtlas::~CCTextureAtlas() {
    std::free(m_pQuads);
    std::free(m_pIndices);
    releaseGPUObjects();
    if (m_pTexture) {
        m_pTexture->release();
    }
    if (CCNotificationCenter::hasSharedNotificationCenter()) {
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kAtlasForegroundEvent);
    }
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    // A quad has four vertices, so 16384 quads use the indices 0 to 65535, the whole range of a
    // GLushort.
    if (capacity > kMaxCapacity) {
        CCLog("CCTextureAtlas: a capacity of %u quads exceeds the %u a 16-bit index can reach",
              capacity, kMaxCapacity);
        return false;
    }
    m_uCapacity = capacity;
    m_uTotalQuads = 0;
    if (texture) {
        texture->retain();
    }
    m_pTexture = texture;
    // A capacity of 0 still asks for one slot: calloc may return null for a size of zero, and null
    // has to mean out of memory here.
    m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(capacity ? capacity : 1, kQuadBytes));
    m_pIndices = static_cast<GLushort*>(std::calloc(capacity ? capacity : 1, kIndexBytesPerQuad));
    if (!m_pQuads || !m_pIndices) {
        CCLog("CCTextureAtlas: no memory for %u quads", capacity);
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        // Gives back the reference taken above and clears the pointer, so that the destructor does
        // not release it a second time.
        if (m_pTexture) {
            m_pTexture->release();
            m_pTexture = nullptr;
        }
        m_uCapacity = 0;
        return false;
    }
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, static_cast<CallFuncOSelector>(&CCTextureAtlas::listenBackToForeground),
        kAtlasForegroundEvent, nullptr);
    // The indices must be filled before the GPU objects are made, since setupVBOandVAO hands over
    // the array.
    setupIndices();
    setupVBOandVAO();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) {
    // Retaining first matters when the same texture is set again: releasing its last reference
    // before the retain would destroy it.
    if (texture) {
        texture->retain();
    }
    if (m_pTexture) {
        m_pTexture->release();
    }
    m_pTexture = texture;
}

ccV3F_C4B_T2F_Quad* CCTextureAtlas::getQuads() {
    // Marked at the call, not at the write: a caller that keeps the pointer past a draw has to ask
    // again before it writes more. resizeCapacity may also move the array and leave an old pointer
    // dangling.
    m_bDirty = true;
    return m_pQuads;
}

void CCTextureAtlas::setupIndices() {
    quadbuffers::fillIndices(m_pIndices, m_uCapacity);
}

void CCTextureAtlas::releaseGPUObjects() {
    quadbuffers::release(m_pBuffersVBO, m_uVAOname);
}

void CCTextureAtlas::setupVBOandVAO() {
    m_bUseVAO = atlasCanUseVertexArrays();
    quadbuffers::create(m_pBuffersVBO, m_bUseVAO ? &m_uVAOname : nullptr, m_pQuads, m_pIndices,
                        m_uCapacity, 3);
    CHECK_GL_ERROR_DEBUG();
}

void CCTextureAtlas::mapBuffers() {
    // The index buffer binding belongs to the bound vertex-array object, so binding 0 first keeps
    // the unbinding below from detaching another object's indices. The buffer names stay the same,
    // so this atlas's own vertex-array object remains valid with the new storage.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kQuadBytes * m_uCapacity), m_pQuads,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kIndexBytesPerQuad * m_uCapacity),
                 m_pIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR_DEBUG();
}

void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
    if (!quad || index >= m_uCapacity) {
        CCLog("CCTextureAtlas: updateQuad at %u of a capacity of %u is ignored", index, m_uCapacity);
        return;
    }
    // Slots skipped over become live as they stand: with 2 quads in use, an update at 5 makes the
    // total 6 and slots 2 to 4 are drawn with whatever they hold.
    if (index + 1 > m_uTotalQuads) {
        m_uTotalQuads = index + 1;
    }
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
    if (!quad || m_uTotalQuads >= m_uCapacity || index > m_uTotalQuads) {
        CCLog("CCTextureAtlas: insertQuad at %u with %u of %u quads in use is ignored", index,
              m_uTotalQuads, m_uCapacity);
        return;
    }
    const unsigned int moving = m_uTotalQuads - index;
    ++m_uTotalQuads;
    if (moving > 0) {
        // The ranges overlap, hence memmove. With 5 quads and index 2, three quads move from slots
        // 2 to 4 into 3 to 5.
        std::memmove(m_pQuads + index + 1, m_pQuads + index, moving * kQuadBytes);
    }
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index) {
    if (index >= m_uTotalQuads) {
        CCLog("CCTextureAtlas: removeQuadAtIndex %u with %u quads in use is ignored", index,
              m_uTotalQuads);
        return;
    }
    // With 5 quads and index 2, two quads move from slots 3 and 4 into 2 and 3; slot 4 keeps its
    // old content but lies past the new total.
    const unsigned int moving = m_uTotalQuads - 1 - index;
    if (moving > 0) {
        std::memmove(m_pQuads + index, m_pQuads + index + 1, moving * kQuadBytes);
    }
    --m_uTotalQuads;
    m_bDirty = true;
}

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity) {
    if (newCapacity == m_uCapacity) {
        return true;
    }
    if (newCapacity > kMaxCapacity) {
        CCLog("CCTextureAtlas: cannot grow to %u quads (at most %u)", newCapacity, kMaxCapacity);
        return false;
    }
    const unsigned int oldCapacity = m_uCapacity;
    const std::size_t slots = newCapacity ? newCapacity : 1;
    auto* quads = static_cast<ccV3F_C4B_T2F_Quad*>(std::realloc(m_pQuads, slots * kQuadBytes));
    // Each result is stored at once, because a successful realloc invalidates the old pointer even
    // if the other array then fails; the frees below must see the current blocks.
    if (quads) {
        m_pQuads = quads;
    }
    auto* indices = static_cast<GLushort*>(std::realloc(m_pIndices, slots * kIndexBytesPerQuad));
    if (indices) {
        m_pIndices = indices;
    }
    if (!quads || !indices) {
        CCLog("CCTextureAtlas: no memory to resize to %u quads; the atlas is emptied", newCapacity);
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        m_uCapacity = 0;
        m_uTotalQuads = 0;
        return false;
    }
    if (m_uTotalQuads > newCapacity) {
        m_uTotalQuads = newCapacity;
    }
    m_uCapacity = newCapacity;
    // realloc leaves the added slots uninitialised; they are zeroed as calloc does at the start.
    if (newCapacity > oldCapacity) {
        std::fill(m_pQuads + oldCapacity, m_pQuads + newCapacity, ccV3F_C4B_T2F_Quad{});
    }
    // The indices cover the new capacity before mapBuffers copies them to the GPU.
    setupIndices();
    mapBuffers();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::drawQuads(bool onWholeTexels) {
    drawNumberOfQuads(m_uTotalQuads, 0, onWholeTexels);
}

void CCTextureAtlas::uploadQuads(unsigned int count) {
    // Into the storage made for the whole capacity: no new buffer storage per
    // upload (orphaning it with glBufferData made one every frame), and a later
    // draw of more quads than this upload still finds all of its vertices.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(kQuadBytes * count), m_pQuads);
}

void CCTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start, bool onWholeTexels) {
    if (n == 0 || !m_pQuads) {
        return;
    }
    // Subtracting avoids the unsigned wrap that start + n could have. For a capacity of 100 and a
    // start of 90, an n of 20 exceeds the 10 left and is refused.
    if (start > m_uCapacity || n > m_uCapacity - start) {
        CCLog("CCTextureAtlas: drawing quads %u to %u of a capacity of %u is refused", start,
              start + n, m_uCapacity);
        return;
    }
    if (m_pTexture) m_pTexture->prepareFilterForDraw(onWholeTexels);
    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    // With an index buffer bound, GL takes this pointer as a byte offset: a start of 10 gives 120.
    const auto* indexOffset =
        reinterpret_cast<const GLvoid*>(static_cast<std::size_t>(start) * kIndexBytesPerQuad);
    if (m_bUseVAO) {
        if (m_bDirty) {
            glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
            // The upload begins at slot 0, so it must reach the end of the drawn range: start 10
            // and n 5 send 15 quads, 1440 bytes.
            uploadQuads(start + n);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            m_bDirty = false;
        }
        ccGLBindVAO(m_uVAOname);
        if (!ccGLDrawsSkipped())
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, indexOffset);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        if (m_bDirty) {
            uploadQuads(start + n);
            m_bDirty = false;
        }
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        // Attribute pointers capture the buffer bound to GL_ARRAY_BUFFER at this moment, so the
        // vertex buffer has to be bound before them.
        quadbuffers::setAttributePointers(3);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        if (!ccGLDrawsSkipped())
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, indexOffset);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Counted even when ccGLDrawsSkipped held back the GL call.
    ++g_uNumberOfDraws;
}

void CCTextureAtlas::listenBackToForeground(CCObject* /*sender*/) {
    // This platform's contexts survive the background, so the old objects
    // are still alive and would leak if only replaced.
    releaseGPUObjects();
    setupVBOandVAO();
    m_bDirty = true;
}

}  // namespace engine
