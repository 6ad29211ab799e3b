// The jukebox in the running game (OpenAL Soft's null backend): track choice, repeats, shuffle from
// the engine generator, cross-fades, the end of a playlist, stored form.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <lua5.1/lua.hpp>
#include <string>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "core/Core_Random.h"
#include "engine/Ludora_JukeBox.h"
#include "engine/Ludora_Sound.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "engine/tests/Ludora_TestWave.h"
#include "platform/PAL_FileSystem.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptEngine.h"
#include "sound/Sound_Engine.h"

namespace {

using Ludora::JukeBox;
using Ludora::Testing::GameHarness;
using Ludora::Testing::OneLevelFactory;

// Three ten-second tracks under the program's resources (where a stored jukebox finds them again).
struct JukeBoxFixture {
    JukeBoxFixture() : harness(OneLevelFactory("music")) {
        // The resources folder exists once the generator has run; a test build may not have it yet.
        mkdir(Core::NativePath(PAL::GetDirectory() + "\\Resources").c_str(), 0755);
        // One folder per process: test cases may run side by side.
        const Core::String sub = "\\Resources\\JukeBoxTests" + Core::String(std::to_string(getpid()));
        folder = Core::NativePath(PAL::GetDirectory() + sub);
        mkdir(folder.c_str(), 0755);
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            tracks.push_back(PAL::GetDirectory() + sub + "\\" + name);
            Ludora::Testing::WriteTestWave(Core::NativePath(tracks.back()), 10.0f);
        }
        harness.Step(2);
        jukebox = LUD_NEW JukeBox();
        std::vector<Core::String> files = tracks;
        files.insert(files.begin() + 1, PAL::GetDirectory() + sub + "\\missing.wav");
        jukebox->Initialize(files);
    }
    ~JukeBoxFixture() {
        jukebox = nullptr;
        for (const Core::String& t : tracks) std::remove(Core::NativePath(t).c_str());
        rmdir(folder.c_str());
    }
    Sound::SoundEngine& engine() const { return *harness.GetGame().GetSoundEngine(); }
    // The track number of the voice playing now (-1 none).
    int Sounding() const {
        if (!jukebox->GetCurrentSource()) return -1;
        for (int i = 0; i < 3; ++i)
            if (jukebox->GetCurrentSource()->GetSoundData() == jukebox->FindLoadedMusic(tracks[i])) return i;
        return -2;
    }
    // As if the current track had played to its end.
    void EndCurrentTrack() { engine().Stop(jukebox->GetCurrentSource()); }
    void Run(float seconds, float dt = 0.5f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) jukebox->Update(dt);
    }

    GameHarness harness;
    std::string folder;
    std::vector<Core::String> tracks;
    Core::SmartPointer<JukeBox> jukebox;
};

TEST(JukeBoxTest, DefaultPlaylistHoldsTheFilesThatLoaded) {
    JukeBoxFixture f;
    EXPECT_EQ(f.jukebox->GetLoadedMusic().size(), 3u);
    Ludora::Playlist* playlist = f.jukebox->GetCurrentPlaylist();
    ASSERT_NE(playlist, nullptr);
    EXPECT_EQ(playlist->GetName(), "Default");
    ASSERT_EQ(playlist->GetTrackCount(), 3);
    EXPECT_EQ(playlist->GetTrack(2).fileName, f.tracks[2]);
    EXPECT_FALSE(f.jukebox->IsPlaying());
    EXPECT_EQ(f.jukebox->GetCurrentTrack(), -1);
}

TEST(JukeBoxTest, IndexOutOfRangePlaysTheFirstTrack) {
    for (int index : {-1, 99, 3}) {
        JukeBoxFixture f;
        ASSERT_TRUE(f.jukebox->PlayMusic(index));
        EXPECT_EQ(f.jukebox->GetCurrentTrack(), 0) << index;
        EXPECT_EQ(f.Sounding(), 0) << index;
        EXPECT_TRUE(f.jukebox->IsPlaying());
    }
}

TEST(JukeBoxTest, CrossFadeStartsTheNextTrackBeforeTheEnd) {
    JukeBoxFixture f;
    f.jukebox->SetFadeTime(2.0f);
    ASSERT_TRUE(f.jukebox->PlayMusic(0));
    EXPECT_FLOAT_EQ(f.jukebox->GetMusicVolume(), 0.0f);  // fades in from silence
    f.Run(2.0f);
    EXPECT_NEAR(f.jukebox->GetMusicVolume(), 1.0f, 1e-5f);
    f.Run(5.5f);
    EXPECT_EQ(f.Sounding(), 0);  // 7.5 s
    f.Run(0.5f);                  // 8 s: 2 s left, the fade time
    EXPECT_EQ(f.Sounding(), 1);
    EXPECT_EQ(f.jukebox->GetCurrentTrack(), 1);
    // The update that started the new track already took one 0.5 s step of both fades: the old
    // track falls by 1/2 per second (its gain over the 2 s left), the new one rises by 1/2 per
    // second to the music volume.
    const float expectedOld[] = {0.75f, 0.5f, 0.25f};
    const float expectedNew[] = {0.25f, 0.5f, 0.75f};
    for (int step = 0; step < 3; ++step) {
        ASSERT_NE(f.jukebox->GetPreviousSource(), nullptr) << step;
        EXPECT_NEAR(f.jukebox->GetPreviousSource()->GetVolume(), expectedOld[step], 1e-4f) << step;
        EXPECT_NEAR(f.jukebox->GetMusicVolume(), expectedNew[step], 1e-4f) << step;
        f.jukebox->Update(0.5f);
    }
    EXPECT_EQ(f.jukebox->GetPreviousSource(), nullptr);  // silent, and gone
    EXPECT_NEAR(f.jukebox->GetMusicVolume(), 1.0f, 1e-4f);
    f.jukebox->Update(0.5f);
    EXPECT_NEAR(f.jukebox->GetMusicVolume(), 1.0f, 1e-4f);  // never above the music volume
    EXPECT_EQ(f.Sounding(), 1);
}

TEST(JukeBoxTest, RepeatCountPlaysATrackThatManyExtraTimes) {
    JukeBoxFixture f;
    f.jukebox->GetCurrentPlaylist()->GetTrack(0).repeatCount = 2;
    ASSERT_TRUE(f.jukebox->PlayMusic(0));
    int plays = 1;
    for (int end = 0; end < 5 && f.Sounding() == 0; ++end) {
        f.EndCurrentTrack();
        f.jukebox->Update(0.1f);
        if (f.Sounding() == 0) ++plays;
    }
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(f.Sounding(), 1);
    EXPECT_EQ(f.jukebox->GetRepeatCounter(), 0);
}

TEST(JukeBoxTest, PlaylistEndStaysSilentUnlessRepeating) {
    for (bool repeat : {false, true}) {
        JukeBoxFixture f;
        f.jukebox->SetRepeat(repeat);
        ASSERT_TRUE(f.jukebox->PlayMusic(2));
        f.EndCurrentTrack();
        f.jukebox->Update(0.1f);
        EXPECT_TRUE(f.jukebox->IsMeantToPlay()) << repeat;
        if (repeat) {
            EXPECT_EQ(f.Sounding(), 0);
        } else {
            // Tracks 0 and 1 were never played, but the order ends after the last one.
            EXPECT_EQ(f.Sounding(), -1);
            EXPECT_FALSE(f.jukebox->IsPlaying());
        }
    }
}

TEST(JukeBoxTest, ShuffleDrawsFromTheEngineGenerator) {
    // The first choice is the generator's next value modulo the track count.
    std::vector<int> chosen;
    for (uint32_t state : {1u, 2u, 3u, 4u, 5u, 6u, 77u, 1234u}) {
        JukeBoxFixture f;
        f.jukebox->SetShuffle(true);
        Core::SetRand15State(state);
        const int expected = Core::Rand15() % 3;
        Core::SetRand15State(state);
        ASSERT_TRUE(f.jukebox->PlayMusic(-1));
        EXPECT_EQ(f.jukebox->GetCurrentTrack(), expected) << state;
        chosen.push_back(expected);
        // Advancing picks only unplayed tracks: all three come up once before any repeats.
        f.jukebox->SetRepeat(true);
        std::vector<int> order = {f.jukebox->GetCurrentTrack()};
        for (int i = 0; i < 2; ++i) {
            f.EndCurrentTrack();
            f.jukebox->Update(0.1f);
            order.push_back(f.jukebox->GetCurrentTrack());
        }
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2})) << state;
    }
    std::sort(chosen.begin(), chosen.end());
    EXPECT_NE(chosen.front(), chosen.back());  // not always the same track
}

TEST(JukeBoxTest, NavigationAndSettingsAtTheEdges) {
    JukeBoxFixture f;
    f.jukebox->SetMusicVolume(0.5f, 0.0f);  // no voice yet: ignored
    f.jukebox->SetFadeTime(-3.0f);
    EXPECT_EQ(f.jukebox->GetFadeTime(), 0.0f);
    ASSERT_TRUE(f.jukebox->PlayMusic(0));
    f.jukebox->Update(0.1f);
    EXPECT_FLOAT_EQ(f.jukebox->GetMusicVolume(), 1.0f);
    f.jukebox->PreviousTrack();
    EXPECT_EQ(f.jukebox->GetCurrentTrack(), 0);
    f.jukebox->NextTrack();
    f.jukebox->PreviousTrack();  // from the second track back to the first
    EXPECT_EQ(f.jukebox->GetCurrentTrack(), 0);
    f.jukebox->NextTrack();
    f.jukebox->NextTrack();
    EXPECT_EQ(f.jukebox->GetCurrentTrack(), 2);
    f.jukebox->NextTrack();
    EXPECT_EQ(f.jukebox->GetCurrentTrack(), 2);
    EXPECT_EQ(f.Sounding(), 2);
    f.jukebox->StopMusic();
    EXPECT_FALSE(f.jukebox->IsMeantToPlay());
    EXPECT_EQ(f.jukebox->GetCurrentTrack(), -1);
    f.jukebox->Update(0.1f);  // a zero fade time lets the old voice go at once
    EXPECT_EQ(f.jukebox->GetPreviousSource(), nullptr);
    EXPECT_EQ(f.jukebox->GetCurrentSource(), nullptr);
}

TEST(JukeBoxTest, ReplayingTheSoundingTrackCutsInsteadOfCrossFading) {
    JukeBoxFixture f;
    f.jukebox->SetFadeTime(2.0f);
    ASSERT_TRUE(f.jukebox->PlayMusic(0));
    const size_t voices = f.engine().GetSourceCount();
    ASSERT_TRUE(f.jukebox->PlayMusic(0));
    EXPECT_EQ(f.jukebox->GetPreviousSource(), nullptr);
    EXPECT_EQ(f.engine().GetSourceCount(), voices);
    ASSERT_TRUE(f.jukebox->PlayMusic(1));
    EXPECT_NE(f.jukebox->GetPreviousSource(), nullptr);
    EXPECT_EQ(f.engine().GetSourceCount(), voices + 1);
}

TEST(JukeBoxTest, NamedPlaylistsAndStoredForm) {
    JukeBoxFixture f;
    Ludora::Playlist* mine = f.jukebox->AddPlaylist("Boss");
    mine->AddTrack(f.tracks[2], f.jukebox->FindLoadedMusic(f.tracks[2]), 1);
    EXPECT_FALSE(f.jukebox->SetCurrentPlaylist("Nope"));
    ASSERT_TRUE(f.jukebox->SetCurrentPlaylist("Boss"));
    f.jukebox->SetShuffle(true);
    ASSERT_TRUE(f.jukebox->PlayMusic(0));
    EXPECT_EQ(f.Sounding(), 2);
    f.Run(1.5f);
    f.EndCurrentTrack();
    f.jukebox->Update(0.5f);  // the first of its repeats: the time starts again
    f.Run(1.0f);

    Core::MemoryFile out;
    out.WriteObject(f.jukebox.Get());
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<Core::Object> read(in.ReadObject());
    ASSERT_FALSE(in.Failed());
    auto* loaded = dynamic_cast<JukeBox*>(read.Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetLoadedMusic().size(), 3u);
    // The stored playlists, and no more.
    ASSERT_EQ(loaded->GetPlaylists().size(), 2u);
    EXPECT_EQ(loaded->GetPlaylists().front()->GetName(), "Default");
    ASSERT_NE(loaded->GetCurrentPlaylist(), nullptr);
    EXPECT_EQ(loaded->GetCurrentPlaylist()->GetName(), "Boss");
    EXPECT_EQ(loaded->GetCurrentPlaylist()->GetTrack(0).repeatCount, 1);
    EXPECT_TRUE(loaded->GetShuffle());
    // It was playing when stored, and plays on where it was: in its first repeat, 1 s in.
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_EQ(loaded->GetCurrentTrack(), 0);
    EXPECT_EQ(loaded->GetRepeatCounter(), 1);
    EXPECT_EQ(loaded->GetElapsed(), 1.0f);
    EXPECT_EQ(CoreTesting::StoredForm(*loaded), CoreTesting::StoredForm(*f.jukebox));
    loaded->StopMusic();
}

// A repeat count below 0, given or stored, counts as 0: the track plays once.
TEST(JukeBoxTest, NegativeRepeatCountsCountAsNone) {
    JukeBoxFixture f;
    Ludora::Playlist* playlist = f.jukebox->AddPlaylist("Counted");
    for (int32_t given : {-1, 0, 1}) playlist->AddTrack(f.tracks[0], f.jukebox->FindLoadedMusic(f.tracks[0]), given);
    EXPECT_EQ(playlist->GetTrack(0).repeatCount, 0);
    EXPECT_EQ(playlist->GetTrack(1).repeatCount, 0);
    EXPECT_EQ(playlist->GetTrack(2).repeatCount, 1);
    playlist->GetTrack(2).repeatCount = -3;
    Core::MemoryFile out;
    playlist->Save(out);
    Ludora::Playlist loaded;
    Core::MemoryFile in(out.GetData(), out.GetSize());
    loaded.Load(in);
    ASSERT_FALSE(in.Failed());
    ASSERT_EQ(loaded.GetTrackCount(), 3);
    EXPECT_EQ(loaded.GetTrack(2).repeatCount, 0);
}

TEST(JukeBoxTest, StoredMusicNamesStayInTheResources) {
    JukeBoxFixture f;
    Core::MemoryFile out;
    f.jukebox->Save(out);
    std::vector<uint8_t> bytes = CoreTesting::BytesOf(out);
    // "\Resources\JukeBoxTests<pid>\a.wav" becomes "\Resources\..\BoxTests<pid>\a.wav".
    const std::string from = "JukeBoxTests";
    bool patched = false;
    for (size_t i = 0; i + from.size() <= bytes.size() && !patched; ++i) {
        if (std::string(bytes.begin() + i, bytes.begin() + i + from.size()) == from) {
            bytes[i] = '.', bytes[i + 1] = '.', bytes[i + 2] = '\\';
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    JukeBox loaded;
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    loaded.Load(in);
    EXPECT_TRUE(in.Failed());
    EXPECT_TRUE(loaded.GetLoadedMusic().empty());
    EXPECT_TRUE(loaded.GetPlaylists().empty());
}

TEST(JukeBoxTest, ScriptMethodsDriveTheJukeBox) {
    JukeBoxFixture f;
    ScriptEngineSettings settings;
    settings.scriptsFolder = "/nonexistent/";
    ScriptEngine engine(settings);
    LuaScript* script = LuaScript::Create();
    ASSERT_NE(script, nullptr);
    script->SetSelf(f.jukebox.Get());
    const char* text =
        "self:SetFadeTime(-3)\n"
        "self:SetRepeat(true)\n"
        "self:PlayMusic(2)\n"
        "self:PlayMusic()\n"  // no index: the first track
        "self:NextTrack()\n"
        "track = self:GetCurrentTrack()\n"
        "missing = self:SetCurrentPlaylist('Nope')\n"
        "fade = self:GetFadeTime()\n"
        "repeating = self:GetRepeat()\n"
        "self:SetMusicVolume()\n"  // too few arguments: nothing
        "self:SetMusicVolume(0.5)\n"
        "volume = self:GetMusicVolume()\n";
    ASSERT_TRUE(script->LoadText(text, std::strlen(text), "jukebox test"));
    lua_State* thread = script->GetThread();
    lua_getfield(thread, LUA_GLOBALSINDEX, "track");
    EXPECT_EQ(lua_tointeger(thread, -1), 1);
    lua_getfield(thread, LUA_GLOBALSINDEX, "missing");
    EXPECT_TRUE(lua_isboolean(thread, -1) && !lua_toboolean(thread, -1));
    lua_getfield(thread, LUA_GLOBALSINDEX, "fade");
    EXPECT_EQ(lua_tonumber(thread, -1), 0.0);
    lua_getfield(thread, LUA_GLOBALSINDEX, "repeating");
    EXPECT_TRUE(lua_toboolean(thread, -1));
    lua_settop(thread, 0);
    EXPECT_EQ(f.jukebox->GetCurrentTrack(), 1);
    f.jukebox->Update(0.1f);
    EXPECT_FLOAT_EQ(f.jukebox->GetMusicVolume(), 0.5f);
    LuaScript::Destroy(script);
}

}  // namespace
