#pragma once
// Builds the game's state machines from tables: the states in creation order (their index is the
// state index that transitions and stored machines use), each with its enter, update and exit
// actions, and the transitions in insertion order. Every state and the machine itself have minimum
// time 0.

#include <cstdint>
#include <initializer_list>

#include "core/Core_SmartPointer.h"
#include "engine/Ludora_StateMachine.h"

template <class T>
struct StateRow {
    const char* name;
    typename Ludora::StateBase<T>::Callback enter{};
    typename Ludora::StateBase<T>::Callback update{};
    typename Ludora::StateBase<T>::Callback exit{};
};

template <class T>
struct TransitionRow {
    int32_t from;
    int32_t to;
    typename Ludora::Transition<T>::Condition condition;
    float hold = 0.0f;
};

template <class T>
using MachinePtr = Core::SmartPointer<Ludora::StateMachine<T>>;

template <class T>
MachinePtr<T> BuildMachine(const char* name, std::initializer_list<StateRow<T>> states,
                           std::initializer_list<TransitionRow<T>> transitions, int32_t initial, T* owner) {
    std::vector<typename Ludora::StateMachine<T>::StatePtr> built;
    built.reserve(states.size());
    for (const StateRow<T>& row : states) {
        auto* state = LUD_NEW Ludora::State<T>(0.0f);
        state->name = row.name;
        state->SetOnEnter(row.enter);
        state->SetOnUpdate(row.update);
        state->SetOnExit(row.exit);
        built.emplace_back(state);
    }
    for (const TransitionRow<T>& row : transitions) built[static_cast<size_t>(row.from)]->AddTransition(row.to, row.condition, row.hold);
    MachinePtr<T> machine(LUD_NEW Ludora::StateMachine<T>(built, initial, 0.0f, owner));
    machine->name = name;
    return machine;
}

// A deep copy of a machine working for a new owner.
template <class T>
MachinePtr<T> CloneMachine(const MachinePtr<T>& machine, T* owner) {
    if (!machine) return MachinePtr<T>();
    MachinePtr<T> copy(machine->Duplicate());
    copy->owner = owner;
    return copy;
}
