#pragma once
// GUI::GuiImage: one resizable skinned picture drawn as nine slices: corners keep their size, edges
// stretch along one axis, the centre along both. Its cells (one per visual state) come from the
// skin's ".gui" file, its pixels from the skin's ".png".

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "gui/Gui_GraphicElement.h"
#include "gui/Gui_Rectangle.h"
#include "gui/Gui_SkinFile.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "render/Renderer_ITexture.h"

namespace GUI {

class GuiImage : public Core::Object {
    LUD_CLASS(GuiImage)
public:
    // An empty image (the class registry's, which Load then fills).
    GuiImage() = default;
    // Loads the skin at `path` (without extension) at the given size, showing cell 0. A missing or
    // damaged ".gui" file gives an image without cells, which draws nothing.
    GuiImage(const Core::String& path, const Math::Vector2D& size);
    // Another skin with the look (visibility, opacity, size, depth, colour) of `like`, keeping its
    // cell when the new skin has it.
    GuiImage(const Core::String& path, const GuiImage& like);

    Core::SmartPointer<GuiImage> ReloadSkin(const Core::String& path) const;

    void SetPosition(const Math::Vector2D& position);
    const Math::Vector2D& GetPosition() const { return m_position; }
    void SetWidth(float width);
    void SetHeight(float height);
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    // Ignored unless the index names a cell and differs from the current one.
    void SetCell(uint32_t cell);
    uint32_t GetCell() const { return m_cell; }
    uint32_t GetCellCount() const { return static_cast<uint32_t>(m_cells.size()); }
    void SetDepth(float depth);
    void SetOpacity(float opacity);
    float GetOpacity() const { return m_opacity; }
    void SetColor(const Math::Color& color);
    const Math::Color& GetColor() const { return m_color; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    // The whole image's area.
    NRectangle GetRectangle() const { return NRectangle(m_position.x, m_position.y, m_width, m_height); }
    const Core::String& GetName() const { return m_name; }

    // Recomputes sizes, coordinates and positions of the slices from the current cell.
    void Refresh();

    // Fills the slices' contexts when something changed and queues every valid slice.
    void Draw(const NRectangle& clip);

    const TRectangle& GetSlice(int index) const { return m_slices[index]; }
    const ImageContextPtr& GetContext(int index) const { return m_contexts[index]; }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

private:
    // The stored fields in stream order, walked by Save and by Load (core/Core_StoredFields.h).
    template <class Walker>
    bool WalkStored(Walker& walk);
    void LoadSkin(const Core::String& path);
    void CreateContexts();
    void Layout();
    void Place();

    Core::String m_name;
    TRectangle m_slices[kSliceCount];
    SkinBorders m_borders;
    Renderer::TexturePtr m_texture;
    float m_textureWidth = 0.0f;
    float m_textureHeight = 0.0f;
    bool m_visible = true;
    Math::Color m_color = Math::Color::White();
    float m_opacity = 1.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_depth = 0.0f;
    Math::Vector2D m_position;
    uint32_t m_cell = 0;
    std::vector<SkinCell> m_cells;
    ImageContextPtr m_contexts[kSliceCount];
    bool m_dirty = true;
    NRectangle m_lastClip;
};

using GuiImagePtr = Core::SmartPointer<GuiImage>;

}  // namespace GUI
