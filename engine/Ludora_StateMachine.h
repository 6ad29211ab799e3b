#pragma once
// The state-machine template every game class drives itself with: named states with enter, exit and
// update callbacks on the owner, a minimum time per state and timed transitions checked in insertion
// order. A machine is itself a state, so machines nest. The owner builds its machines once, keeps a
// handle to each and calls Update(dt) once per frame.

#include <cstdint>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_StoredFields.h"
#include "core/Core_String.h"

namespace Ludora {

// A member function of the owner taking dt; enter and exit callbacks may answer a bool, which is
// ignored. An unset callback does nothing.
template <class T>
class StateCallback {
public:
    using VoidMember = void (T::*)(float);
    using BoolMember = bool (T::*)(float);

    StateCallback() = default;
    StateCallback(VoidMember member) : m_void(member) {}
    StateCallback(BoolMember member) : m_bool(member) {}

    void operator()(T* owner, float dt) const {
        if (!owner) return;
        if (m_void) (owner->*m_void)(dt);
        else if (m_bool) (void)(owner->*m_bool)(dt);
    }
    bool IsSet() const { return m_void || m_bool; }

private:
    VoidMember m_void = nullptr;
    BoolMember m_bool = nullptr;
};

template <class T>
struct Transition {
    using Condition = bool (T::*)(float);

    int32_t target = 0;
    Condition condition = nullptr;
    float holdTime = 0.0f;
    float timeHeld = 0.0f;
};

template <class T>
class StateBase : public Core::Object {
public:
    using TransitionType = Transition<T>;
    using Callback = StateCallback<T>;

    explicit StateBase(float minimumTime) : minimumTime(minimumTime) {}
    StateBase(const StateBase& other)
        : Core::Object(other),
          transitions(other.transitions),
          name(other.name),
          onEnter(other.onEnter),
          onExit(other.onExit),
          minimumTime(other.minimumTime) {}

    virtual void SetOnEnter(Callback callback) { onEnter = callback; }
    virtual void SetOnExit(Callback callback) { onExit = callback; }
    // A deep copy made through the engine's allocator.
    virtual StateBase* Duplicate() const = 0;
    virtual void Reset(T* owner, float dt) {
        (void)owner;
        (void)dt;
        for (TransitionType& transition : transitions) transition.timeHeld = 0.0f;
    }
    virtual void Update(T* owner, float dt) = 0;
    virtual void Enter(T* owner, float dt) { onEnter(owner, dt); }
    virtual void Exit(T* owner, float dt) { onExit(owner, dt); }
    // The target of the first transition whose condition has held long enough, or -1. Transitions after
    // the one that fires are not evaluated in that call.
    virtual int32_t CheckTransitions(T* owner, float dt) {
        for (size_t i = 0; i < transitions.size(); ++i) {
            TransitionType& transition = transitions[i];
            const bool holds = owner && transition.condition && (owner->*transition.condition)(dt);
            if (!holds) {
                transition.timeHeld = 0.0f;
                continue;
            }
            transition.timeHeld += dt;
            if (transition.holdTime <= transition.timeHeld) {
                transition.timeHeld = 0.0f;
                const int32_t target = transition.target;
                Reset(owner, dt);
                return target;
            }
        }
        return -1;
    }

    void AddTransition(const TransitionType& transition) {
        TransitionType copy = transition;
        copy.timeHeld = 0.0f;
        transitions.push_back(copy);
    }
    void AddTransition(int32_t target, typename TransitionType::Condition condition, float holdTime) {
        AddTransition(TransitionType{target, condition, holdTime, 0.0f});
    }

    void Save(Core::File& file) override {
        Writer writer(file);
        WalkStored(writer);
    }
    // All or nothing: every stored value is staged, and taken over only when all of them read back
    // and every stored state index names a state of the owning machine.
    void Load(Core::File& file) override {
        Stager staged(file);
        if (WalkStored(staged, -1)) staged.Commit();
    }

    std::vector<TransitionType> transitions;
    Core::String name;
    Callback onEnter;
    Callback onExit;
    float minimumTime = 0.0f;

protected:
    using Writer = Core::FieldWriter<Core::BasicCodec>;
    using Stager = Core::FieldStager<Core::BasicCodec>;

    // The stored fields in stream order (core/Core_StoredFields.h): the transitions (target, hold
    // time, time held), the name, the minimum time. No count: loading fills the transitions that the
    // builder code already made. stateCount: the number of states of the owning machine, which the
    // stored targets must lie below (else the stream fails), or -1 when the state stands alone and its
    // targets cannot be checked.
    virtual bool WalkStored(Writer& walk) { return WalkState(*this, walk); }
    virtual bool WalkStored(Stager& walk, int32_t stateCount) {
        if (!WalkState(*this, walk)) return false;
        for (TransitionType& transition : transitions) {
            const int32_t target = walk[transition.target];
            if (stateCount >= 0 && (target < 0 || target >= stateCount)) {
                walk.GetFile().SetFailed();
                return false;
            }
        }
        return true;
    }

private:
    template <class Self, class Walker>
    static bool WalkState(Self& o, Walker& walk) {
        for (auto& transition : o.transitions)
            if (!walk(transition.target) || !walk(transition.holdTime) || !walk(transition.timeHeld)) return false;
        return walk(o.name) && walk(o.minimumTime);
    }

    template <class>
    friend class StateMachine;
};

template <class T>
class State : public StateBase<T> {
public:
    using Callback = typename StateBase<T>::Callback;

    explicit State(float minimumTime = 0.0f) : StateBase<T>(minimumTime) {}
    State(const State& other) : StateBase<T>(other), onUpdate(other.onUpdate) {}

    State* Duplicate() const override { return LUD_NEW State(*this); }
    void Update(T* owner, float dt) override { onUpdate(owner, dt); }
    virtual void SetOnUpdate(Callback callback) { onUpdate = callback; }

    Callback onUpdate;
};

template <class T>
class StateMachine : public StateBase<T> {
public:
    using Base = StateBase<T>;
    using StatePtr = Core::SmartPointer<Base>;

    StateMachine(const std::vector<StatePtr>& states, int32_t initial, float minimumTime, T* owner)
        : Base(minimumTime), states(states), owner(owner), current(initial), initial(initial) {}
    StateMachine(std::initializer_list<Base*> list, int32_t initial, float minimumTime, T* owner)
        : Base(minimumTime), owner(owner), current(initial), initial(initial) {
        for (Base* state : list) states.push_back(StatePtr(state));
    }
    StateMachine(const StateMachine& other)
        : Base(other),
          owner(other.owner),
          timeInState(other.timeInState),
          current(other.current),
          forced(other.forced),
          initial(other.initial),
          started(other.started) {
        states.reserve(other.states.size());
        for (const StatePtr& state : other.states) states.push_back(StatePtr(state->Duplicate()));
    }

    StateMachine* Duplicate() const override { return LUD_NEW StateMachine(*this); }

    // Back to the initial state, entered again by the next update; every state's transitions cleared.
    void Reset(T* who, float dt) override {
        timeInState = 0.0f;
        current = initial;
        started = true;
        forced = -1;
        for (const StatePtr& state : states) state->Reset(who, dt);
    }
    // A nested machine runs no exit callback: leaving it resets it.
    void Exit(T* who, float dt) override { Reset(who, dt); }

    void Update(T* who, float dt) override {
        if (started) {
            timeInState = 0.0f;
            started = false;
            states[current]->Enter(who, dt);
            states[current]->Update(who, dt);
            return;
        }
        if (forced == -1) {
            timeInState += dt;
            if (states[current]->minimumTime <= timeInState) {
                const int32_t next = states[current]->CheckTransitions(who, dt);
                if (next != -1) SwitchTo(who, next, dt);
            }
            states[current]->Update(who, dt);
            return;
        }
        // A forced switch ignores the minimum time and the transitions; a SetState made by the callbacks
        // it runs is lost, because forced is cleared only afterwards.
        SwitchTo(who, forced, dt);
        states[current]->Update(who, dt);
        forced = -1;
    }

    // With the stored owner; nothing while it is null.
    void Update(float dt) {
        if (owner) Update(owner, dt);
    }
    void Reset(float dt) {
        if (owner) Reset(owner, dt);
    }

    // The first state of that name: entered by the first update when the machine has not started,
    // otherwise switched to at the next update. An unknown name changes nothing.
    void SetState(const Core::String& stateName) {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i]->name == stateName) {
                if (started) current = static_cast<int32_t>(i);
                else forced = static_cast<int32_t>(i);
                return;
            }
        }
    }
    void SetState(const char* stateName) { SetState(Core::String(stateName)); }

    const Core::String& GetCurrentStateName() const { return states[current]->name; }
    int32_t GetCurrentState() const { return current; }
    float GetTimeInState() const { return timeInState; }


    std::vector<StatePtr> states;
    T* owner = nullptr;
    float timeInState = 0.0f;
    int32_t current = 0;
    int32_t forced = -1;
    int32_t initial = 0;
    bool started = true;

protected:
    // Every state in index order, then time in state, current, forced, initial and started; the
    // machine's own transitions, name and minimum time belong to no stored form.
    bool WalkStored(typename Base::Writer& walk) override {
        for (const StatePtr& state : states)
            if (!state->WalkStored(walk)) return false;
        return WalkMachine(*this, walk);
    }
    bool WalkStored(typename Base::Stager& walk, int32_t) override {
        const int32_t count = static_cast<int32_t>(states.size());
        for (const StatePtr& state : states)
            if (!state->WalkStored(walk, count)) return false;
        if (!WalkMachine(*this, walk)) return false;
        const auto valid = [count](int32_t index) { return index >= 0 && index < count; };
        if (valid(walk[current]) && valid(walk[initial]) && (walk[forced] == -1 || valid(walk[forced]))) return true;
        walk.GetFile().SetFailed();
        return false;
    }

private:
    template <class Self, class Walker>
    static bool WalkMachine(Self& o, Walker& walk) {
        return walk(o.timeInState) && walk(o.current) && walk(o.forced) && walk(o.initial) && walk(o.started);
    }

    void SwitchTo(T* who, int32_t next, float dt) {
        timeInState = 0.0f;
        states[current]->Exit(who, dt);
        current = next;
        states[current]->Enter(who, dt);
    }
};

}  // namespace Ludora
