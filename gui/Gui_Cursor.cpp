/*
 * Streams cursors and their manager and draws the current cursor as a textured quad.
 * CursorManager::Update passes the GUI mouse position to Cursor::Draw, which queues the quad
 * through the shared GraphicElement. Both Load methods stage the stored fields first and commit
 * them only when the whole walk succeeds, so a broken stream leaves the members as they were.
 */
#include "gui/Gui_Cursor.h"

#include <cfloat>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Stream.h"

namespace GUI {

LUD_REGISTER_CLASS(Cursor, "GUI::Cursor");
LUD_REGISTER_CLASS(CursorManager, "GUI::CursorManager");

Cursor::Cursor(const Core::String& name) : m_fileName(name) {
    if (!name.empty()) m_texture = Renderer::GetTexture(name, true);
    m_context = LUD_NEW ImageRenderContext();
}

void Cursor::Draw(const Math::Point2D& mouse) {
    GraphicElement* pen = GraphicElement::GetShared();
    if (!pen || !m_context) return;
    pen->Reset();
    pen->SetDepth(FLT_MAX);
    // With y up, the default hot spot (0, 32) and the mouse at (100, 200) put the quad's
    // lower-left corner at (100, 168), so its top-left corner touches the mouse.
    const TRectangle quad(mouse.x - m_hotSpot.x, mouse.y - m_hotSpot.y, 32.0f, 32.0f);
    pen->FillImage(*m_context, quad, m_texture);
    pen->QueueImage(m_context);
}

void Cursor::Save(Core::File& file) {
    FieldWriter writer(file);
    WalkStored(writer);
}

void Cursor::Load(Core::File& file) {
    FieldStager staged(file);
    if (!WalkStored(staged)) return;
    // A stored image path is trusted only as a bare file name under the cursors folder.
    Core::String& name = staged[m_fileName];
    const Core::String bare = Core::LastPathComponent(name.View());
    name = Core::IsBareName(bare.View()) ? GetCursorPath(bare) : Core::String();
    staged.Commit();
    // Neither the texture nor the context is in the stream, so both are rebuilt after the commit.
    m_texture = m_fileName.empty() ? Renderer::TexturePtr() : Renderer::GetTexture(m_fileName, true);
    m_context = LUD_NEW ImageRenderContext();
}

CursorPtr CreateDefaultCursor() {
    CursorPtr cursor(LUD_NEW Cursor(GetCursorPath("Arrow.png")));
    cursor->SetHotSpot(Math::Vector2D(0.0f, 32.0f));
    return cursor;
}

namespace {
CursorManager* g_cursorManager = nullptr;
}

CursorManager::CursorManager() { g_cursorManager = this; }

CursorManager::~CursorManager() {
    // A newer manager may have taken the pointer already; it must survive the end of an older one.
    if (g_cursorManager == this) g_cursorManager = nullptr;
}

CursorManager* CursorManager::Get() { return g_cursorManager; }

void CursorManager::Update(float) {
    if (m_cursor) m_cursor->Draw(GetMousePosition());
}

void CursorManager::Save(Core::File& file) {
    FieldWriter writer(file);
    WalkStored(writer);
}

void CursorManager::Load(Core::File& file) {
    // A stored cursor that is no cursor fails the stream.
    FieldStager staged(file);
    if (WalkStored(staged)) staged.Commit();
}

}  // namespace GUI
