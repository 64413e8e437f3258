#pragma once

// The registry of the built-in GLSL programs, all compiled on the first
// sharedShaderCache() call and looked up by key. Main thread only (GL).

#include "cocoa/CCObject.h"

namespace engine {

class CCDictionary;
class CCGLProgram;

/// Keys of the built-in programs.
constexpr const char* kCCShader_PositionTextureColor = "ShaderPositionTextureColor";
constexpr const char* kCCShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
constexpr const char* kCCShader_PositionColor = "ShaderPositionColor";
constexpr const char* kCCShader_PositionTexture = "ShaderPositionTexture";
constexpr const char* kCCShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
constexpr const char* kCCShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
constexpr const char* kCCShader_Position_uColor = "ShaderPosition_uColor";
constexpr const char* kCCShader_PositionLengthTexureColor = "ShaderPositionLengthTextureColor";

class CCShaderCache : public CCObject {
public:
    /// The one cache; the first call builds every built-in program (needs a
    /// current GL context).
    static CCShaderCache* sharedShaderCache();
    /// Releases the cache and every program nobody else holds; the next
    /// sharedShaderCache() builds them anew.
    static void purgeSharedShaderCache();

    ~CCShaderCache() override;

    /// Makes the dictionary and loads the built-in programs. True.
    bool init();
    /// Builds the eight built-in programs and stores the ones that compile
    /// and link under their keys.
    void loadDefaultShaders();
    /// Compiles built-in program number type (0 to 7) into program: sources,
    /// attribute names, link, uniforms. False when it does not compile or
    /// link, or for another type.
    bool loadDefaultShader(CCGLProgram* program, int type);

    /// The program stored under key, not retained for the caller; null when
    /// there is none (also for a built-in program that failed to build).
    CCGLProgram* programForKey(const char* key) const;

private:
    /// Key -> CCGLProgram, retained.
    CCDictionary* m_pPrograms = nullptr;
};

}  // namespace engine
