// The animations each type id is built with, in build order. This table is the source: edit it here,
// then run the levels' content tests and the level factory's tests.
#include "game/levels/Wendle_Archetypes.h"

namespace {

// The number in an array's name is the position of its entry in kArchetypes: kAnimations0 belongs
// to entry 0, "Light". Nothing but the naming ties the two together, so an array added in the
// middle means renumbering those after it or giving up the match. The arrays have static storage,
// so whatever refers to them stays valid for the whole run.
constexpr ArchetypeAnimation kAnimations0[] = {
    {"Light", "Light.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations1[] = {
    {"Ludora", "Ludora.png", 1, 1, 1, 1.0f},
};
// In each row the picture's name is the animation's name with ".png" added. The two are separate
// strings that the compiler does not compare, so a rename has to change both.
constexpr ArchetypeAnimation kAnimations2[] = {
    {"Moraine", "Moraine.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations3[] = {
    {"Corvath", "Corvath.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations4[] = {
    {"BGChooseJump", "BGChooseJump.png", 1, 1, 1, 1.0f},
};
// The third integer never exceeds the product of the first two, here 2 * 1 = 2. A row that breaks
// this still compiles, so check the product whenever one of the three changes.
constexpr ArchetypeAnimation kAnimations5[] = {
    {"CJSpace", "CJSpace.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations6[] = {
    {"CJUp", "CJUp.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations7[] = {
    {"CJConfirmation", "CJConfirmation.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations8[] = {
    {"CmdPromptBox", "CmdPromptBox.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations9[] = {
    {"TadrelIcon", "TadrelIcon.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations10[] = {
    {"ShoeIconBackground", "ShoeIconBackground.png", 1, 1, 1, 1.0f},
};
// The shoe icons run Running, Jetstream, Heavy, IceSkates, Winged at positions 11 to 15, and the
// stamina bars repeat that order at 16 to 20. An icon and its bar are therefore 5 apart:
// HeavyShoeIcon is 13 and HeavyStaminaBar is 18.
constexpr ArchetypeAnimation kAnimations11[] = {
    {"RunningShoeIcon", "RunningShoeIcon.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations12[] = {
    {"JetstreamShoeIcon", "JetstreamShoeIcon.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations13[] = {
    {"HeavyShoeIcon", "HeavyShoeIcon.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations14[] = {
    {"IceSkatesIcon", "IceSkatesIcon.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations15[] = {
    {"WingedShoeIcon", "WingedShoeIcon.png", 1, 1, 1, 1.0f},
};
// The five bars of the shoes have the same numbers, 2, 1 and 2, whereas StaminaBarEmpty further
// down is a type of its own with 1, 1 and 1.
constexpr ArchetypeAnimation kAnimations16[] = {
    {"RunningStaminaBar", "RunningStaminaBar.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations17[] = {
    {"JetstreamStaminaBar", "JetstreamStaminaBar.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations18[] = {
    {"HeavyStaminaBar", "HeavyStaminaBar.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations19[] = {
    {"IceSkatesStaminaBar", "IceSkatesStaminaBar.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations20[] = {
    {"WingedStaminaBar", "WingedStaminaBar.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations21[] = {
    {"HowToPlayLock1", "HowToPlayLock1.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations22[] = {
    {"HowToPlayLock2", "HowToPlayLock2.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations23[] = {
    {"HowToPlayLock3", "HowToPlayLock3.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations24[] = {
    {"StaminaBarEmpty", "StaminaBarEmpty.png", 1, 1, 1, 1.0f},
};
// The first two integers are not interchangeable, though their product is: this row has 1 and 4
// where the bars have 2 and 1. Swapping them would pass a check of the product, 4 either way, and
// still describe another layout.
constexpr ArchetypeAnimation kAnimations25[] = {
    {"HowToPlayPage", "HowToPlayPage.png", 1, 4, 4, 1.0f},
};
constexpr ArchetypeAnimation kAnimations26[] = {
    {"OptionsPage", "OptionsPage.png", 1, 2, 2, 1.0f},
};
// Four type ids differ by little: LOADINGEND here, LoadingLvlBG at 73, LOADING at 109 and
// LoadingDisplay at 110. Each has its own picture, and the capitals are part of the name.
constexpr ArchetypeAnimation kAnimations27[] = {
    {"LOADINGEND", "LOADINGEND.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations28[] = {
    {"CreditsPage", "CreditsPage.png", 1, 2, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations29[] = {
    {"MuteText", "MuteText.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations30[] = {
    {"FullscreenText", "FullscreenText.png", 2, 1, 2, 1.0f},
};
// The entries from MuteText at 29 to ControlsText at 32 share the numbers 2, 1 and 2, but each has
// its own array, so one can change without touching the others.
constexpr ArchetypeAnimation kAnimations31[] = {
    {"Checkboxes", "Checkboxes.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations32[] = {
    {"ControlsText", "ControlsText.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations33[] = {
    {"UporSpace", "UporSpace.png", 2, 2, 4, 1.0f},
};
constexpr ArchetypeAnimation kAnimations34[] = {
    {"BlackScreen", "BlackScreen.png", 1, 2, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations35[] = {
    {"ArrowsForOptions", "ArrowsForOptions.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations36[] = {
    {"ArrowsForUporSpace", "ArrowsForUporSpace.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations37[] = {
    {"BGbtmR", "BGbtmR.png", 1, 1, 1, 1.0f},
};
// This is the longest list, with twelve animations for the type id "Player". Its rows carry plain
// names such as "Idle" instead of the type id. The third integer may leave a remainder: "Idle"
// uses 10 of 4 * 3 = 12, "Walk" 8 of 9 and "Run" 14 of 16. "SkatingRun" has the same 4 by 4 as
// "Run" but 13, so the third number can't be derived from the other two.
constexpr ArchetypeAnimation kAnimations38[] = {
    {"Idle", "Idle.png", 4, 3, 10, 1.0f},
    {"Walk", "Walk.png", 3, 3, 8, 1.0f},
    {"Run", "Run.png", 4, 4, 14, 1.0f},
    {"Jump", "Jump.png", 2, 1, 2, 1.0f},
    {"Fall", "Fall.png", 2, 2, 4, 1.0f},
    {"WallHang", "WallHang.png", 1, 1, 1, 1.0f},
    {"Death", "Death.png", 2, 2, 4, 1.0f},
    {"Kick1", "Kick1.png", 1, 1, 1, 1.0f},
    {"Kick2", "Kick2.png", 1, 1, 1, 1.0f},
    {"Sliding", "Sliding.png", 2, 2, 4, 1.0f},
    {"SkatingRun", "SkatingRun.png", 4, 4, 13, 1.0f},
    {"GroundStomp", "GroundStomp.png", 4, 3, 10, 1.0f},
};
// The small platform has 3 out of 2 * 2 = 4, while LargePlatform, with the same first two
// integers, has all 4. Copying one row onto the other would change the count.
constexpr ArchetypeAnimation kAnimations39[] = {
    {"SmallPlatform", "SmallPlatform.png", 2, 2, 3, 1.0f},
};
constexpr ArchetypeAnimation kAnimations40[] = {
    {"CRATE", "CRATE.png", 3, 2, 6, 1.0f},
};
constexpr ArchetypeAnimation kAnimations41[] = {
    {"STARS", "STARS.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations42[] = {
    {"BlockWall", "BlockWall.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations43[] = {
    {"TempPlatform", "TempPlatform.png", 1, 1, 1, 1.0f},
};
// The last number is 1.0 in all rows but two: 0.1 here and 0.6 for Checkpoint. The row also leaves
// a remainder, 23 out of 5 * 5 = 25.
constexpr ArchetypeAnimation kAnimations44[] = {
    {"Portal", "Portal.png", 5, 5, 23, 0.1f},
};
constexpr ArchetypeAnimation kAnimations45[] = {
    {"LargePlatform", "LargePlatform.png", 2, 2, 4, 1.0f},
};
// The rooms do not stand in numeric order: positions 46 to 52 hold rooms 3, 4, 1, 2, 5, 7 and 6. A
// position can't be worked out from a room number; Room1 is at 48, not at 46.
constexpr ArchetypeAnimation kAnimations46[] = {
    {"Room3", "Room3.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations47[] = {
    {"Room4", "Room4.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations48[] = {
    {"Room1", "Room1.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations49[] = {
    {"Room2", "Room2.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations50[] = {
    {"Room5", "Room5.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations51[] = {
    {"Room7", "Room7.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations52[] = {
    {"Room6", "Room6.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations53[] = {
    {"Doors", "Doors.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations54[] = {
    {"Bed", "Bed.png", 3, 3, 7, 1.0f},
};
constexpr ArchetypeAnimation kAnimations55[] = {
    {"Words", "Words.png", 2, 2, 4, 1.0f},
};
// Days and DaysScore, at 71, have the same numbers, 7 out of 3 * 3 = 9, but are separate types
// with separate pictures. A change to one of the rows does not reach the other.
constexpr ArchetypeAnimation kAnimations56[] = {
    {"Days", "Days.png", 3, 3, 7, 1.0f},
};
constexpr ArchetypeAnimation kAnimations57[] = {
    {"Arrow", "Arrow.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations58[] = {
    {"Cap", "Cap.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations59[] = {
    {"ShoePoof", "ShoePoof.png", 5, 4, 17, 1.0f},
};
constexpr ArchetypeAnimation kAnimations60[] = {
    {"MenuInstructions", "MenuInstructions.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations61[] = {
    {"Cloud", "Cloud.png", 1, 1, 1, 1.0f},
};
// From here to kAnimations66 the type id is a plural, "JetstreamShoes", and the rows start with
// the singular, "JetstreamShoe". Rows 0 to 4 match the player's first five in order, with "Drop"
// where the player has "Fall". After that they part, as the shoes have no "WallHang": "Death" is
// row 7 here and row 6 for the player, so a row number can't be carried over from one list to the
// other.
constexpr ArchetypeAnimation kAnimations62[] = {
    {"JetstreamShoeIdle", "JetstreamShoeIdle.png", 1, 1, 1, 1.0f},
    {"JetstreamShoeWalk", "JetstreamShoeWalk.png", 3, 3, 8, 1.0f},
    {"JetstreamShoeRun", "JetstreamShoeRun.png", 4, 4, 14, 1.0f},
    {"JetstreamShoeJump", "JetstreamShoeJump.png", 2, 1, 2, 1.0f},
    {"JetstreamShoeDrop", "JetstreamShoeDrop.png", 2, 2, 4, 1.0f},
    {"JetstreamShoeKick1", "JetstreamShoeKick1.png", 1, 1, 1, 1.0f},
    {"JetstreamShoeKick2", "JetstreamShoeKick2.png", 1, 1, 1, 1.0f},
    {"JetstreamShoeDeath", "JetstreamShoeDeath.png", 2, 2, 4, 1.0f},
    {"JetstreamShoeSpecial", "JetstreamShoeSpecial.png", 1, 1, 1, 1.0f},
};
// The integers of "HeavyShoeSpecial", 4, 3 and 10, equal those of the player's "GroundStomp".
// "HeavyShoeIdle" is a single frame by its third number, while the player's "Idle" has 10, so
// equal numbers can't be assumed for each pair.
constexpr ArchetypeAnimation kAnimations63[] = {
    {"HeavyShoeIdle", "HeavyShoeIdle.png", 1, 1, 1, 1.0f},
    {"HeavyShoeWalk", "HeavyShoeWalk.png", 3, 3, 8, 1.0f},
    {"HeavyShoeRun", "HeavyShoeRun.png", 4, 4, 14, 1.0f},
    {"HeavyShoeJump", "HeavyShoeJump.png", 2, 1, 2, 1.0f},
    {"HeavyShoeDrop", "HeavyShoeDrop.png", 2, 2, 4, 1.0f},
    {"HeavyShoeKick1", "HeavyShoeKick1.png", 1, 1, 1, 1.0f},
    {"HeavyShoeKick2", "HeavyShoeKick2.png", 1, 1, 1, 1.0f},
    {"HeavyShoeDeath", "HeavyShoeDeath.png", 2, 2, 4, 1.0f},
    {"HeavyShoeSpecial", "HeavyShoeSpecial.png", 4, 3, 10, 1.0f},
};
// The skates differ from the other shoes in two shared rows: "IceSkateWalk" has 1 instead of 8,
// and "IceSkateRun" has 13 instead of 14, the same as the player's "SkatingRun". "IceSkateSpecial"
// has the integers of the player's "Sliding", 2, 2 and 4.
constexpr ArchetypeAnimation kAnimations64[] = {
    {"IceSkateIdle", "IceSkateIdle.png", 1, 1, 1, 1.0f},
    {"IceSkateWalk", "IceSkateWalk.png", 1, 1, 1, 1.0f},
    {"IceSkateRun", "IceSkateRun.png", 4, 4, 13, 1.0f},
    {"IceSkateJump", "IceSkateJump.png", 2, 1, 2, 1.0f},
    {"IceSkateDrop", "IceSkateDrop.png", 2, 2, 4, 1.0f},
    {"IceSkateKick1", "IceSkateKick1.png", 1, 1, 1, 1.0f},
    {"IceSkateKick2", "IceSkateKick2.png", 1, 1, 1, 1.0f},
    {"IceSkateDeath", "IceSkateDeath.png", 2, 2, 4, 1.0f},
    {"IceSkateSpecial", "IceSkateSpecial.png", 2, 2, 4, 1.0f},
};
// This list has eight rows and no "Special", so it ends at row 7, "WingedShoeDeath". The three
// lists before it go on to row 8.
constexpr ArchetypeAnimation kAnimations65[] = {
    {"WingedShoeIdle", "WingedShoeIdle.png", 1, 1, 1, 1.0f},
    {"WingedShoeWalk", "WingedShoeWalk.png", 3, 3, 8, 1.0f},
    {"WingedShoeRun", "WingedShoeRun.png", 4, 4, 14, 1.0f},
    {"WingedShoeJump", "WingedShoeJump.png", 2, 1, 2, 1.0f},
    {"WingedShoeDrop", "WingedShoeDrop.png", 2, 2, 4, 1.0f},
    {"WingedShoeKick1", "WingedShoeKick1.png", 1, 1, 1, 1.0f},
    {"WingedShoeKick2", "WingedShoeKick2.png", 1, 1, 1, 1.0f},
    {"WingedShoeDeath", "WingedShoeDeath.png", 2, 2, 4, 1.0f},
};
// The running shoes have no "Special" either. They come last among the shoes, at 66, though their
// icon and bar come first in their groups, so the shoe lists do not follow the order of the icons.
constexpr ArchetypeAnimation kAnimations66[] = {
    {"RunningShoeIdle", "RunningShoeIdle.png", 1, 1, 1, 1.0f},
    {"RunningShoeWalk", "RunningShoeWalk.png", 3, 3, 8, 1.0f},
    {"RunningShoeRun", "RunningShoeRun.png", 4, 4, 14, 1.0f},
    {"RunningShoeJump", "RunningShoeJump.png", 2, 1, 2, 1.0f},
    {"RunningShoeDrop", "RunningShoeDrop.png", 2, 2, 4, 1.0f},
    {"RunningShoeKick1", "RunningShoeKick1.png", 1, 1, 1, 1.0f},
    {"RunningShoeKick2", "RunningShoeKick2.png", 1, 1, 1, 1.0f},
    {"RunningShoeDeath", "RunningShoeDeath.png", 2, 2, 4, 1.0f},
};
constexpr ArchetypeAnimation kAnimations67[] = {
    {"ScoreScreen", "ScoreScreen.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations68[] = {
    {"StarsLabel", "StarsLabel.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations69[] = {
    {"TimeLabel", "TimeLabel.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations70[] = {
    {"ScoreLabel", "ScoreLabel.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations71[] = {
    {"DaysScore", "DaysScore.png", 3, 3, 7, 1.0f},
};
// Seven out of 3 * 3 = 9, as in DaysScore just above; the equal numbers do not make the two
// pictures interchangeable.
constexpr ArchetypeAnimation kAnimations72[] = {
    {"Grades", "Grades.png", 3, 3, 7, 1.0f},
};
constexpr ArchetypeAnimation kAnimations73[] = {
    {"LoadingLvlBG", "LoadingLvlBG.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations74[] = {
    {"DeathLabel", "DeathLabel.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations75[] = {
    {"AnyKey", "AnyKey.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations76[] = {
    {"IchiniGO", "IchiniGO.png", 1, 1, 1, 1.0f},
};
// The pause screen and the five titles after it, positions 77 to 82, all have 2, 1 and 2.
constexpr ArchetypeAnimation kAnimations77[] = {
    {"PauseScreen", "PauseScreen.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations78[] = {
    {"OptionsTitle", "OptionsTitle.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations79[] = {
    {"HOWTITLE", "HOWTITLE.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations80[] = {
    {"QUITTITLE", "QUITTITLE.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations81[] = {
    {"ResumeTitle", "ResumeTitle.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations82[] = {
    {"RestartTitle", "RestartTitle.png", 2, 1, 2, 1.0f},
};
// The level backgrounds are unevenly spaced: 83, 93, 98, 100, 103, 105 and 107 for levels 1 to 7.
// Find them by type id, since no fixed step leads from one level to the next.
constexpr ArchetypeAnimation kAnimations83[] = {
    {"BGLvl1", "BGLvl1.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations84[] = {
    {"MOVINGPLATFORM", "MOVINGPLATFORM.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations85[] = {
    {"PressSwitch", "PressSwitch.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations86[] = {
    {"SWITCHGATE", "SWITCHGATE.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations87[] = {
    {"TeleportPlatform", "TeleportPlatform.png", 1, 1, 1, 1.0f},
};
// All 20 of 5 * 4 are used here, unlike in Portal, and the last number is 0.6.
constexpr ArchetypeAnimation kAnimations88[] = {
    {"Checkpoint", "Checkpoint.png", 5, 4, 20, 0.6f},
};
constexpr ArchetypeAnimation kAnimations89[] = {
    {"Spring", "Spring.png", 1, 1, 1, 1.0f},
};
// The third integer of the instructions varies from level to level: 11, 8, 5, 5, 7, 1 and 2 for
// levels 1 to 7. Here it is 11 out of 3 * 4 = 12, so code that steps through them can't use one
// limit for all levels.
constexpr ArchetypeAnimation kAnimations90[] = {
    {"Lvl1Instructions", "Lvl1Instructions.png", 3, 4, 11, 1.0f},
};
constexpr ArchetypeAnimation kAnimations91[] = {
    {"Switch", "Switch.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations92[] = {
    {"PressSwitchBase", "PressSwitchBase.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations93[] = {
    {"BGLvl2", "BGLvl2.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations94[] = {
    {"VerticalPlatform", "VerticalPlatform.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations95[] = {
    {"VSpikes", "VSpikes.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations96[] = {
    {"Spikes", "Spikes.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations97[] = {
    {"Lvl2Instructions", "Lvl2Instructions.png", 3, 3, 8, 1.0f},
};
constexpr ArchetypeAnimation kAnimations98[] = {
    {"BGLvl3", "BGLvl3.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations99[] = {
    {"Lvl3Instructions", "Lvl3Instructions.png", 3, 2, 5, 1.0f},
};
constexpr ArchetypeAnimation kAnimations100[] = {
    {"BGLvl4", "BGLvl4.png", 1, 1, 1, 1.0f},
};
// ProxySpikes has 2 where Spikes and VSpikes have 1, so the three kinds of spikes are not alike in
// their numbers.
constexpr ArchetypeAnimation kAnimations101[] = {
    {"ProxySpikes", "ProxySpikes.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations102[] = {
    {"Lvl4Instructions", "Lvl4Instructions.png", 3, 2, 5, 1.0f},
};
constexpr ArchetypeAnimation kAnimations103[] = {
    {"BGLvl5", "BGLvl5.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations104[] = {
    {"Lvl5Instructions", "Lvl5Instructions.png", 3, 3, 7, 1.0f},
};
constexpr ArchetypeAnimation kAnimations105[] = {
    {"BGLvl6", "BGLvl6.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations106[] = {
    {"Lvl6Instructions", "Lvl6Instructions.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations107[] = {
    {"BGLvl7", "BGLvl7.png", 1, 1, 1, 1.0f},
};
constexpr ArchetypeAnimation kAnimations108[] = {
    {"Lvl7Instructions", "Lvl7Instructions.png", 2, 1, 2, 1.0f},
};
constexpr ArchetypeAnimation kAnimations109[] = {
    {"LOADING", "LOADING.png", 1, 1, 1, 1.0f},
};
// This is the last array, number 110, which makes 111 in all. A new type needs at least one row,
// because C++ does not allow an array of unknown size to be initialized from empty braces.
constexpr ArchetypeAnimation kAnimations110[] = {
    {"LoadingDisplay", "LoadingDisplay.png", 1, 1, 1, 1.0f},
};

}  // namespace

// Entries pair a type id with its array by position, 0 to 110. More entries than kArchetypeCount
// do not compile, but fewer do: the rest would be value-initialized without an error, so the count
// has to change together with the list. For the types with a single row, the type id equals the
// animation's name; "Player" and the five shoe types are the ones that differ. An entry inserted
// in the middle moves each later one up by one. The outer braces are for std::array, the inner
// ones for the array it holds.
const std::array<Archetype, kArchetypeCount> kArchetypes = {{
    {"Light", kAnimations0},
    {"Ludora", kAnimations1},
    {"Moraine", kAnimations2},
    {"Corvath", kAnimations3},
    {"BGChooseJump", kAnimations4},
    {"CJSpace", kAnimations5},
    {"CJUp", kAnimations6},
    {"CJConfirmation", kAnimations7},
    {"CmdPromptBox", kAnimations8},
    {"TadrelIcon", kAnimations9},
    {"ShoeIconBackground", kAnimations10},
    {"RunningShoeIcon", kAnimations11},
    {"JetstreamShoeIcon", kAnimations12},
    {"HeavyShoeIcon", kAnimations13},
    {"IceSkatesIcon", kAnimations14},
    {"WingedShoeIcon", kAnimations15},
    {"RunningStaminaBar", kAnimations16},
    {"JetstreamStaminaBar", kAnimations17},
    {"HeavyStaminaBar", kAnimations18},
    {"IceSkatesStaminaBar", kAnimations19},
    {"WingedStaminaBar", kAnimations20},
    {"HowToPlayLock1", kAnimations21},
    {"HowToPlayLock2", kAnimations22},
    {"HowToPlayLock3", kAnimations23},
    {"StaminaBarEmpty", kAnimations24},
    {"HowToPlayPage", kAnimations25},
    {"OptionsPage", kAnimations26},
    {"LOADINGEND", kAnimations27},
    {"CreditsPage", kAnimations28},
    {"MuteText", kAnimations29},
    {"FullscreenText", kAnimations30},
    {"Checkboxes", kAnimations31},
    {"ControlsText", kAnimations32},
    {"UporSpace", kAnimations33},
    {"BlackScreen", kAnimations34},
    {"ArrowsForOptions", kAnimations35},
    {"ArrowsForUporSpace", kAnimations36},
    {"BGbtmR", kAnimations37},
    {"Player", kAnimations38},
    {"SmallPlatform", kAnimations39},
    {"CRATE", kAnimations40},
    {"STARS", kAnimations41},
    {"BlockWall", kAnimations42},
    {"TempPlatform", kAnimations43},
    {"Portal", kAnimations44},
    {"LargePlatform", kAnimations45},
    {"Room3", kAnimations46},
    {"Room4", kAnimations47},
    {"Room1", kAnimations48},
    {"Room2", kAnimations49},
    {"Room5", kAnimations50},
    {"Room7", kAnimations51},
    {"Room6", kAnimations52},
    {"Doors", kAnimations53},
    {"Bed", kAnimations54},
    {"Words", kAnimations55},
    {"Days", kAnimations56},
    {"Arrow", kAnimations57},
    {"Cap", kAnimations58},
    {"ShoePoof", kAnimations59},
    {"MenuInstructions", kAnimations60},
    {"Cloud", kAnimations61},
    {"JetstreamShoes", kAnimations62},
    {"HeavyShoes", kAnimations63},
    {"IceSkates", kAnimations64},
    {"WingedShoes", kAnimations65},
    {"RunningShoes", kAnimations66},
    {"ScoreScreen", kAnimations67},
    {"StarsLabel", kAnimations68},
    {"TimeLabel", kAnimations69},
    {"ScoreLabel", kAnimations70},
    {"DaysScore", kAnimations71},
    {"Grades", kAnimations72},
    {"LoadingLvlBG", kAnimations73},
    {"DeathLabel", kAnimations74},
    {"AnyKey", kAnimations75},
    {"IchiniGO", kAnimations76},
    {"PauseScreen", kAnimations77},
    {"OptionsTitle", kAnimations78},
    {"HOWTITLE", kAnimations79},
    {"QUITTITLE", kAnimations80},
    {"ResumeTitle", kAnimations81},
    {"RestartTitle", kAnimations82},
    {"BGLvl1", kAnimations83},
    {"MOVINGPLATFORM", kAnimations84},
    {"PressSwitch", kAnimations85},
    {"SWITCHGATE", kAnimations86},
    {"TeleportPlatform", kAnimations87},
    {"Checkpoint", kAnimations88},
    {"Spring", kAnimations89},
    {"Lvl1Instructions", kAnimations90},
    {"Switch", kAnimations91},
    {"PressSwitchBase", kAnimations92},
    {"BGLvl2", kAnimations93},
    {"VerticalPlatform", kAnimations94},
    {"VSpikes", kAnimations95},
    {"Spikes", kAnimations96},
    {"Lvl2Instructions", kAnimations97},
    {"BGLvl3", kAnimations98},
    {"Lvl3Instructions", kAnimations99},
    {"BGLvl4", kAnimations100},
    {"ProxySpikes", kAnimations101},
    {"Lvl4Instructions", kAnimations102},
    {"BGLvl5", kAnimations103},
    {"Lvl5Instructions", kAnimations104},
    {"BGLvl6", kAnimations105},
    {"Lvl6Instructions", kAnimations106},
    {"BGLvl7", kAnimations107},
    {"Lvl7Instructions", kAnimations108},
    {"LOADING", kAnimations109},
    {"LoadingDisplay", kAnimations110},
}};
