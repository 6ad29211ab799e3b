#pragma once
// Engine::ScreenObject: the abstract drawable in screen space that the render queue draws over a
// view (backgrounds) or over the whole window (GUI), sorted by its depth.
// Engine::TextRenderContext: its textured-quad form, behind every GUI image, cursor, form and
// button and behind viewport backgrounds; the GUI fills its members directly.

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector2D.h"
#include "math/Math_Vector3D.h"
#include "render/Renderer_Effect.h"
#include "render/Renderer_ITexture.h"

namespace Engine {

class ScreenObject : public Core::Object {
public:
    enum Kind : int32_t { kQuadContext = 0, kStringContext = 1 };

    virtual int32_t GetKind() const = 0;
    virtual Renderer::EffectPtr GetEffect() const = 0;
    virtual Renderer::TexturePtr GetTexture() const = 0;
    virtual const Math::Matrix4& GetTransformation() const = 0;
    virtual const Math::Matrix4& GetTextureTransformation() const = 0;
    virtual const Math::Vector3D* GetVertices() const = 0;
    virtual const Math::Vector2D* GetTexCoords() const = 0;
    virtual Math::Color GetColor() const = 0;
    virtual const uint16_t* GetIndices() const = 0;
    virtual int32_t GetIndexCount() const = 0;
    virtual float GetDepth() const = 0;
    virtual void Reset() = 0;
    virtual bool GetFlag() const = 0;
    virtual bool IsDrawable() const = 0;
    virtual void PrepareDraw() = 0;
    virtual int32_t GetPrimitiveType() const = 0;
};

using ScreenObjectPtr = Core::SmartPointer<ScreenObject>;

class TextRenderContext : public ScreenObject {
public:
    TextRenderContext();
    // Always a plain context whatever the source's dynamic type; the handles are shared.
    TextRenderContext(const TextRenderContext& other);
    TextRenderContext& operator=(const TextRenderContext& other);

    int32_t GetKind() const override { return kQuadContext; }
    Renderer::EffectPtr GetEffect() const override { return effect; }
    Renderer::TexturePtr GetTexture() const override { return texture; }
    const Math::Matrix4& GetTransformation() const override { return transformation; }
    const Math::Matrix4& GetTextureTransformation() const override { return textureTransformation; }
    const Math::Vector3D* GetVertices() const override { return corners; }
    const Math::Vector2D* GetTexCoords() const override { return texCoords; }
    Math::Color GetColor() const override { return color; }
    const uint16_t* GetIndices() const override { return indices; }
    int32_t GetIndexCount() const override { return 6; }
    float GetDepth() const override { return depth; }
    void Reset() override;
    bool GetFlag() const override { return flag; }
    bool IsDrawable() const override { return static_cast<bool>(effect); }
    void PrepareDraw() override {}
    int32_t GetPrimitiveType() const override { return primitiveType; }

    Renderer::EffectPtr effect;
    Renderer::TexturePtr texture;
    Math::Matrix4 transformation;
    Math::Matrix4 textureTransformation;
    Math::Vector3D corners[4];
    Math::Vector2D texCoords[4];
    Math::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    float depth = 0.0f;
    bool flag = true;
    int32_t primitiveType = 4;

private:
    void CopyFrom(const TextRenderContext& other);
};

} // namespace Engine
