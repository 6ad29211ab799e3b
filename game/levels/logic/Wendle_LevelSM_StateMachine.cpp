// "LevelSM", the machine of the levels: the start card, play, the pause menu (its five entries wrap
// round), the options and help pages under it, the score screen and the closing fade that ends in a
// restart or in the way back to the menu hub. Menu keys count when they go down.
#include <algorithm>

#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/base/Wendle_MachineBuilder.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_Portal.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/levels/logic/Wendle_LevelCommon.h"

namespace {

// The score screen's counters in the order they count: caption and text.
struct Counter {
    // The GameObject that names the row. Its vertical position also decides where the value
    // stands.
    const char* caption;
    const char* text;
};
constexpr Counter kCounters[] = {
    {"timeLabel", "TimeText"}, {"starsLabel", "StarsText"}, {"deathLabel", "DeathText"}, {"scoreLabel", "ScoreText"}};
// Phase 0 is the fade-in and phases 1 to 4 are the entries of kCounters, so the grade comes at
// phase 5. A further entry in the table moves it along by itself.
constexpr int32_t kGradePhase = 1 + static_cast<int32_t>(std::size(kCounters));

Ludora::Sprite* Sprite(const char* name) { return FindObject<Ludora::Sprite>(name); }

// `missing` is what an absent object reads as. The four conditions that call this pass the value
// that ends their wait, so a level without the sprite moves on and doesn't hang in a fade.
float Opacity(const char* name, float missing) {
    const Ludora::GameObject* object = FindObject<Ludora::GameObject>(name);
    return object ? object->GetOpacity() : missing;
}

void Show(const char* name, bool visible) {
    if (Ludora::GameObject* object = FindObject<Ludora::GameObject>(name)) object->SetVisible(visible);
}

// The dimmest a blinking label gets: it stays readable.
constexpr float kBlinkFloor = 0.4f;

// Moves an opacity towards the floor or 1 and turns at each end; from below the floor it rises.
void Blink(Ludora::GameObject& object, float& direction, float step) {
    // `direction` is 1 or -1 and belongs to the caller, which keeps it between frames. Falling
    // from 0.42 by a step of 0.05 gives 0.37, which becomes 0.4 with the direction turned. The
    // test for a falling direction lets a label that starts at 0 rise smoothly; without it the
    // label would jump to the floor on its first step.
    float opacity = object.GetOpacity() + direction * step;
    if (opacity >= 1.0f) {
        opacity = 1.0f;
        direction = -1.0f;
    } else if (opacity <= kBlinkFloor && direction < 0.0f) {
        opacity = kBlinkFloor;
        direction = 1.0f;
    }
    object.SetOpacity(opacity);
}

// The score screen's layout, in the heads-up display's units from the window's centre: the values
// start on one column right of their captions and stand on their captions' middles; the grade's
// medallion stands right of the longest values (999:99, a six-digit score); "Press ENTER" under the
// rows. ScoreBackdrop's rows and medallion ring are drawn where these put them.
constexpr float kValueLeft = -50.0f;
constexpr Math::Point2D kGradeAt{340.0f, -52.0f};
constexpr float kPressEnterY = -246.0f;

// Places the values by measuring them, since the offset between a text's position and its visible
// edges depends on its font. A row whose caption, text or font is missing keeps its place.
void LayOutScoreScreen() {
    if (Ludora::Sprite* screen = Sprite("scoreScreen")) screen->SetPositionX(0.0f);
    for (const Counter& counter : kCounters) {
        const Ludora::GameObject* caption = FindObject<Ludora::GameObject>(counter.caption);
        Ludora::Text* text = FindObject<Ludora::Text>(counter.text);
        if (!caption || !text || !text->GetTextNode() || !text->GetTextNode()->GetFont()) continue;
        const Engine::TextPtr& node = text->GetTextNode();
        const Core::String shown = node->GetText();
        // A single "0" stands in during the measuring, so the column and the height don't depend
        // on what the text happens to hold. The real text goes back before anything else reads it.
        node->SetText("0");
        float minX, minY, maxX, maxY;
        node->Layout(minX, minY, maxX, maxY);
        node->SetText(shown);
        // With bounds of -10 to 14 in height and a caption at 60, the text goes to 60 - 2 = 58.
        // Taking off minX puts the visible left edge, not the origin, on kValueLeft.
        text->SetPosition(Math::Point2D(kValueLeft - minX, caption->GetPositionY() - (minY + maxY) / 2.0f));
    }
    if (Ludora::Sprite* grade = Sprite("gradeLabel")) grade->SetPosition(kGradeAt);
}

}  // namespace

// The state constants serve as indices into the machine's states, as AddPageTransitions shows, so
// the rows of the first table must stay in the order of those constants. Down leads from resume
// through restart, options, help and quit back to resume, and Up runs the same ring backwards.
void LevelCommon::BuildLevelSM() {
    using L = LevelCommon;
    m_levelSM = BuildMachine<L>(
        "LevelSM",
        {
            {"LEVELSTART", &L::StartEnter, &L::StartUpdate, &L::StartExit},
            {"LEVELUDPATE", &L::PlayEnter, &L::PlayUpdate, &L::PlayExit},
            {"FADEOUTSCREEN", &L::DimEnter, &L::DimUpdate, &L::DimExit},
            {"PAUSERESUME", &L::ResumeEnter},
            {"RESTART", &L::RestartEnter, {}, &L::RestartExit},
            {"OPTIONS", &L::OptionsEnter},
            {"HOW", &L::HowEnter},
            {"QUIT", &L::QuitEnter, {}, &L::QuitExit},
            {"FADEINSCREEN", &L::UndimEnter, &L::UndimUpdate, &L::UndimExit},
            {"CONTROLS", &L::OptionsPagesEnter, &L::PagesUpdate},
            {"MUTE", {}, &L::PagesUpdate},
            {"FULLSCREEN", {}, &L::PagesUpdate},
            {"JUMPC", {}, &L::PagesUpdate},
            {"MUTECHECK", {}, &L::PagesUpdate},
            {"FSCHECK", {}, &L::PagesUpdate},
            {"HOWSCREEN", &L::HelpPagesEnter, &L::PagesUpdate},
            {"SCORESCREEN", &L::ScoreEnter, &L::ScoreUpdate, &L::ScoreExit},
            {"FADEOUTLEVEL", &L::ClosingEnter, &L::ClosingUpdate},
        },
        {
            {kLevelStart, kLevelUpdate, &L::Faded},
            {kLevelUpdate, kScoreScreen, &L::PortalDone},
            {kLevelUpdate, kFadeOutScreen, &L::EscapeInPlay},
            {kFadeOutScreen, kPauseResume, &L::Dimmed},
            {kPauseResume, kRestart, &L::Down},
            {kPauseResume, kQuit, &L::Up},
            {kPauseResume, kFadeInScreen, &L::ReturnOrEscape},
            {kRestart, kOptions, &L::Down},
            {kRestart, kPauseResume, &L::Up},
            {kRestart, kFadeOutLevel, &L::Return},
            {kRestart, kFadeInScreen, &L::Escape},
            {kOptions, kHow, &L::Down},
            {kOptions, kRestart, &L::Up},
            {kOptions, kControls, &L::Return},
            {kOptions, kFadeInScreen, &L::Escape},
            {kHow, kQuit, &L::Down},
            {kHow, kOptions, &L::Up},
            {kHow, kHowScreen, &L::Return},
            {kHow, kFadeInScreen, &L::Escape},
            {kQuit, kPauseResume, &L::Down},
            {kQuit, kHow, &L::Up},
            {kQuit, kFadeOutLevel, &L::Return},
            {kQuit, kFadeInScreen, &L::Escape},
            {kFadeInScreen, kLevelUpdate, &L::Undimmed},
            {kScoreScreen, kFadeOutLevel, &L::ScoreScreenDone},
        },
        kLevelStart, this);
    // Has to come after the assignment above, because it reaches into the states of the finished
    // machine.
    AddPageTransitions();
}

// The page states follow the pages, which read their keys themselves; once they close, back to the
// menu entry they were opened from.
void LevelCommon::AddPageTransitions() {
    using L = LevelCommon;
    using P = MenuPages::State;
    // Pairs each page state of the machine with the condition that the pages are in the matching
    // state of their own.
    const struct {
        StateIndex state;
        Ludora::Transition<L>::Condition in;
    } pages[] = {
        {kControls, &L::PagesIn<P::Controls>},     {kMute, &L::PagesIn<P::Mute>},
        {kFullScreen, &L::PagesIn<P::FullScreen>}, {kJumpCheck, &L::PagesIn<P::JumpEdit>},
        {kMuteCheck, &L::PagesIn<P::MuteEdit>},    {kFullScreenCheck, &L::PagesIn<P::FullScreenEdit>},
        {kHowScreen, &L::PagesIn<P::Help>},
    };
    // Each of the seven states gets a way to the six others and one way out, so the machine can
    // follow the pages whichever state they move to. Help closes to "HOW", the six options states
    // to "OPTIONS".
    for (const auto& from : pages) {
        Ludora::StateBase<L>& state = *m_levelSM->states[from.state];
        for (const auto& to : pages)
            if (to.state != from.state) state.AddTransition(to.state, to.in, 0.0f);
        state.AddTransition(from.state == kHowScreen ? kHow : kOptions, &L::PagesIn<P::Closed>, 0.0f);
    }
}

// ---- Key conditions.

bool LevelCommon::Escape(float) { return IsTriggered(Input::Key_Escape); }
bool LevelCommon::Return(float) { return IsTriggered(Input::Key_Return); }
bool LevelCommon::Up(float) { return IsTriggered(Input::Key_Up); }
bool LevelCommon::Down(float) { return IsTriggered(Input::Key_Down); }
bool LevelCommon::ReturnOrEscape(float dt) { return Return(dt) || Escape(dt); }

// ---- "LEVELSTART": the card blinks "anyKeyLabel" until Return, then fades out.

void LevelCommon::StartEnter(float) {
    // Play is held while the card is up. The label starts by dimming, and m_cardFading stays false
    // until Return is pressed.
    PauseNamed(true);
    PausePlayer(true);
    m_cardFading = false;
    m_blinkDirection = -1.0f;
}

void LevelCommon::StartUpdate(float dt) {
    // The objects' own start hooks, run on the level's first frame, clear their paused flags.
    if (m_player && !m_player->paused) {
        PauseNamed(true);
        PausePlayer(true);
    }
    // The key press is latched, because IsTriggered holds for one frame while the fade needs many.
    // The fade takes its first step in this same frame.
    if (!m_cardFading && IsTriggered(Input::Key_Return)) m_cardFading = true;
    if (!m_cardFading) {
        if (Ludora::Sprite* label = Sprite("anyKeyLabel")) Blink(*label, m_blinkDirection, dt / kBlink);
        return;
    }
    for (const char* name : kCardNames)
        if (Ludora::GameObject* object = FindObject<Ludora::GameObject>(name))
            object->SetOpacity(std::max(0.0f, object->GetOpacity() - dt / kCardFade));
}

void LevelCommon::StartExit(float) {
    // Faded watches the one sprite "LoadingScreenLvl", so the others of the group may not have
    // reached 0 yet when the state ends.
    SetOpacityOf(kCardNames, 0.0f);
}

bool LevelCommon::Faded(float) {
    // The flag is needed besides the opacity: a missing card reads as 0 and would start play
    // without a key press.
    return m_cardFading && Opacity("LoadingScreenLvl", 0.0f) <= 0.0f;
}

// ---- "LEVELUDPATE": play (the passes are in PlayUpdate).

void LevelCommon::PlayEnter(float) {
    // Runs on the first start and again after each pause, since "FADEINSCREEN" leads back into
    // this state.
    PauseNamed(false);
    PausePlayer(false);
}

void LevelCommon::PlayExit(float) {
    // Leaving play for the pause menu or for the score screen both pass here, so neither of those
    // states has to stop the level itself.
    PauseNamed(true);
    PausePlayer(true);
}

bool LevelCommon::PortalDone(float) {
    // A level without a portal never gets to the score screen. With one, the portal must be done
    // and also in viewport 0.
    return m_portal && m_portal->done && m_portal->IsInViewport(0);
}

// The console takes Escape while it is open.
bool LevelCommon::EscapeInPlay(float dt) {
    return Escape(dt) && !m_console.IsOpen();
}

// ---- The pause dim and the menu.

void LevelCommon::DimEnter(float) {
    if (Ludora::Sprite* black = Sprite("BlackScreen")) {
        // ClosingEnter raises this same sprite to 1, so the depth has to be set again for each
        // pause.
        black->SetZOrder(0.3f);
        black->SetVisible(true);
        black->SetOpacity(0.0f);
    }
}

// The clamp returns kDimOpacity itself, so the comparison in Dimmed is met exactly and the dim
// can't overshoot.
void LevelCommon::DimUpdate(float dt) {
    if (Ludora::Sprite* black = Sprite("BlackScreen"))
        black->SetOpacity(std::min(kDimOpacity, black->GetOpacity() + dt / kDim));
}

void LevelCommon::DimExit(float) {
    // The menu appears only once the dim is complete. No key is read before that, as Dimmed is the
    // one way out of the state.
    ShowSet(kMenuNames, true, 1.0f);
}

bool LevelCommon::Dimmed(float) {
    return Opacity("BlackScreen", kDimOpacity) >= kDimOpacity;
}

void LevelCommon::ResumeEnter(float) { ShowTitle("ResumeT"); }
void LevelCommon::RestartEnter(float) { ShowTitle("RestartT"); }
// Set on each exit, even when the player only moves to a neighbouring entry. That does no harm:
// "FADEOUTLEVEL" is entered from restart, quit or the score screen, and each of them writes its
// own action on leaving, so the last one written is the right one.
void LevelCommon::RestartExit(float) { m_exitAction = ExitAction::Restart; }
void LevelCommon::QuitEnter(float) { ShowTitle("QuitT"); }
void LevelCommon::QuitExit(float) { m_exitAction = ExitAction::Menu; }

void LevelCommon::OptionsEnter(float) {
    ShowTitle("OptionsT");
    Show("OptionsPage", false);
    // Runs on arrival from a neighbouring entry as well as on the return from the pages, and hides
    // by name whatever the options pages use.
    for (const char* name : {"optControls", "optControlsTxt", "optMute", "optFS", "chkboxMute", "chkboxFS",
                             "arrowControls", "arrowMute", "arrowFS"})
        Show(name, false);
}

void LevelCommon::HowEnter(float) {
    ShowTitle("HowT");
    for (const char* name : {"HowPage", "HowLock1", "HowLock2", "HowLock3"}) Show(name, false);
}

// The options rows are entered from the menu (opening the pages) or from a row's edit state.
void LevelCommon::OptionsPagesEnter(float) {
    // "CONTROLS" is entered again when the player comes up from the mute row or ends the choice of
    // the jump key. Opening the pages anew then would make them drop a frame of key presses.
    if (!m_pages.IsOpen()) m_pages.OpenOptions();
}

void LevelCommon::HelpPagesEnter(float) {
    m_pages.OpenHelp();
}

void LevelCommon::PagesUpdate(float dt) {
    // Shared by all seven page states, so the pages keep running whichever of them the machine is
    // in.
    m_pages.Update(dt);
}
void LevelCommon::UndimEnter(float) {
    ShowSet(kMenuNames, false, 1.0f);
}

void LevelCommon::UndimUpdate(float dt) {
    // There is no clamp here: the last step may go below 0, Undimmed accepts that, and UndimExit
    // sets exactly 0.
    if (Ludora::Sprite* black = Sprite("BlackScreen")) black->SetOpacity(black->GetOpacity() - dt / kDim);
}

void LevelCommon::UndimExit(float) {
    if (Ludora::Sprite* black = Sprite("BlackScreen")) {
        black->SetOpacity(0.0f);
        black->SetVisible(false);
    }
}

bool LevelCommon::Undimmed(float) {
    return Opacity("BlackScreen", 0.0f) <= 0.0f;
}

// ---- "SCORESCREEN": the records are stored on entry, so closing the window here keeps them.

void LevelCommon::ScoreEnter(float) {
    // A fresh ScoreScreen puts the phase and its clock back to 0, which ScoreUpdate relies on.
    m_score = ScoreScreen{};
    m_score.time = m_levelTime;
    m_score.score = m_shownScore;
    // Stars aren't counted separately; they are worked out from the score.
    m_score.stars = m_shownScore / kScorePerStar;
    m_score.deaths = m_deaths;
    Wendle* game = GetWendle();
    const int32_t i = RecordIndex();
    // The index goes straight into the game's per-level arrays. Outside them nothing is recorded
    // and the grade keeps its default.
    if (game && i >= 0 && i < Wendle::kLevelCount) {
        const auto at = static_cast<size_t>(i);
        const Records after = Record({game->bestScores[at], game->bestTimes[at], game->levelsUnlocked},
                                     m_levelNumber, m_score.score, m_score.time);
        game->bestScores[at] = after.bestScore;
        game->bestTimes[at] = after.bestTime;
        game->levelsUnlocked = after.levelsUnlocked;
        // The grade compares this run's time with the developers' time, not with the player's
        // best, so it is the same whether or not the run is a record.
        m_score.grade = Grade(m_score.time, game->devTimes[at]);
    }
    static constexpr const char* kScreen[] = {"scoreScreen", "dayLabel"};
    // Visible but fully transparent, since phase 0 of ScoreUpdate raises the opacity from here.
    ShowSet(kScreen, true, 0.0f);
    LayOutScoreScreen();
}

// Runs by phases: 0 fades the screen in, 1 to 4 count one value up each, and 5 fades in the grade
// and blinks the key label until the state is left. phaseTime restarts with each phase up to the
// last.
void LevelCommon::ScoreUpdate(float dt) {
    m_score.phaseTime += dt;
    if (m_score.phase == 0) {
        for (const char* name : {"scoreScreen", "dayLabel"})
            if (Ludora::GameObject* object = FindObject<Ludora::GameObject>(name))
                object->SetOpacity(std::min(1.0f, object->GetOpacity() + dt / kScoreFadeIn));
        if (m_score.phaseTime < kScoreFadeIn) return;
        m_score.phase = 1;
        // Falls through to the first counter in the same frame, with a part of 0, so the time
        // begins at "0:00".
        m_score.phaseTime = 0.0f;
    }
    if (m_score.phase < kGradePhase) {
        const Counter& counter = kCounters[m_score.phase - 1];
        const char* const shownNow[] = {counter.caption, counter.text};
        ShowSet(shownNow, true, 1.0f);
        // Halfway through a counter, 7 deaths give 3.5 and show as 3. The part is capped at 1, so
        // a long frame can't count past the value.
        const float part = std::min(1.0f, m_score.phaseTime / kCounter);
        Core::String shown;
        switch (m_score.phase) {
            case 1: shown = FormatTime(m_score.time * part); break;
            case 2: shown = Core::ToString(static_cast<int>(static_cast<float>(m_score.stars) * part)); break;
            case 3: shown = Core::ToString(static_cast<int>(static_cast<float>(m_score.deaths) * part)); break;
            default: shown = Core::ToString(static_cast<int>(static_cast<float>(m_score.score) * part)); break;
        }
        if (Ludora::Text* text = FindObject<Ludora::Text>(counter.text)) text->SetText(shown);
        // Tested after the text is set: the frame that ends the counter has already written the
        // full value.
        if (m_score.phaseTime < kCounter) return;
        ++m_score.phase;
        m_score.phaseTime = 0.0f;
        // Only the end of the last counter goes on from here, so the grade and the label are set
        // up once.
        if (m_score.phase < kGradePhase) return;
        if (Ludora::Sprite* grade = Sprite("gradeLabel")) {
            // The grade's number is used as the frame, so the frames of "gradeLabel" must follow
            // the order of the enumeration.
            grade->SetCurrentFrameIndex(static_cast<uint32_t>(m_score.grade), false);
            grade->SetVisible(true);
            grade->SetOpacity(0.0f);
        }
        // The same label that blinked on the start card is moved under the rows and used again. It
        // rises from 0, hence the direction of 1 below.
        if (Ludora::Sprite* label = Sprite("anyKeyLabel")) {
            label->SetPositionY(kPressEnterY);
            label->SetZOrder(1.0f);
            label->SetVisible(true);
            label->SetOpacity(0.0f);
        }
        m_blinkDirection = 1.0f;
        return;
    }
    if (Ludora::Sprite* grade = Sprite("gradeLabel")) grade->SetOpacity(std::min(1.0f, grade->GetOpacity() + dt / kGradeFade));
    if (Ludora::Sprite* label = Sprite("anyKeyLabel")) Blink(*label, m_blinkDirection, dt / kBlink);
}

void LevelCommon::ScoreExit(float) { m_exitAction = ExitAction::Menu; }

bool LevelCommon::ScoreScreenDone(float dt) {
    // Return counts only once the grade is opaque, so pressing it earlier neither skips the
    // counters nor is remembered.
    return m_score.phase >= kGradePhase && Opacity("gradeLabel", 1.0f) >= 1.0f && Return(dt);
}

// ---- "FADEOUTLEVEL": black over everything, then the restart or the way back to the hub.

void LevelCommon::ClosingEnter(float) {
    // The opacity is left as it is: coming from the pause menu, the black goes on from the dim and
    // doesn't flash back to the bright level.
    m_closed = false;
    if (Ludora::Sprite* black = Sprite("BlackScreen")) {
        black->SetZOrder(1.0f);
        black->SetVisible(true);
    }
}

void LevelCommon::ClosingUpdate(float dt) {
    // The machine stays in this state, so the flag makes sure the request to the game goes out
    // once.
    if (m_closed) return;
    Ludora::Sprite* black = Sprite("BlackScreen");
    if (black) black->SetOpacity(std::min(1.0f, black->GetOpacity() + dt / kClosingFade));
    // Without the black sprite there is nothing to wait for and the exit follows at once.
    if (black && black->GetOpacity() < 1.0f) return;
    m_closed = true;
    Wendle* game = GetWendle();
    if (!game) return;
    if (m_exitAction == ExitAction::Restart) game->restart = true;
    else if (m_exitAction == ExitAction::Menu) game->SetNextLevel(0);
}
