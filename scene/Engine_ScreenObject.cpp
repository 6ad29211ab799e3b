/*
 * Copies and resets the textured quad that screen-space drawing uses. Construction from another
 * context and assignment share one member-by-member copy, and Reset returns a used context to the
 * values a new one starts with.
 */
#include "scene/Engine_ScreenObject.h"

namespace Engine {

TextRenderContext::TextRenderContext() = default;

TextRenderContext::TextRenderContext(const TextRenderContext& other) : ScreenObject(other) { CopyFrom(other); }

TextRenderContext& TextRenderContext::operator=(const TextRenderContext& other)
{
    if (this != &other) CopyFrom(other);
    return *this;
}

// A member added to the class must be copied here too, or both kinds of copy lose it silently.
void TextRenderContext::CopyFrom(const TextRenderContext& other)
{
    effect = other.effect;
    texture = other.texture;
    transformation = other.transformation;
    textureTransformation = other.textureTransformation;
    for (int i = 0; i < 4; ++i) {
        corners[i] = other.corners[i];
        texCoords[i] = other.texCoords[i];
    }
    color = other.color;
    for (int i = 0; i < 6; ++i) indices[i] = other.indices[i];
    depth = other.depth;
    flag = other.flag;
    primitiveType = other.primitiveType;
}

// Clearing the effect also makes IsDrawable false until a new effect is set.
void TextRenderContext::Reset()
{
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) indices[i] = kQuad[i];
    effect = nullptr;
    texture = nullptr;
    depth = 0.0f;
    for (int i = 0; i < 4; ++i) {
        corners[i] = Math::Vector3D();
        texCoords[i] = Math::Vector2D();
    }
    color = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    flag = true;
    primitiveType = 4;
    transformation.SetIdentity();
    textureTransformation.SetIdentity();
}

} // namespace Engine
