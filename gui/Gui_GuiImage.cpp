/*
 * Keeps one skinned picture ready to draw and refills its quads only when needed. Layout takes
 * slice sizes and texture coordinates from the current cell, then Place positions the slices with
 * the borders Layout found, so they run in that order. A changed size, position, cell, depth,
 * opacity or colour marks the image dirty; the next Draw that gets as far as drawing refills the
 * contexts through the shared GraphicElement. Save and Load walk the same field list, and Load
 * rebuilds the texture and the contexts, which are not stored.
 */
#include "gui/Gui_GuiImage.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Stream.h"

namespace GUI {

LUD_REGISTER_CLASS(GuiImage, "GUI::GuiImage");

GuiImage::GuiImage(const Core::String& path, const Math::Vector2D& size) {
    if (path.empty()) return;
    // The size is set first because LoadSkin lays the slices out with it.
    m_width = size.x;
    m_height = size.y;
    LoadSkin(path);
}

GuiImage::GuiImage(const Core::String& path, const GuiImage& like) {
    if (path.empty()) return;
    m_width = like.m_width;
    m_height = like.m_height;
    LoadSkin(path);
    // LoadSkin has put these fields to their defaults, so they are copied after it. With like at
    // cell 3 and a new skin of two cells, the cell stays 0.
    m_visible = like.m_visible;
    m_opacity = like.m_opacity;
    m_depth = like.m_depth;
    m_color = like.m_color;
    if (like.m_cell < m_cells.size()) m_cell = like.m_cell;
    Layout();
    Place();
}

void GuiImage::LoadSkin(const Core::String& path) {
    m_name = path;
    m_opacity = 1.0f;
    m_visible = true;
    {
        Core::DiskFile file(path + ".gui", Core::DiskFile::kRead);
        // Cells are read into a local list, so a read that fails halfway leaves no partial list in
        // m_cells.
        std::vector<SkinCell> cells;
        if (file.IsOpen() && ReadSkinCells(file, cells)) m_cells = std::move(cells);
    }
    m_depth = 0.0f;
    m_texture = Renderer::GetTexture(path + ".png", false);
    m_textureWidth = m_texture ? static_cast<float>(m_texture->GetWidth()) : 0.0f;
    m_textureHeight = m_texture ? static_cast<float>(m_texture->GetHeight()) : 0.0f;
    m_color = Math::Color::White();
    m_cell = 0;
    Layout();
    m_dirty = true;
    CreateContexts();
    Place();
}

Core::SmartPointer<GuiImage> GuiImage::ReloadSkin(const Core::String& path) const {
    return Core::SmartPointer<GuiImage>(LUD_NEW GuiImage(path, *this));
}

void GuiImage::CreateContexts() {
    // Fresh contexts are blank; both callers also set m_dirty, so that Draw fills them before
    // queueing.
    for (ImageContextPtr& context : m_contexts) context = LUD_NEW ImageRenderContext();
}

void GuiImage::Layout() {
    if (m_cell < m_cells.size()) {
        const SkinCell& cell = m_cells[m_cell];
        m_borders = BordersOf(cell);
        LayoutSlices(cell, m_textureWidth, m_textureHeight, m_width, m_height, m_slices);
    } else {
        // No such cell: nothing to draw.
        m_borders = SkinBorders();
        for (TRectangle& slice : m_slices) {
            slice.SetWidth(0.0f);
            slice.SetHeight(0.0f);
        }
    }
}

void GuiImage::Place() { PlaceSlices(m_borders, m_position, m_width, m_height, m_slices); }

void GuiImage::Refresh() {
    Layout();
    Place();
    m_dirty = true;
}

void GuiImage::SetPosition(const Math::Vector2D& position) {
    if (position == m_position) return;
    m_position = position;
    // Sizes and texture coordinates do not depend on the position, so Layout is not needed.
    Place();
    m_dirty = true;
}

void GuiImage::SetWidth(float width) {
    if (width == m_width) return;
    m_width = width;
    Refresh();
}

void GuiImage::SetHeight(float height) {
    if (height == m_height) return;
    m_height = height;
    Refresh();
}

void GuiImage::SetCell(uint32_t cell) {
    if (cell >= m_cells.size() || cell == m_cell) return;
    m_cell = cell;
    Refresh();
}

// Depth, opacity and colour enter only the contexts, so the slices stay as they are.
void GuiImage::SetDepth(float depth) {
    if (depth == m_depth) return;
    m_depth = depth;
    m_dirty = true;
}

void GuiImage::SetOpacity(float opacity) {
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    m_dirty = true;
}

void GuiImage::SetColor(const Math::Color& color) {
    if (color == m_color) return;
    m_color = color;
    m_dirty = true;
}

void GuiImage::Draw(const NRectangle& clip) {
    // A cell outside the skin (a damaged or missing skin file, a stored image) draws nothing.
    if (!m_visible || m_cell >= m_cells.size()) return;
    GraphicElement* pen = GraphicElement::GetShared();
    if (!pen) return;
    // Contexts hold geometry already cut by the clip, so another clip area needs a refill even if
    // the image is unchanged.
    if (!clip.SameArea(m_lastClip)) {
        m_dirty = true;
        m_lastClip = clip;
    }
    if (m_dirty) {
        // The pen is shared, so flips or smoothing left by its last user must go. Reset also
        // widens the clip to the screen, hence the clip is set after it.
        pen->Reset();
        pen->SetClipRectangle(clip);
        pen->SetDepth(m_depth);
        pen->SetOpacity(m_opacity);
        pen->SetColor(m_color);
        for (int i = 0; i < kSliceCount; ++i)
            if (m_contexts[i]) pen->FillImage(*m_contexts[i], m_slices[i], m_texture);
        m_dirty = false;
    }
    for (int i = 0; i < kSliceCount; ++i)
        if (m_contexts[i] && m_slices[i].IsValid()) pen->QueueImage(QuadContextPtr(m_contexts[i].Get()));
}

namespace {

// The stream codec with the cells of a skin.
struct ImageCodec : StreamCodec {
    using StreamCodec::Read;
    using StreamCodec::Write;
    // Without the using lines above, these overloads would hide those of StreamCodec.
    static void Write(Core::File& file, const std::vector<SkinCell>& cells) { WriteSkinCells(file, cells); }
    static bool Read(Core::File& file, std::vector<SkinCell>& cells) { return ReadSkinCells(file, cells); }
};

}  // namespace

template <class Walker>
bool GuiImage::WalkStored(Walker& walk) {
    return walk(m_name) && Core::WalkEach(walk, m_slices) && walk(m_borders.left) && walk(m_borders.right) &&
           walk(m_borders.top) && walk(m_borders.bottom) && walk(m_textureWidth) && walk(m_textureHeight) &&
           walk(m_visible) && walk(m_color) && walk(m_opacity) && walk(m_width) && walk(m_height) &&
           walk(m_depth) && walk(m_position) && walk(m_cell) && walk(m_cells) && walk(m_lastClip);
}

void GuiImage::Save(Core::File& file) {
    Core::FieldWriter<ImageCodec> writer(file);
    WalkStored(writer);
}

void GuiImage::Load(Core::File& file) {
    // Everything is staged first: a damaged stream changes nothing.
    Core::FieldStager<ImageCodec> staged(file);
    if (!WalkStored(staged)) return;
    // The stored name is a skin path; only its bare skin name is trusted, resolved under the skins
    // folder again.
    Core::String& name = staged[m_name];
    // A stored name such as a/b/Button is cut to Button, and the path is rebuilt from that. The
    // staged name is changed before the commit, so m_name does not receive the stored path.
    const Core::String skin = Core::LastPathComponent(name.View());
    name = Core::IsBareName(skin.View()) ? GetSkinPath(skin) : Core::String();
    staged.Commit();
    m_texture = m_name.empty() ? Renderer::TexturePtr() : Renderer::GetTexture(m_name + ".png", false);
    CreateContexts();
    m_dirty = true;
}

}  // namespace GUI
