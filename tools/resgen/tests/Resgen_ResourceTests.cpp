// Every file the game opens, as the generator's manifest lists it, checked in the Resources folder
// beside the tests with the engine's own readers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/resgen/Resgen_Manifest.h"
#include "tools/resgen/tests/Resgen_ResourceChecks.h"

namespace
{

using Resgen::Kind;

TEST(GeneratedResources, EveryFileTheGameOpensReadsWithTheEngine)
{
    if (!ResourceChecks::CheckFile("Animations\\Light.png").empty())
        GTEST_SKIP() << "no generated resources beside the tests";
    for (const Resgen::ManifestEntry& entry : Resgen::Manifest())
    {
        std::string problem;
        switch (entry.kind)
        {
        case Kind::SpriteSheet: problem = ResourceChecks::CheckSpriteSheet(entry.path, entry.cols, entry.rows); break;
        case Kind::ParticleTexture:
        case Kind::Cursor: problem = ResourceChecks::CheckImage(entry.path); break;
        case Kind::Sound: problem = ResourceChecks::CheckSound(entry.path); break;
        case Kind::Collision: problem = ResourceChecks::CheckCollisionFile(entry.path); break;
        case Kind::Font:
        case Kind::Skin:
        case Kind::Icon: problem = ResourceChecks::CheckFile(entry.path); break;
        }
        EXPECT_EQ(problem, "") << entry.path;
    }
}

// The names the game's tables use, with the traps among them: the same stem in two folders, names
// that differ in case or by a digit, the per-level particle copies and the respawn sound.
TEST(GeneratedResources, ManifestHoldsEveryNameOnceWithTheGamesSpelling)
{
    std::set<std::string> paths;
    size_t sheets = 0, textures = 0, sounds = 0, collisions = 0;
    for (const Resgen::ManifestEntry& entry : Resgen::Manifest())
    {
        EXPECT_TRUE(paths.insert(entry.path).second) << "listed twice: " << entry.path;
        sheets += entry.kind == Kind::SpriteSheet;
        textures += entry.kind == Kind::ParticleTexture;
        sounds += entry.kind == Kind::Sound;
        collisions += entry.kind == Kind::Collision;
    }
    EXPECT_EQ(sheets, 173u);
    EXPECT_EQ(textures, 48u);
    EXPECT_EQ(sounds, 23u);
    EXPECT_EQ(collisions, 33u);
    for (const char* path :
         {"Animations\\Arrow.png", "Cursors\\Arrow.png", "Animations\\STARS.png", "ParticleSystems\\Star.png",
          "Animations\\Spikes.png", "Sounds\\Spikes.ogg", "Animations\\Checkpoint.png", "Sounds\\CheckPoint.ogg",
          "Animations\\IceSkatesIcon.png", "Animations\\IceSkateIdle.png", "Sounds\\Cranking2.ogg",
          "Sounds\\Respawn.ogg", "ParticleSystems\\Plank_13200.png", "ParticleSystems\\Plank_1320.png",
          "ParticleSystems\\Star002000.png", "ParticleSystems\\Feather_28thNov3202000.png",
          "Layers Collisions\\level10_layer2.txt", "Animations\\BGbtmR.png", "Animations\\IchiniGO.png"})
        EXPECT_EQ(paths.count(path), 1u) << path;
    EXPECT_EQ(paths.count("ParticleSystems\\Plank_2.png"), 0u);
}

// The full-window pages cover the screen they open over, to the window's edges.
TEST(GeneratedResources, PagesAreOpaqueToTheirEdges)
{
    if (!ResourceChecks::CheckFile("Animations\\Light.png").empty())
        GTEST_SKIP() << "no generated resources beside the tests";
    for (const char* page : {"Animations\\OptionsPage.png", "Animations\\HowToPlayPage.png",
                             "Animations\\CreditsPage.png", "Animations\\ScoreScreen.png"})
        EXPECT_EQ(ResourceChecks::CheckOpaque(page), "") << page;
}

// A help page's lock hides the section it lies on: the words under it would cross its own.
TEST(GeneratedResources, HelpLocksHideTheSectionUnderThem)
{
    if (!ResourceChecks::CheckFile("Animations\\Light.png").empty())
        GTEST_SKIP() << "no generated resources beside the tests";
    for (const char* lock : {"Animations\\HowToPlayLock1.png", "Animations\\HowToPlayLock2.png",
                             "Animations\\HowToPlayLock3.png"})
        EXPECT_EQ(ResourceChecks::CheckSolidInside(lock, 3), "") << lock;
}

TEST(GeneratedResources, SheetsShowNoMoreFramesThanTheyHaveCells)
{
    for (const Resgen::SheetSpec& s : Resgen::Sheets())
    {
        EXPECT_GE(s.frames, 1) << s.name;
        EXPECT_LE(s.frames, s.cols * s.rows) << s.name;
        EXPECT_GT(s.cellWidth, 0) << s.name;
        EXPECT_GT(s.cellHeight, 0) << s.name;
    }
}

} // namespace
