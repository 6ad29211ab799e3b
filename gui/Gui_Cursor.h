#pragma once
// The GUI's own mouse cursor: GUI::Cursor is one 32 x 32 cursor image with its hot spot (the point
// that sits on the mouse position, from the image's lower-left corner); GUI::CursorManager holds
// the cursor to show now and draws it once per frame above every other screen object.

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "gui/Gui_GraphicElement.h"
#include "math/Math_Vector2D.h"
#include "render/Renderer_ITexture.h"

namespace GUI {

class Cursor : public Core::Object {
    LUD_CLASS(Cursor)
public:
    Cursor() : Cursor(Core::String()) {}
    // `name` is the full path of the cursor image.
    explicit Cursor(const Core::String& name);

    void SetHotSpot(const Math::Vector2D& hotSpot) { m_hotSpot = hotSpot; }
    const Math::Vector2D& GetHotSpot() const { return m_hotSpot; }
    const Core::String& GetFileName() const { return m_fileName; }
    const QuadContextPtr& GetContext() const { return m_context; }

    // Queues the cursor's quad with its hot spot on `mouse`.
    void Draw(const Math::Point2D& mouse);

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

private:
    // The stored fields in stream order, walked by Save and by Load (core/Core_StoredFields.h).
    template <class Walker>
    bool WalkStored(Walker& walk) {
        return walk(m_hotSpot) && walk(m_fileName);
    }

    Math::Vector2D m_hotSpot;
    Core::String m_fileName;
    Renderer::TexturePtr m_texture;
    QuadContextPtr m_context;
};

using CursorPtr = Core::SmartPointer<Cursor>;

// The arrow every control and the HUD start with.
CursorPtr CreateDefaultCursor();

class CursorManager : public Core::Object {
    LUD_CLASS(CursorManager)
public:
    CursorManager();
    ~CursorManager() override;

    // The manager constructed last (null once it is gone).
    static CursorManager* Get();

    void SetCursor(const CursorPtr& cursor) { m_cursor = cursor; }
    const CursorPtr& GetCursor() const { return m_cursor; }
    // Draws the current cursor at the GUI mouse position; the elapsed time plays no part.
    void Update(float elapsed);

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

private:
    // The stored field, walked by Save and by Load (core/Core_StoredFields.h).
    template <class Walker>
    bool WalkStored(Walker& walk) {
        return walk(m_cursor);
    }

    CursorPtr m_cursor;
};

}  // namespace GUI
