// Engine::Mesh: the vertex data of one drawable (client arrays of positions, normals, colours,
// texture coordinates and 32-bit indices), its parts (index ranges drawn one at a time), optional
// buffer objects and a primitive type. Only the render queue draws a mesh, through these calls.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "math/Math_Box.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "math/Math_Vector3D.h"
#include "render/Renderer_Buffer.h"
#include "render/Renderer_IRenderer.h"

namespace Engine {

class Mesh : public Core::Object {
public:
    // first and last are inclusive index positions; blended parts go to the depth-sorted list.
    struct Part {
        int32_t first = 0;
        int32_t last = 0;
        int32_t reserved = -1;
        bool blended = false;
    };

    Mesh() = default;
    // Copies every array, clones every effect and shares both buffers.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    Mesh* Clone() const override;

    // Empties every array; the box, the primitive type and the buffers stay.
    void Clear();

    void AddPart(const Part& part) { m_parts.push_back(part); }
    Part* GetPart(int32_t index);
    int32_t GetPartCount() const { return static_cast<int32_t>(m_parts.size()); }

    void AddPosition(const Math::Vector3D& v) { m_positions.push_back(v); }
    void SetPosition(int32_t index, const Math::Vector3D& v);
    void ResizePositions(int32_t count);
    void AddColor(const Math::Color& c) { m_colors.push_back(c); }
    void SetColor(int32_t index, const Math::Color& c);
    void ResizeColors(int32_t count);
    void AddTexCoord(const Math::Vector2D& uv) { m_texCoords.push_back(uv); }
    void ResizeTexCoords(int32_t count);
    void AddIndex(uint32_t index) { m_indices.push_back(index); }
    void AddEffect(const Core::SmartPointer<Core::Object>& effect) { m_effects.push_back(effect); }

    const std::vector<Math::Vector3D>& GetPositions() const { return m_positions; }
    const std::vector<Math::Vector3D>& GetNormals() const { return m_normals; }
    const std::vector<Math::Color>& GetColors() const { return m_colors; }
    const std::vector<Math::Vector2D>& GetTexCoords() const { return m_texCoords; }
    const std::vector<uint32_t>& GetIndices() const { return m_indices; }
    const std::vector<Core::SmartPointer<Core::Object>>& GetEffects() const { return m_effects; }
    // Arrays nothing in the engine fills; they take part in copying, Clear and binding.
    std::vector<Math::Vector3D>& AlternativePositions() { return m_alternativePositions; }
    std::vector<Math::Vector3D>& Normals() { return m_normals; }
    std::vector<Math::Vector3D>& AlternativeNormals() { return m_alternativeNormals; }
    std::vector<Math::Vector3D>& SecondaryColors() { return m_secondaryColors; }
    std::vector<Core::String>& Names() { return m_names; }

    Math::Box& GetBox() { return m_box; }
    const Math::Box& GetBox() const { return m_box; }
    Math::Vector4D& GetVector() { return m_vector; }
    int32_t GetPrimitiveType() const { return m_primitiveType; }
    void SetPrimitiveType(int32_t type) { m_primitiveType = type; }

    Core::SmartPointer<Renderer::IBuffer> GetVertexBuffer() const { return m_vertexBuffer; }
    Core::SmartPointer<Renderer::IBuffer> GetIndexBuffer() const { return m_indexBuffer; }
    void SetVertexBuffer(const Core::SmartPointer<Renderer::IBuffer>& buffer) { m_vertexBuffer = buffer; }
    void SetIndexBuffer(const Core::SmartPointer<Renderer::IBuffer>& buffer) { m_indexBuffer = buffer; }

    // The renderer keeps the array addresses until the next bind or unbind: the arrays must not
    // change in between.
    void BindArrays(Core::SmartPointer<Renderer::IRenderer> renderer) const;
    void UnbindArrays(Core::SmartPointer<Renderer::IRenderer> renderer) const;
    void DrawPart(Core::SmartPointer<Renderer::IRenderer> renderer, int32_t index) const;
    void BindBuffers(Core::SmartPointer<Renderer::IRenderer> renderer) const;
    // Always triangles, (last - first + 1) / 3 of them.
    void DrawPartBuffered(Core::SmartPointer<Renderer::IRenderer> renderer, int32_t index) const;
    void UnbindBuffers(Core::SmartPointer<Renderer::IRenderer> renderer) const;

private:
    Math::Box m_box;
    Math::Vector4D m_vector{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Part> m_parts;
    std::vector<Math::Vector3D> m_positions;
    std::vector<Math::Vector3D> m_alternativePositions;
    std::vector<Math::Vector3D> m_normals;
    std::vector<Math::Vector3D> m_alternativeNormals;
    std::vector<Math::Color> m_colors;
    // Three floats per vertex, the layout the renderer's secondary-colour array reads.
    std::vector<Math::Vector3D> m_secondaryColors;
    std::vector<Math::Vector2D> m_texCoords;
    std::vector<uint32_t> m_indices;
    std::vector<Core::SmartPointer<Core::Object>> m_effects;
    std::vector<Core::String> m_names;
    Core::SmartPointer<Renderer::IBuffer> m_vertexBuffer;
    Core::SmartPointer<Renderer::IBuffer> m_indexBuffer;
    int32_t m_primitiveType = Renderer::kTriangles;
};

using MeshPtr = Core::SmartPointer<Mesh>;

} // namespace Engine
