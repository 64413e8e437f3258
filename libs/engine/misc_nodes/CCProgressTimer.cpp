/*
 * Draws a sprite partly, as a clockwise sweep or a growing bar, according to a percentage. Shapes
 * are computed in fractions of the sprite (0..1 on both axes) and then mapped to positions and
 * texture coordinates through the sprite's quad. A changed percentage rebuilds the vertex array,
 * which draw submits as a fan or a strip. Changing the sprite or type discards the array, and
 * nothing is drawn until the percentage next changes, so set these and the midpoint and bar rate
 * before the percentage.
 */
#include "misc_nodes/CCProgressTimer.h"

#include <cfloat>
#include <cstddef>
#include <new>

#include "CCDirector.h"
#include "cocoa/CCPointExtension.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

namespace engine {

namespace {

constexpr int kCornerCount = 4;
/// Two pi in single precision: a full turn of the sweep.
constexpr float kFullTurn = 6.2831855f;

/// Corners of the unit square in the sweep's clockwise order: top right,
/// bottom right, bottom left, top left. Corner i has x at bit 2i + 1 and y
/// at bit 2i of 0x4B. Any other index gives (0, 0).
CCPoint boundaryTexCoord(int index) {
    if (index < 0 || index >= kCornerCount) return CCPoint();
    constexpr unsigned bits = 0x4B;
    return CCPoint(static_cast<float>((bits >> (2 * index + 1)) & 1),
                   static_cast<float>((bits >> (2 * index)) & 1));
}

/// Slides the span [lo, hi] along its axis until it lies inside 0..1 (a span
/// longer than 1 ends with hi at 1).
void pushInsideUnit(float& lo, float& hi) {
    // The lower end is corrected first: -0.25..0.25 becomes 0..0.5, keeping its length.
    if (lo < 0.0f) {
        hi += -lo;
        lo = 0.0f;
    }
    if (hi > 1.0f) {
        lo -= hi - 1.0f;
        hi = 1.0f;
    }
}

}  // namespace

CCProgressTimer::~CCProgressTimer() {
    delete[] m_pVertexData;
    if (m_pSprite) m_pSprite->release();
}

CCProgressTimer* CCProgressTimer::create(CCSprite* sprite) {
    auto* timer = new CCProgressTimer();
    timer->initWithSprite(sprite);
    timer->autorelease();
    return timer;
}

// Leaves the percentage at 0 with no vertices, so the timer draws nothing until a different
// percentage is set.
bool CCProgressTimer::initWithSprite(CCSprite* sprite) {
    setPercentage(0.0f);
    discardVertices();
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_eType = kCCProgressTimerTypeRadial;
    setMidpoint(CCPoint(0.5f, 0.5f));
    setBarChangeRate(CCPoint(1.0f, 1.0f));
    setSprite(sprite);
    setShaderProgram(
        CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCProgressTimer::setPercentage(float percentage) {
    if (percentage == m_fPercentage) return;
    m_fPercentage = clampf(percentage, 0.0f, 100.0f);
    updateProgress();
}

void CCProgressTimer::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    // The sprite is coloured first because updateColor copies the colour from the sprite's quad.
    if (m_pSprite) m_pSprite->setColor(color);
    updateColor();
}

void CCProgressTimer::setSprite(CCSprite* sprite) {
    if (sprite == m_pSprite) return;
    // The new sprite is retained before the old one is released, in case the old one holds the
    // last reference to it.
    if (sprite) sprite->retain();
    if (m_pSprite) m_pSprite->release();
    m_pSprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : CCSize());
    discardVertices();
}

void CCProgressTimer::setType(CCProgressTimerType type) {
    if (type == m_eType) return;
    // The two types fill the array differently. updateBar reuses an existing array as four strip
    // vertices, and updateRadial rewrites only the last vertex when the count matches, so vertices
    // of one type must never reach the other.
    discardVertices();
    m_eType = type;
}

void CCProgressTimer::setMidpoint(const CCPoint& midpoint) {
    m_tMidpoint = ccpClamp(midpoint, CCPoint(0.0f, 0.0f), CCPoint(1.0f, 1.0f));
}

void CCProgressTimer::discardVertices() {
    delete[] m_pVertexData;
    m_pVertexData = nullptr;
    m_nVertexDataCount = 0;
}

// Replaces the array with a zeroed one. On failure the pointer stays null and the count 0, which
// makes the update methods return and draw skip.
bool CCProgressTimer::allocateVertices(int count) {
    discardVertices();
    m_pVertexData = new (std::nothrow) ccV2F_C4B_T2F[static_cast<std::size_t>(count)]();
    if (!m_pVertexData) {
        CCLog("CCProgressTimer: no memory for %d vertices", count);
        return false;
    }
    m_nVertexDataCount = count;
    return true;
}

// Interpolates between the quad's bottom-left and top-right texture coordinates. For a rotated
// frame the axes swap first: (0.25, 1) is looked up as (1, 0.25).
ccTex2F CCProgressTimer::textureCoordFromAlphaPoint(CCPoint alpha) const {
    if (!m_pSprite) return ccTex2F{};
    const ccV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const ccTex2F& min = quad.bl.texCoords;
    const ccTex2F& max = quad.tr.texCoords;
    // A rotated frame lies on its side in the texture.
    if (m_pSprite->isTextureRectRotated()) alpha = CCPoint(alpha.y, alpha.x);
    return ccTex2F{min.u * (1.0f - alpha.x) + max.u * alpha.x,
                   min.v * (1.0f - alpha.y) + max.v * alpha.y};
}

// Maps a fraction to a position in the quad: with x running from 10 to 50, 0.25 gives 20. No axis
// swap is needed here, as rotation affects only the texture side.
CCPoint CCProgressTimer::vertexFromAlphaPoint(CCPoint alpha) const {
    if (!m_pSprite) return CCPoint();
    const ccV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const ccVertex3F& min = quad.bl.vertices;
    const ccVertex3F& max = quad.tr.vertices;
    return CCPoint(min.x * (1.0f - alpha.x) + max.x * alpha.x,
                   min.y * (1.0f - alpha.y) + max.y * alpha.y);
}

void CCProgressTimer::updateColor() {
    if (!m_pSprite || !m_pVertexData) return;
    const ccColor4B colour = m_pSprite->getQuad().tl.colors;
    for (int i = 0; i < m_nVertexDataCount; ++i) m_pVertexData[i].colors = colour;
}

void CCProgressTimer::updateProgress() {
    if (m_eType == kCCProgressTimerTypeRadial) {
        updateRadial();
    } else {
        updateBar();
    }
}

// Casts a ray from the midpoint at the sweep's angle, finds the edge it meets and builds a fan:
// midpoint, top point, the corners already passed, then the hit point. At 25 % with a centred
// midpoint the ray points right and meets edge 1 at (1, 0.5), so the fan has four vertices with
// the top right corner as its third.
void CCProgressTimer::updateRadial() {
    if (!m_pSprite) return;

    const float alpha = m_fPercentage / 100.0f;
    const float angle = (1.0f - alpha) * kFullTurn;
    const CCPoint topMid(m_tMidpoint.x, 1.0f);
    // Rotating counter-clockwise by what is left makes the sweep clockwise.
    const CCPoint percentagePt = ccpRotateByAngle(topMid, m_tMidpoint, angle);

    int index = 0;
    CCPoint hit;
    // Empty and full give the same ray, straight up, so they are told apart here: index 0 makes a
    // fan of no area, index 4 one that passes all four corners.
    if (alpha == 0.0f) {
        hit = topMid;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = topMid;
        index = 4;
    } else {
        // The top edge is split at twelve o'clock: edge 0 is its right half
        // (where the sweep starts), edge 4 its left half (where it ends).
        float minT = FLT_MAX;
        for (int i = 0; i <= kCornerCount; ++i) {
            CCPoint edgeA = boundaryTexCoord(i % kCornerCount);
            CCPoint edgeB = boundaryTexCoord((i + kCornerCount - 1) % kCornerCount);
            if (i == 0) {
                // Both halves are cut at the midpoint's x: going 1 - x from the right corner
                // towards the left one ends exactly there.
                edgeB = ccpLerp(edgeA, edgeB, 1.0f - m_tMidpoint.x);
            } else if (i == 4) {
                edgeA = ccpLerp(edgeA, edgeB, 1.0f - m_tMidpoint.x);
            }
            float s = 0.0f;
            float t = 0.0f;
            if (!ccpLineIntersect(edgeA, edgeB, m_tMidpoint, percentagePt, &s, &t)) continue;
            // The two halves lie on one line and give the same t, so only s tells which half was
            // hit. For the other edges the smallest t is enough, because a ray from inside the
            // square meets the nearest edge line on the square itself.
            if ((i == 0 || i == 4) && !(s >= 0.0f && s <= 1.0f)) continue;
            if (t >= 0.0f && t < minT) {
                minT = t;
                index = i;
            }
        }
        hit = minT < FLT_MAX ? m_tMidpoint + (percentagePt - m_tMidpoint) * minT : percentagePt;
    }

    // Midpoint, top point and hit point are always there, plus one vertex per passed corner: 3 to
    // 7 in all.
    const int count = index + 3;
    bool sameCount = true;
    if (m_nVertexDataCount != count) {
        sameCount = false;
        discardVertices();
    }
    if (!m_pVertexData) {
        sameCount = false;
        if (!allocateVertices(count)) return;
    }
    updateColor();

    // With an unchanged count the same corners have been passed, so the vertices before the last
    // are kept and only the hit point moves.
    if (!sameCount) {
        m_pVertexData[0].texCoords = textureCoordFromAlphaPoint(m_tMidpoint);
        const CCPoint centre = vertexFromAlphaPoint(m_tMidpoint);
        m_pVertexData[0].x = centre.x;
        m_pVertexData[0].y = centre.y;

        m_pVertexData[1].texCoords = textureCoordFromAlphaPoint(topMid);
        const CCPoint top = vertexFromAlphaPoint(topMid);
        m_pVertexData[1].x = top.x;
        m_pVertexData[1].y = top.y;

        for (int i = 0; i < index; ++i) {
            const CCPoint corner = boundaryTexCoord(i);
            m_pVertexData[i + 2].texCoords = textureCoordFromAlphaPoint(corner);
            const CCPoint at = vertexFromAlphaPoint(corner);
            m_pVertexData[i + 2].x = at.x;
            m_pVertexData[i + 2].y = at.y;
        }
    }

    ccV2F_C4B_T2F& last = m_pVertexData[m_nVertexDataCount - 1];
    last.texCoords = textureCoordFromAlphaPoint(hit);
    const CCPoint at = vertexFromAlphaPoint(hit);
    last.x = at.x;
    last.y = at.y;
}

// The rate sets how much of each axis follows the percentage; an axis with rate 0 stays at full
// length. With rate (1, 0), midpoint (0, 0.5) and 50 %, the offset is (0.25, 0.5), x spans
// -0.25..0.25 and is pushed to 0..0.5, so the left half shows.
void CCProgressTimer::updateBar() {
    if (!m_pSprite) return;

    const float alpha = m_fPercentage / 100.0f;
    const CCPoint offset =
        CCPoint((1.0f - m_tBarChangeRate.x) + alpha * m_tBarChangeRate.x,
                (1.0f - m_tBarChangeRate.y) + alpha * m_tBarChangeRate.y) *
        0.5f;
    CCPoint min = m_tMidpoint - offset;
    CCPoint max = m_tMidpoint + offset;
    // A bar that would leave the sprite is pushed back inside it.
    pushInsideUnit(min.x, max.x);
    pushInsideUnit(min.y, max.y);

    if (!m_pVertexData && !allocateVertices(4)) return;
    // Top left, bottom left, top right, bottom right: the order in which a triangle strip covers
    // the rectangle.
    const CCPoint corners[4] = {CCPoint(min.x, max.y), CCPoint(min.x, min.y),
                                CCPoint(max.x, max.y), CCPoint(max.x, min.y)};
    for (int i = 0; i < 4; ++i) {
        m_pVertexData[i].texCoords = textureCoordFromAlphaPoint(corners[i]);
        const CCPoint at = vertexFromAlphaPoint(corners[i]);
        m_pVertexData[i].x = at.x;
        m_pVertexData[i].y = at.y;
    }
    updateColor();
}

void CCProgressTimer::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!m_pVertexData || !m_pSprite || !program || !program->isValid()) return;

    ccGLEnable(getGLServerState());
    program->use();
    program->setUniformsForBuiltins();
    const ccBlendFunc blend = m_pSprite->getBlendFunc();
    ccGLBlendFunc(blend.src, blend.dst);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    CCTexture2D* texture = m_pSprite->getTexture();
    if (texture) texture->prepareFilterForDraw(false);
    ccGLBindTexture2D(texture ? texture->getName() : 0);

    constexpr GLsizei stride = sizeof(ccV2F_C4B_T2F);
    // The attribute pointers refer straight to this array, so it must stay allocated until the
    // draw call below has been made.
    const auto* base = reinterpret_cast<const unsigned char*>(m_pVertexData);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV2F_C4B_T2F, x));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV2F_C4B_T2F, texCoords));
    // Normalised, so colour bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV2F_C4B_T2F, colors));
    if (!ccGLDrawsSkipped())
        glDrawArrays(m_eType == kCCProgressTimerTypeRadial ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP, 0,
                     m_nVertexDataCount);
    ++g_uNumberOfDraws;
}

}  // namespace engine
