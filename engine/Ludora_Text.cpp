/*
 * Implements a game object that shows a string through a text node, m_text, placed under the
 * object's own node; most methods forward to that node. Scripts reach it through a method table
 * that extends the game object's. Its state travels in three forms: the saved one carries text,
 * font name and HUD flag, the network one only the text, and the sync one text and HUD flag. Each
 * writer puts the base class's part first, so a change to the order or fields of one side must be
 * made on the other.
 */
#include "engine/Ludora_Text.h"

#include <vector>

#include <lua5.1/lua.hpp>

#include "core/Core_ClassRegistry.h"
#include "core/Core_Memory.h"
#include "core/Core_Path.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Game.h"
#include "platform/PAL_FileSystem.h"
#include "scene/Engine_BitmapFont.h"

namespace Ludora {

LUD_REGISTER_CLASS(Text, "Ludora::Text");

namespace {

using ScriptArgs::Args, ScriptArgs::Flag, ScriptArgs::PushBool, ScriptArgs::PushString;

const ScriptMethod<Text>* TextMethodTable() {
    // Built on the first call and kept from then on, so the returned pointer stays valid.
    static const std::vector<ScriptMethod<Text>> table =
        GameObjectMethods::DerivedClassTable<Text>({
            {"SetText", &Text::ScriptSetText},
            {"GetText", &Text::ScriptGetText},
            {"SetHUDObject", &Text::ScriptSetHUDObject},
            {"IsHUDObject", &Text::ScriptIsHUDObject},
            {"Clone", &Text::ScriptClone},
        });
    return table.data();
}

ScriptRegistration s_textScript([](lua_State* state) {
    RegisterScriptClass(state, "Text", TextMethodTable(), {"GameObject"});
});

Core::String GameDirectory() {
    const Game* game = Game::GetInstance();
    return game ? game->GetDirectory() : PAL::GetDirectory();
}

// Gives no sign of failure itself: callers check file.Failed() before they use the text.
Core::String ReadFreshString(Core::File& file) {
    Core::String text;
    Core::ReadString(file, text);
    return text;
}

// The stored form after the game object's: what the text node shows, in which font (its bare
// name) and whether it draws over the scene.
struct StoredText {
    Core::String text;
    Core::String fontName;
    bool hud = false;
    // Writing and loading share this one walk, so both keep the same field order; a field added
    // here changes the stored form.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.text) && walk(o.fontName) && walk(o.hud);
    }
};

}  // namespace

Text::Text(const Core::String& text, const Core::String& fontPath) : m_text(LUD_NEW Engine::Text(text, false)) {
    m_text->SetFont(Engine::FontCache::GetFont(fontPath));
    m_node->AddChild(Engine::NodePtr(m_text.Get()));
}

// The text node is cloned, not shared, so changing the copy's text leaves the original alone. The
// hook runs last, when the copy's node is already in place.
Text::Text(const Text& other) : GameObject(other), m_text(other.m_text->Clone()) {
    m_node->AddChild(Engine::NodePtr(m_text.Get()));
    CallCloneHook(other);
}

Text::~Text() = default;

Text* Text::Clone() const {
    return LUD_NEW Text(*this);
}

// The name must match the one s_textScript registers.
void Text::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "Text");
}

// Copies the object's colour and opacity to the text node, which keeps its own values.
void Text::ApplyRenderState(float dt) {
    (void)dt;
    m_text->SetColor(m_modulationColor);
    m_text->SetOpacity(m_opacity);
}

Core::String Text::FontPathOfName(const Core::String& storedName) {
    // Only the last component counts: a stored name never leaves the fonts folder.
    const std::string_view view = storedName.View();
    // Both slash kinds count: "a/b\Arial" leaves "Arial", giving Resources\Fonts\Arial\Arial under
    // the game directory.
    const size_t slash = view.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? view : view.substr(slash + 1);
    // The empty path tells Load to keep the current font.
    if (!Core::IsBareName(name)) return Core::String();
    const Core::String bare(name);
    return GameDirectory() + "\\Resources\\Fonts\\" + bare + "\\" + bare;
}

void Text::Save(Core::File& file) {
    GameObject::Save(file);
    const Engine::BitmapFontPtr& font = m_text->GetFont();
    Core::FieldWriter<StoredCodec> writer(file);
    // Only the font's file name is stored, so Load can rebuild the path under whatever game
    // directory is then in use. A text without a font stores an empty name.
    writer(StoredText{m_text->GetText(), font ? Core::GetFileName(font->GetName()) : Core::String(),
                      m_text->IsHUDObject()});
}

void Text::Load(Core::File& file) {
    StoredText stored;
    using Stager = Core::FieldStager<StoredCodec>;
    // The fields land in a local first, so a failed load returns before the text node is touched.
    if (!LoadStored<Stager>(file, [&stored](Stager& staged) { return staged(stored); })) return;
    m_text->SetText(stored.text);
    const Core::String fontPath = FontPathOfName(stored.fontName);
    // A name that cannot be a folder of the fonts keeps the font the text has.
    if (!fontPath.empty()) m_text->SetFont(Engine::FontCache::GetFont(fontPath));
    // The value stays the same; the call only runs the setter again after the load.
    SetVisible(GetVisible());
    m_text->SetHUDObject(stored.hud);
}

void Text::NetworkSave(Core::File& file) {
    GameObject::NetworkSave(file);
    Core::WriteString(file, m_text->GetText());
}

void Text::NetworkLoad(Core::File& file) {
    GameObject::NetworkLoad(file);
    const Core::String text = ReadFreshString(file);
    // On failure the old text stays, although the base class has already read its part.
    if (!file.Failed()) m_text->SetText(text);
}

void Text::NetworkSyncSend(Core::File& file) {
    GameObject::NetworkSyncSend(file);
    Core::WriteString(file, m_text->GetText());
    file.WriteValue<uint8_t>(m_text->IsHUDObject() ? 1 : 0);
}

void Text::NetworkSyncReceive(Core::File& file) {
    GameObject::NetworkSyncReceive(file);
    const Core::String text = ReadFreshString(file);
    uint8_t hud = 0;
    file.ReadValue(hud);
    // Checked once after both reads, so text and flag are taken over together or not at all.
    if (file.Failed()) return;
    m_text->SetText(text);
    m_text->SetHUDObject(hud != 0);
}

int Text::ScriptSetText(lua_State* state) {
    if (Args(state) < 1) return 0;
    // luaL_checkstring also accepts a number and converts it, so 5 shows as "5"; other types raise
    // a Lua error.
    SetText(luaL_checkstring(state, 1));
    return 0;
}

int Text::ScriptGetText(lua_State* state) { return PushString(state, GetText()); }

int Text::ScriptSetHUDObject(lua_State* state) {
    // Called without an argument, it leaves the flag as it is.
    if (Args(state) < 1) return 0;
    SetHUDObject(Flag(state, 1));
    return 0;
}

int Text::ScriptIsHUDObject(lua_State* state) { return PushBool(state, IsHUDObject()); }

}  // namespace Ludora
