/*
 * Translates small engine codes into OpenGL constants, mostly by using the code as a table index,
 * so the order of the entries carries the meaning. A value off either end of a table gets that
 * function's fallback rather than an error. The two primitive functions share one set of type
 * codes with a gap at 3: one gives the draw mode, the other the vertex count that goes with it.
 */
#include "render/Renderer_StateEncoding.h"

#include <GL/gl.h>

namespace Renderer {

namespace {
// N is deduced from the array, so the bound follows the table when entries are added. With the
// three texture modes, 2 gives GL_MODULATE, while 3 and -1 both give the fallback.
template <std::size_t N>
uint32_t Lookup(const GLenum (&table)[N], int32_t value, GLenum fallback) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[value] : fallback;
}
} // namespace

uint32_t CompareFunctionToGL(int32_t value) {
    // 5 is greater-or-equal and 6 not-equal: the reverse of the OpenGL constants' own order.
    static const GLenum table[] = {GL_NEVER,   GL_LESS,   GL_EQUAL,    GL_LEQUAL,
                                   GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
    return Lookup(table, value, GL_NEVER);
}

uint32_t BlendFactorToGL(int32_t value) {
    static const GLenum table[] = {GL_ZERO,      GL_ONE,
                                   GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                   GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE};
    return Lookup(table, value, GL_ZERO);
}

uint32_t StencilOperationToGL(int32_t value) {
    static const GLenum table[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return Lookup(table, value, GL_KEEP);
}

uint32_t TextureModeToGL(int32_t value) {
    static const GLenum table[] = {GL_REPLACE, GL_DECAL, GL_MODULATE};
    return Lookup(table, value, GL_BLEND);
}

uint32_t TextureMagFilterToGL(int32_t filter) { return filter == 1 ? GL_LINEAR : GL_NEAREST; }

uint32_t TextureMinFilterToGL(int32_t filter, bool mipmapped) {
    if (filter == 0) return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (filter == 1) return mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    // Other filters ignore the mipmapped flag, so they sample the base level alone.
    return GL_NEAREST;
}

uint32_t TextureWrapToGL(int32_t value) {
    static const GLenum table[] = {GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
    return Lookup(table, value, GL_CLAMP);
}

uint32_t FogModeToGL(int32_t value) {
    static const GLenum table[] = {GL_LINEAR, GL_EXP};
    return Lookup(table, value, GL_EXP2);
}

uint32_t FillingModeToGL(int32_t value) {
    static const GLenum table[] = {GL_POINT, GL_LINE};
    return Lookup(table, value, GL_FILL);
}

uint32_t ShadingModelToGL(int32_t value) { return value == 1 ? GL_SMOOTH : GL_FLAT; }

uint32_t CullingFaceToGL(int32_t value) { return value == 0 ? GL_BACK : GL_FRONT; }

bool PrimitiveTypeToGL(int32_t type, uint32_t& mode) {
    // GL_NONE keeps place 3 filled so that 4 to 6 index correctly. It has the same value as
    // GL_POINTS, so 3 must be rejected below or it would draw points.
    static const GLenum table[] = {GL_POINTS,    GL_LINES,          GL_LINE_STRIP,  GL_NONE,
                                   GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    if (type < 0 || type > 6 || type == 3) return false;
    // Written only on success; after false the caller's mode is unchanged.
    mode = table[type];
    return true;
}

// Strips and fans share vertices: 4 primitives take 5 vertices as a line strip, 12 as separate
// triangles and 6 as a triangle strip or fan.
int32_t VertexCountForPrimitives(int32_t type, int32_t n) {
    switch (type) {
    case 0: return n;
    case 1: return 2 * n;
    case 2: return n + 1;
    case 4: return 3 * n;
    case 5:
    case 6: return n + 2;
    default: return 0;
    }
}

} // namespace Renderer
