/*
 * Checks the shared cache of built-in programs: lookup by key, fixed attribute locations, building
 * on first use, and what a purge leaves behind. The purge drops the cache's references, and the
 * last release of a CCGLProgram moves its GL program into GLProgramPool, where a later build from
 * the same sources finds it. The tests follow that path through object pointers, GL names and the
 * pool's count. Cache and pool are both shared state, so the fixture empties the pool before each
 * test and purges the cache after it.
 */
#include "shaders/CCShaderCache.h"

#include <gtest/gtest.h>

#include "shaders/CCGLProgram.h"
#include "shaders/GLProgramPool.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"

using engine::CCGLProgram;
using engine::CCShaderCache;

namespace {

// One built-in program and the attribute names that must sit at locations 0, 1 and 2, in the order
// of the fields after the key.
struct Builtin {
    const char* key;
    const char* position;
    const char* colour;     // null when the program has none
    const char* texCoords;  // null when the program has none
};

// The names must be spelled as in the shader sources. GLSL is case-sensitive, so a_texcoord in the
// last row is another name than a_texCoord, and glGetAttribLocation gives -1 for a name it does
// not find.
const Builtin kBuiltins[] = {
    {"ShaderPositionTextureColor", "a_position", "a_color", "a_texCoord"},
    {"ShaderPositionTextureColorAlphaTest", "a_position", "a_color", "a_texCoord"},
    {"ShaderPositionColor", "a_position", "a_color", nullptr},
    {"ShaderPositionTexture", "a_position", nullptr, "a_texCoord"},
    {"ShaderPositionTexture_uColor", "a_position", nullptr, "a_texCoord"},
    {"ShaderPositionTextureA8Color", "a_position", "a_color", "a_texCoord"},
    {"ShaderPosition_uColor", "a_position", nullptr, nullptr},
    {"ShaderPositionLengthTextureColor", "a_position", "a_color", "a_texcoord"},
};

class ShaderCache : public testsupport::HeadlessGLTest {
protected:
    // Programs an earlier test kept for reuse would be taken instead of built.
    void SetUp() override {
        testsupport::HeadlessGLTest::SetUp();
        // Emptying deletes GL programs, so it comes after the base class has set up GL.
        engine::GLProgramPool::empty();
    }
    // The purge puts programs nobody else holds into the pool and does not delete them, which is
    // why the next SetUp has to empty it.
    void TearDown() override { CCShaderCache::purgeSharedShaderCache(); }
};

}  // namespace

TEST_F(ShaderCache, EveryBuiltinProgramExistsWithFixedAttributeLocations) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const Builtin& builtin : kBuiltins) {
        SCOPED_TRACE(builtin.key);
        CCGLProgram* program = cache->programForKey(builtin.key);
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->isValid());
        // Asking for the GL name builds a program that has not been drawn yet, so the attribute
        // queries below have a linked program to work on.
        const GLuint name = program->getProgram();
        EXPECT_EQ(glGetAttribLocation(name, builtin.position), 0);
        if (builtin.colour) {
            EXPECT_EQ(glGetAttribLocation(name, builtin.colour), 1);
        }
        if (builtin.texCoords) {
            EXPECT_EQ(glGetAttribLocation(name, builtin.texCoords), 2);
        }
    }
    EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
    EXPECT_EQ(cache->programForKey(nullptr), nullptr);
}

TEST_F(ShaderCache, ATexturedProgramSamplesUnitZero) {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
    ASSERT_NE(program, nullptr);
    const GLint sampler = program->getUniformLocation(engine::kCCUniformSampler);
    ASSERT_GE(sampler, 0);
    // Starts at -1 so that a query which writes nothing cannot pass for unit 0.
    GLint unit = -1;
    glGetUniformiv(program->getProgram(), sampler, &unit);
    EXPECT_EQ(unit, 0);
}

TEST_F(ShaderCache, PurgeBuildsNewProgramsWhileHoldersKeepTheOldOnes) {
    CCGLProgram* old = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionColor");
    ASSERT_NE(old, nullptr);
    // The test's own reference carries the program through the purge and keeps its GL program out
    // of the pool.
    old->retain();
    const GLuint oldName = old->getProgram();

    CCShaderCache::purgeSharedShaderCache();
    CCGLProgram* fresh = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionColor");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // The old program still owns its GL name and the pool has nothing to offer, so the new one has
    // to link its own.
    EXPECT_NE(fresh->getProgram(), oldName);
    EXPECT_EQ(old->retainCount(), 1u);
    EXPECT_EQ(glIsProgram(oldName), GL_TRUE);
    EXPECT_EQ(engine::GLProgramPool::count(), 0u);
    old->release();
    EXPECT_EQ(engine::GLProgramPool::count(), 1u) << "the last holder's release keeps the GL program for reuse";
    EXPECT_EQ(glIsProgram(oldName), GL_TRUE);
}

// A program built again from the same sources takes the GL program its
// predecessor left, as a newly linked one would be: every uniform zero, the
// sampler on unit 0. Another program's sources take nothing.
TEST_F(ShaderCache, AProgramBuiltAgainTakesTheKeptGLProgramWithItsUniformsZero) {
    CCGLProgram* first = CCShaderCache::sharedShaderCache()->programForKey("ShaderPosition_uColor");
    ASSERT_NE(first, nullptr);
    // Read before the purge, which drops the last reference to this program; the name is how its
    // GL program is recognised later.
    const GLuint name = first->getProgram();
    const GLint colour = glGetUniformLocation(name, "u_color");
    ASSERT_GE(colour, 0);
    first->use();
    // No component is zero, so values left over from this use would show in the read-back below.
    first->setUniformLocationWith4f(colour, 1.0f, 0.5f, 0.25f, 1.0f);

    CCShaderCache::purgeSharedShaderCache();
    ASSERT_EQ(engine::GLProgramPool::count(), 1u);
    CCGLProgram* other = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionColor");
    ASSERT_NE(other, nullptr);
    // getProgram builds this program while the pool holds one made from other sources. The pool
    // must not hand that one out, so its count stays at 1.
    EXPECT_NE(other->getProgram(), name);
    EXPECT_EQ(engine::GLProgramPool::count(), 1u);

    CCGLProgram* again = CCShaderCache::sharedShaderCache()->programForKey("ShaderPosition_uColor");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    // This call triggers the build, which takes the kept GL program; the pool's count falls from 1
    // to 0.
    EXPECT_EQ(again->getProgram(), name);
    EXPECT_EQ(engine::GLProgramPool::count(), 0u);
    EXPECT_TRUE(again->isValid());
    GLfloat values[4] = {9, 9, 9, 9};
    glGetUniformfv(name, colour, values);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(values[2], 0.0f);
    EXPECT_EQ(values[3], 0.0f);
    // Uniform locations have to be looked up for a reused GL program as for a newly linked one.
    EXPECT_EQ(again->getUniformLocation(engine::kCCUniformMVPMatrix), glGetUniformLocation(name, "CC_MVPMatrix"));
    // No use() was called on this program: taking it from the pool is what leaves it current.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), name);
}

namespace {

/// GL program objects alive among the first names.
int livePrograms() {
    int live = 0;
    // Starts at 1 because 0 is never a program. GL does not promise low or consecutive names, so
    // callers compare two counts and do not rely on one alone.
    for (GLuint name = 1; name < 2000; ++name) live += glIsProgram(name) == GL_TRUE ? 1 : 0;
    return live;
}

}  // namespace

// Start-up compiles nothing: a built-in program asked for is made once, and
// compiled by the first drawn frame that uses it; a frame that is not drawn
// compiles nothing. loadDefaultShaders builds every one at once.
TEST_F(ShaderCache, EachBuiltinProgramIsCompiledByItsFirstDrawnUseOnly) {
    CCShaderCache::purgeSharedShaderCache();
    // Taken after the purge, so the checks below count only the programs this test builds.
    const int before = livePrograms();
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    EXPECT_EQ(livePrograms(), before) << "making the cache builds no program";
    CCGLProgram* first = cache->programForKey("ShaderPositionColor");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->programForKey("ShaderPositionColor"), first);
    EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
    EXPECT_EQ(livePrograms(), before) << "asked for, not yet drawn";

    // While draws are skipped the program stays unbuilt, yet isValid must answer true: not built
    // yet is not the same as failed.
    engine::ccGLSetDrawsSkipped(true);
    first->use();
    first->setUniformsForBuiltins();
    EXPECT_TRUE(first->isValid());
    // The switch belongs to the shared state cache, not to this program, so it has to be turned
    // back before the use that should compile.
    engine::ccGLSetDrawsSkipped(false);
    EXPECT_EQ(livePrograms(), before) << "a frame that is not drawn compiles nothing";

    first->use();
    EXPECT_EQ(livePrograms(), before + 1);
    EXPECT_TRUE(first->isValid());
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), first->getProgram());

    CCGLProgram* textured = cache->programForKey("ShaderPositionTexture");
    ASSERT_NE(textured, nullptr);
    EXPECT_EQ(livePrograms(), before + 1);
    EXPECT_NE(textured->getProgram(), 0u) << "asking for its GL name builds it";
    EXPECT_EQ(livePrograms(), before + 2);
    cache->loadDefaultShaders();
    // Two of the eight built-ins exist by now, so loading the defaults adds six: before + 2 + 6.
    EXPECT_EQ(livePrograms(), before + 8) << "the six others, and none again";
    EXPECT_EQ(cache->programForKey("ShaderPositionColor"), first);
}
