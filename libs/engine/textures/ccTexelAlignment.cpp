#include "textures/ccTexelAlignment.h"

#include <cmath>
#include <initializer_list>

#include "shaders/ccGLViewport.h"

namespace engine {
namespace {

/// How far from a whole pixel or texel a corner may be: far below what
/// linear filtering resolves (GL filters with 8 bits of sub-texel weight at
/// most), and above float rounding of a window-sized coordinate.
constexpr float kTolerance = 1.0f / 1024.0f;

bool isWhole(float value) {
    return std::fabs(value - std::nearbyint(value)) <= kTolerance;
}

bool isZero(float value) {
    return std::fabs(value) <= kTolerance;
}

bool same(float a, float b) {
    return std::fabs(a - b) <= kTolerance;
}

struct Corner {
    float x, y;  // window pixels
    float u, v;  // texels
};

/// The corner's window position and texel; false when it falls behind the
/// eye or onto the eye plane.
bool project(const ccV3F_C4B_T2F& vertex, const kmMat4& mvp, const ccPixelViewport& viewport,
             float texelsWide, float texelsHigh, Corner& out) {
    const float* m = mvp.mat;
    const float px = vertex.vertices.x, py = vertex.vertices.y, pz = vertex.vertices.z;
    const float cx = m[0] * px + m[4] * py + m[8] * pz + m[12];
    const float cy = m[1] * px + m[5] * py + m[9] * pz + m[13];
    const float cw = m[3] * px + m[7] * py + m[11] * pz + m[15];
    if (!(cw > 0.0f)) return false;
    out.x = viewport.x + (cx / cw + 1.0f) * 0.5f * viewport.width;
    out.y = viewport.y + (cy / cw + 1.0f) * 0.5f * viewport.height;
    out.u = vertex.texCoords.u * texelsWide;
    out.v = vertex.texCoords.v * texelsHigh;
    return true;
}

/// The edge from a to b moves as far in texels as in pixels, each along one
/// axis: a quarter-turn or mirror of the pixel grid.
bool isUnitAxisEdge(const Corner& a, const Corner& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float du = b.u - a.u, dv = b.v - a.v;
    if (isZero(dx) == isZero(dy)) return false;  // along one axis, not degenerate
    if (isZero(du) == isZero(dv)) return false;
    const float pixels = std::fabs(dx) + std::fabs(dy);
    const float texels = std::fabs(du) + std::fabs(dv);
    return same(pixels, texels);
}

}  // namespace

ccPixelViewport ccCurrentPixelViewport() {
    const ccGLViewportBox box = ccGLCurrentViewport();
    return {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.width),
            static_cast<float>(box.height)};
}

bool ccQuadSamplesWholeTexels(const ccV3F_C4B_T2F& tlVertex, const ccV3F_C4B_T2F& blVertex,
                              const ccV3F_C4B_T2F& trVertex, const ccV3F_C4B_T2F& brVertex,
                              const kmMat4& mvp, const ccPixelViewport& viewport,
                              float texelsWide, float texelsHigh) {
    if (!(texelsWide > 0.0f) || !(texelsHigh > 0.0f) || !(viewport.width > 0.0f) ||
        !(viewport.height > 0.0f)) {
        return false;
    }
    // A collapsed quad (a hidden sprite's) covers no pixel.
    const ccVertex3F& a = tlVertex.vertices;
    const auto at = [&a](const ccV3F_C4B_T2F& v) {
        return v.vertices.x == a.x && v.vertices.y == a.y && v.vertices.z == a.z;
    };
    if (at(blVertex) && at(trVertex) && at(brVertex)) return true;
    Corner tl, bl, tr, br;
    if (!project(tlVertex, mvp, viewport, texelsWide, texelsHigh, tl) ||
        !project(blVertex, mvp, viewport, texelsWide, texelsHigh, bl) ||
        !project(trVertex, mvp, viewport, texelsWide, texelsHigh, tr) ||
        !project(brVertex, mvp, viewport, texelsWide, texelsHigh, br)) {
        return false;
    }
    for (const Corner* c : {&tl, &bl, &tr, &br}) {
        if (!isWhole(c->x) || !isWhole(c->y) || !isWhole(c->u) || !isWhole(c->v)) return false;
    }
    // Two perpendicular unit-scale edges from one corner, and the fourth
    // corner completing the rectangle in both spaces: the map from pixels to
    // texels is a whole translation times a quarter-turn or mirror.
    if (!isUnitAxisEdge(tl, tr) || !isUnitAxisEdge(tl, bl)) return false;
    if (isZero(tr.x - tl.x) == isZero(bl.x - tl.x)) return false;  // edges along different axes
    if (isZero(tr.u - tl.u) == isZero(bl.u - tl.u)) return false;
    return same(br.x, tr.x + bl.x - tl.x) && same(br.y, tr.y + bl.y - tl.y) &&
           same(br.u, tr.u + bl.u - tl.u) && same(br.v, tr.v + bl.v - tl.v);
}

}  // namespace engine
