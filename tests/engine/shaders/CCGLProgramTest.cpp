/*
 * Checks CCGLProgram against a headless GL context: which uniform uploads reach GL, which are
 * dropped as unchanged, and what happens to sources that fail. The fixture's build compiles, names
 * the attributes, links and looks up the uniforms, in that order. The upload tests make the
 * program current and then start a GLCallCounter, so the counts leave out the calls made while
 * building; values are read back from GL where the content matters. The failing sources are judged
 * by isValid and the captured log.
 */
#include "shaders/CCGLProgram.h"

#include <gtest/gtest.h>

#include "kazmath/GL/matrix.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccShaders.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"

using engine::CCGLProgram;
using engine::platform::GLCall;
using engine::platform::GLCallCounter;

namespace {

// Uses CC_MVPMatrix, CC_Time and CC_Random01 without declaring them, so the declarations have to
// come from what CCGLProgram adds to the source.
const char* const kTimeVertex = R"(
attribute vec4 a_position;
varying vec4 v_colour;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_colour = CC_Time + CC_Random01;
}
)";

// Reading v_colour keeps CC_Time and CC_Random01 active: a linker may drop uniforms that do not
// affect the output, and their locations would then be -1.
const char* const kPlainFragment = R"(
varying vec4 v_colour;
void main()
{
    gl_FragColor = v_colour;
}
)";

class GLProgram : public testsupport::HeadlessGLTest {
protected:
    void TearDown() override {
        // Runs after a failed ASSERT too, so the reference from new is given back on that path as
        // well; the pointer is null when a test built nothing.
        if (program_) program_->release();
    }

    CCGLProgram* build(const char* vertex, const char* fragment) {
        program_ = new CCGLProgram;
        // On a compile failure the program comes back unlinked but not null, so that the caller
        // can ask isValid.
        if (!program_->initWithVertexShaderByteArray(vertex, fragment)) return program_;
        // GL applies an attribute location at the next link, so the names are given before link().
        // A name the shader does not have, such as a_color with kTimeVertex, does no harm.
        program_->addAttribute("a_position", engine::kCCVertexAttrib_Position);
        program_->addAttribute("a_color", engine::kCCVertexAttrib_Color);
        program_->addAttribute("a_texCoord", engine::kCCVertexAttrib_TexCoords);
        if (program_->link()) program_->updateUniforms();
        return program_;
    }

    // Holds one program, so a test calls build once; a second call would overwrite the only
    // pointer TearDown releases.
    CCGLProgram* program_ = nullptr;
};

}  // namespace

TEST_F(GLProgram, SameMatrixTwiceIsSentOnceAndANewOneIsSentAgain) {
    CCGLProgram* program = build(engine::ccPositionTextureColor_vert, engine::ccPositionTextureColor_frag);
    ASSERT_TRUE(program->isValid());
    const GLint mvp = program->getUniformLocation(engine::kCCUniformMVPMatrix);
    ASSERT_GE(mvp, 0);
    program->use();

    GLfloat matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    GLCallCounter calls;
    program->setUniformLocationWithMatrix4fv(mvp, matrix, 1);
    program->setUniformLocationWithMatrix4fv(mvp, matrix, 1);
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 1u);
    // The array is changed in place, its x translation going from 5 to 7. A cache that remembered
    // just the pointer would see no change and the count would stay at 1.
    matrix[12] = 7;
    program->setUniformLocationWithMatrix4fv(mvp, matrix, 1);
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 2u);
    GLfloat sent[16] = {};
    glGetUniformfv(program->getProgram(), mvp, sent);
    EXPECT_EQ(sent[12], 7.0f);
}

TEST_F(GLProgram, BuiltinsSendOnlyWhatChangedAndSkipMissingUniforms) {
    CCGLProgram* program = build(engine::ccPositionTextureColor_vert, engine::ccPositionTextureColor_frag);
    ASSERT_TRUE(program->isValid());
    EXPECT_FALSE(program->usesTime());
    EXPECT_EQ(program->getUniformLocation(engine::kCCUniformPMatrix), -1);
    EXPECT_EQ(program->getUniformLocation(engine::kCCUniformRandom01), -1);
    program->use();

    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    engine::kmGLLoadIdentity();
    GLCallCounter calls;
    program->setUniformsForBuiltins();
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 1u);  // only the used MVP
    program->setUniformsForBuiltins();
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 1u);
    // Moving the model-view matrix changes its product with the projection, so one more matrix is
    // due: 1 becomes 2.
    engine::kmGLTranslatef(10, 0, 0);
    program->setUniformsForBuiltins();
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 2u);
    EXPECT_EQ(calls.count(GLCall::Uniform4f), 0u);

    calls.reset();
    // -1 is what getUniformLocation gives for a missing uniform. The setters have to return before
    // GL, and the total counts GL calls of every kind, not just uniform ones.
    program->setUniformLocationWith1i(-1, 3);
    program->setUniformLocationWith4f(-1, 1, 2, 3, 4);
    EXPECT_EQ(calls.total(), 0u);
}

// The built-in matrices follow the matrix stacks: a push and pop with nothing
// changed sends nothing again, and a built-in set by hand in between makes the
// next call send the stacks' product again, which is then remembered as sent.
TEST_F(GLProgram, BuiltinsFollowTheStacksAndReplaceAMatrixSetByHand) {
    CCGLProgram* program =
        build(engine::ccPositionTextureColor_vert, engine::ccPositionTextureColor_frag);
    ASSERT_TRUE(program->isValid());
    const GLint mvp = program->getUniformLocation(engine::kCCUniformMVPMatrix);
    ASSERT_GE(mvp, 0);
    program->use();
    engine::kmGLMatrixMode(engine::KM_GL_PROJECTION);
    engine::kmGLLoadIdentity();
    // The two stacks get different translations, (0, 0, -1) here and (3, 4, 0) below, so neither
    // matrix alone equals the product.
    engine::kmGLTranslatef(0, 0, -1);
    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    engine::kmGLLoadIdentity();
    engine::kmGLTranslatef(3, 4, 0);

    GLCallCounter calls;
    program->setUniformsForBuiltins();
    engine::kmGLPushMatrix();
    engine::kmGLPopMatrix();
    program->setUniformsForBuiltins();
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 1u);

    // Moves x by 99, unlike the stacks' product, so setting it is an upload of its own and leaves
    // GL with a value the next built-in call must replace.
    const GLfloat other[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 99, 0, 0, 1};
    program->setUniformLocationWithMatrix4fv(mvp, other, 1);
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 2u);
    program->setUniformsForBuiltins();
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 3u);

    engine::kmMat4 projection;
    engine::kmMat4 modelView;
    engine::kmMat4 expected;
    engine::kmGLGetMatrix(engine::KM_GL_PROJECTION, &projection);
    engine::kmGLGetMatrix(engine::KM_GL_MODELVIEW, &modelView);
    // Projection comes first in the product. For these stacks the translation works out as (3, 4,
    // -1), in whole numbers that floats hold exactly, so the elements can be compared with
    // EXPECT_EQ.
    engine::kmMat4Multiply(&expected, &projection, &modelView);
    GLfloat sent[16] = {};
    glGetUniformfv(program->getProgram(), mvp, sent);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(sent[i], expected.mat[i]) << i;
    }
    // Setting the same product by hand is skipped only if setUniformsForBuiltins recorded what it
    // sent, so the count has to stay at 3.
    program->setUniformLocationWithMatrix4fv(mvp, expected.mat, 1);
    EXPECT_EQ(calls.count(GLCall::UniformMatrix4fv), 3u) << "the product sent is remembered";
}

TEST_F(GLProgram, TimeAndRandomUniformsAreFedWhenTheSourceUsesThem) {
    CCGLProgram* program = build(kTimeVertex, kPlainFragment);
    ASSERT_TRUE(program->isValid());
    EXPECT_TRUE(program->usesTime());
    ASSERT_NE(program->getUniformLocation(engine::kCCUniformRandom01), -1);
    program->use();
    GLCallCounter calls;
    program->setUniformsForBuiltins();
    // Each of the two calls sends a new random vector, which alone gives the lower bound of 2; the
    // time vectors can add to it, so no exact count is asked for.
    program->setUniformsForBuiltins();
    // Random numbers change every time; the time vectors only with the frame.
    EXPECT_GE(calls.count(GLCall::Uniform4f), 2u);
}

TEST_F(GLProgram, ASourceThatDoesNotCompileLeavesTheProgramInvalidAndLogged) {
    testsupport::LogCapture log;
    // The vertex source is a built-in one, so the log has to name the fragment stage.
    CCGLProgram* program = build(engine::ccPositionColor_vert, "void main() { this is not glsl }");
    EXPECT_FALSE(program->isValid());
    EXPECT_TRUE(log.contains("fragment shader does not compile"));
    program->use();  // harmless on an invalid program
}

TEST_F(GLProgram, AProgramThatDoesNotLinkIsInvalid) {
    testsupport::LogCapture log;
    // The fragment shader reads a varying the vertex shader never writes.
    const char* fragment = "varying vec4 v_missing; void main() { gl_FragColor = v_missing; }";
    // Each stage compiles by itself; the mismatch shows only when the two are linked.
    CCGLProgram* program = build(engine::ccPosition_uColor_vert, fragment);
    EXPECT_FALSE(program->isValid());
    EXPECT_TRUE(log.contains("does not link"));
}
