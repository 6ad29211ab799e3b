#pragma once
// Ludora::Text: a game object showing a string in a bitmap font through a text node under its own
// node, so it moves, scales, turns and fades like any object; heads-up-display texts set the node's
// flag. Fonts come from the font map and live in a folder of their own name under the game's
// "\Resources\Fonts\".

#include "core/Core_File.h"
#include "core/Core_String.h"
#include "engine/Ludora_GameObject.h"
#include "scene/Engine_Text.h"

struct lua_State;

namespace Ludora {

class Text : public GameObject {
    LUD_CLASS(Text)
public:
    // What the class registry builds: an empty string and an empty font name, replaced by Load.
    Text() : Text(Core::String(), Core::String()) {}
    Text(const Core::String& text, const Core::String& fontPath);
    Text(const Text& other);
    ~Text() override;

    Text* Clone() const override;
    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void NetworkSave(Core::File& file) override;
    void NetworkLoad(Core::File& file) override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    void ApplyRenderState(float dt) override;

    void SetText(const Core::String& text) { m_text->SetText(text); }
    const Core::String& GetText() const { return m_text->GetText(); }
    void SetHUDObject(bool hud) { m_text->SetHUDObject(hud); }
    bool IsHUDObject() const { return m_text->IsHUDObject(); }
    const Engine::TextPtr& GetTextNode() const { return m_text; }

    // The font path a stored font name stands for: its last path component N, as
    // game directory + "\Resources\Fonts\N\N"; empty when nothing of the name is usable.
    static Core::String FontPathOfName(const Core::String& storedName);

    int ScriptSetText(lua_State* state);
    int ScriptGetText(lua_State* state);
    int ScriptSetHUDObject(lua_State* state);
    int ScriptIsHUDObject(lua_State* state);

private:
    Engine::TextPtr m_text;
};

using TextPtr = Core::SmartPointer<Text>;

}  // namespace Ludora
