/*
 * Builds GL shader programs, keeps their uniforms up to date and leaves out uniform sends that
 * would change nothing. A program is either compiled at once from two sources or held as a recipe,
 * in which case attribute, link and uniform-lookup calls are only recorded and replayed by the
 * first call that needs the real program. Finished recipe programs go back to a pool on
 * destruction, so an equal recipe can take one without compiling. Whichever way it is built,
 * attributes come before linking and linking before the uniform lookup. While draws are skipped, a
 * waiting recipe stays unbuilt and uniform updates do nothing.
 */
#include "shaders/CCGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "CCDirector.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCCommon.h"
#include "shaders/GLProgramPool.h"
#include "shaders/ccGLStateCache.h"

namespace engine {
namespace {

// Placed before each shader's own source, which can use these names without declaring them.
// CC_Texture0 is not among them, so a shader that samples it declares it itself.
const char* const kUniformHeader =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

// Indexed by the kCCUniform slots, so the order here must match theirs; updateUniforms looks up
// each location by that index.
const char* const kUniformNames[kCCUniform_MAX] = {
    "CC_PMatrix", "CC_MVMatrix", "CC_MVPMatrix", "CC_Time",
    "CC_SinTime", "CC_CosTime",  "CC_Random01",  "CC_Texture0",
};

// GL counts the terminating null in the length, so the text is cut at the first null. Empty when
// there is no log.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        text.resize(std::strlen(text.c_str()));
    }
    return text;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        glGetProgramInfoLog(program, length, nullptr, text.data());
        text.resize(std::strlen(text.c_str()));
    }
    return text;
}

}  // namespace

// Shader names are still nonzero here only when link() never ran on them. A program with a pool
// key is handed to the pool instead of being deleted, and the next equal recipe takes it from
// there.
CCGLProgram::~CCGLProgram() {
    if (m_uVertShader) {
        glDeleteShader(m_uVertShader);
    }
    if (m_uFragShader) {
        glDeleteShader(m_uFragShader);
    }
    if (m_uProgram && !m_poolKey.empty()) {
        GLProgramPool::keep(std::move(m_poolKey), m_uProgram);
    } else if (m_uProgram) {
        ccGLDeleteProgram(m_uProgram);
    }
}

// Drops a waiting recipe first, so that the attribute, link and uniform calls that follow act on
// the GL at once. A null source leaves that stage out. Both stages are tried even when the first
// fails, so the log shows the errors of both.
bool CCGLProgram::initWithVertexShaderByteArray(const char* vertexSource,
                                                const char* fragmentSource) {
    m_pRecipe.reset();
    m_uProgram = glCreateProgram();
    m_bValid = false;
    if (!m_uProgram) {
        CCLog("CCGLProgram: no GL program could be created");
        return false;
    }
    bool compiled = true;
    if (vertexSource && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vertexSource)) {
        compiled = false;
    }
    if (fragmentSource && !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fragmentSource)) {
        compiled = false;
    }
    if (m_uVertShader) {
        glAttachShader(m_uProgram, m_uVertShader);
    }
    if (m_uFragShader) {
        glAttachShader(m_uProgram, m_uFragShader);
    }
    forgetSentValues();
    m_bCompiled = compiled;
    return compiled;
}

// Copies the sources, so the caller's strings need not outlive the call. No GL call is made here.
void CCGLProgram::initWithSourcesOnFirstUse(const char* vertexSource, const char* fragmentSource) {
    m_pRecipe = std::make_unique<Recipe>();
    m_pRecipe->vertex = vertexSource ? vertexSource : "";
    m_pRecipe->fragment = fragmentSource ? fragmentSource : "";
    m_bValid = false;
}

void CCGLProgram::build() {
    // Moved out before the replay: with m_pRecipe still set, addAttribute, link and updateUniforms
    // would only record again, and use() would call build() once more.
    const std::unique_ptr<Recipe> recipe = std::move(m_pRecipe);
    // Only a recipe that ends linked and with its uniforms located makes a
    // program like any other of its key.
    std::string key;
    if (recipe->link && recipe->updateUniforms) {
        key.reserve(recipe->vertex.size() + recipe->fragment.size() + 64);
        // Null characters separate the parts, which come from C strings and cannot contain one.
        // Sources V and F with attribute a_position at 0 give V, null, F, null, a_position=0.
        // Attributes added in another order make another key.
        key.append(recipe->vertex).append(1, '\0').append(recipe->fragment);
        for (const auto& attribute : recipe->attributes)
            key.append(1, '\0').append(attribute.first).append(1, '=').append(std::to_string(attribute.second));
        if (const GLuint kept = GLProgramPool::take(key)) {
            m_uProgram = kept;
            m_bCompiled = true;
            m_bValid = true;
            m_poolKey = std::move(key);
            // The pooled program still holds the uniform values of its former owner, which this
            // object does not know; the lookup also forgets all sent values, so each is sent
            // afresh.
            updateUniforms();
            return;
        }
    }
    initWithVertexShaderByteArray(recipe->vertex.empty() ? nullptr : recipe->vertex.c_str(),
                                  recipe->fragment.empty() ? nullptr : recipe->fragment.c_str());
    for (const auto& attribute : recipe->attributes) addAttribute(attribute.first.c_str(), attribute.second);
    if (recipe->link) link();
    if (recipe->updateUniforms) updateUniforms();
    // The key is empty when the recipe never asked for the uniform lookup; such a program is
    // deleted at the end, not pooled.
    if (m_bValid) m_poolKey = std::move(key);
}

bool CCGLProgram::waitsInUndrawnFrame() const {
    return m_pRecipe && ccGLDrawsSkipped();
}

void CCGLProgram::buildIfWaiting() const {
    // Answering needs the program; programs are never made const.
    if (m_pRecipe) const_cast<CCGLProgram*>(this)->build();
}

GLuint CCGLProgram::getProgram() const {
    buildIfWaiting();
    return m_uProgram;
}

bool CCGLProgram::isValid() const {
    // Answers true without compiling, so a source that fails to compile shows up only once the
    // program is built.
    if (waitsInUndrawnFrame()) return true;
    buildIfWaiting();
    return m_bValid;
}

bool CCGLProgram::usesTime() const {
    buildIfWaiting();
    return m_bUsesTime;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const char* source) {
    if (!source) {
        return false;
    }
    // The precision line comes first in the joined text, so a shader source cannot carry a
    // #version directive of its own.
    const char* sources[] = {
        type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
        kUniformHeader,
        source,
    };
    *shader = glCreateShader(type);
    if (!*shader) {
        CCLog("CCGLProgram: no GL shader could be created");
        return false;
    }
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        CCLog("CCGLProgram: the %s shader does not compile: %s",
              type == GL_VERTEX_SHADER ? "vertex" : "fragment", shaderLog(*shader).c_str());
        // The name is zeroed as well, so the caller does not attach the deleted shader and the
        // destructor does not delete it again.
        glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

void CCGLProgram::addAttribute(const char* name, GLuint index) {
    if (m_pRecipe) {
        if (name) m_pRecipe->attributes.emplace_back(name, index);
        return;
    }
    if (m_uProgram && name) {
        // GL applies a binding at the next link; one made after link() has no effect until then.
        glBindAttribLocation(m_uProgram, index, name);
    }
}

bool CCGLProgram::link() {
    if (m_pRecipe) {
        m_pRecipe->link = true;
        // True here means only that the request was recorded, not that the program links.
        return true;
    }
    if (!m_uProgram) {
        return false;
    }
    glLinkProgram(m_uProgram);
    // An attached shader is only marked for deletion and goes with its program; the linked program
    // no longer needs it.
    if (m_uVertShader) {
        glDeleteShader(m_uVertShader);
    }
    if (m_uFragShader) {
        glDeleteShader(m_uFragShader);
    }
    m_uVertShader = 0;
    m_uFragShader = 0;

    GLint status = GL_FALSE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        CCLog("CCGLProgram: program %u does not link: %s", m_uProgram,
              programLog(m_uProgram).c_str());
        m_bValid = false;
        return false;
    }
    // A program may link although one of its stages failed to compile and was left out; it still
    // counts as invalid.
    m_bValid = m_bCompiled;
    return m_bValid;
}

void CCGLProgram::updateUniforms() {
    if (m_pRecipe) {
        m_pRecipe->updateUniforms = true;
        return;
    }
    if (!m_bValid) {
        return;
    }
    for (int slot = 0; slot < kCCUniform_MAX; ++slot) {
        m_uUniforms[slot] = glGetUniformLocation(m_uProgram, kUniformNames[slot]);
    }
    m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                  m_uUniforms[kCCUniformCosTime] != -1;
    forgetSentValues();
    // glUniform calls act on the current program, so this one is made current before the sampler
    // is set to texture unit 0.
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use() {
    if (m_pRecipe) {
        // The program bound before stays current; updateUniformLocation refuses values in the same
        // state, so none reach that other program.
        if (ccGLDrawsSkipped()) return;
        build();
    }
    ccGLUseProgram(m_uProgram);
}

GLint CCGLProgram::getUniformLocation(unsigned int slot) const {
    buildIfWaiting();
    return slot < kCCUniform_MAX ? m_uUniforms[slot] : -1;
}

void CCGLProgram::forgetSentValues() {
    m_uniformValues.clear();
    for (SentMatrix& sent : m_builtinMatrices) {
        sent.known = false;
    }
    m_sentProjectionStamp = 0;
    m_sentModelViewStamp = 0;
}

// Relies on the three matrix slots being consecutive. Callers rule out negative locations first,
// since -1 would match a matrix the shader does not use.
int CCGLProgram::builtinMatrixSlot(GLint location) const {
    for (int slot = kCCUniformPMatrix; slot <= kCCUniformMVPMatrix; ++slot) {
        if (m_uUniforms[slot] == location) {
            return slot;
        }
    }
    return -1;
}

// True tells the caller to send the value, which is already recorded as sent, so the program must
// be current at that point. Values are compared byte by byte: 0.0 after -0.0 counts as a change. A
// value offered while the recipe waits in an undrawn frame is not kept for later.
bool CCGLProgram::updateUniformLocation(GLint location, const void* data, unsigned int bytes) {
    if (waitsInUndrawnFrame()) return false;
    buildIfWaiting();
    if (location < 0 || !data) {
        return false;
    }
    const auto* begin = static_cast<const unsigned char*>(data);
    const int slot = builtinMatrixSlot(location);
    if (slot >= 0) {
        // Set from outside setUniformsForBuiltins: compared with what it last
        // sent, and its stamps no longer describe what the GL holds.
        SentMatrix& sent = m_builtinMatrices[slot];
        if (bytes == sizeof sent.values && sent.known &&
            std::memcmp(sent.values, begin, bytes) == 0) {
            return false;
        }
        // Data of another size, such as an array of two matrices, is not stored, so the next call
        // sends again whatever it brings.
        sent.known = bytes == sizeof sent.values;
        if (sent.known) {
            std::memcpy(sent.values, begin, bytes);
        }
        m_sentProjectionStamp = 0;
        m_sentModelViewStamp = 0;
        return true;
    }
    auto found = m_uniformValues.find(location);
    if (found == m_uniformValues.end()) {
        m_uniformValues.emplace(location, std::vector<unsigned char>(begin, begin + bytes));
        return true;
    }
    std::vector<unsigned char>& stored = found->second;
    if (stored.size() == bytes && std::memcmp(stored.data(), begin, bytes) == 0) {
        return false;
    }
    stored.assign(begin, begin + bytes);
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint value) {
    if (updateUniformLocation(location, &value, sizeof value)) {
        glUniform1i(location, value);
    }
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3,
                                           GLfloat f4) {
    const GLfloat values[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, values, sizeof values)) {
        glUniform4f(location, f1, f2, f3, f4);
    }
}

// count is in vectors of four floats: 2 vectors compare and store 32 bytes.
void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* values,
                                            unsigned int count) {
    if (updateUniformLocation(location, values, sizeof(GLfloat) * 4 * count)) {
        glUniform4fv(location, static_cast<GLsizei>(count), values);
    }
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices,
                                                  unsigned int count) {
    if (updateUniformLocation(location, matrices, sizeof(GLfloat) * 16 * count)) {
        glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
    }
}

// Sends without comparing, but records the values so that a later updateUniformLocation on the
// same location can compare with them.
void CCGLProgram::sendBuiltinMatrix(int slot, const GLfloat* values) {
    const GLint location = m_uUniforms[slot];
    if (location < 0) {
        return;
    }
    glUniformMatrix4fv(location, 1, GL_FALSE, values);
    SentMatrix& sent = m_builtinMatrices[slot];
    std::memcpy(sent.values, values, sizeof sent.values);
    sent.known = true;
}

void CCGLProgram::setUniformsForBuiltins() {
    if (waitsInUndrawnFrame()) return;
    buildIfWaiting();
    // A drawn sprite has a model-view of its own: the product is computed
    // once per change and sent without comparing it with the last one.
    std::uint64_t projectionStamp = 0;
    std::uint64_t modelViewStamp = 0;
    const kmMat4* projection = kmGLGetTop(KM_GL_PROJECTION, &projectionStamp);
    const kmMat4* modelView = kmGLGetTop(KM_GL_MODELVIEW, &modelViewStamp);
    if (projection && modelView &&
        (projectionStamp != m_sentProjectionStamp || modelViewStamp != m_sentModelViewStamp)) {
        // When only the model-view changed, the projection is not sent again, but the product is,
        // since it depends on both.
        if (projectionStamp != m_sentProjectionStamp) {
            sendBuiltinMatrix(kCCUniformPMatrix, projection->mat);
        }
        if (modelViewStamp != m_sentModelViewStamp) {
            sendBuiltinMatrix(kCCUniformMVMatrix, modelView->mat);
        }
        if (m_uUniforms[kCCUniformMVPMatrix] >= 0) {
            kmMat4 mvp;
            kmMat4Multiply(&mvp, projection, modelView);
            sendBuiltinMatrix(kCCUniformMVPMatrix, mvp.mat);
        }
        m_sentProjectionStamp = projectionStamp;
        m_sentModelViewStamp = modelViewStamp;
    }

    if (m_bUsesTime && CCDirector::hasSharedDirector()) {
        CCDirector* director = CCDirector::sharedDirector();
        // Time follows the frame count, not a clock: 120 frames at an interval of 1/60 give t = 2,
        // and CC_Time becomes 0.2, 2, 4, 8. A time uniform the shader lacks has location -1 and is
        // passed over by the setter.
        const float t = static_cast<float>(static_cast<double>(director->getTotalFrames()) *
                                           director->getAnimationInterval());
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], t / 10.0f, t, t + t, 4.0f * t);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], 0.125f * t, 0.25f * t, 0.5f * t,
                                 std::sin(t));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], 0.125f * t, 0.25f * t, 0.5f * t,
                                 std::cos(t));
    }
    if (m_uUniforms[kCCUniformRandom01] != -1) {
        const float scale = 4.656613e-10f;
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], std::rand() * scale,
                                 std::rand() * scale, std::rand() * scale, std::rand() * scale);
    }
}

}  // namespace engine
