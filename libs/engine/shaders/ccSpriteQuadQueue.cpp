#include "shaders/ccSpriteQuadQueue.h"

#include <cstddef>
#include <vector>

#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccShaders.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/ccTexelAlignment.h"

namespace engine {

namespace detail {
unsigned int g_spriteQuadsQueued = 0;
}

namespace {

// The sprite program's vertex stage with the matrix taken from four vertex
// attributes (its columns) instead of the uniform: the same product, so the
// same positions. The fragment stage is the sprite program's own.
const char* const kMergedSpriteVertexSource = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute vec4 a_mvp0;
attribute vec4 a_mvp1;
attribute vec4 a_mvp2;
attribute vec4 a_mvp3;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = mat4(a_mvp0, a_mvp1, a_mvp2, a_mvp3) * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

/// First attribute location of the matrix columns (after position, colour
/// and texture coordinates).
constexpr GLuint kMatrixAttribute = 3;

struct MergedVertex {
    ccV3F_C4B_T2F vertex;
    float mvp[16];
};
static_assert(sizeof(MergedVertex) == 88, "GL reads 88-byte vertices");

/// Quads of one draw: 16-bit indices reach 65,536 vertices.
constexpr unsigned int kMaxQuads = 65536 / 4;

/// Quads of one texture and blend function, drawn in one call.
struct Bucket {
    /// Not retained: its GL name is deleted only after a flush.
    CCTexture2D* owner = nullptr;
    ccBlendFunc blend;
    std::vector<MergedVertex> vertices;
};

struct Queue {
    /// The sprite program whose quads are queued; retained, so that its
    /// address stays its own.
    CCGLProgram* spriteProgram = nullptr;
    /// The merged twin drawing them.
    CCGLProgram* program = nullptr;
    /// The first `used` hold queued quads; the others keep their storage for
    /// the next frames. Outside a grouped stretch only the first is used.
    std::vector<Bucket> buckets;
    std::size_t used = 0;
    std::vector<GLushort> indices;
    /// Open grouped stretches (nested ones count).
    int grouping = 0;
    bool flushing = false;
};

Queue g_queue;

CCGLProgram* mergedProgram() {
    if (!g_queue.program) {
        auto* program = new CCGLProgram;
        // Compiled by the first drawn flush.
        program->initWithSourcesOnFirstUse(kMergedSpriteVertexSource, ccPositionTextureColor_frag);
        program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
        program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
        program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
        program->addAttribute("a_mvp0", kMatrixAttribute);
        program->addAttribute("a_mvp1", kMatrixAttribute + 1);
        program->addAttribute("a_mvp2", kMatrixAttribute + 2);
        program->addAttribute("a_mvp3", kMatrixAttribute + 3);
        program->link();
        program->updateUniforms();
        g_queue.program = program;
    }
    return g_queue.program;
}

/// Indices of `quads` quads: each quad's strip as its two triangles, with the
/// vertex order the strip gives them (0 1 2, then 2 1 3).
void growIndices(unsigned int quads) {
    std::vector<GLushort>& indices = g_queue.indices;
    for (auto quad = static_cast<unsigned int>(indices.size() / 6); quad < quads; ++quad) {
        const auto base = static_cast<GLushort>(quad * 4);
        for (GLushort offset : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<GLushort>(base + offset));
    }
}

}  // namespace

bool ccSpriteQuadQueueAccepts(const CCGLProgram* program) {
    if (!g_queue.spriteProgram) {
        g_queue.spriteProgram = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
        if (!g_queue.spriteProgram) return false;
        g_queue.spriteProgram->retain();
    }
    return program && program == g_queue.spriteProgram;
}

void ccSpriteQuadQueueAppend(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& mvp,
                             CCTexture2D* owner, const ccBlendFunc& blend) {
    // Grouped by texture object: its GL name is asked for only when the
    // bucket is drawn, so that a texture is uploaded by its first drawn frame.
    const auto same = [&](const Bucket& bucket) {
        return bucket.owner == owner && bucket.blend.src == blend.src && bucket.blend.dst == blend.dst;
    };
    Bucket* bucket = nullptr;
    if (g_queue.used != 0) {
        if (g_queue.grouping > 0) {
            for (std::size_t i = 0; i < g_queue.used && !bucket; ++i)
                if (same(g_queue.buckets[i])) bucket = &g_queue.buckets[i];
        } else if (same(g_queue.buckets[g_queue.used - 1])) {
            bucket = &g_queue.buckets[g_queue.used - 1];
        }
        if (!bucket && g_queue.grouping == 0) ccSpriteQuadQueueFlush();
        if (bucket && bucket->vertices.size() / 4 == kMaxQuads) {
            ccSpriteQuadQueueFlush();
            bucket = nullptr;
        }
    }
    if (!bucket) {
        if (g_queue.used == g_queue.buckets.size()) g_queue.buckets.emplace_back();
        bucket = &g_queue.buckets[g_queue.used++];
        bucket->owner = owner;
        bucket->blend = blend;
    }
    for (const ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        MergedVertex& vertex = bucket->vertices.emplace_back();
        vertex.vertex = *corner;
        std::copy(mvp.mat, mvp.mat + 16, vertex.mvp);
    }
    ++detail::g_spriteQuadsQueued;
}

namespace {

/// Whether every quad of the bucket lands one texel per pixel.
bool samplesWholeTexels(const Bucket& bucket, const CCTexture2D& texture) {
    const ccPixelViewport viewport = ccCurrentPixelViewport();
    const auto wide = static_cast<float>(texture.getPixelsWide());
    const auto high = static_cast<float>(texture.getPixelsHigh());
    kmMat4 mvp;
    for (std::size_t i = 0; i + 3 < bucket.vertices.size(); i += 4) {
        const MergedVertex* corners = &bucket.vertices[i];
        std::copy(corners[0].mvp, corners[0].mvp + 16, mvp.mat);
        // Queued corner order: tl, bl, tr, br.
        if (!ccQuadSamplesWholeTexels(corners[0].vertex, corners[1].vertex, corners[2].vertex,
                                      corners[3].vertex, mvp, viewport, wide, high)) {
            return false;
        }
    }
    return true;
}

/// One draw call of the bucket's quads with the merged program.
void drawBucket(Bucket& bucket) {
    const auto quads = static_cast<unsigned int>(bucket.vertices.size() / 4);
    if (quads == 0) return;
    CCGLProgram* program = mergedProgram();
    program->use();
    ccGLBlendFunc(bucket.blend.src, bucket.blend.dst);
    if (CCTexture2D* texture = bucket.owner) {
        const bool decides = !texture->isAliasTexParameters() && !texture->hasMipmaps();
        texture->prepareFilterForDraw(decides && samplesWholeTexels(bucket, *texture));
    }
    ccGLBindTexture2D(bucket.owner ? bucket.owner->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    growIndices(quads);

    constexpr GLsizei stride = sizeof(MergedVertex);
    const auto* base = reinterpret_cast<const unsigned char*>(bucket.vertices.data());
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(MergedVertex, vertex) + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(MergedVertex, vertex) + offsetof(ccV3F_C4B_T2F, texCoords));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(MergedVertex, vertex) + offsetof(ccV3F_C4B_T2F, colors));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kMatrixAttribute + column);
        glVertexAttribPointer(kMatrixAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(MergedVertex, mvp) + column * 4 * sizeof(float));
    }
    if (!ccGLDrawsSkipped())
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, g_queue.indices.data());
    for (GLuint column = 0; column < 4; ++column) glDisableVertexAttribArray(kMatrixAttribute + column);
    ++g_uNumberOfDraws;
    bucket.vertices.clear();
}

}  // namespace

void ccSpriteQuadQueueFlush() {
    if (detail::g_spriteQuadsQueued == 0 || g_queue.flushing) return;
    // The state calls below are flush points themselves.
    g_queue.flushing = true;
    for (std::size_t i = 0; i < g_queue.used; ++i) drawBucket(g_queue.buckets[i]);
    g_queue.used = 0;
    detail::g_spriteQuadsQueued = 0;
    g_queue.flushing = false;
}

void ccSpriteQuadQueueBeginGrouping() {
    if (g_queue.grouping == 0) ccSpriteQuadQueueFlushIfAny();
    ++g_queue.grouping;
}

void ccSpriteQuadQueueEndGrouping() {
    if (g_queue.grouping == 0) return;
    if (--g_queue.grouping == 0) ccSpriteQuadQueueFlushIfAny();
}

unsigned int ccSpriteQuadQueueCount() { return detail::g_spriteQuadsQueued; }

void ccSpriteQuadQueuePurge() {
    for (Bucket& bucket : g_queue.buckets) bucket.vertices.clear();
    g_queue.used = 0;
    g_queue.grouping = 0;
    detail::g_spriteQuadsQueued = 0;
    for (CCGLProgram** program : {&g_queue.program, &g_queue.spriteProgram}) {
        if (*program) (*program)->release();
        *program = nullptr;
    }
}

}  // namespace engine
