/*
 * Owns the shared table of built-in shader programs and fills it on demand. A lookup by key goes
 * to the dictionary first; on a miss it finds the key's index in kBuiltins, and buildBuiltin makes
 * the program from that table row. One bit per row records that a program was already attempted,
 * so the dictionary and the bit mask have to be read together: a set bit with no dictionary entry
 * means the build failed. Programs are either compiled at once or stored uncompiled with their
 * sources, and both routes bind attributes, link and read uniforms in the same order.
 */
#include "shaders/CCShaderCache.h"

#include <cstring>

#include "CCDirector.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccShaders.h"

namespace engine {
namespace {

CCShaderCache* g_sharedShaderCache = nullptr;

struct Attribute {
    const char* name;
    GLuint location;
};

// One row of the table. Only the first attributeCount attributes are filled in; the rest are
// zero-initialised with a null name, so loops must stop at the count. A program needing a fourth
// attribute needs a larger array.
struct BuiltinProgram {
    const char* key;
    const char* const* vertex;
    const char* const* fragment;
    Attribute attributes[3];
    int attributeCount;
};

// The sources are reached through their addresses: they are initialised in
// another file, and this table is constant-initialised.
const BuiltinProgram kBuiltins[] = {
    {kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag,
     {{"a_position", kCCVertexAttrib_Position}, {"a_color", kCCVertexAttrib_Color},
      {"a_texCoord", kCCVertexAttrib_TexCoords}}, 3},
    {kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert,
     &ccPositionTextureColorAlphaTest_frag,
     {{"a_position", kCCVertexAttrib_Position}, {"a_color", kCCVertexAttrib_Color},
      {"a_texCoord", kCCVertexAttrib_TexCoords}}, 3},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag,
     {{"a_position", kCCVertexAttrib_Position}, {"a_color", kCCVertexAttrib_Color}}, 2},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag,
     {{"a_position", kCCVertexAttrib_Position}, {"a_texCoord", kCCVertexAttrib_TexCoords}}, 2},
    {kCCShader_PositionTexture_uColor, &ccPositionTexture_uColor_vert,
     &ccPositionTexture_uColor_frag,
     {{"a_position", kCCVertexAttrib_Position}, {"a_texCoord", kCCVertexAttrib_TexCoords}}, 2},
    {kCCShader_PositionTextureA8Color, &ccPositionTextureA8Color_vert,
     &ccPositionTextureA8Color_frag,
     {{"a_position", kCCVertexAttrib_Position}, {"a_color", kCCVertexAttrib_Color},
      {"a_texCoord", kCCVertexAttrib_TexCoords}}, 3},
    {kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPosition_uColor_frag,
     {{"a_position", kCCVertexAttrib_Position}}, 1},
    {kCCShader_PositionLengthTexureColor, &ccPositionColorLengthTexture_vert,
     &ccPositionColorLengthTexture_frag,
     {{"a_position", kCCVertexAttrib_Position}, {"a_texcoord", kCCVertexAttrib_TexCoords},
      {"a_color", kCCVertexAttrib_Color}}, 3},
};

// Row numbers serve as the type argument and as bit positions in m_uBuiltinsTried, so the table
// may not outgrow the bits of an unsigned.
constexpr int kBuiltinCount = sizeof kBuiltins / sizeof kBuiltins[0];

/// Binds a built-in's attribute names, links and reads its uniforms (or
/// remembers all three for a program built on first use); the link's answer.
bool bindAndLink(CCGLProgram& program, const BuiltinProgram& builtin) {
    // Locations must be bound before the link, because GL applies them only when linking.
    for (int i = 0; i < builtin.attributeCount; ++i) {
        program.addAttribute(builtin.attributes[i].name, builtin.attributes[i].location);
    }
    const bool linked = program.link();
    program.updateUniforms();
    return linked;
}

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
    if (!g_sharedShaderCache) {
        g_sharedShaderCache = new CCShaderCache;
        g_sharedShaderCache->init();
        // Registered each time a cache is created, giving the director a way to purge it.
        CCSharedCacheHooks hooks;
        hooks.purge = &CCShaderCache::purgeSharedShaderCache;
        CCDirector::setSharedCacheHooks(CCSharedCache::ShaderCache, hooks);
    }
    return g_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache() {
    if (g_sharedShaderCache) {
        // The global is cleared before the release, so a request arriving while the cache is being
        // destroyed creates a new one instead of getting the dying one.
        CCShaderCache* cache = g_sharedShaderCache;
        g_sharedShaderCache = nullptr;
        cache->release();
    }
}

CCShaderCache::~CCShaderCache() {
    // Drops the dictionary's hold on its programs; those retained elsewhere live on.
    if (m_pPrograms) {
        m_pPrograms->release();
    }
}

bool CCShaderCache::init() {
    if (!m_pPrograms) {
        m_pPrograms = new CCDictionary;
    }
    return true;
}

void CCShaderCache::buildBuiltin(int type, bool now) const {
    // Row 2, ShaderPositionColor, gives 1u << 2 = 4. The caller must pass a type within the table,
    // as it is not checked here.
    const unsigned bit = 1u << type;
    if (!m_pPrograms) m_pPrograms = new CCDictionary;
    const BuiltinProgram& builtin = kBuiltins[type];
    if (m_uBuiltinsTried & bit) {
        // Asked for before and kept to be built on its first draw: built now.
        if (now)
            if (auto* program = static_cast<CCGLProgram*>(m_pPrograms->objectForKey(builtin.key)))
                program->getProgram();
        return;
    }
    // Marked before the attempt, so a program that fails is not compiled again at each lookup;
    // only a new cache tries it again.
    m_uBuiltinsTried |= bit;
    auto* program = new CCGLProgram;
    if (now) {
        // The cast is needed because the const lookup leads here while loadDefaultShader is not
        // const.
        if (const_cast<CCShaderCache*>(this)->loadDefaultShader(program, type)) {
            m_pPrograms->setObject(program, builtin.key);
        } else {
            CCLog("CCShaderCache: the built-in program \"%s\" is not available", builtin.key);
        }
    } else {
        // Compiled when a drawn frame first uses it: a process that draws
        // nothing compiles nothing.
        program->initWithSourcesOnFirstUse(*builtin.vertex, *builtin.fragment);
        // The answer is ignored because nothing has been linked yet: the program has only noted
        // the steps.
        bindAndLink(*program, builtin);
        m_pPrograms->setObject(program, builtin.key);
    }
    // The dictionary holds its own reference by now. For a program that failed to build, this
    // drops the last one and destroys it.
    program->release();
}

void CCShaderCache::loadDefaultShaders() {
    for (int type = 0; type < kBuiltinCount; ++type) buildBuiltin(type, true);
}

bool CCShaderCache::loadDefaultShader(CCGLProgram* program, int type) {
    if (!program || type < 0 || type >= kBuiltinCount) {
        return false;
    }
    const BuiltinProgram& builtin = kBuiltins[type];
    const bool compiled = program->initWithVertexShaderByteArray(*builtin.vertex, *builtin.fragment);
    // bindAndLink stands first so that it runs even after a failed compile; the other order would
    // skip it.
    return bindAndLink(*program, builtin) && compiled;
}

CCGLProgram* CCShaderCache::programForKey(const char* key) const {
    if (!key) {
        return nullptr;
    }
    if (m_pPrograms) {
        if (auto* program = static_cast<CCGLProgram*>(m_pPrograms->objectForKey(key))) return program;
    }
    // Reached only when nothing is stored under the key. For a built-in that already failed,
    // buildBuiltin returns at once and the lookup below gives null, as it does for an unknown key.
    for (int type = 0; type < kBuiltinCount; ++type) {
        if (std::strcmp(key, kBuiltins[type].key) == 0) {
            buildBuiltin(type, false);
            break;
        }
    }
    return m_pPrograms ? static_cast<CCGLProgram*>(m_pPrograms->objectForKey(key)) : nullptr;
}

}  // namespace engine
