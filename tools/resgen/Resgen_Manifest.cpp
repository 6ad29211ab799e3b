#include "tools/resgen/Resgen_Manifest.h"

namespace Resgen
{

const std::vector<SheetSpec>& Sheets()
{
    // Full-window pictures are 1280 x 720 per frame; a world object's cell is its collision
    // rectangle, so what is drawn is what collides.
    static const std::vector<SheetSpec> sheets = {
    {"AnyKey", 1, 1, 1, 440, 56},
    {"Arrow", 1, 1, 1, 128, 128},
    {"ArrowsForOptions", 1, 1, 1, 140, 48},
    {"ArrowsForUporSpace", 1, 1, 1, 330, 60},
    // A bed's cell reaches from its room's floor up to the middle of the room, where the bed stands.
    {"Bed", 3, 3, 7, 200, 250},
    // The backdrops reach past every view the camera takes: the hub's night landscape over its ground
    // from the exit door to the top room (its sprite magnifies it five times), each day's scenery with
    // sky above and ground below its band of hills.
    {"BGbtmR", 1, 1, 1, 1024, 512},
    {"BGChooseJump", 1, 1, 1, 1280, 720},
    {"BGLvl1", 1, 1, 1, 2000, 1000},
    {"BGLvl2", 1, 1, 1, 2000, 1000},
    {"BGLvl3", 1, 1, 1, 2000, 1000},
    {"BGLvl4", 1, 1, 1, 2000, 1000},
    {"BGLvl5", 1, 1, 1, 2000, 1000},
    {"BGLvl6", 1, 1, 1, 2000, 1000},
    {"BGLvl7", 1, 1, 1, 2000, 1000},
    {"BlackScreen", 1, 2, 2, 1280, 720},
    {"BlockWall", 1, 1, 1, 28, 80},
    {"BunnyBoss", 2, 2, 4, 128, 128},
    {"BunnyHop", 2, 2, 4, 48, 48},
    {"BunnyRest", 1, 1, 1, 48, 48},
    {"Cap", 1, 1, 1, 32, 32},
    {"Carrot", 1, 1, 1, 32, 64},
    {"Checkboxes", 2, 1, 2, 48, 48},
    {"Checkpoint", 5, 4, 20, 80, 140},
    {"CJConfirmation", 1, 1, 1, 654, 80},
    {"CJSpace", 2, 1, 2, 380, 170},
    {"CJUp", 2, 1, 2, 380, 170},
    {"Cloud", 1, 1, 1, 32, 32},
    {"CmdPromptBox", 1, 1, 1, 720, 64},
    {"ControlsText", 2, 1, 2, 240, 60},
    {"Corvath", 1, 1, 1, 1280, 720},
    {"CRATE", 3, 2, 6, 40, 40},
    {"CreditsPage", 1, 2, 2, 1280, 720},
    {"Days", 3, 3, 7, 160, 48},
    {"DaysScore", 3, 3, 7, 400, 100},
    {"Death", 2, 2, 4, 64, 80},
    {"DeathLabel", 1, 1, 1, 200, 50},
    {"Doors", 1, 1, 1, 200, 320},
    {"ExpandPlatform", 1, 1, 1, 160, 26},
    {"ExpandPressSwitch", 2, 1, 2, 40, 40},
    {"Fall", 2, 2, 4, 64, 80},
    {"FullscreenText", 2, 1, 2, 240, 60},
    {"Grades", 3, 3, 7, 160, 160},
    {"GroundStomp", 4, 3, 10, 64, 80},
    {"HeavyShoeDeath", 2, 2, 4, 64, 28},
    {"HeavyShoeDrop", 2, 2, 4, 64, 28},
    {"HeavyShoeIcon", 1, 1, 1, 256, 256},
    {"HeavyShoeIdle", 1, 1, 1, 64, 28},
    {"HeavyShoeJump", 2, 1, 2, 64, 28},
    {"HeavyShoeKick1", 1, 1, 1, 64, 28},
    {"HeavyShoeKick2", 1, 1, 1, 64, 28},
    {"HeavyShoeRun", 4, 4, 14, 64, 28},
    {"HeavyShoeSpecial", 4, 3, 10, 64, 28},
    {"HeavyShoeWalk", 3, 3, 8, 64, 28},
    {"HeavyStaminaBar", 2, 1, 2, 170, 16},
    {"HOWTITLE", 2, 1, 2, 400, 100},
    {"HowToPlayLock1", 1, 1, 1, 1280, 720},
    {"HowToPlayLock2", 1, 1, 1, 1280, 720},
    {"HowToPlayLock3", 1, 1, 1, 1280, 720},
    {"HowToPlayPage", 1, 4, 4, 1280, 720},
    {"IceSkateDeath", 2, 2, 4, 64, 28},
    {"IceSkateDrop", 2, 2, 4, 64, 28},
    {"IceSkateIdle", 1, 1, 1, 64, 28},
    {"IceSkateJump", 2, 1, 2, 64, 28},
    {"IceSkateKick1", 1, 1, 1, 64, 28},
    {"IceSkateKick2", 1, 1, 1, 64, 28},
    {"IceSkateRun", 4, 4, 13, 64, 28},
    {"IceSkatesIcon", 1, 1, 1, 256, 256},
    {"IceSkateSpecial", 2, 2, 4, 64, 28},
    {"IceSkatesStaminaBar", 2, 1, 2, 170, 16},
    {"IceSkateWalk", 1, 1, 1, 64, 28},
    {"IchiniGO", 1, 1, 1, 400, 90},
    {"Idle", 4, 3, 10, 64, 80},
    {"JetstreamShoeDeath", 2, 2, 4, 64, 28},
    {"JetstreamShoeDrop", 2, 2, 4, 64, 28},
    {"JetstreamShoeIcon", 1, 1, 1, 256, 256},
    {"JetstreamShoeIdle", 1, 1, 1, 64, 28},
    {"JetstreamShoeJump", 2, 1, 2, 64, 28},
    {"JetstreamShoeKick1", 1, 1, 1, 64, 28},
    {"JetstreamShoeKick2", 1, 1, 1, 64, 28},
    {"JetstreamShoeRun", 4, 4, 14, 64, 28},
    {"JetstreamShoeSpecial", 1, 1, 1, 64, 28},
    {"JetstreamShoeWalk", 3, 3, 8, 64, 28},
    {"JetstreamStaminaBar", 2, 1, 2, 170, 16},
    {"Jump", 2, 1, 2, 64, 80},
    {"Kick1", 1, 1, 1, 64, 80},
    {"Kick2", 1, 1, 1, 64, 80},
    {"LargePlatform", 2, 2, 4, 240, 26},
    {"Light", 1, 1, 1, 32, 32},
    {"LOADING", 1, 1, 1, 1280, 720},
    {"LoadingDisplay", 1, 1, 1, 320, 64},
    {"LOADINGEND", 1, 1, 1, 1280, 720},
    {"LoadingLvlBG", 1, 1, 1, 1280, 720},
    {"Ludora", 1, 1, 1, 1280, 720},
    {"Lvl1Instructions", 3, 4, 11, 300, 150},
    {"Lvl2Instructions", 3, 3, 8, 300, 150},
    {"Lvl3Instructions", 3, 2, 5, 300, 150},
    {"Lvl4Instructions", 3, 2, 5, 300, 150},
    {"Lvl5Instructions", 3, 3, 7, 300, 150},
    {"Lvl6Instructions", 1, 1, 1, 300, 150},
    {"Lvl7Instructions", 2, 1, 2, 300, 150},
    {"MenuInstructions", 1, 1, 1, 300, 150},
    {"Moraine", 1, 1, 1, 1280, 720},
    {"MOVINGPLATFORM", 1, 1, 1, 160, 26},
    {"MuteText", 2, 1, 2, 240, 60},
    {"OptionsPage", 1, 2, 2, 1280, 720},
    {"OptionsTitle", 2, 1, 2, 400, 100},
    {"PauseScreen", 2, 1, 2, 1280, 720},
    {"Portal", 5, 5, 23, 100, 100},
    {"PressSwitch", 1, 1, 1, 40, 40},
    {"PressSwitchBase", 1, 1, 1, 40, 40},
    {"ProxySpikes", 2, 1, 2, 40, 34},
    {"QUITTITLE", 2, 1, 2, 400, 100},
    {"RestartTitle", 2, 1, 2, 400, 100},
    {"ResumeTitle", 2, 1, 2, 400, 100},
    // A room's cell is the room with the part of the house around it up to its neighbours and walls.
    {"Room1", 1, 1, 1, 650, 300},
    {"Room2", 1, 1, 1, 650, 300},
    {"Room3", 1, 1, 1, 650, 280},
    {"Room4", 1, 1, 1, 650, 282},
    {"Room5", 1, 1, 1, 650, 282},
    {"Room6", 1, 1, 1, 786, 284},
    {"Room7", 1, 1, 1, 1574, 872},
    {"Run", 4, 4, 14, 64, 80},
    {"RunningShoeDeath", 2, 2, 4, 64, 28},
    {"RunningShoeDrop", 2, 2, 4, 64, 28},
    {"RunningShoeIcon", 1, 1, 1, 256, 256},
    {"RunningShoeIdle", 1, 1, 1, 64, 28},
    {"RunningShoeJump", 2, 1, 2, 64, 28},
    {"RunningShoeKick1", 1, 1, 1, 64, 28},
    {"RunningShoeKick2", 1, 1, 1, 64, 28},
    {"RunningShoeRun", 4, 4, 14, 64, 28},
    {"RunningShoeWalk", 3, 3, 8, 64, 28},
    {"RunningStaminaBar", 2, 1, 2, 170, 16},
    {"ScoreLabel", 1, 1, 1, 200, 50},
    {"ScoreScreen", 1, 1, 1, 1280, 720},
    {"SheepBoss", 3, 2, 5, 128, 96},
    {"SheepStand", 1, 1, 1, 64, 48},
    {"SheepWalk", 2, 2, 4, 64, 48},
    {"ShoeIconBackground", 1, 1, 1, 256, 256},
    {"ShoePoof", 5, 4, 17, 64, 64},
    {"SkatingRun", 4, 4, 13, 64, 80},
    {"Sliding", 2, 2, 4, 64, 80},
    {"SmallPlatform", 2, 2, 3, 80, 26},
    {"Spikes", 1, 1, 1, 64, 16},
    {"Spring", 1, 1, 1, 40, 40},
    {"StaminaBarEmpty", 1, 1, 1, 340, 16},
    {"STARS", 1, 1, 1, 80, 80},
    {"StarsLabel", 1, 1, 1, 200, 50},
    {"Switch", 2, 1, 2, 40, 40},
    // The gate's cell is its collision box with its chain above it (and as much clear below).
    {"SWITCHGATE", 1, 1, 1, 40, 1680},
    {"TadrelIcon", 1, 1, 1, 256, 256},
    {"TeleportPlatform", 1, 1, 1, 80, 40},
    {"TempPlatform", 1, 1, 1, 80, 26},
    {"TimeLabel", 1, 1, 1, 200, 50},
    {"TurretAttack", 2, 1, 2, 64, 64},
    {"TurretIdle", 1, 1, 1, 64, 64},
    {"UporSpace", 2, 2, 4, 240, 60},
    {"VerticalPlatform", 2, 1, 2, 28, 80},
    {"VSpikes", 1, 1, 1, 16, 64},
    {"Walk", 3, 3, 8, 64, 80},
    {"WallHang", 1, 1, 1, 64, 80},
    {"WingedShoeDeath", 2, 2, 4, 64, 28},
    {"WingedShoeDrop", 2, 2, 4, 64, 28},
    {"WingedShoeIcon", 1, 1, 1, 256, 256},
    {"WingedShoeIdle", 1, 1, 1, 64, 28},
    {"WingedShoeJump", 2, 1, 2, 64, 28},
    {"WingedShoeKick1", 1, 1, 1, 64, 28},
    {"WingedShoeKick2", 1, 1, 1, 64, 28},
    {"WingedShoeRun", 4, 4, 14, 64, 28},
    {"WingedShoeWalk", 3, 3, 8, 64, 28},
    {"WingedStaminaBar", 2, 1, 2, 170, 16},
    {"Words", 2, 2, 4, 200, 80},
    {"ZombieIdle", 1, 1, 1, 48, 80},
    {"ZombieMove", 2, 2, 4, 48, 80},
    };
    return sheets;
}

const std::vector<std::string>& ParticleTextures()
{
    // Each level has its own copies of the crate, death, feather and star textures under names
    // with their own digit suffixes; the menu hub has the plain ones.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {"Particle_Texture", "Plank_1", "Plank_3", "Plank_4", "Star", "Feather_28thNov"};
        struct Suffixes
        {
            const char* plank;
            const char* star;
        };
        for (const Suffixes s : {Suffixes{"3200", "000"}, Suffixes{"320", "00"}, Suffixes{"3201", "001"},
                                 Suffixes{"3202", "002"}, Suffixes{"32020", "0020"}, Suffixes{"320200", "00200"},
                                 Suffixes{"3202000", "002000"}})
        {
            for (const char* plank : {"Plank_1", "Plank_3", "Plank_4"})
                all.push_back(plank + std::string(s.plank));
            all.push_back("Star" + std::string(s.plank));
            all.push_back("Feather_28thNov" + std::string(s.plank));
            all.push_back("Star" + std::string(s.star));
        }
        return all;
    }();
    return names;
}

const std::vector<std::string>& Sounds()
{
    static const std::vector<std::string> names = {
        "Jump",         "AirJump",      "GroundStomping", "GroundStomp",    "Hover",           "Landing",
        "ShoeSwitch",   "Slide",        "WallHang",       "Portal",         "GetStar",         "CrateDestroy",
        "Spikes",       "Spring",       "TempPlatform",   "SwitchOn",       "SwitchOff",       "Cranking2",
        "TeleportFadeIn", "TeleportFadeOut", "TutorialCloud", "CheckPoint", "Respawn",
    };
    return names;
}

std::vector<std::string> CollisionFiles()
{
    std::vector<std::string> files;
    for (int level = 0; level <= 10; ++level)
        for (int layer = 0; layer <= 2; ++layer)
            files.push_back("Layers Collisions\\level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt");
    return files;
}

std::vector<ManifestEntry> Manifest()
{
    std::vector<ManifestEntry> entries;
    for (const SheetSpec& s : Sheets())
        entries.push_back({std::string("Animations\\") + s.name + ".png", Kind::SpriteSheet, s.cols, s.rows});
    for (const std::string& name : ParticleTextures())
        entries.push_back({"ParticleSystems\\" + name + ".png", Kind::ParticleTexture});
    for (const std::string& name : Sounds())
        entries.push_back({"Sounds\\" + name + ".ogg", Kind::Sound});
    for (const std::string& path : CollisionFiles())
        entries.push_back({path, Kind::Collision});
    for (const char* font : {"BigGothic", "DefaultFont", "Font1"})
    {
        const std::string base = std::string("Fonts\\") + font + "\\" + font;
        entries.push_back({base + ".fbf", Kind::Font});
        entries.push_back({base + ".png", Kind::Font});
    }
    for (const char* skin : {"Skins\\White.png", "Skins\\Gray.png", "Skins\\Overlays\\ComboDown.png",
                             "Skins\\Overlays\\ComboDownDisabled.png"})
        entries.push_back({skin, Kind::Skin});
    for (const char* skin : {"DefaultFormSkin", "DefaultButtonSkin", "DefaultRadioButtonSkin"})
    {
        const std::string base = std::string("Skins\\") + skin + "\\" + skin;
        entries.push_back({base + ".gui", Kind::Skin});
        entries.push_back({base + ".png", Kind::Skin});
    }
    entries.push_back({"Cursors\\Arrow.png", Kind::Cursor});
    entries.push_back({"GameIcon\\GameIcon.ico", Kind::Icon});
    return entries;
}

} // namespace Resgen
