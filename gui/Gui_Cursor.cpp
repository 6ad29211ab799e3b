#include "gui/Gui_Cursor.h"

#include <cfloat>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Resources.h"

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
    const TRectangle quad(mouse.x - m_hotSpot.x, mouse.y - m_hotSpot.y, 32.0f, 32.0f);
    pen->FillImage(*m_context, quad, m_texture);
    pen->QueueImage(m_context);
}

void Cursor::Save(Core::File& file) {
    Math::WriteVector2D(file, m_hotSpot);
    Core::WriteString(file, m_fileName);
}

void Cursor::Load(Core::File& file) {
    Math::Vector2D hotSpot = m_hotSpot;
    Core::String name;
    Math::ReadVector2D(file, hotSpot);
    Core::ReadString(file, name);
    if (file.Failed()) return;
    m_hotSpot = hotSpot;
    // A stored image path is trusted only as a bare file name under the cursors folder.
    const Core::String bare = Core::LastPathComponent(name.View());
    m_fileName = Core::IsBareName(bare.View()) ? GetCursorPath(bare) : Core::String();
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
    if (g_cursorManager == this) g_cursorManager = nullptr;
}

CursorManager* CursorManager::Get() { return g_cursorManager; }

void CursorManager::Update(float) {
    if (m_cursor) m_cursor->Draw(GetMousePosition());
}

void CursorManager::Save(Core::File& file) { file.WriteObject(m_cursor.Get()); }

void CursorManager::Load(Core::File& file) {
    Core::SmartPointer<Core::Object> read(file.ReadObject());
    if (file.Failed()) return;
    if (read && !dynamic_cast<Cursor*>(read.Get())) {
        file.SetFailed();
        return;
    }
    m_cursor = static_cast<Cursor*>(read.Get());
}

}  // namespace GUI
