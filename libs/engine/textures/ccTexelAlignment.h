#pragma once

// Whether a textured quad lands on the window's pixel grid one texel per
// pixel: drawn at scale 1 in window pixels (content scale factor and the
// design-resolution scale included), unrotated (or turned by quarter turns
// and mirrored, as a rotated sheet frame or a flipped sprite is), with every
// corner on a whole pixel and a whole texel. Each pixel centre then samples
// one texel's centre exactly, where nearest and linear filtering give the
// same colour, and the cheaper nearest filter may be used. Main thread only.

#include "ccTypes.h"
#include "kazmath/mat4.h"

namespace engine {

/// The GL viewport in window pixels.
struct ccPixelViewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// The viewport GL draws into now, as the GL state cache keeps it (no GL
/// query on the draw path).
ccPixelViewport ccCurrentPixelViewport();

/// Whether `quad`, drawn under `mvp` (projection times model-view) into
/// `viewport` from a texture of texelsWide x texelsHigh, maps each pixel it
/// covers onto exactly one texel centre. True for a quad collapsed to a
/// point (it covers no pixel); false for another degenerate quad, one behind
/// the eye, an empty texture or viewport.
bool ccQuadSamplesWholeTexels(const ccV3F_C4B_T2F& tl, const ccV3F_C4B_T2F& bl,
                              const ccV3F_C4B_T2F& tr, const ccV3F_C4B_T2F& br,
                              const kmMat4& mvp, const ccPixelViewport& viewport,
                              float texelsWide, float texelsHigh);

inline bool ccQuadSamplesWholeTexels(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& mvp,
                                     const ccPixelViewport& viewport, float texelsWide,
                                     float texelsHigh) {
    return ccQuadSamplesWholeTexels(quad.tl, quad.bl, quad.tr, quad.br, mvp, viewport,
                                    texelsWide, texelsHigh);
}

}  // namespace engine
