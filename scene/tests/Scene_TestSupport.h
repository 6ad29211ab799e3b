#pragma once
// Shared helpers of the scene tests: a recording renderer installed as the process renderer, a
// scene graph on it, a texture that needs no graphics context, and ".fbf" fixtures.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector2D.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_RecordingRenderer.h"
#include "scene/Engine_BitmapFont.h"
#include "scene/Engine_Group.h"
#include "scene/Engine_SceneGraph.h"
#include "scene/Engine_Sprite.h"
#include "scene/Engine_Text.h"

namespace Math {
// A failed comparison of matrices shows their entries, row by row, not their bytes.
inline void PrintTo(const Matrix4& m, std::ostream* out)
{
    for (int row = 0; row < 4; ++row) {
        *out << (row == 0 ? "[" : " ");
        for (int column = 0; column < 4; ++column) *out << (column == 0 ? "" : " ") << m[column * 4 + row];
        *out << (row == 3 ? "]" : ";");
    }
}
inline void PrintTo(const Vector3D& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vector2D& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Color& c, std::ostream* out) { *out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
} // namespace Math

namespace SceneTest {

class FakeTexture : public Renderer::ITexture {
public:
    FakeTexture(int32_t width, int32_t height, const char* name = "fake.png", bool opaque = false)
        : m_width(width), m_height(height), m_name(name), m_opaque(opaque) {}
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetFormat() const override { return 0; }
    int32_t GetType() const override { return 1; }
    uint32_t GetHandle() const override { return 0; }
    void Reload() override {}
    void ReleaseHandle() override {}
    bool IsMipmapped() const override { return false; }
    const Core::String& GetFileName() const override { return m_name; }
    bool IsOpaque() const override { return m_opaque; }

private:
    int32_t m_width;
    int32_t m_height;
    Core::String m_name;
    bool m_opaque;
};

inline Renderer::TexturePtr MakeTexture(int32_t width, int32_t height, const char* name = "fake.png",
                                        bool opaque = false)
{
    return Renderer::TexturePtr(LUD_NEW FakeTexture(width, height, name, opaque));
}

// A 1280 x 720 recording renderer as the process renderer, and a scene graph drawing into it.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    ~SceneFixture() override;

    // Index of the first recorded call of that name at or after `from`, or -1.
    int FindCall(const std::string& name, int from = 0) const;
    // World matrices set right before each draw, in draw order.
    std::vector<Math::Matrix4> WorldsOfDraws() const;

    Core::SmartPointer<Renderer::RecordingRenderer> renderer;
    Core::SmartPointer<Engine::SceneGraph> graph;
};

// Glyph fields of a fixture font: every glyph equal except where a test overrides it.
struct FontFixture {
    int32_t faceNameLength = 3;
    int32_t metrics[10] = {20, 4, 256, 25, 10, 18, 0, 0, 17, 22};
    Engine::Glyph glyphs[96];
    FontFixture();
    std::vector<uint8_t> Bytes() const;
    // Writes <folder>/<name>.fbf and returns the font path without extension.
    std::string WriteTo(const std::string& folder, const std::string& name) const;
};

// A font read from `name`.fbf beside a texture that needs no graphics context (the font cache's
// maker in tests that load texts).
Engine::BitmapFont* MakeFontWithoutContext(const Core::String& name);

// Objects whose stored fields all hold values of the seed's own, 1 or 2, reached as a game reaches
// them: no two fields equal, no 0 or 1 that would hide a swap, every field of seed 1 unlike seed 2's.
// The node's part: a world, a parent (held by the node), flags that alternate along the walk (the
// other way round for the other seed) and a name.
void SeedNode(Engine::Node& node, int seed, const char* name);
Core::SmartPointer<Engine::Group> SeededGroup(int seed);
// Without its stored matrices, a transformation group holds a fresh one's (as its copy does).
Core::SmartPointer<Engine::TransformationGroup> SeededTransformationGroup(int seed, bool storedMatrices = true);
// Four frames, a name, a sheet, a loop window and frame sizes; `index` tells a sprite's apart.
Core::SmartPointer<Engine::SpriteAnimation> SeededAnimation(int seed, int index);
// Three animations, on the second (seed 1) or the third (seed 2).
Core::SmartPointer<Engine::Sprite> SeededSprite(int seed);
// In a font under the fonts folder, where a loaded text finds its font.
Core::SmartPointer<Engine::Text> SeededText(int seed);

} // namespace SceneTest
