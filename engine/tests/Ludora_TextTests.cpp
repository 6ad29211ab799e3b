// Text objects: fonts resolved under the game's folder, copies, render state, stored and sync forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include <lua5.1/lua.hpp>

#include "core/Core_File.h"
#include "core/Core_Memory.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Text.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "platform/PAL_FileSystem.h"
#include "scene/Engine_BitmapFont.h"
#include "script/Lua_ScriptEngine.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::OneLevelFactory;

// Starts a one-level game and steps it once before the test body runs. Tests declare it ahead of
// their texts, and locals are destroyed in reverse order, so the game outlives every text a test
// holds.
struct TextFixture {
    TextFixture() : harness(OneLevelFactory("texts")) { harness.Step(); }
    GameHarness harness;
};

Core::String FontName(const Ludora::Text& text) {
    return text.GetTextNode()->GetFont() ? text.GetTextNode()->GetFont()->GetName() : Core::String("<none>");
}

// Goes through the generic object record, so the reader has to recreate the type from the bytes.
// The result is null when the object read back is not a Text; callers check that before using it.
Core::SmartPointer<Ludora::Text> RoundTrip(Ludora::Text& text) {
    Core::MemoryFile out;
    out.WriteObject(&text);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<Core::Object> loaded(in.ReadObject());
    EXPECT_FALSE(in.Failed());
    return Core::SmartPointer<Ludora::Text>(dynamic_cast<Ludora::Text*>(loaded.Get()));
}

// The stored path starts in C:\elsewhere, yet the loaded font must lie under the running game's
// directory: what counts is the font's name, not the folder it was saved from.
TEST(TextTest, StoredFontIsFoundUnderTheCurrentGameFolder) {
    TextFixture f;
    const Core::String here = PAL::GetDirectory() + "\\Resources\\Fonts\\BigGothic\\BigGothic";
    Core::SmartPointer<Ludora::Text> text(LUD_NEW Ludora::Text("Score", "C:\\elsewhere\\Resources\\Fonts\\BigGothic\\BigGothic"));
    text->SetHUDObject(true);
    Core::SmartPointer<Ludora::Text> loaded = RoundTrip(*text);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded->GetText(), "Score");
    EXPECT_TRUE(loaded->IsHUDObject());
    EXPECT_EQ(FontName(*loaded), here);
}

TEST(TextTest, StoredFontNamesCannotLeaveTheFontsFolder) {
    TextFixture f;
    const struct {
        const char* stored;
        const char* expected;  // after the game folder; "" when no font path follows
    } cases[] = {
        {"DefaultFont", "\\Resources\\Fonts\\DefaultFont\\DefaultFont"},
        {"..\\..\\etc/passwd", "\\Resources\\Fonts\\passwd\\passwd"},
        {"a/b\\Font1", "\\Resources\\Fonts\\Font1\\Font1"},
        {"..", ""},
        {"fonts\\", ""},
        {"", ""},
    };
    // Both kinds of slash separate parts, and only the last part counts, used as folder and file
    // name alike: "a/b\Font1" gives Font1\Font1. A last part that is empty or ".." gives no path.
    for (const auto& c : cases) {
        const Core::String path = Ludora::Text::FontPathOfName(c.stored);
        // An empty expectation means a wholly empty path, not the bare game folder.
        const Core::String expected = *c.expected ? PAL::GetDirectory() + c.expected : Core::String();
        EXPECT_EQ(path, expected) << c.stored;
    }
    // A stored name of which nothing is usable keeps the font the loaded text has; a usable one
    // replaces it.
    const Core::String fonts = PAL::GetDirectory() + "\\Resources\\Fonts\\";
    Ludora::Text stored("stored", fonts + "Font1\\Font1");
    Core::MemoryFile out;
    stored.Save(out);
    // Both names are five characters long, like the Font1 they overwrite in the saved bytes, so
    // the record keeps its size and any length stored in it stays right.
    for (const auto& [name, font] : {std::pair<const char*, const char*>{"ab\\..", "BigGothic\\BigGothic"},
                                     {"Font1", "Font1\\Font1"}}) {
        std::vector<uint8_t> bytes(out.GetData(), out.GetData() + out.GetSize());
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin("Font1"), std::end("Font1") - 1);
        ASSERT_NE(at, bytes.end());
        std::memcpy(&*at, name, 5);
        // Starts with a font other than the saved one, so a kept font (BigGothic) can be told from
        // a replaced one (Font1). The string must change to "stored" in both cases, which shows
        // that a rejected font name does not stop the rest of the load.
        Ludora::Text loaded("running", fonts + "BigGothic\\BigGothic");
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        loaded.Load(in);
        ASSERT_FALSE(in.Failed()) << name;
        EXPECT_EQ(FontName(loaded), fonts + font) << name;
        EXPECT_EQ(loaded.GetText(), "stored") << name;
    }
}

// A clone shares the font but has a node of its own, so changing its string leaves the source
// alone. Colour and opacity are set on the text and checked on its node after a step with the text
// in a layer.
TEST(TextTest, CloneIsIndependentAndRenderStateReachesTheNode) {
    TextFixture f;
    Core::SmartPointer<Ludora::Text> text(LUD_NEW Ludora::Text("MyText", "font"));
    text->SetHUDObject(true);
    Core::SmartPointer<Ludora::Text> copy(text->Clone());
    EXPECT_EQ(copy->GetText(), "MyText");
    EXPECT_TRUE(copy->IsHUDObject());
    EXPECT_EQ(copy->GetTextNode()->GetFont().Get(), text->GetTextNode()->GetFont().Get());
    EXPECT_NE(copy->GetTextNode().Get(), text->GetTextNode().Get());
    copy->SetText("Other");
    EXPECT_EQ(text->GetText(), "MyText");

    const Math::Color green(0.0f, 1.0f, 0.0f, 1.0f);
    text->SetModulationColor(green);
    text->SetOpacity(0.25f);
    f.harness.GetLevel()->GetLayer(0)->AddGameObject(text.Get());
    f.harness.Step();
    EXPECT_EQ(text->GetTextNode()->GetColor(), green);
    EXPECT_EQ(text->GetTextNode()->GetOpacity(), 0.25f);
}

TEST(TextTest, SyncCarriesStringAndHudFlag) {
    TextFixture f;
    Core::SmartPointer<Ludora::Text> server(LUD_NEW Ludora::Text("12:34", "font"));
    Core::SmartPointer<Ludora::Text> client(LUD_NEW Ludora::Text("", "font"));
    server->SetHUDObject(true);
    Core::MemoryFile out;
    server->NetworkSyncSend(out);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    client->NetworkSyncReceive(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(client->GetText(), "12:34");
    EXPECT_TRUE(client->IsHUDObject());

    // A record cut short changes nothing.
    Core::MemoryFile cut(out.GetData(), out.GetSize() - 1);
    // Starts with a string and a flag that both differ from those sent, so a record applied in
    // part before its missing last byte is noticed would show.
    Core::SmartPointer<Ludora::Text> other(LUD_NEW Ludora::Text("keep", "font"));
    other->NetworkSyncReceive(cut);
    EXPECT_EQ(other->GetText(), "keep");
    EXPECT_FALSE(other->IsHUDObject());
}

// The script engine is declared first and so destroyed last: the Lua state is still there while
// the text and the game go.
TEST(TextScriptTest, StringAndHudFlagFromScripts) {
    ScriptEngine engine{ScriptEngineSettings()};
    TextFixture f;
    lua_State* state = engine.GetState();
    Core::SmartPointer<Ludora::Text> text(LUD_NEW Ludora::Text("a", "font"));
    text->PushToLua(state);
    lua_setglobal(state, "text");
    // The closing SetText() has no argument; it must neither raise an error nor clear the string,
    // which is still "Lives 3" afterwards.
    const char* script = "text:SetText('Lives 3') assert(text:GetText() == 'Lives 3')"
                         " text:SetHUDObject(true) assert(text:IsHUDObject()) text:SetText()";
    ASSERT_EQ(LoadScriptText(state, script, std::strlen(script), "test"), 0);
    // On failure lua_pcall leaves the error message on top of the stack, where the output picks it
    // up.
    ASSERT_EQ(lua_pcall(state, 0, 0, 0), 0) << lua_tostring(state, -1);
    EXPECT_EQ(text->GetText(), "Lives 3");
    EXPECT_TRUE(text->IsHUDObject());
}

}  // namespace
