#pragma once

// One compiled and linked GLSL program. Every source gets a precision line
// and the header of built-in uniforms prepended; attribute names are bound
// to the fixed locations (kCCVertexAttrib_*) before linking. The program
// remembers the last value sent to each uniform, so re-sending an unchanged
// value makes no GL call. Main thread only (GL).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cocoa/CCObject.h"
#include "platform/CCGL.h"

namespace engine {

/// Attribute names of the built-in programs.
constexpr const char* kCCAttributeNamePosition = "a_position";
constexpr const char* kCCAttributeNameColor = "a_color";
constexpr const char* kCCAttributeNameTexCoord = "a_texCoord";

/// Slots of the built-in uniform locations.
enum {
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

class CCGLProgram : public CCObject {
public:
    CCGLProgram() = default;
    /// Deletes the GL program (through the state cache) when one was made.
    ~CCGLProgram() override;

    /// Creates the GL program, compiles each non-null source and attaches it,
    /// and empties the uniform cache. False (the program stays invalid) when
    /// a source fails to compile; the shader's info log is logged.
    bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
    /// Keeps copies of the sources; addAttribute, link and updateUniforms
    /// are remembered, and the whole is built (and its failures logged)
    /// when the program is first needed: by use() in a drawn frame, or by
    /// anything that asks for its GL name, a uniform location, whether it
    /// uses time or, in a drawn frame, whether it is valid. A frame that is
    /// not drawn builds nothing: there use() and the uniform setters do
    /// nothing, and isValid answers true. A program that is never drawn
    /// costs no compilation.
    void initWithSourcesOnFirstUse(const char* vertexSource, const char* fragmentSource);
    /// Binds an attribute name to a location; only effective before link().
    void addAttribute(const char* name, GLuint index);
    /// Links, then deletes the shader objects. False, with the info log
    /// logged, when linking fails; the program is then invalid.
    bool link();
    /// Reads the built-in uniform locations, makes the program current and
    /// points CC_Texture0 at texture unit 0. Call after a successful link().
    void updateUniforms();
    /// Makes the program current (through the state cache).
    void use();

    /// True when the value (bytes long) differs from the last one sent to
    /// location, which then remembers it; false for a location below 0.
    bool updateUniformLocation(GLint location, const void* data, unsigned int bytes);

    // Each sends the value only when it differs from the last one sent.
    void setUniformLocationWith1i(GLint location, GLint value);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, const GLfloat* values, unsigned int count);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices,
                                         unsigned int count);

    /// Sends the projection, model-view and their product from the matrix
    /// stacks; the time vectors when the sources use them (frame count times
    /// animation interval of the director); four random numbers in [0, 1)
    /// when the sources use CC_Random01. The matrices are sent (and their
    /// product computed) only when a stack's top changed since the last call,
    /// as the stacks' stamps tell; nothing is compared.
    void setUniformsForBuiltins();

    /// The GL program name; 0 before init.
    GLuint getProgram() const;
    /// Location of a built-in uniform slot (kCCUniform*); -1 when unused.
    GLint getUniformLocation(unsigned int slot) const;
    /// Compiled and linked without error.
    bool isValid() const;
    /// Some time uniform is used by the sources.
    bool usesTime() const;

private:
    bool compileShader(GLuint* shader, GLenum type, const char* source);
    /// Builds a program made by initWithSourcesOnFirstUse, once.
    void build();
    /// build() when the program still waits to be built.
    void buildIfWaiting() const;
    /// Still to be built, and this frame is not drawn.
    bool waitsInUndrawnFrame() const;
    /// Forgets every value sent (after compiling or linking anew).
    void forgetSentValues();
    /// Built-in matrix slot (kCCUniformPMatrix..kCCUniformMVPMatrix) whose
    /// location this is, or -1.
    int builtinMatrixSlot(GLint location) const;
    /// Sends a built-in matrix without comparing and remembers it.
    void sendBuiltinMatrix(int slot, const GLfloat* values);

    GLuint m_uProgram = 0;
    /// Non-zero only between compiling and link().
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_uUniforms[kCCUniform_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
    /// Last bytes sent to each uniform location but the built-in matrices'.
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformValues;
    /// Last value sent to each built-in matrix (P, MV, MVP), when known.
    struct SentMatrix {
        GLfloat values[16] = {};
        bool known = false;
    };
    SentMatrix m_builtinMatrices[kCCUniformMVPMatrix + 1];
    /// Matrix-stack stamps of the projection and model-view that the
    /// built-in matrices were last sent for; 0 when none (or a built-in
    /// matrix was set another way since).
    std::uint64_t m_sentProjectionStamp = 0;
    std::uint64_t m_sentModelViewStamp = 0;
    bool m_bUsesTime = false;
    /// Every given source compiled.
    bool m_bCompiled = false;
    bool m_bValid = false;

    /// What initWithSourcesOnFirstUse keeps until the program is built.
    struct Recipe {
        std::string vertex;
        std::string fragment;
        std::vector<std::pair<std::string, GLuint>> attributes;
        bool link = false;
        bool updateUniforms = false;
    };
    /// Set while the program waits to be built.
    std::unique_ptr<Recipe> m_pRecipe;
    /// What a linked program built from a recipe is kept under when it goes
    /// (GLProgramPool): its sources and attribute locations. Empty otherwise.
    std::string m_poolKey;
};

}  // namespace engine
