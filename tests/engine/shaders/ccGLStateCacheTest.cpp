/*
 * Checks the layer that remembers GL state and skips calls that would change nothing. The usual
 * pattern is to set a state, start a GLCallCounter, repeat or change the state and compare the
 * count; glGet queries then show that GL really holds what was asked for, which a count alone
 * cannot. Other tests cover the events after which a remembered value may no longer be trusted to
 * match GL: deleting a texture or program, and invalidating the cache.
 */
#include "shaders/ccGLStateCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kazmath/GL/matrix.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using engine::platform::GLCall;
using engine::platform::GLCallCounter;

namespace {

class GLStateCache : public testsupport::HeadlessGLTest {
protected:
    void TearDown() override {
        for (GLuint texture : textures_) {
            glDeleteTextures(1, &texture);
        }
        if (vao_) {
            // Unbound through the cache before deletion. GL itself falls back to 0 when a bound
            // vertex array is deleted, but the cache would go on remembering the deleted name.
            engine::ccGLBindVAO(0);
            engine::ccGLExtensions().deleteVertexArraysOES(1, &vao_);
        }
    }

    GLuint newTexture() {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        textures_.push_back(texture);
        return texture;
    }

    GLuint newVertexArray() {
        // vao_ holds a single name, so a test asks for one vertex array at most; a second would
        // replace the name TearDown deletes.
        engine::ccGLExtensions().genVertexArraysOES(1, &vao_);
        return vao_;
    }

    static GLint integer(GLenum name) {
        // Starts at -1 so that a query GL rejects does not read as 0.
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    static GLint boundTextureOnUnit(GLenum unit) {
        // GL_TEXTURE_BINDING_2D answers for the active unit only, so the unit is switched for the
        // query. Raw GL calls are used and the old unit is put back, which leaves whatever the
        // cache remembers about the active unit true.
        GLint active = integer(GL_ACTIVE_TEXTURE);
        glActiveTexture(unit);
        const GLint bound = integer(GL_TEXTURE_BINDING_2D);
        glActiveTexture(static_cast<GLenum>(active));
        return bound;
    }

    std::vector<GLuint> textures_;
    GLuint vao_ = 0;
};

}  // namespace

TEST_F(GLStateCache, BlendOneZeroDisablesBlendingAndGoingBackReEnablesIt) {
    engine::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);

    GLCallCounter counter;
    engine::ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(counter.count(GLCall::BlendFunc), 0u) << "(GL_ONE, GL_ZERO) is not set as a function";

    // GL still holds the earlier factors, as (GL_ONE, GL_ZERO) only switched blending off. The
    // checks ask for the end state and leave open whether the factors are sent again.
    engine::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GLStateCache, RepeatedIdenticalCallsMakeNoGLCall) {
    const GLuint texture = newTexture();
    const GLuint vao = newVertexArray();
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // The order counts, because each first call has to change something: (GL_ONE, GL_ZERO) follows
    // a different blend pair, and the same texture goes to unit 3 after being bound by the plain
    // call.
    const Case cases[] = {
        {"ccGLUseProgram", [] { engine::ccGLUseProgram(0); }},
        {"ccGLBlendFunc", [] { engine::ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }},
        {"ccGLBlendFunc(ONE, ZERO)", [] { engine::ccGLBlendFunc(GL_ONE, GL_ZERO); }},
        {"ccGLBindTexture2D", [texture] { engine::ccGLBindTexture2D(texture); }},
        {"ccGLBindTexture2DN", [texture] { engine::ccGLBindTexture2DN(3, texture); }},
        {"ccGLBindVAO", [vao] { engine::ccGLBindVAO(vao); }},
        {"ccGLEnableVertexAttribs", [] {
             // The vertex array from the case before is still bound, so the first call unbinds it
             // and enables the attributes; the repeat finds both done.
             engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_PosColorTex);
         }},
    };
    for (const Case& c : cases) {
        // The first count guards the second: a call that never reached GL would make the zero for
        // the repeat meaningless.
        GLCallCounter first;
        c.call();
        EXPECT_GT(first.total(), 0u) << c.name << " first call";
        GLCallCounter second;
        c.call();
        EXPECT_EQ(second.total(), 0u) << c.name << " repeated";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLStateCache, CallsThatOnlyRecordMakeNoGLCall) {
    GLCallCounter counter;
    engine::ccSetProjectionMatrixDirty();
    engine::ccGLEnable(engine::CC_GL_ALL);
    EXPECT_EQ(counter.total(), 0u);
}

TEST_F(GLStateCache, TextureCacheIsPerUnitAndLeavesTheBoundUnitActive) {
    const GLuint texture = newTexture();
    GLCallCounter counter;
    // The same texture goes to unit 1 and then to unit 0. A cache with one name for all units
    // would skip the second bind and count 1 instead of 2.
    engine::ccGLBindTexture2DN(1, texture);
    engine::ccGLBindTexture2D(texture);
    EXPECT_EQ(counter.count(GLCall::BindTexture), 2u);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(boundTextureOnUnit(GL_TEXTURE0), static_cast<GLint>(texture));
    EXPECT_EQ(boundTextureOnUnit(GL_TEXTURE1), static_cast<GLint>(texture));
}

TEST_F(GLStateCache, DeletedTextureNameReusedLaterIsBoundAgain) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    engine::ccGLBindTexture2D(texture);
    // GL may hand a deleted name out again. If the cache kept it, the bind for the new texture
    // would be skipped and the unit would be left without it.
    engine::ccGLDeleteTexture(texture);

    GLCallCounter counter;
    engine::ccGLBindTexture2D(texture);  // the name of a new texture after reuse
    EXPECT_EQ(counter.count(GLCall::BindTexture), 1u);
    engine::ccGLDeleteTexture(texture);
}

TEST_F(GLStateCache, TextureUnitOutOfRangeIsRefusedWithALogLine) {
    const GLuint texture = newTexture();
    testsupport::LogCapture log;
    GLCallCounter counter;
    // Valid units run from 0 to kCCMaxActiveTexture - 1, so the constant itself, 16 in the log
    // text, is the first one refused.
    engine::ccGLBindTexture2DN(engine::kCCMaxActiveTexture, texture);
    EXPECT_EQ(counter.total(), 0u);
    EXPECT_TRUE(log.contains("texture unit 16 is out of range"));
}

TEST_F(GLStateCache, EnablingAttribsUnbindsAVertexArrayFirstThenChangesOnlyWhatDiffers) {
    const GLuint vao = newVertexArray();
    engine::ccGLBindVAO(vao);

    GLCallCounter counter;
    // In GL the enabled attributes are part of the bound vertex array, so the array has to be
    // unbound first or the change would be recorded in it.
    engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_PosColorTex);
    EXPECT_EQ(counter.count(GLCall::BindVertexArrayOES), 1u);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), 0);
    EXPECT_EQ(counter.count(GLCall::EnableVertexAttribArray), 3u);

    counter.reset();
    // Going from position, colour and texture coordinates to colour alone needs two disables. The
    // total of 2 shows that colour is not enabled again and no array is bound again.
    engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_Color);
    EXPECT_EQ(counter.count(GLCall::DisableVertexAttribArray), 2u);
    EXPECT_EQ(counter.total(), 2u);
    for (GLuint location = 0; location < 3; ++location) {
        GLint enabled = -1;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, location == engine::kCCVertexAttrib_Color ? 1 : 0) << location;
    }
}

TEST_F(GLStateCache, InvalidatingForgetsProgramBlendAndTexturesButKeepsTheVertexArray) {
    const GLuint texture = newTexture();
    const GLuint vao = newVertexArray();
    engine::ccGLUseProgram(0);
    engine::ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    engine::ccGLBindTexture2D(texture);
    engine::ccGLBindVAO(vao);

    engine::ccGLInvalidateStateCache();
    GLCallCounter counter;
    engine::ccGLUseProgram(0);
    engine::ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    engine::ccGLBindTexture2D(texture);
    engine::ccGLBindVAO(vao);
    EXPECT_EQ(counter.count(GLCall::UseProgram), 1u);
    EXPECT_EQ(counter.count(GLCall::BlendFunc), 1u);
    EXPECT_EQ(counter.count(GLCall::BindTexture), 1u);
    // The vertex array is still remembered after an invalidation, so code that invalidates cannot
    // count on the next bind of the same array reaching GL.
    EXPECT_EQ(counter.count(GLCall::BindVertexArrayOES), 0u);
}

TEST_F(GLStateCache, InvalidatingFreesTheMatrixStacks) {
    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    // This push is never popped; freeing the stacks discards it together with the translation.
    engine::kmGLPushMatrix();
    engine::kmGLTranslatef(5, 6, 7);
    engine::ccGLInvalidateStateCache();

    engine::kmMat4 top;
    engine::kmGLGetMatrix(engine::KM_GL_MODELVIEW, &top);
    for (int i = 0; i < 16; ++i) {
        // Elements 0, 5, 10 and 15 are the diagonal, so the top expected after the reset is the
        // identity matrix.
        EXPECT_FLOAT_EQ(top.mat[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
}

TEST_F(GLStateCache, DeletingTheCurrentProgramMakesTheNextUseReachGL) {
    // Name 0 means no program, and GL ignores a request to delete it, so the test can exercise the
    // cache's memory without linking anything.
    engine::ccGLUseProgram(0);
    engine::ccGLDeleteProgram(0);
    GLCallCounter counter;
    engine::ccGLUseProgram(0);
    EXPECT_EQ(counter.count(GLCall::UseProgram), 1u);
}
