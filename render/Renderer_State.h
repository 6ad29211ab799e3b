// Renderer::State: a render-state value that applies itself to the renderer, reads the renderer's
// current value back into itself, resets to its defaults and clones. Effects, passes and the render
// queue hold lists of them; a state's kind is its dynamic class.
#pragma once

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"

namespace Renderer {

class IRenderer;

class State : public Core::Object {
public:
    State() = default;
    State(const State&) = default;
    State& operator=(const State&) = default;

    // A new state of the same class with every field copied.
    State* Clone() const override;
    // Calls the renderer's Set operation of this class with this state.
    virtual void Apply(IRenderer& renderer) const;
    // Calls the renderer's Get operation of this class to copy its current value into this state.
    virtual void ReadBack(IRenderer& renderer);
    // Sets the class's own fields to their reset values.
    virtual void Reset();

    // Carried along by copies and clones; nothing reads it.
    int32_t tag = 0;
};

using StatePtr = Core::SmartPointer<State>;

// The three render-state operations every concrete state class overrides.
#define LUD_RENDER_STATE(Type)                                     \
public:                                                            \
    Type* Clone() const override;                                  \
    void Apply(::Renderer::IRenderer& renderer) const override;    \
    void ReadBack(::Renderer::IRenderer& renderer) override;       \
    void Reset() override;

// Clone, Apply and ReadBack of a state served by the renderer's Set<Operation> / Get<Operation>.
#define LUD_RENDER_STATE_IMPL(Type, Operation)                                                     \
    Type* Type::Clone() const { return LUD_NEW Type(*this); }                                     \
    void Type::Apply(::Renderer::IRenderer& renderer) const { renderer.Set##Operation(*this); }   \
    void Type::ReadBack(::Renderer::IRenderer& renderer) { renderer.Get##Operation(*this); }

} // namespace Renderer
