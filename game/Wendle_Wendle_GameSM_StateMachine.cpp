// "GameSM", the game's top-level machine: the screens never switch levels themselves, they write the
// game's nextLevel (or set restart); this machine turns that wish into a switch to the loading screen
// and, 0.22 s of frame time later, to the level asked for.
#include "game/Wendle_Wendle.h"

namespace {

constexpr char kIntro[] = "Intro";
constexpr char kChooseJump[] = "ChooseJump";
constexpr char kMenu[] = "InteractiveMenu";
constexpr char kLoadingScreen[] = "LoadingScreen";
constexpr char kLevel1[] = "Level1";
constexpr char kLevel2[] = "Level2";
constexpr char kLevel3[] = "Level3";
constexpr char kLevel4[] = "Level4";
constexpr char kLevel5[] = "Level5";
constexpr char kLevel6[] = "Level6";
constexpr char kLevel7[] = "Level7";

constexpr float kLoadingHold = 0.22f;

using State = Ludora::State<Wendle>;
using StatePtr = Ludora::StateMachine<Wendle>::StatePtr;

// The states in their index order, which transitions and the machine's stored form use.
enum StateIndex : int32_t {
    kStateLevel3,
    kStateLevel4,
    kStateLevel5,
    kStateLevel6,
    kStateLevel2,
    kStateIntro,
    kStateLevel7,
    kStateChooseJump,
    kStateMenu,
    kStateLevel1,
    kStateLoading,
    kStateCount
};

}  // namespace

template <const char* Level>
void Wendle::RequestLevel(float) {
    GoToLevel(Core::String(Level));
}

void Wendle::RequestNextLevel(float) {
    GoToLevel(nextLevel);
}

void Wendle::ClearRestart(float) {
    restart = false;
}

template <const char* Level>
bool Wendle::LeftLevel(float) {
    return nextLevel != Level || restart;
}

template <const char* Level>
bool Wendle::LeftScreen(float) {
    return nextLevel != Level;
}

template <const char* Level>
bool Wendle::HeadingFor(float) {
    return nextLevel == Level;
}

Ludora::StateMachine<Wendle>* BuildGameSM(Wendle& game) {
    struct Row {
        const char* name;
        Ludora::StateCallback<Wendle> enter;
    };
    const Row rows[kStateCount] = {
        {"LEVEL3", &Wendle::RequestLevel<kLevel3>},   {"LEVEL4", &Wendle::RequestLevel<kLevel4>},
        {"LEVEL5", &Wendle::RequestLevel<kLevel5>},   {"LEVEL6", &Wendle::RequestLevel<kLevel6>},
        {"LEVEL2", &Wendle::RequestLevel<kLevel2>},   {"INTRO", &Wendle::RequestLevel<kIntro>},
        {"LEVEL7", &Wendle::RequestLevel<kLevel7>},   {"CHOOSEJUMP", &Wendle::RequestNextLevel},
        {"MENU", &Wendle::RequestLevel<kMenu>},       {"LEVEL1", &Wendle::RequestLevel<kLevel1>},
        {"LOADING", &Wendle::RequestLevel<kLoadingScreen>},
    };
    std::vector<StatePtr> states;
    for (const Row& row : rows) {
        auto* state = LUD_NEW State(0.0f);
        state->name = row.name;
        state->SetOnEnter(row.enter);
        states.push_back(StatePtr(state));
    }
    states[kStateLoading]->SetOnExit(&Wendle::ClearRestart);

    // Leaving a screen: the levels also leave on a restart, the intro, jump choice and hub do not.
    states[kStateLevel3]->AddTransition(kStateLoading, &Wendle::LeftLevel<kLevel3>, 0.0f);
    states[kStateLevel4]->AddTransition(kStateLoading, &Wendle::LeftLevel<kLevel4>, 0.0f);
    states[kStateLevel5]->AddTransition(kStateLoading, &Wendle::LeftLevel<kLevel5>, 0.0f);
    states[kStateLevel6]->AddTransition(kStateLoading, &Wendle::LeftLevel<kLevel6>, 0.0f);
    states[kStateLevel2]->AddTransition(kStateLoading, &Wendle::LeftLevel<kLevel2>, 0.0f);
    states[kStateIntro]->AddTransition(kStateLoading, &Wendle::LeftScreen<kIntro>, 0.0f);
    states[kStateLevel7]->AddTransition(kStateLoading, &Wendle::LeftLevel<kLevel7>, 0.0f);
    states[kStateChooseJump]->AddTransition(kStateLoading, &Wendle::LeftScreen<kChooseJump>, 0.0f);
    states[kStateMenu]->AddTransition(kStateLoading, &Wendle::LeftScreen<kMenu>, 0.0f);
    states[kStateLevel1]->AddTransition(kStateLoading, &Wendle::LeftLevel<kLevel1>, 0.0f);

    // Out of the loading screen once the name asked for has held for 0.22 s; never back to the intro.
    Ludora::StateBase<Wendle>& loading = *states[kStateLoading];
    loading.AddTransition(kStateLevel1, &Wendle::HeadingFor<kLevel1>, kLoadingHold);
    loading.AddTransition(kStateLevel2, &Wendle::HeadingFor<kLevel2>, kLoadingHold);
    loading.AddTransition(kStateLevel3, &Wendle::HeadingFor<kLevel3>, kLoadingHold);
    loading.AddTransition(kStateLevel4, &Wendle::HeadingFor<kLevel4>, kLoadingHold);
    loading.AddTransition(kStateLevel5, &Wendle::HeadingFor<kLevel5>, kLoadingHold);
    loading.AddTransition(kStateLevel6, &Wendle::HeadingFor<kLevel6>, kLoadingHold);
    loading.AddTransition(kStateLevel7, &Wendle::HeadingFor<kLevel7>, kLoadingHold);
    loading.AddTransition(kStateMenu, &Wendle::HeadingFor<kMenu>, kLoadingHold);
    loading.AddTransition(kStateChooseJump, &Wendle::HeadingFor<kChooseJump>, kLoadingHold);

    auto* machine = LUD_NEW Ludora::StateMachine<Wendle>(states, kStateIntro, 0.0f, &game);
    machine->name = "GameSM";
    return machine;
}
