/*
 * Implements the copying, the bounds-checked access and the renderer calls of Mesh. A draw takes
 * one of two paths: BindArrays, DrawPart for the wanted parts, then UnbindArrays, or the same
 * order with BindBuffers, DrawPartBuffered and UnbindBuffers. Both read their ranges from m_parts,
 * and neither draw call binds anything itself. An index outside its array is ignored or answered
 * with null.
 */
#include "render/Engine_Mesh.h"

namespace Engine {

// The vectors are passed on by casting their address, without conversion. Padding or an added
// member would shift every element after the first, so the build stops instead.
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float), "positions are handed over as float triples");
static_assert(sizeof(Math::Vector2D) == 2 * sizeof(float), "texture coordinates are float pairs");
static_assert(sizeof(Math::Color) == 4 * sizeof(float), "colours are float quadruples");

namespace {
// An empty vector gives null explicitly, since data() may then return a non-null address that must
// not be read.
template <class T>
const float* FloatsOf(const std::vector<T>& values) {
    return values.empty() ? nullptr : reinterpret_cast<const float*>(values.data());
}
} // namespace

Mesh::Mesh(const Mesh& other)
    : Core::Object(other), m_box(other.m_box), m_vector(other.m_vector), m_parts(other.m_parts),
      m_positions(other.m_positions), m_alternativePositions(other.m_alternativePositions),
      m_normals(other.m_normals), m_alternativeNormals(other.m_alternativeNormals), m_colors(other.m_colors),
      m_secondaryColors(other.m_secondaryColors), m_texCoords(other.m_texCoords), m_indices(other.m_indices),
      m_names(other.m_names), m_vertexBuffer(other.m_vertexBuffer), m_indexBuffer(other.m_indexBuffer),
      m_primitiveType(other.m_primitiveType) {
    // A null effect stays as a null entry, so each clone keeps the position of its source.
    for (const auto& effect : other.m_effects)
        m_effects.emplace_back(effect ? effect->Clone() : nullptr);
}

Mesh* Mesh::Clone() const { return LUD_NEW Mesh(*this); }

void Mesh::Clear() {
    m_parts.clear();
    m_positions.clear();
    m_alternativePositions.clear();
    m_normals.clear();
    m_alternativeNormals.clear();
    m_colors.clear();
    m_secondaryColors.clear();
    m_texCoords.clear();
    m_indices.clear();
    m_effects.clear();
    m_names.clear();
}

// The pointer leads into m_parts, so a later AddPart or Clear can leave it dangling.
Mesh::Part* Mesh::GetPart(int32_t index) {
    return index >= 0 && index < GetPartCount() ? &m_parts[static_cast<std::size_t>(index)] : nullptr;
}

// Replaces an existing entry and never grows the array; size it first with ResizePositions or
// AddPosition.
void Mesh::SetPosition(int32_t index, const Math::Vector3D& v) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_positions.size()) m_positions[index] = v;
}

// A negative count empties the array; cast directly, -1 would become an enormous size.
void Mesh::ResizePositions(int32_t count) { m_positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

void Mesh::SetColor(int32_t index, const Math::Color& c) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_colors.size()) m_colors[index] = c;
}

void Mesh::ResizeColors(int32_t count) { m_colors.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

void Mesh::ResizeTexCoords(int32_t count) { m_texCoords.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

// Alternative positions and normals win over the plain ones when present. Vertex and index arrays
// are set only when there is data, while an empty normal, colour or texture coordinate array
// passes null and so replaces what an earlier mesh bound.
void Mesh::BindArrays(Core::SmartPointer<Renderer::IRenderer> renderer) const {
    if (!m_alternativePositions.empty())
        renderer->SetVertexArray(FloatsOf(m_alternativePositions));
    else if (!m_positions.empty())
        renderer->SetVertexArray(FloatsOf(m_positions));
    if (!m_indices.empty()) renderer->SetIndexArray32(m_indices.data());
    renderer->SetNormalArray(!m_alternativeNormals.empty() ? FloatsOf(m_alternativeNormals) : FloatsOf(m_normals));
    renderer->SetColorArray(FloatsOf(m_colors));
    renderer->SetSecondaryColorArray(FloatsOf(m_secondaryColors));
    renderer->SetTexCoordArray(0, FloatsOf(m_texCoords));
    renderer->SetPrimitiveType(m_primitiveType);
}

// Resets all six arrays, even those the bind skipped; the primitive type stays as it was set.
void Mesh::UnbindArrays(Core::SmartPointer<Renderer::IRenderer> renderer) const {
    renderer->SetVertexArray(nullptr);
    renderer->SetIndexArray32(nullptr);
    renderer->SetNormalArray(nullptr);
    renderer->SetColorArray(nullptr);
    renderer->SetSecondaryColorArray(nullptr);
    renderer->SetTexCoordArray(0, nullptr);
}

void Mesh::DrawPart(Core::SmartPointer<Renderer::IRenderer> renderer, int32_t index) const {
    if (index < 0 || index >= GetPartCount()) return;
    const Part& part = m_parts[static_cast<std::size_t>(index)];
    renderer->DrawRange(part.first, part.last);
}

void Mesh::BindBuffers(Core::SmartPointer<Renderer::IRenderer> renderer) const {
    renderer->SetVertexBuffer(0, m_vertexBuffer);
    renderer->SetIndexBuffer(m_indexBuffer);
}

void Mesh::DrawPartBuffered(Core::SmartPointer<Renderer::IRenderer> renderer, int32_t index) const {
    if (index < 0 || index >= GetPartCount()) return;
    const Part& part = m_parts[static_cast<std::size_t>(index)];
    // The start is an index position, the length a triangle count: first 6 and last 11 give (11 -
    // 6 + 1) / 3 = 2 triangles. Division drops an incomplete triangle, and m_primitiveType plays
    // no part here.
    renderer->DrawIndexedPrimitives(Renderer::kTriangles, part.first, (part.last - part.first + 1) / 3);
}

void Mesh::UnbindBuffers(Core::SmartPointer<Renderer::IRenderer> renderer) const {
    renderer->SetVertexBuffer(0, nullptr);
    renderer->SetIndexBuffer(nullptr);
}

} // namespace Engine
