/*
 * Checks the pool that keeps linked GL programs under a text key for reuse. keep hands a program
 * over to the pool and take gives it back once, bound and with its uniforms zero; a full pool
 * deletes the entry kept longest. The names belong to one GL context, so when another context
 * becomes current or their own closes the pool forgets them without calling GL. The pool is
 * static, so the fixture empties it around each test.
 */
#include "shaders/GLProgramPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"

using engine::GLProgramPool;

namespace {

/// A linked GL program of a position and one uniform colour.
GLuint linkedProgram() {
    const char* vertex = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
    // u_weights is an array, which GL lists as one active uniform with several elements, so
    // clearing has to reach each element. Using index 2, the last, keeps all three active.
    const char* fragment = "precision mediump float; uniform vec4 u_tint; uniform float u_weights[3];"
                           " void main() { gl_FragColor = u_tint * u_weights[2]; }";
    return testsupport::linkProgram(vertex, fragment);
}

class ProgramPool : public testsupport::HeadlessGLTest {
protected:
    void SetUp() override {
        testsupport::HeadlessGLTest::SetUp();
        GLProgramPool::empty();
    }
    void TearDown() override {
        // The pool goes first and deletes what it still owns; glIsProgram then picks out the
        // programs left to the test, so none is deleted twice.
        GLProgramPool::empty();
        for (GLuint program : own_)
            if (glIsProgram(program) == GL_TRUE) engine::ccGLDeleteProgram(program);
    }
    GLuint make() {
        // Recorded even when the program goes into the pool later, because a test may take it back
        // or the pool may forget it without deleting it.
        own_.push_back(linkedProgram());
        return own_.back();
    }

    std::vector<GLuint> own_;
};

}  // namespace

TEST_F(ProgramPool, AProgramIsTakenOnlyByItsOwnKeyBoundAndWithEveryUniformZero) {
    const GLuint program = make();
    // glUniform calls write to the current program, so it is bound to receive its non-zero values.
    engine::ccGLUseProgram(program);
    const GLint tint = glGetUniformLocation(program, "u_tint");
    const GLint weights = glGetUniformLocation(program, "u_weights[0]");
    ASSERT_GE(tint, 0);
    ASSERT_GE(weights, 0);
    glUniform4f(tint, 1.0f, 0.5f, 0.25f, 1.0f);
    const GLfloat three[3] = {2.0f, 3.0f, 4.0f};
    glUniform1fv(weights, 3, three);
    // With nothing bound, only take can have made the program current when that is checked below.
    engine::ccGLUseProgram(0);

    GLProgramPool::keep("tinted", program);
    EXPECT_EQ(GLProgramPool::count(), 1u);
    EXPECT_EQ(GLProgramPool::take("tinted by another attribute"), 0u);
    EXPECT_EQ(GLProgramPool::take("tinted"), program);
    EXPECT_EQ(GLProgramPool::count(), 0u);
    EXPECT_EQ(GLProgramPool::take("tinted"), 0u) << "taken once";

    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program);
    GLfloat values[4] = {9, 9, 9, 9};
    glGetUniformfv(program, tint, values);
    EXPECT_EQ(std::vector<GLfloat>(values, values + 4), std::vector<GLfloat>(4, 0.0f));
    for (GLint i = 0; i < 3; ++i) {
        // One location reads one element, so each element is looked up by its own name.
        const std::string element = "u_weights[" + std::to_string(i) + "]";
        GLfloat weight = 9;
        glGetUniformfv(program, glGetUniformLocation(program, element.c_str()), &weight);
        EXPECT_EQ(weight, 0.0f) << element;
    }
}

TEST_F(ProgramPool, AFullPoolDeletesTheProgramKeptLongest) {
    std::vector<GLuint> kept;
    // Runs kMaxCount + 1 times, one more than the pool holds, so the last keep pushes out "program
    // 0".
    for (std::size_t i = 0; i <= GLProgramPool::kMaxCount; ++i) {
        kept.push_back(make());
        GLProgramPool::keep("program " + std::to_string(i), kept.back());
    }
    EXPECT_EQ(GLProgramPool::count(), GLProgramPool::kMaxCount);
    EXPECT_EQ(glIsProgram(kept.front()), GL_FALSE);
    EXPECT_EQ(GLProgramPool::take("program 0"), 0u);
    // Getting the second oldest and the newest back shows that only one entry was given up.
    EXPECT_EQ(GLProgramPool::take("program 1"), kept[1]);
    EXPECT_EQ(GLProgramPool::take("program " + std::to_string(GLProgramPool::kMaxCount)), kept.back());

    GLProgramPool::empty();
    EXPECT_EQ(GLProgramPool::count(), 0u);
    EXPECT_EQ(glIsProgram(kept[2]), GL_FALSE);
    EXPECT_EQ(glIsProgram(kept[1]), GL_TRUE) << "a taken program is its taker's";
}

TEST_F(ProgramPool, ProgramsOfAnotherContextAreForgottenWithoutAGLCall) {
    const GLuint program = make();
    GLProgramPool::keep("kept", program);
    // Contexts are told apart by address, so any address other than the surface's can act as
    // another context.
    const int otherContext = 0;
    GLProgramPool::contextMadeCurrent(&otherContext);
    EXPECT_EQ(GLProgramPool::count(), 0u);
    EXPECT_EQ(glIsProgram(program), GL_TRUE) << "no GL call for another context's name";
    ASSERT_TRUE(surface().makeCurrent());
    // Coming back to the first context does not bring the forgotten entry back.
    EXPECT_EQ(GLProgramPool::take("kept"), 0u);

    GLProgramPool::keep("kept", program);
    GLProgramPool::contextClosed(&otherContext);
    EXPECT_EQ(GLProgramPool::count(), 1u) << "another context's closing";
    GLProgramPool::contextClosed(&surface());
    EXPECT_EQ(GLProgramPool::count(), 0u);
    EXPECT_EQ(glIsProgram(program), GL_TRUE);
    // The pool forgot the program without deleting it, so TearDown still needs a current context
    // to do so.
    ASSERT_TRUE(surface().makeCurrent());
}
