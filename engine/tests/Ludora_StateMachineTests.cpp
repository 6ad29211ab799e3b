#include "engine/Ludora_StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"

namespace {

using Machine = Ludora::StateMachine<struct Owner>;
using State = Ludora::State<struct Owner>;
using StatePtr = Machine::StatePtr;

// Records every callback as "enter A", "update A", "exit A"; conditions read flags set by the test.
struct Owner {
    std::vector<std::string> log;
    bool go = false;
    bool other = false;
    int goChecks = 0;
    int otherChecks = 0;
    Machine* machine = nullptr;
    const char* stateToSetOnEnter = nullptr;

    void EnterA(float) { log.push_back("enter A"); }
    void UpdateA(float) { log.push_back("update A"); }
    bool ExitA(float) {
        log.push_back("exit A");
        return true;
    }
    void EnterB(float) {
        log.push_back("enter B");
        if (stateToSetOnEnter && machine) machine->SetState(stateToSetOnEnter);
    }
    void UpdateB(float) { log.push_back("update B"); }
    void ExitB(float) { log.push_back("exit B"); }
    void EnterC(float) { log.push_back("enter C"); }
    void UpdateC(float) { log.push_back("update C"); }
    bool Go(float) {
        ++goChecks;
        return go;
    }
    bool Other(float) {
        ++otherChecks;
        return other;
    }
    bool Always(float) { return true; }
};

State* MakeState(const char* name, float minimumTime, void (Owner::*enter)(float), void (Owner::*update)(float)) {
    auto* state = LUD_NEW State(minimumTime);
    state->name = name;
    state->SetOnEnter(enter);
    state->SetOnUpdate(update);
    return state;
}

// A (index 0) -> B (index 1) when Go holds for holdTime; B -> C (index 2) when Other holds.
struct Fixture {
    Owner owner;
    Core::SmartPointer<Machine> machine;

    explicit Fixture(float holdTime = 0.0f, float minimumA = 0.0f) {
        State* a = MakeState("A", minimumA, &Owner::EnterA, &Owner::UpdateA);
        a->SetOnExit(&Owner::ExitA);
        a->AddTransition(1, &Owner::Go, holdTime);
        State* b = MakeState("B", 0.0f, &Owner::EnterB, &Owner::UpdateB);
        b->SetOnExit(&Owner::ExitB);
        b->AddTransition(2, &Owner::Other, 0.0f);
        State* c = MakeState("C", 0.0f, &Owner::EnterC, &Owner::UpdateC);
        machine = LUD_NEW Machine({a, b, c}, 0, 0.0f, &owner);
        owner.machine = machine.Get();
    }
    // The 1-based update in which the machine first reached state `index`, or 0.
    int UpdatesUntil(int index, float dt, int limit) {
        for (int i = 1; i <= limit; ++i) {
            machine->Update(dt);
            if (machine->GetCurrentState() == index) return i;
        }
        return 0;
    }
};

TEST(StateMachineTest, FirstUpdateEntersAndUpdatesWithoutTransitions) {
    Fixture f;
    f.owner.go = true;
    f.machine->Update(1.0f / 60.0f);
    EXPECT_EQ(f.owner.log, (std::vector<std::string>{"enter A", "update A"}));
    EXPECT_EQ(f.owner.goChecks, 0);
    EXPECT_EQ(f.machine->GetCurrentState(), 0);
    f.machine->Update(1.0f / 60.0f);
    EXPECT_EQ(f.owner.log, (std::vector<std::string>{"enter A", "update A", "exit A", "enter B", "update B"}));
}

TEST(StateMachineTest, HoldAndMinimumTimesFireOnTheRightUpdate) {
    const float dt = 1.0f / 60.0f;
    // Held time is summed in float: count the update in which the sum first reaches the hold time.
    int expectedHold = 1;
    for (float held = 0.0f;; ++expectedHold) {
        held += dt;
        if (0.22f <= held) break;
    }
    Fixture hold(0.22f);
    hold.owner.go = true;
    EXPECT_EQ(hold.UpdatesUntil(1, dt, 100), 1 + expectedHold);

    int expectedMinimum = 1;
    for (float time = 0.0f;; ++expectedMinimum) {
        time += dt;
        if (0.5f <= time) break;
    }
    Fixture minimum(0.0f, 0.5f);
    minimum.owner.go = true;
    EXPECT_EQ(minimum.UpdatesUntil(1, dt, 100), 1 + expectedMinimum);
    // The condition is not even looked at before the minimum time has passed.
    EXPECT_EQ(minimum.owner.goChecks, 1);
}

// At the game's step of 0.02 s the times of the first four steps sum exactly to 0.02, 0.04, 0.06 and
// 0.08: a hold or minimum time of one of them is met on the update that reaches it, not one later.
// The first update only enters A; each later one adds its step to the time in A and, from the
// minimum time on, to the hold time.
TEST(StateMachineTest, HoldAndMinimumTimesAreMetOnTheUpdateThatReachesThem) {
    const float dt = 0.02f;
    const struct {
        float hold, minimum;
        int update;  // the update that enters B
    } rows[] = {
        {0.0f, 0.0f, 2},  {0.02f, 0.0f, 2}, {0.04f, 0.0f, 3}, {0.06f, 0.0f, 4}, {0.08f, 0.0f, 5},
        {0.0f, 0.02f, 2}, {0.0f, 0.06f, 4}, {0.0f, 0.08f, 5}, {0.04f, 0.04f, 4}, {0.06f, 0.02f, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "hold " << row.hold << ", minimum " << row.minimum);
        Fixture f(row.hold, row.minimum);
        f.owner.go = true;
        EXPECT_EQ(f.UpdatesUntil(1, dt, 10), row.update);
    }
}

TEST(StateMachineTest, InterruptedConditionRestartsItsHoldTime) {
    Fixture f(0.3f);
    f.machine->Update(0.1f);
    f.owner.go = true;
    f.machine->Update(0.1f);
    f.machine->Update(0.1f);
    f.owner.go = false;
    f.machine->Update(0.1f);
    f.owner.go = true;
    f.machine->Update(0.1f);
    f.machine->Update(0.1f);
    EXPECT_EQ(f.machine->GetCurrentState(), 0);
    f.machine->Update(0.1f);
    f.machine->Update(0.1f);
    EXPECT_EQ(f.machine->GetCurrentState(), 1);
}

TEST(StateMachineTest, EarlierTransitionWinsAndLaterIsNotEvaluated) {
    Fixture f;
    auto* a = static_cast<State*>(f.machine->states[0].Get());
    a->AddTransition(2, &Owner::Other, 0.0f);
    f.owner.go = true;
    f.owner.other = true;
    f.machine->Update(0.1f);
    f.machine->Update(0.1f);
    EXPECT_EQ(f.machine->GetCurrentState(), 1);
    EXPECT_EQ(f.owner.otherChecks, 0);
}

TEST(StateMachineTest, SetStateBeforeStartAndOnARunningMachine) {
    Fixture before;
    before.machine->SetState("C");
    before.machine->SetState("NOPE");
    before.machine->Update(0.1f);
    EXPECT_EQ(before.owner.log, (std::vector<std::string>{"enter C", "update C"}));

    // On a running machine the switch waits for the next update and ignores the minimum time;
    // naming the current state exits and re-enters it.
    Fixture running(0.0f, 100.0f);
    running.machine->Update(0.1f);
    running.machine->SetState("A");
    running.owner.log.clear();
    running.machine->Update(0.1f);
    EXPECT_EQ(running.owner.log, (std::vector<std::string>{"exit A", "enter A", "update A"}));
    EXPECT_EQ(running.machine->GetTimeInState(), 0.0f);
}

TEST(StateMachineTest, SetStateDuringAForcedEnterIsLost) {
    Fixture f;
    f.machine->Update(0.1f);
    f.owner.stateToSetOnEnter = "C";
    f.machine->SetState("B");
    f.machine->Update(0.1f);
    EXPECT_EQ(f.machine->GetCurrentState(), 1);
    f.owner.log.clear();
    f.machine->Update(0.1f);
    // Forced was cleared after the forced update: B stays and only updates.
    EXPECT_EQ(f.owner.log, (std::vector<std::string>{"update B"}));
    EXPECT_EQ(f.machine->GetCurrentState(), 1);
}

TEST(StateMachineTest, NestedMachineRestartsFromItsInitialState) {
    Owner owner;
    // Inner: A -> B when Go holds. Outer: inner (0) -> C (1) when Other holds, C -> inner (0) at once.
    State* a = MakeState("A", 0.0f, &Owner::EnterA, &Owner::UpdateA);
    a->AddTransition(1, &Owner::Go, 0.0f);
    State* b = MakeState("B", 0.0f, &Owner::EnterB, &Owner::UpdateB);
    auto* inner = LUD_NEW Machine({a, b}, 0, 0.0f, &owner);
    inner->name = "INNER";
    inner->AddTransition(1, &Owner::Other, 0.0f);
    State* c = MakeState("C", 0.0f, &Owner::EnterC, &Owner::UpdateC);
    c->AddTransition(0, &Owner::Always, 0.0f);
    Core::SmartPointer<Machine> outer(LUD_NEW Machine({inner, c}, 0, 0.0f, &owner));

    outer->Update(0.1f);  // enters the inner machine, which enters A
    owner.go = true;
    outer->Update(0.1f);  // inner A -> B
    EXPECT_EQ(inner->GetCurrentState(), 1);
    owner.go = false;
    owner.other = true;
    outer->Update(0.1f);  // outer leaves the inner machine (a reset, no exit callback) for C
    EXPECT_EQ(outer->GetCurrentState(), 1);
    EXPECT_EQ(inner->GetCurrentState(), 0);
    owner.other = false;
    owner.log.clear();
    outer->Update(0.1f);  // back into the inner machine: it enters A again
    EXPECT_EQ(outer->GetCurrentState(), 0);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enter A", "update A"}));
}

TEST(StateMachineTest, StoredFormRoundTripsIntoAnIdenticalBuild) {
    Fixture source(5.0f);
    source.machine->Update(0.1f);
    source.owner.go = true;
    source.machine->Update(0.25f);
    source.machine->SetState("C");
    Core::MemoryFile file;
    source.machine->Save(file);

    Fixture copy(5.0f);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    copy.machine->Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(copy.machine->GetTimeInState(), source.machine->GetTimeInState());
    EXPECT_EQ(copy.machine->forced, 2);
    EXPECT_FALSE(copy.machine->started);
    EXPECT_EQ(copy.machine->states[0]->transitions[0].timeHeld, 0.25f);
    EXPECT_EQ(copy.machine->states[0]->name, "A");
    copy.machine->Update(0.1f);
    EXPECT_EQ(copy.machine->GetCurrentState(), 2);
}

TEST(StateMachineTest, StoredFormWithABadIndexOrTooShortChangesNothing) {
    Fixture source;
    Core::MemoryFile file;
    source.machine->Save(file);
    std::vector<uint8_t> bytes = CoreTesting::BytesOf(file);
    // current is the 13th byte from the end (time, current, forced, initial, started).
    ASSERT_GE(bytes.size(), 13u);
    const size_t currentAt = bytes.size() - 13;
    bytes.at(currentAt) = 7;

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"current out of range", bytes},
        {"truncated", std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize() - 1)},
    };
    for (const Case& c : cases) {
        Fixture target;
        target.machine->Update(0.1f);
        Core::MemoryFile in(c.data.data(), static_cast<int32_t>(c.data.size()));
        target.machine->Load(in);
        EXPECT_TRUE(in.Failed()) << c.what;
        EXPECT_FALSE(target.machine->started) << c.what;
        EXPECT_EQ(target.machine->GetCurrentState(), 0) << c.what;
    }
}

TEST(StateMachineTest, DuplicateIsDeepAndKeepsState) {
    Fixture f(1.0f);
    f.machine->Update(0.1f);
    f.owner.go = true;
    f.machine->Update(0.3f);
    Core::SmartPointer<Machine> copy(f.machine->Duplicate());
    EXPECT_NE(copy->states[0].Get(), f.machine->states[0].Get());
    EXPECT_EQ(copy->states[0]->transitions[0].timeHeld, 0.3f);
    copy->Update(0.8f);
    EXPECT_EQ(copy->GetCurrentState(), 1);
    EXPECT_EQ(f.machine->GetCurrentState(), 0);
}

}  // namespace
