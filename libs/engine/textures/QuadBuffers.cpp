/*
 * Builds and frees the GL objects for drawing quads as indexed triangles. The caller fills an
 * index array with fillIndices, then create uploads it beside the vertices. With a vertex-array
 * object the attribute layout is recorded once in create; without one, the drawing code must
 * enable the attributes and call setAttributePointers itself while the vertex buffer is bound.
 */
#include "textures/QuadBuffers.h"

#include <cstddef>

#include "shaders/ccGLStateCache.h"

namespace engine {
namespace quadbuffers {

void fillIndices(GLushort* indices, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) {
        // Indices are 16 bits wide, so 16384 quads are the most that work: quad 16383 uses
        // vertices 65532 to 65535, and quad 16384 would wrap to vertex 0.
        const auto first = static_cast<GLushort>(i * 4);
        GLushort* six = indices + i * 6;
        six[0] = first;
        six[1] = static_cast<GLushort>(first + 1);
        six[2] = static_cast<GLushort>(first + 2);
        // The shared edge runs from 1 to 2 in the first triangle and from 2 to 1 here, so both
        // wind the same way.
        six[3] = static_cast<GLushort>(first + 3);
        six[4] = static_cast<GLushort>(first + 2);
        six[5] = static_cast<GLushort>(first + 1);
    }
}

void setAttributePointers(GLint positionSize) {
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    auto offset = [](std::size_t bytes) { return reinterpret_cast<const GLvoid*>(bytes); };
    glVertexAttribPointer(kCCVertexAttrib_Position, positionSize, GL_FLOAT, GL_FALSE, stride,
                          offset(offsetof(ccV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          offset(offsetof(ccV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          offset(offsetof(ccV3F_C4B_T2F, texCoords)));
}

void create(GLuint buffers[2], GLuint* vao, const ccV3F_C4B_T2F_Quad* quads,
            const GLushort* indices, unsigned int count, GLint positionSize) {
    if (vao) {
        ccGLExtensions().genVertexArraysOES(1, vao);
        ccGLBindVAO(*vao);
    }
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * count), quads,
                 GL_DYNAMIC_DRAW);
    if (vao) {
        glEnableVertexAttribArray(kCCVertexAttrib_Position);
        glEnableVertexAttribArray(kCCVertexAttrib_Color);
        glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        setAttributePointers(positionSize);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * count),
                 indices, GL_STATIC_DRAW);
    // The array object is unbound first: while bound it records the index-buffer binding, so
    // clearing that binding below would strip its indices.
    if (vao) ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void release(GLuint buffers[2], GLuint& vao) {
    if (buffers[0] || buffers[1]) {
        glDeleteBuffers(2, buffers);
        buffers[0] = buffers[1] = 0;
    }
    if (vao) {
        ccGLBindVAO(0);
        if (ccGLExtensions().deleteVertexArraysOES) ccGLExtensions().deleteVertexArraysOES(1, &vao);
        vao = 0;
    }
}

}  // namespace quadbuffers
}  // namespace engine
