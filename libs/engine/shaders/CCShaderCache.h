#pragma once

// The registry of the built-in GLSL programs, looked up by key. Each one is
// compiled and linked the first time it is asked for, so that start-up pays
// only for the programs its first frames draw with. Main thread only (GL).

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
    /// The one cache. A built-in program asked for is compiled when a drawn
    /// frame first uses it (or something asks for its GL name).
    static CCShaderCache* sharedShaderCache();
    /// Releases the cache and every program nobody else holds; the programs
    /// asked for afterwards are built anew.
    static void purgeSharedShaderCache();

    ~CCShaderCache() override;

    /// Makes the dictionary; builds no program. True.
    bool init();
    /// Builds now the eight built-in programs not built yet (also those asked
    /// for and waiting for their first draw) and stores the ones that
    /// compile and link under their keys.
    void loadDefaultShaders();
    /// Compiles built-in program number type (0 to 7) into program: sources,
    /// attribute names, link, uniforms. False when it does not compile or
    /// link, or for another type.
    bool loadDefaultShader(CCGLProgram* program, int type);

    /// The program stored under key, not retained for the caller; a built-in
    /// program is made on the first request and compiled on its first drawn
    /// use (CCGLProgram::initWithSourcesOnFirstUse). Null when there is none,
    /// or for a built-in program that loadDefaultShaders failed to build; one
    /// that fails at its first use is logged then and stays invalid.
    CCGLProgram* programForKey(const char* key) const;

private:
    /// Makes built-in program number type once and stores it: built now
    /// (stored only when it compiles and links; a failure is logged), or
    /// kept to be built on its first drawn use. Now also builds one kept.
    void buildBuiltin(int type, bool now) const;

    /// Key -> CCGLProgram, retained. Filled on demand by the const lookup.
    mutable CCDictionary* m_pPrograms = nullptr;
    /// Bit t: built-in program t has been built (or tried).
    mutable unsigned m_uBuiltinsTried = 0;
};

}  // namespace engine
