/*
 * Holds linked GL programs in a fixed array ordered by age, so that a later program with the same
 * key can skip compiling and linking. keep appends at the end and evicts from the front; take
 * searches from the end, removes the entry and resets its uniforms before handing it over. The
 * pool owns a name from keep until take or deletion. The array and the recorded context token are
 * shared by all functions, and a change of token drops the names without deleting them through GL.
 */
#include "shaders/GLProgramPool.h"

#include <utility>
#include <vector>

#include "shaders/ccGLStateCache.h"
#include "shaders/ccSpriteQuadQueue.h"

namespace engine {
namespace {

struct Kept {
    std::string key;
    GLuint name = 0;
};

/// Oldest first.
struct Pool {
    // Entries 0 to count - 1 are in use; the slots beyond are kept empty.
    Kept entries[GLProgramPool::kMaxCount];
    std::size_t count = 0;
};

Pool g_programPool;
/// The context the kept programs belong to; not owned, only compared.
const void* g_programContext = nullptr;

/// Takes entry `index` out, keeping the order of the others.
GLuint removeProgramAt(std::size_t index) {
    // The index must be below count. With three entries and index 0, entries 1 and 2 move to 0 and
    // 1, slot 2 is reset and count becomes 2. The GL program itself is not deleted; the caller
    // receives its name and decides.
    const GLuint removed = g_programPool.entries[index].name;
    for (std::size_t i = index + 1; i < g_programPool.count; ++i)
        g_programPool.entries[i - 1] = std::move(g_programPool.entries[i]);
    g_programPool.entries[--g_programPool.count] = Kept{};
    return removed;
}

void forgetPrograms() {
    for (std::size_t i = 0; i < g_programPool.count; ++i) g_programPool.entries[i] = Kept{};
    g_programPool.count = 0;
}

/// Sets every active uniform of the bound program to zero, as linking leaves
/// them: arrays whole, samplers to unit 0.
void zeroUniforms(GLuint program) {
    // The glUniform calls below act on the current program, so the one passed in must already be
    // bound.
    GLint uniforms = 0;
    GLint longestName = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longestName);
    if (uniforms <= 0 || longestName <= 0) return;
    std::vector<char> name(static_cast<std::size_t>(longestName));
    std::vector<GLfloat> zeroFloats;
    std::vector<GLint> zeroInts;
    for (GLint i = 0; i < uniforms; ++i) {
        GLint size = 0;
        GLenum type = 0;
        // The reported maximum length includes the terminating null, so the buffer fits every
        // name. For an array, size is its element count and the location is that of its first
        // element, so one call clears it whole.
        glGetActiveUniform(program, static_cast<GLuint>(i), longestName, nullptr, &size, &type, name.data());
        const GLint location = glGetUniformLocation(program, name.data());
        // Active uniforms built into GLSL have no location and cannot be set.
        if (location < 0 || size <= 0) continue;
        // Sixteen values an element covers the largest type, a 4x4 matrix.
        const std::size_t values = static_cast<std::size_t>(size) * 16;
        // The buffers only grow and are shared by all uniforms: an array of two 4x4 matrices needs
        // 32 floats, and smaller uniforms then read from the front of the same buffer.
        if (zeroFloats.size() < values) zeroFloats.assign(values, 0.0f);
        if (zeroInts.size() < values) zeroInts.assign(values, 0);
        // GL rejects a setter whose type or component count does not match the uniform, hence one
        // case per type. Booleans accept the integer setters.
        switch (type) {
        case GL_FLOAT: glUniform1fv(location, size, zeroFloats.data()); break;
        case GL_FLOAT_VEC2: glUniform2fv(location, size, zeroFloats.data()); break;
        case GL_FLOAT_VEC3: glUniform3fv(location, size, zeroFloats.data()); break;
        case GL_FLOAT_VEC4: glUniform4fv(location, size, zeroFloats.data()); break;
        case GL_FLOAT_MAT2: glUniformMatrix2fv(location, size, GL_FALSE, zeroFloats.data()); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(location, size, GL_FALSE, zeroFloats.data()); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(location, size, GL_FALSE, zeroFloats.data()); break;
        case GL_INT_VEC2:
        case GL_BOOL_VEC2: glUniform2iv(location, size, zeroInts.data()); break;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3: glUniform3iv(location, size, zeroInts.data()); break;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4: glUniform4iv(location, size, zeroInts.data()); break;
        default: glUniform1iv(location, size, zeroInts.data()); break;  // int, bool, samplers
        }
    }
}

}  // namespace

void GLProgramPool::keep(std::string key, GLuint program) {
    if (program == 0) return;
    // Quads queued for this program are drawn while it is still theirs.
    ccSpriteQuadQueueFlushIfAny();
    // Room is made before appending, since at 32 entries the next write would land past the array.
    // Entry 0 is the oldest.
    if (g_programPool.count == kMaxCount) ccGLDeleteProgram(removeProgramAt(0));
    g_programPool.entries[g_programPool.count++] = Kept{std::move(key), program};
}

GLuint GLProgramPool::take(const std::string& key) {
    // Runs from newest to oldest; testing before the decrement lets the unsigned index stop after
    // 0. Keys are not unique, as keep does not look for an equal one, so the latest of several
    // duplicates is taken.
    for (std::size_t i = g_programPool.count; i-- > 0;) {
        if (g_programPool.entries[i].key != key) continue;
        const GLuint program = removeProgramAt(i);
        // Bound through the state cache before zeroing, because the uniform setters reach only the
        // current program.
        ccGLUseProgram(program);
        zeroUniforms(program);
        return program;
    }
    return 0;
}

void GLProgramPool::empty() {
    while (g_programPool.count > 0) ccGLDeleteProgram(removeProgramAt(g_programPool.count - 1));
}

void GLProgramPool::contextMadeCurrent(const void* context) {
    // Making the same context current again leaves the pool intact.
    if (context != g_programContext) {
        forgetPrograms();
        g_programContext = context;
    }
}

void GLProgramPool::contextClosed(const void* context) {
    // Closing a context other than the recorded one changes nothing. Clearing the token means a
    // later context that reuses its address is still treated as new.
    if (context == g_programContext) {
        forgetPrograms();
        g_programContext = nullptr;
    }
}

std::size_t GLProgramPool::count() {
    return g_programPool.count;
}

}  // namespace engine
