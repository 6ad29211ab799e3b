// The tables that turn the engine's small render-state values into OpenGL constants. Unknown values
// fall back to the entry each table names.
#pragma once

#include <cstdint>

namespace Renderer {

// 0 never, 1 less, 2 equal, 3 less-or-equal, 4 greater, 5 greater-or-equal, 6 not-equal, 7 always;
// anything else never.
uint32_t CompareFunctionToGL(int32_t value);
// 0 zero .. 10 source-alpha-saturate; anything else zero.
uint32_t BlendFactorToGL(int32_t value);
// 0 keep, 1 zero, 2 replace, 3 increment, 4 decrement, 5 invert; anything else keep.
uint32_t StencilOperationToGL(int32_t value);
// 0 replace, 1 decal, 2 modulate; anything else blend.
uint32_t TextureModeToGL(int32_t value);
uint32_t TextureMagFilterToGL(int32_t filter);
uint32_t TextureMinFilterToGL(int32_t filter, bool mipmapped);
// 0 repeat, 1 clamp, 2 clamp to edge, 3 clamp to border; anything else clamp.
uint32_t TextureWrapToGL(int32_t value);
// 0 linear, 1 exp; anything else exp2.
uint32_t FogModeToGL(int32_t value);
// 0 points, 1 lines; anything else fill.
uint32_t FillingModeToGL(int32_t value);
// 1 smooth; anything else flat.
uint32_t ShadingModelToGL(int32_t value);
// 0 back; anything else front.
uint32_t CullingFaceToGL(int32_t value);
// The renderer's primitive codes; 3 and unknown codes answer false (draw nothing).
bool PrimitiveTypeToGL(int32_t type, uint32_t& mode);
// Vertices needed for n primitives of a type (0 for type 3 and unknown types).
int32_t VertexCountForPrimitives(int32_t type, int32_t primitiveCount);

} // namespace Renderer
