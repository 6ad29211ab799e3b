// Loads physics objects (engine, bodies, joints, contacts, forces, integrators) from arbitrary bytes:
// a bad stored form must fail cleanly, and whatever loads must save again and survive a step.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/Core_File.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_Globals.h"

namespace {

void Exercise(Core::Object* object) {
    Core::MemoryFile resaved;
    resaved.WriteObject(object);
    if (auto* engine = dynamic_cast<Physics2D::PhysicsEngine*>(object)) {
        // A stored sweep count may be large; a few sweeps show the same paths.
        engine->GetSolver().SetIterations(std::min(engine->GetSolver().GetIterations(), 4u));
        engine->Update(1.0f / 60.0f);
        engine->PostCollisionUpdate(1.0f / 60.0f);
        engine->Update(0.0f);
    } else if (auto* body = dynamic_cast<Physics2D::RigidBody*>(object)) {
        body->ComputeForces(1.0f / 60.0f);
        body->Update(1.0f / 60.0f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    Physics2D::Globals::Snapshot{}.Restore();
    {
        Core::MemoryFile file(data, static_cast<int32_t>(size));
        Core::SmartPointer<Core::Object> object(file.ReadObject());
        if (object && !file.Failed()) Exercise(object.Get());
    }
    Physics2D::Globals::staticBody = nullptr;
    return 0;
}
