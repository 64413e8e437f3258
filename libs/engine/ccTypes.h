#pragma once

// Records shared by the renderer: colours, blend factors and the interleaved
// vertex layout handed to GL.

#include <cstdint>

namespace engine {

/// Node colour.
struct ccColor3B {
    uint8_t r = 0, g = 0, b = 0;
};

/// Vertex and colour-layer colours.
struct ccColor4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// Particle colours and their variances; components 0 to 1.
struct ccColor4F {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

/// GL blend factors (GL enumeration values), e.g. {1, 771} = (GL_ONE,
/// GL_ONE_MINUS_SRC_ALPHA) for premultiplied alpha.
struct ccBlendFunc {
    uint32_t src = 0;
    uint32_t dst = 0;
};

struct ccVertex3F {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct ccTex2F {
    float u = 0.0f, v = 0.0f;
};

/// One corner: position (bytes 0-11), colour (12-15), texture coordinates (16-23).
struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

/// Four corners in GL's interleaved order: top-left, bottom-left, top-right,
/// bottom-right.
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};

static_assert(sizeof(ccV3F_C4B_T2F) == 24, "GL reads 24-byte vertices");
static_assert(sizeof(ccV3F_C4B_T2F_Quad) == 96, "GL reads 96-byte quads");

inline constexpr ccColor3B ccWHITE{255, 255, 255};
inline constexpr ccColor3B ccRED{255, 0, 0};
inline constexpr ccColor3B ccGREEN{0, 255, 0};
inline constexpr ccColor3B ccBLUE{0, 0, 255};
inline constexpr ccColor3B ccYELLOW{255, 255, 0};
inline constexpr ccColor3B ccGRAY{166, 166, 166};

}  // namespace engine
