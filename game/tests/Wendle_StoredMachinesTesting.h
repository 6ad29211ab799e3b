#pragma once
// The stored form and the copy of the game's classes that keep state machines: the form is the engine's
// part of the object, then each machine's own form in a fixed order. A swap of two machines in Save and
// Load alike reads back as it was written, so the form is held against its parts; each machine is first
// given a time of its own, so that no two machines store alike. A copy's machines are its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_SmartPointer.h"
#include "core/testing/Core_StoredForm.h"
#include "engine/Ludora_GameObject.h"
#include "game/base/Wendle_MachineBuilder.h"

namespace StoredMachinesTesting {

// One machine of an object, reached whatever class owns it.
struct Machine {
    std::string name;
    std::function<float&()> timeInState;
    std::function<std::vector<uint8_t>()> form;
    std::function<const void*()> owner;  // the whole object it works for
    const void* identity;
};

template <class Owner>
Machine Of(const MachinePtr<Owner>& machine) {
    Ludora::StateMachine<Owner>* m = machine.Get();
    if (!m) {
        static float none = 0.0f;
        return {"(no machine)", []() -> float& { return none; }, [] { return std::vector<uint8_t>(); },
                [] { return static_cast<const void*>(nullptr); }, nullptr};
    }
    return {m->name.c_str(), [m]() -> float& { return m->timeInState; }, [m] { return CoreTesting::StoredForm(*m); },
            [m] { return dynamic_cast<const void*>(m->owner); }, m};
}

// A class as its registry makes it, with the engine's Save of its base and its machines in stored order.
struct StoredClass {
    const char* className;
    std::function<void(Core::Object&, Core::File&)> saveBase;
    std::function<std::vector<Machine>(Core::Object&)> machines;
};

inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& part) { to.insert(to.end(), part.begin(), part.end()); }

// The form is the base's form followed by the machines' forms, and it loads into a fresh object of the
// class to its end, each machine taking its own time back.
inline void ExpectBaseThenMachines(const StoredClass& stored) {
    SCOPED_TRACE(stored.className);
    const Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject(stored.className));
    ASSERT_TRUE(object);
    std::vector<Machine> machines = stored.machines(*object);
    for (size_t i = 0; i < machines.size(); ++i) machines[i].timeInState() = 0.25f * static_cast<float>(i + 1);

    Core::MemoryFile base;
    stored.saveBase(*object, base);
    std::vector<uint8_t> expected = CoreTesting::BytesOf(base);
    std::string order;
    for (Machine& machine : machines) {
        Append(expected, machine.form());
        order += " " + machine.name;
    }
    Core::MemoryFile out;
    object->Save(out);
    EXPECT_EQ(CoreTesting::BytesOf(out), expected) << "the base's form, then" << order;

    Core::MemoryFile in(out.GetData(), out.GetSize());
    const Core::SmartPointer<Core::Object> loaded(ClassRegistry::GetInstance().CreateObject(stored.className));
    loaded->Load(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0) << "read to its end";
    std::vector<Machine> back = stored.machines(*loaded);
    ASSERT_EQ(back.size(), machines.size());
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i].timeInState(), 0.25f * static_cast<float>(i + 1)) << back[i].name << " loaded at " << i;
}

// A copy has machines of its own, in the states and times of the original's, working for the copy.
inline void ExpectCopyOwnsItsMachines(const StoredClass& stored) {
    SCOPED_TRACE(stored.className);
    const Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject(stored.className));
    ASSERT_TRUE(object);
    std::vector<Machine> machines = stored.machines(*object);
    for (size_t i = 0; i < machines.size(); ++i) machines[i].timeInState() = 0.5f + static_cast<float>(i);
    auto* original = dynamic_cast<Ludora::GameObject*>(object.Get());
    ASSERT_NE(original, nullptr);
    const Core::SmartPointer<Core::Object> copy(original->Clone());
    const std::vector<Machine> copied = stored.machines(*copy);
    ASSERT_EQ(copied.size(), machines.size());
    for (size_t i = 0; i < copied.size(); ++i) {
        SCOPED_TRACE(copied[i].name);
        EXPECT_NE(copied[i].identity, machines[i].identity) << "a machine of its own";
        EXPECT_EQ(copied[i].timeInState(), 0.5f + static_cast<float>(i));
        EXPECT_EQ(copied[i].owner(), dynamic_cast<const void*>(copy.Get())) << "working for the copy";
    }
}

}  // namespace StoredMachinesTesting
