#pragma once

// Sources of the built-in GLSL programs. CCGLProgram prepends a precision
// line and the built-in uniform header (CC_PMatrix ... CC_Random01) to each.
// Every vertex shader writes gl_Position = CC_MVPMatrix * a_position.

namespace engine {

/// Position, colour and texture coordinates; colour times the texture sample.
extern const char* const ccPositionTextureColor_vert;
extern const char* const ccPositionTextureColor_frag;
/// As above, discarding fragments whose texture alpha is at most CC_alpha_value.
extern const char* const ccPositionTextureColorAlphaTest_frag;
/// Position and colour, no texture.
extern const char* const ccPositionColor_vert;
extern const char* const ccPositionColor_frag;
/// Position and texture coordinates; the texture sample alone.
extern const char* const ccPositionTexture_vert;
extern const char* const ccPositionTexture_frag;
/// Position and texture coordinates; the sample times the uniform u_color.
extern const char* const ccPositionTexture_uColor_vert;
extern const char* const ccPositionTexture_uColor_frag;
/// Alpha-only textures: colour from the vertices, alpha times the texture's.
extern const char* const ccPositionTextureA8Color_vert;
extern const char* const ccPositionTextureA8Color_frag;
/// Position only; colour u_color and point size u_pointSize from uniforms.
extern const char* const ccPosition_uColor_vert;
extern const char* const ccPosition_uColor_frag;
/// Premultiplied vertex colour kept inside the unit circle of the texture
/// coordinates, nothing outside.
extern const char* const ccPositionColorLengthTexture_vert;
extern const char* const ccPositionColorLengthTexture_frag;

}  // namespace engine
